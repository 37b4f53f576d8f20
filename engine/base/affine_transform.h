// AffineTransform: a 2D affine map  x' = a*x + c*y + tx,  y' = b*x + d*y + ty.
#pragma once

#include "engine/base/rect.h"
#include "engine/base/vec2.h"

namespace engine {

struct AffineTransform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static constexpr AffineTransform identity() { return {}; }

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// Applies only the linear part (for directions and sizes).
    constexpr Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    /// The axis-aligned box of the transformed rectangle.
    Rect apply(const Rect& r) const;

    /// (*this) after t: first t is applied, then *this.  concat(t).apply(p) == apply(t.apply(p)).
    constexpr AffineTransform concat(const AffineTransform& t) const {
        return {a * t.a + c * t.b, b * t.a + d * t.b,        a * t.c + c * t.d,
                b * t.c + d * t.d, a * t.tx + c * t.ty + tx, b * t.tx + d * t.ty + ty};
    }
    /// The inverse map. A transform that collapses the plane (a scale of 0) has none: its
    /// "inverse" sends every point to (NaN, NaN), which no rectangle contains.
    AffineTransform inverse() const;

    static constexpr AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static constexpr AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }

    constexpr bool operator==(const AffineTransform&) const = default;
};

} // namespace engine
