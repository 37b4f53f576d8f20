#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/audio/mp3_structure.h"

namespace {

using engine::mp3StructureProblem;

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A LAME file of the pack (variable bit rate, Xing header) and a bare stream with no header.
const std::string kLame = std::string(SALON_SOURCE_DIR) + "/assets/Sparkle_2.mp3";
const std::string kBare = std::string(SALON_SOURCE_DIR) + "/tests/data/tone.mp3";

std::vector<uint8_t> withTags(std::vector<uint8_t> b) {
    // ID3v2.3 with 20 bytes of frames (one text frame), some zero padding after it, and ID3v1.
    std::vector<uint8_t> tag = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 20};
    const std::vector<uint8_t> frame = {'T', 'I', 'T', '2', 0,   0,   0, 6, 0, 0,
                                        0,   'S', 'p', 'a', 'r', 'k', 0, 0, 0, 0};
    tag.insert(tag.end(), frame.begin(), frame.end());
    tag.insert(tag.end(), 7, 0);
    b.insert(b.begin(), tag.begin(), tag.end());
    std::vector<uint8_t> v1(128, ' ');
    v1[0] = 'T', v1[1] = 'A', v1[2] = 'G';
    b.insert(b.end(), v1.begin(), v1.end());
    return b;
}

std::vector<uint8_t> cut(std::vector<uint8_t> b, size_t size) {
    b.resize(size);
    return b;
}

// Where frame `n` (0 = the first) of the LAME file starts. Its headers differ only in the bit
// rate and padding bits: FF F3 (MPEG-2 layer III, no CRC), 22 050 Hz, then C4 (mono).
size_t frameStart(const std::vector<uint8_t>& b, int n) {
    for (size_t at = 0, seen = 0; at + 3 < b.size(); ++at) {
        if (b[at] == 0xFF && b[at + 1] == 0xF3 && (b[at + 2] & 0x0C) == 0 && b[at + 3] == 0xC4) {
            if (seen++ == static_cast<size_t>(n)) return at;
        }
    }
    ADD_FAILURE() << "no frame " << n;
    return 0;
}

TEST(Mp3Structure, WholeFilesPassAndCutOrDamagedOnesAreNamed) {
    const std::vector<uint8_t> lame = readFile(kLame);
    const std::vector<uint8_t> bare = readFile(kBare);
    ASSERT_GT(lame.size(), 1000u);
    ASSERT_GT(bare.size(), 100u);
    std::vector<uint8_t> badSync = lame;
    badSync[frameStart(lame, 3)] = 0x00;
    std::vector<uint8_t> otherRate = lame;
    otherRate[frameStart(lame, 5) + 2] ^= 0x04; // the sample-rate bits change mid-stream

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* problem; // "" when the file is whole
    } cases[] = {
        {"a LAME file", lame, ""},
        {"a stream with no Xing header", bare, ""},
        {"ID3v2 and ID3v1 tags around it", withTags(lame), ""},
        {"cut inside a frame", cut(lame, lame.size() - 40), "the last frame is cut short"},
        {"tagged and cut inside a frame", withTags(cut(lame, lame.size() - 40)),
         "the last frame is cut short"},
        {"cut inside a header", cut(lame, frameStart(lame, 10) + 2), "ends inside a frame header"},
        {"cut between two frames", cut(lame, frameStart(lame, 10)), "the Xing/Info header counts"},
        {"a bare stream cut inside a frame", cut(bare, bare.size() - 5), "the last frame is cut short"},
        {"a frame header overwritten", badSync, "no MPEG audio frame starts at byte"},
        {"a header of another stream", otherRate, "no MPEG audio frame starts at byte"},
        {"no frames at all", std::vector<uint8_t>(500, 0x20), "no MPEG audio frame in the file"},
        {"an ID3 tag longer than the file", cut(withTags(lame), 20), "runs past the end"},
    };
    for (const auto& c : cases) {
        const std::string problem = mp3StructureProblem(c.bytes);
        if (*c.problem == 0) {
            EXPECT_EQ(problem, "") << c.what;
        } else {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
        }
    }
}

} // namespace
