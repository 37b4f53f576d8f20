// The frame structure of an MP3 file, checked without decoding it.
//
// A decoder is not enough to tell a whole MP3 from a cut one: SDL2_mixer's decoder plays a
// truncated file up to where it ends and reports success. So the audio backends and the asset checker walk
// the file's frame chain: every MPEG audio frame header gives the length of its frame, so the frames must
// follow one another exactly from the first to the end of the file (after the ID3v2 tag at the
// start, before an ID3v1 or APE tag at the end). A file cut inside a frame leaves its last frame
// short. A file cut exactly between two frames is caught by the Xing/Info header that LAME (and
// most encoders) write into the first frame: it holds the number of frames and of bytes in the
// stream, and they must match what the walk found.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// "" when the bytes are an unbroken chain of MPEG audio frames whose count and size agree with
/// the Xing/Info header (when there is one); otherwise what is wrong and where, in bytes.
/// Free-format streams (no bit rate in the header) cannot be measured and pass.
std::string mp3StructureProblem(const std::vector<uint8_t>& bytes);

} // namespace engine
