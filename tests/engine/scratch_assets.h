// Test support: a scratch asset folder, pictures made in memory, and trace lines caught in memory.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/platform/assets.h"
#include "engine/platform/trace.h"
#include "platform_support.h"

namespace salon_test {

/// A fresh folder that is the asset root while the object lives.
class ScratchAssets {
public:
    ScratchAssets() : previousRoot_(engine::getAssetRoot()) { engine::setAssetRoot(folder_.path()); }
    ~ScratchAssets() { engine::setAssetRoot(previousRoot_); }
    ScratchAssets(const ScratchAssets&) = delete;
    ScratchAssets& operator=(const ScratchAssets&) = delete;

    std::filesystem::path folder() const { return folder_.path(); }

    void write(const std::string& name, const void* bytes, size_t size) const {
        const auto path = folder() / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    }
    void write(const std::string& name, const std::string& text) const {
        write(name, text.data(), text.size());
    }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        write(name, bytes.data(), bytes.size());
    }

private:
    std::string previousRoot_;
    TempFolder folder_; // removed with everything in it, after the root is restored
};

/// A PNG file's bytes: the top half opaque red, the bottom half white at half alpha.
inline std::vector<uint8_t> pngPicture(int w, int h) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < w; ++x) {
            const bool top = y < h / 2;
            const uint8_t px[4] = {255, static_cast<uint8_t>(top ? 0 : 255),
                                   static_cast<uint8_t>(top ? 0 : 255),
                                   static_cast<uint8_t>(top ? 255 : 128)};
            std::copy(px, px + 4, row + x * 4);
        }
    }
    std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h) * 4 + 4096);
    SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
    IMG_SavePNG_RW(surface, rw, 0);
    out.resize(static_cast<size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(surface);
    return out;
}

/// Collects the trace lines (without their time stamps) written while it lives.
class TraceCatcher {
public:
    TraceCatcher() {
        engine::trace::start(
            [this](const std::string& line) { lines.push_back(line.substr(line.find(' ') + 1)); });
    }
    ~TraceCatcher() { engine::trace::stop(); }
    TraceCatcher(const TraceCatcher&) = delete;
    TraceCatcher& operator=(const TraceCatcher&) = delete;

    std::vector<std::string> lines;
};

} // namespace salon_test
