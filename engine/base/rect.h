// Rect: an axis-aligned rectangle given by its lower-left corner and its size, in points.
#pragma once

#include <algorithm>

#include "engine/base/vec2.h"

namespace engine {

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

    constexpr float minX() const { return origin.x; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr float midX() const { return origin.x + size.width * 0.5f; }
    constexpr float midY() const { return origin.y + size.height * 0.5f; }

    /// Edges count as inside, so a point on the border of a button still hits it. A rectangle
    /// of zero width or height contains no point: a node at scale 0 has no touch area.
    constexpr bool containsPoint(Vec2 p) const {
        return size.width > 0 && size.height > 0 && p.x >= minX() && p.x <= maxX() && p.y >= minY() &&
               p.y <= maxY();
    }
    constexpr bool intersectsRect(const Rect& r) const {
        return !(maxX() < r.minX() || r.maxX() < minX() || maxY() < r.minY() || r.maxY() < minY());
    }
    /// The smallest rectangle holding both.
    constexpr Rect unionWithRect(const Rect& r) const {
        float x0 = std::min(minX(), r.minX()), y0 = std::min(minY(), r.minY());
        float x1 = std::max(maxX(), r.maxX()), y1 = std::max(maxY(), r.maxY());
        return {x0, y0, x1 - x0, y1 - y0};
    }
    constexpr bool operator==(const Rect&) const = default;
};

} // namespace engine
