/*
 * Turns PNG or TIFF bytes held in memory into RGBA pixels with alpha multiplied in. inspectPicture
 * reads only the dimensions and applies the limits; decodePictureBytes calls it first, so an
 * oversized picture is refused before its pixels are allocated. PNGs then go through stb_image and
 * TIFFs through libtiff, which reads the bytes by way of the callbacks below. Failures return an
 * empty result and a reason in words, and decodePicture wraps a successful PNG in a texture.
 */
#include "engine/scene/picture_decoder.h"

#include <stb_image.h>
#include <tiffio.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool isPng(const uint8_t* bytes, size_t size) {
    // The length is tested first, so a short buffer is not read past its end.
    return size >= sizeof kPngSignature && std::memcmp(bytes, kPngSignature, sizeof kPngSignature) == 0;
}

bool isTiff(const uint8_t* bytes, size_t size) {
    // The first two bytes name the byte order, and the number 42 follows in that order: low byte
    // first after II, high byte first after MM.
    return size >= 4 && ((bytes[0] == 'I' && bytes[1] == 'I' && bytes[2] == 42 && bytes[3] == 0) ||
                         (bytes[0] == 'M' && bytes[1] == 'M' && bytes[2] == 0 && bytes[3] == 42));
}

bool fail(std::string* why, std::string text) {
    // The reason is optional. The constant false lets a check report and return in one statement.
    if (why) *why = std::move(text);
    return false;
}

bool sizeAccepted(long long w, long long h, std::string* why) {
    char text[160];
    // The wide signed parameters hold any 32-bit size from a header without turning it negative.
    // Passing the checks also means that both sides fit an int, which the callers' casts rely on.
    if (w <= 0 || h <= 0) {
        std::snprintf(text, sizeof text, "refused: an empty picture (%lld x %lld pixels)", w, h);
        return fail(why, text);
    }
    const int limit = Texture::maxSize();
    if (w > limit || h > limit) {
        std::snprintf(text, sizeof text,
                      "refused: %lld x %lld pixels, wider or taller than the largest texture (%d pixels)", w,
                      h, limit);
        return fail(why, text);
    }
    // Both sides are positive and within an int by now, so the 64-bit product cannot overflow.
    if (static_cast<unsigned long long>(w) * static_cast<unsigned long long>(h) > kMaxPicturePixels) {
        std::snprintf(text, sizeof text, "refused: %lld x %lld pixels, more than a picture may have (%zu)", w,
                      h, kMaxPicturePixels);
        return fail(why, text);
    }
    return true;
}

// --- TIFF, from memory ---------------------------------------------------------------------

struct MemoryFile {
    // Borrowed from the caller; the bytes must stay in place as long as the reader exists.
    const uint8_t* data;
    toff_t size;
    toff_t at = 0;
    std::string error; // libtiff's first complaint
};

tmsize_t tiffRead(thandle_t h, void* buf, tmsize_t n) {
    auto* f = static_cast<MemoryFile*>(h);
    // The position may lie beyond the end after a seek; that reads as end of file, and it keeps
    // the subtraction below from wrapping.
    if (n < 0 || f->at >= f->size) return 0;
    // A read near the end is cut short: 10 bytes asked for at 96 of 100 yield 4.
    const toff_t take = std::min<toff_t>(static_cast<toff_t>(n), f->size - f->at);
    std::memcpy(buf, f->data + f->at, take);
    f->at += take;
    return static_cast<tmsize_t>(take);
}
tmsize_t tiffWrite(thandle_t, void*, tmsize_t) {
    return 0;
}
toff_t tiffSeek(thandle_t h, toff_t off, int whence) {
    auto* f = static_cast<MemoryFile*>(h);
    toff_t base = whence == SEEK_CUR ? f->at : whence == SEEK_END ? f->size : 0;
    // The offset is unsigned, so a step back arrives as a huge number and the sum wraps to the
    // right place: 100 plus a wrapped -20 is 80.
    f->at = base + off;
    return f->at;
}
int tiffClose(thandle_t) {
    // The memory belongs to the caller, so there is nothing to close.
    return 0;
}
toff_t tiffSize(thandle_t h) {
    return static_cast<MemoryFile*>(h)->size;
}
int tiffMap(thandle_t, void**, toff_t*) {
    // Zero means that no mapping is available, so libtiff fetches its data through tiffRead.
    return 0;
}
void tiffUnmap(thandle_t, void*, toff_t) {}

