#include "engine/scene/atlas_packer.h"

#include <stb_rect_pack.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

constexpr int kGutter = 1;

struct Trial {
    std::vector<stbrp_rect> rects; // in the order of `ids`
    int width = 0, height = 0;     // what the packed rectangles cover
    bool all = true;
};

// Packs the pictures `ids` into one page of `w` x `h`.
Trial tryPack(const std::vector<PictureSize>& pictures, const std::vector<size_t>& ids, int w, int h,
              int heuristic) {
    Trial t;
    std::vector<stbrp_node> nodes(static_cast<size_t>(w));
    stbrp_context context;
    stbrp_init_target(&context, w, h, nodes.data(), static_cast<int>(nodes.size()));
    stbrp_setup_heuristic(&context, heuristic);
    t.rects.resize(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        t.rects[i].id = static_cast<int>(i);
        t.rects[i].w = pictures[ids[i]].width + 2 * kGutter;
        t.rects[i].h = pictures[ids[i]].height + 2 * kGutter;
    }
    t.all = stbrp_pack_rects(&context, t.rects.data(), static_cast<int>(t.rects.size())) == 1;
    for (const stbrp_rect& r : t.rects) {
        if (!r.was_packed) continue;
        t.width = std::max(t.width, r.x + r.w);
        t.height = std::max(t.height, r.y + r.h);
    }
    return t;
}

// Pages of at most `limit` a side, filled one after the other.
AtlasLayout packPages(const std::vector<PictureSize>& pictures, int limit) {
    AtlasLayout layout;
    layout.places.resize(pictures.size());
    std::vector<size_t> remaining(pictures.size());
    for (size_t i = 0; i < remaining.size(); ++i)
        remaining[i] = i;

    while (!remaining.empty()) {
        double area = 0;
        int widest = 0;
        for (size_t id : remaining) {
            const int w = pictures[id].width + 2 * kGutter, h = pictures[id].height + 2 * kGutter;
            area += static_cast<double>(w) * h;
            widest = std::max(widest, w);
        }
        // The narrowest page the pictures could fill, then wider ones up to the limit, with
        // both of the packer's ways: the one that holds them all in the least area wins.
        const int narrowest = std::min(limit, std::max(widest, static_cast<int>(std::sqrt(area))));
        constexpr int kWidths = 24;
        Trial best;
        double bestArea = 0;
        bool found = false;
        for (int heuristic : {STBRP_HEURISTIC_Skyline_BL_sortHeight, STBRP_HEURISTIC_Skyline_BF_sortHeight}) {
            for (int k = 0; k <= kWidths; ++k) {
                const int w = narrowest + (limit - narrowest) * k / kWidths;
                Trial t = tryPack(pictures, remaining, w, limit, heuristic);
                if (!t.all) continue;
                const double a = static_cast<double>(t.width) * t.height;
                if (!found || a < bestArea) {
                    best = std::move(t);
                    bestArea = a;
                    found = true;
                }
            }
        }
        // Too much for one page: fill a whole page, and go on with what is left.
        if (!found) best = tryPack(pictures, remaining, limit, limit, STBRP_HEURISTIC_Skyline_BL_sortHeight);

        const size_t page = layout.pages.size();
        std::vector<size_t> left;
        for (size_t i = 0; i < remaining.size(); ++i) {
            const stbrp_rect& r = best.rects[i];
            if (r.was_packed)
                layout.places[remaining[i]] = {page, r.x + kGutter, r.y + kGutter};
            else
                left.push_back(remaining[i]);
        }
        if (left.size() == remaining.size()) break; // nothing fits (the caller keeps them apart)
        layout.pages.push_back({best.width, best.height});
        remaining = std::move(left);
    }
    return layout;
}

double pagesArea(const AtlasLayout& layout) {
    double a = 0;
    for (const PictureSize& p : layout.pages)
        a += static_cast<double>(p.width) * p.height;
    return a;
}

} // namespace

AtlasLayout packAtlas(const std::vector<PictureSize>& pictures, int limit, const ForEach& forEach) {
    // Smaller pages often waste less than one big one: each size is tried (side by side), down
    // to the one the biggest picture needs, and the least area wins; a page more costs as much
    // as the area of a 256 x 256 picture, so that a few pixels do not buy another texture.
    int biggest = 0;
    for (const PictureSize& p : pictures)
        biggest = std::max({biggest, p.width + 2 * kGutter, p.height + 2 * kGutter});
    std::vector<int> sizes;
    for (int size = limit; size >= biggest; size -= 128)
        sizes.push_back(size);
    if (sizes.empty()) sizes.push_back(limit);
    std::vector<AtlasLayout> tried(sizes.size());
    forEach(sizes.size(), [&](size_t i) { tried[i] = packPages(pictures, sizes[i]); });
    constexpr double kPageCost = 256.0 * 256.0;
    size_t best = 0;
    double bestCost = 0;
    for (size_t i = 0; i < tried.size(); ++i) {
        const double cost = pagesArea(tried[i]) + kPageCost * static_cast<double>(tried[i].pages.size());
        if (i == 0 || cost < bestCost) {
            best = i;
            bestCost = cost;
        }
    }
    return std::move(tried[best]);
}

void copyIntoPage(uint8_t* page, int pageWidth, const uint8_t* picture, int w, int h, int x, int y) {
    const size_t stride = static_cast<size_t>(pageWidth) * 4;
    const size_t row = static_cast<size_t>(w) * 4;
    auto at = [&](int px, int py) {
        return page + static_cast<size_t>(py) * stride + static_cast<size_t>(px) * 4;
    };
    for (int r = -kGutter; r < h + kGutter; ++r) {
        const int from = std::clamp(r, 0, h - 1);
        uint8_t* out = at(x, y + r);
        const uint8_t* in = picture + static_cast<size_t>(from) * row;
        std::memcpy(out, in, row);
        for (int g = 1; g <= kGutter; ++g) {
            std::memcpy(out - g * 4, in, 4);
            std::memcpy(out + row + static_cast<size_t>(g - 1) * 4, in + row - 4, 4);
        }
    }
}

} // namespace engine
