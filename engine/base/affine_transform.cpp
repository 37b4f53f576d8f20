#include "engine/base/affine_transform.h"

#include <algorithm>
#include <limits>

namespace engine {

Rect AffineTransform::apply(const Rect& r) const {
    Vec2 p0 = apply(Vec2{r.minX(), r.minY()});
    Vec2 p1 = apply(Vec2{r.maxX(), r.minY()});
    Vec2 p2 = apply(Vec2{r.minX(), r.maxY()});
    Vec2 p3 = apply(Vec2{r.maxX(), r.maxY()});
    float x0 = std::min({p0.x, p1.x, p2.x, p3.x}), x1 = std::max({p0.x, p1.x, p2.x, p3.x});
    float y0 = std::min({p0.y, p1.y, p2.y, p3.y}), y1 = std::max({p0.y, p1.y, p2.y, p3.y});
    return {x0, y0, x1 - x0, y1 - y0};
}

AffineTransform AffineTransform::inverse() const {
    float det = a * d - b * c;
    if (det == 0.0f) {
        // A node at scale 0 has no inverse: every point maps to "nowhere" (not a number), which
        // no rectangle contains, so a hit test in its space misses. Its origin would be inside
        // its own content rectangle and catch every touch.
        constexpr float nowhere = std::numeric_limits<float>::quiet_NaN();
        return {0, 0, 0, 0, nowhere, nowhere};
    }
    float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

} // namespace engine