int tiffComplaint(TIFF*, void* user, const char*, const char* format, va_list args) {
    auto* f = static_cast<MemoryFile*>(user);
    // Later complaints often only follow from the first, so that one is kept, cut to 199
    // characters.
    if (f->error.empty()) {
        char text[200];
        std::vsnprintf(text, sizeof text, format, args);
        f->error = text;
    }
    // A nonzero result tells libtiff that the message is dealt with, so its global handler does
    // not print it.
    return 1;
}
int tiffQuiet(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

// Opens a TIFF held in memory with libtiff's complaints kept (not printed) and its single
// allocations bounded by what an accepted picture needs.
struct TiffReader {
    MemoryFile file;
    TIFF* tif = nullptr;
    TiffReader(const uint8_t* bytes, size_t size) : file{bytes, static_cast<toff_t>(size)} {
        TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
        TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(kMaxPicturePixels * 4));
        // libtiff keeps the address of the file member, here and as the handle for reading, so a
        // reader must not be copied or moved once built.
        TIFFOpenOptionsSetErrorHandlerExtR(options, tiffComplaint, &file);
        TIFFOpenOptionsSetWarningHandlerExtR(options, tiffQuiet, nullptr);
        tif = TIFFClientOpenExt("embedded picture", "rm", &file, tiffRead, tiffWrite, tiffSeek, tiffClose,
                                tiffSize, tiffMap, tiffUnmap, options);
        // The options are needed only during the open call. If that fails, tif stays null, which
        // the users of this struct test for.
        TIFFOpenOptionsFree(options);
    }
    ~TiffReader() {
        if (tif) TIFFClose(tif);
    }
    std::string problem(const char* fallback) const { return file.error.empty() ? fallback : file.error; }
};

std::optional<PictureSize> tiffSize(const uint8_t* bytes, size_t size, std::string* why) {
    TiffReader r(bytes, size);
    uint32_t w = 0, h = 0;
    if (!r.tif || !TIFFGetField(r.tif, TIFFTAG_IMAGEWIDTH, &w) ||
        !TIFFGetField(r.tif, TIFFTAG_IMAGELENGTH, &h)) {
        fail(why, "could not be decoded: " + r.problem("a TIFF without a size"));
        return std::nullopt;
    }
    if (!sizeAccepted(w, h, why)) return std::nullopt;
    return PictureSize{static_cast<int>(w), static_cast<int>(h)};
}

std::optional<DecodedPicture> decodeTiff(const uint8_t* bytes, size_t size, PictureSize s, std::string* why) {
    TiffReader r(bytes, size);
    // The dimensions have passed sizeAccepted through inspectPicture. Widening the width first
    // makes the whole product a size_t; a failed allocation is caught by the test below.
    DecodedPicture out{
        s.width, s.height,
        PixelBuffer(static_cast<uint8_t*>(std::malloc(static_cast<size_t>(s.width) * s.height * 4))), false};
    if (!r.tif || !out.pixels ||
        !TIFFReadRGBAImageOriented(r.tif, static_cast<uint32_t>(s.width), static_cast<uint32_t>(s.height),
                                   reinterpret_cast<uint32_t*>(out.pixels.get()), ORIENTATION_TOPLEFT, 0)) {
        fail(why, "could not be decoded: " + r.problem("a TIFF libtiff cannot read"));
        return std::nullopt;
    }
    // libtiff hands every picture over with its alpha multiplied in, as textures keep them.
    // Its words are A, B, G, R from the top byte down: R, G, B, A in memory on this machine.
    unsigned allAlpha = 255;
    const size_t n = static_cast<size_t>(s.width) * s.height * 4;
    // Starts at the first alpha byte and steps by pixel. The AND stays 255 only if every alpha is
    // 255; a single 254 makes it 254.
    for (size_t i = 3; i < n; i += 4)
        allAlpha &= out.pixels.get()[i];
    out.opaque = allAlpha == 255;
    return out;
}

} // namespace

