// Vec2 and Size: plain 2D values in design points.
#pragma once

#include <cmath>

namespace engine {

// Gives positions and sizes small value types whose operators work component by component. Apart
// from the compound assignments, operations return a new value and leave their operands alone.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Compares exactly, without a tolerance, so results of different calculations may differ by
    // rounding.
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when comparing lengths: shorter than 5 is the same as lengthSquared()
    // < 25.
    constexpr float lengthSquared() const { return x * x + y * y; }
    float distance(Vec2 o) const { return (*this - o).length(); }
    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    Vec2 normalized() const {
        float l = length();
        // (3, 4) has length 5 and gives (0.6, 0.8). A zero vector stays zero, where dividing would
        // give NaN.
        return l > 0.0f ? Vec2{x / l, y / l} : Vec2{};
    }
    /// Linear interpolation: t = 0 gives *this, t = 1 gives o.
    constexpr Vec2 lerp(Vec2 o, float t) const { return {x + (o.x - x) * t, y + (o.y - y) * t}; }

    static constexpr Vec2 zero() { return {0.0f, 0.0f}; }
};

constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr bool operator==(const Size&) const = default;
    // One side at or below zero is enough, so a 10 by 0 size is empty.
    constexpr bool empty() const { return width <= 0.0f || height <= 0.0f; }
};

} // namespace engine
