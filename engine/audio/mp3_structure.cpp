#include "engine/audio/mp3_structure.h"

#include <cstring>
#include <optional>

namespace engine {

namespace {

struct FrameHeader {
    int version;    // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5 (the header's own bits)
    int layer;      // 1, 2 or 3
    int sampleRate; // Hz
    int bitRate;    // kbit/s; 0 for a free-format stream
    bool mono;
    bool crc;
    size_t length; // bytes, header included; 0 for a free-format stream
};

uint32_t bigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
uint32_t littleEndian32(const uint8_t* p) {
    return (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | uint32_t{p[0]};
}

// kbit/s by [MPEG-1 ? 0 : 1][layer - 1][index]; index 0 is free format, 15 is invalid.
constexpr int kBitRates[2][3][15] = {
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}},
};
constexpr int kSampleRates[4][3] = {
    {11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};

std::optional<FrameHeader> parseHeader(const uint8_t* p) {
    const uint32_t h = bigEndian32(p);
    if ((h >> 21) != 0x7FF) return std::nullopt;
    FrameHeader f{};
    f.version = static_cast<int>((h >> 19) & 3);
    const int layerBits = static_cast<int>((h >> 17) & 3);
    const int rateIndex = static_cast<int>((h >> 12) & 15);
    const int sampleIndex = static_cast<int>((h >> 10) & 3);
    if (f.version == 1 || layerBits == 0 || rateIndex == 15 || sampleIndex == 3) return std::nullopt;
    f.layer = 4 - layerBits;
    f.crc = ((h >> 16) & 1) == 0;
    f.mono = ((h >> 6) & 3) == 3;
    f.sampleRate = kSampleRates[f.version][sampleIndex];
    const bool mpeg1 = f.version == 3;
    f.bitRate = kBitRates[mpeg1 ? 0 : 1][f.layer - 1][rateIndex];
    const size_t padding = (h >> 9) & 1;
    const auto bits = static_cast<size_t>(f.bitRate) * 1000;
    const auto rate = static_cast<size_t>(f.sampleRate);
    if (f.layer == 1)
        f.length = (12 * bits / rate + padding) * 4;
    else if (f.layer == 3 && !mpeg1)
        f.length = 72 * bits / rate + padding;
    else
        f.length = 144 * bits / rate + padding;
    return f;
}

bool sameStream(const FrameHeader& a, const FrameHeader& b) {
    return a.version == b.version && a.layer == b.layer && a.sampleRate == b.sampleRate;
}

struct XingTag {
    std::optional<uint32_t> frames; // frames after the tag's own frame
    std::optional<uint32_t> bytes;  // the whole stream, the tag's frame included
};

// The Xing ("Xing" for variable, "Info" for constant bit rate) tag sits in the first frame just
// after the side information (some encoders count the CRC in front of it, some do not).
std::optional<XingTag> findXingTag(const uint8_t* frame, const FrameHeader& f) {
    if (f.layer != 3) return std::nullopt;
    const size_t sideInfo = f.version == 3 ? (f.mono ? 17 : 32) : (f.mono ? 9 : 17);
    for (size_t at : {4 + sideInfo, 6 + sideInfo}) {
        if (at + 8 > f.length) continue;
        const uint8_t* t = frame + at;
        if (std::memcmp(t, "Xing", 4) != 0 && std::memcmp(t, "Info", 4) != 0) continue;
        const uint32_t flags = bigEndian32(t + 4);
        XingTag tag;
        size_t field = at + 8;
        if (flags & 1) {
            if (field + 4 > f.length) return std::nullopt;
            tag.frames = bigEndian32(frame + field);
            field += 4;
        }
        if ((flags & 2) && field + 4 <= f.length) tag.bytes = bigEndian32(frame + field);
        return tag;
    }
    return std::nullopt;
}

// Where the audio frames end: before an ID3v1 tag ("TAG", the last 128 bytes) and an APEv2 tag
// (its 32-byte footer "APETAGEX" gives its size), in either order.
size_t streamEnd(const std::vector<uint8_t>& b, size_t start) {
    size_t end = b.size();
    for (bool stripped = true; stripped;) {
        stripped = false;
        if (end >= start + 128 && std::memcmp(b.data() + end - 128, "TAG", 3) == 0) {
            end -= 128;
            stripped = true;
        }
        if (end >= start + 32 && std::memcmp(b.data() + end - 32, "APETAGEX", 8) == 0) {
            const uint8_t* footer = b.data() + end - 32;
            size_t size = littleEndian32(footer + 12);                 // items and footer
            if (littleEndian32(footer + 20) & 0x80000000u) size += 32; // a header too
            if (size > end - start) break;
            end -= size;
            stripped = true;
        }
    }
    return end;
}

std::string at(size_t offset) {
    return "at byte " + std::to_string(offset);
}

} // namespace

std::string mp3StructureProblem(const std::vector<uint8_t>& b) {
    size_t pos = 0;
    if (b.size() >= 10 && std::memcmp(b.data(), "ID3", 3) == 0) {
        const uint8_t* s = b.data() + 6; // syncsafe: 7 bits a byte
        pos = 10 + ((size_t{s[0]} & 0x7F) << 21 | (size_t{s[1]} & 0x7F) << 14 | (size_t{s[2]} & 0x7F) << 7 |
                    (size_t{s[3]} & 0x7F));
        if (b[5] & 0x10) pos += 10; // footer
        if (pos > b.size()) return "the ID3 tag runs past the end of the file";
    }
    const size_t end = streamEnd(b, pos);
    // Some taggers leave padding between the tag and the first frame: look for the first header.
    std::optional<FrameHeader> first;
    while (pos + 4 <= end && !(first = parseHeader(b.data() + pos)))
        ++pos;
    if (!first) return "no MPEG audio frame in the file";
    if (first->length == 0) return {}; // free format: frame lengths are not in the headers

    const size_t streamStart = pos;
    const std::optional<XingTag> tag = findXingTag(b.data() + pos, *first);
    size_t frames = 0;
    while (pos < end) {
        if (end - pos < 4) {
            return "the file ends inside a frame header " + at(pos) + " (cut short?)";
        }
        const std::optional<FrameHeader> f = parseHeader(b.data() + pos);
        if (!f || !sameStream(*f, *first) || f->length == 0) {
            return "no MPEG audio frame starts " + at(pos) + " of " + std::to_string(end) + " after frame " +
                   std::to_string(frames);
        }
        if (f->length > end - pos) {
            return "the last frame is cut short: it needs " + std::to_string(f->length) + " bytes " +
                   at(pos) + " and the file has " + std::to_string(end - pos);
        }
        pos += f->length;
        ++frames;
    }
    if (tag) {
        // The tag's own frame holds no audio, so the tag counts one frame fewer than the walk.
        if (tag->frames && *tag->frames != frames - 1) {
            return "the Xing/Info header counts " + std::to_string(*tag->frames) +
                   " audio frames, the file holds " + std::to_string(frames - 1) + " (cut short?)";
        }
        if (tag->bytes && *tag->bytes != end - streamStart) {
            return "the Xing/Info header counts " + std::to_string(*tag->bytes) +
                   " bytes of audio, the file holds " + std::to_string(end - streamStart) + " (cut short?)";
        }
    }
    return {};
}

} // namespace engine