std::optional<PictureSize> inspectPicture(const uint8_t* bytes, size_t size, PictureFormats formats,
                                          std::string* why) {
    // Comes before any byte is read, since an empty vector may hand over a null pointer.
    if (size == 0) {
        fail(why, "could not be decoded: empty file");
        return std::nullopt;
    }
    // Where only PNG is allowed, a TIFF falls through to the signature test and is refused there.
    if (formats == PictureFormats::PngOrTiff && isTiff(bytes, size)) return tiffSize(bytes, size, why);
    if (!isPng(bytes, size)) {
        fail(why, formats == PictureFormats::Png ? "could not be decoded: not a PNG picture"
                                                 : "could not be decoded: not a PNG or TIFF picture");
        return std::nullopt;
    }
    // The header chunk comes first: 13 bytes of data, the width and height first, big-endian.
    auto word = [bytes](size_t at) {
        // The bytes 00 00 02 80 give 2 * 256 + 128 = 640. Each is widened before the shift, so a
        // high first byte does not run into a sign bit.
        return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) |
               (uint32_t{bytes[at + 2]} << 8) | uint32_t{bytes[at + 3]};
    };
    // 33 bytes are the signature (8), the chunk's length (4) and type (4), its data (13) and its
    // checksum (4). With that many present, the reads at 16 and 20 stay inside the buffer.
    if (size < 33 || word(8) != 13 || std::memcmp(bytes + 12, "IHDR", 4) != 0) {
        fail(why, "could not be decoded: a PNG without its header chunk");
        return std::nullopt;
    }
    // stb_image takes the length as an int, so a larger size would not survive the cast in
    // decodePictureBytes.
    if (size > static_cast<size_t>(INT32_MAX)) {
        fail(why, "could not be decoded: a file of more than 2 GB");
        return std::nullopt;
    }
    const uint32_t w = word(16), h = word(20);
    if (!sizeAccepted(w, h, why)) return std::nullopt;
    return PictureSize{static_cast<int>(w), static_cast<int>(h)};
}

std::optional<DecodedPicture> decodePictureBytes(const uint8_t* bytes, size_t size, PictureFormats formats,
                                                 std::string* why) {
    const std::optional<PictureSize> s = inspectPicture(bytes, size, formats, why);
    if (!s) return std::nullopt;
    if (formats == PictureFormats::PngOrTiff && isTiff(bytes, size)) return decodeTiff(bytes, size, *s, why);

    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file stores, so the loop below can rely on four bytes
    // per pixel.
    stbi_uc* rgba = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
    if (!rgba) {
        const char* reason = stbi_failure_reason();
        fail(why, std::string("could not be decoded: ") + (reason ? reason : "a broken PNG"));
        return std::nullopt;
    }
    // Premultiplied in place, in the decoder's own buffer.
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    unsigned allAlpha = 255;
    for (size_t i = 0; i < n; i += 4) {
        const unsigned a = rgba[i + 3];
        allAlpha &= a;
        // Full alpha would leave the colour unchanged, so the arithmetic is skipped.
        if (a == 255) continue;
        // Adding 127 rounds to nearest: 150 at alpha 100 gives 15127 / 255 = 59, where plain
        // division would give 58. At alpha 0 the result is 0.
        rgba[i + 0] = static_cast<stbi_uc>((rgba[i + 0] * a + 127) / 255);
        rgba[i + 1] = static_cast<stbi_uc>((rgba[i + 1] * a + 127) / 255);
        rgba[i + 2] = static_cast<stbi_uc>((rgba[i + 2] * a + 127) / 255);
    }
    return DecodedPicture{w, h, PixelBuffer(rgba), allAlpha == 255};
}

RefPtr<Texture> decodePicture(const std::vector<uint8_t>& bytes, const std::string& name,
                              std::string* error) {
    std::string why;
    std::optional<DecodedPicture> d =
        decodePictureBytes(bytes.data(), bytes.size(), PictureFormats::Png, &why);
    // The reason is collected locally and copied only on failure, so the caller's string is
    // untouched when decoding succeeds.
    if (!d) {
        if (error) *error = why;
        return {};
    }
    // The pixels are moved into the call, not copied, so d must not be used for them afterwards.
    return Texture::createFromPremultiplied(d->width, d->height, std::move(d->pixels), d->opaque, name);
}

} // namespace engine
