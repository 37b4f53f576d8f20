// BlendFunc: source and destination factors as OpenGL enum values (so plist particle
// descriptions can carry them as numbers), without including GL headers.
#pragma once

#include <cstdint>

namespace engine {

namespace blend {
inline constexpr uint32_t ZERO = 0;
inline constexpr uint32_t ONE = 1;
inline constexpr uint32_t SRC_COLOR = 0x0300;
inline constexpr uint32_t ONE_MINUS_SRC_COLOR = 0x0301;
inline constexpr uint32_t SRC_ALPHA = 0x0302;
inline constexpr uint32_t ONE_MINUS_SRC_ALPHA = 0x0303;
inline constexpr uint32_t DST_ALPHA = 0x0304;
inline constexpr uint32_t ONE_MINUS_DST_ALPHA = 0x0305;
inline constexpr uint32_t DST_COLOR = 0x0306;
inline constexpr uint32_t ONE_MINUS_DST_COLOR = 0x0307;
} // namespace blend

struct BlendFunc {
    uint32_t src = blend::ONE;
    uint32_t dst = blend::ONE_MINUS_SRC_ALPHA;

    constexpr bool operator==(const BlendFunc&) const = default;

    /// Pictures are uploaded with premultiplied alpha; this is how sprites normally blend.
    static constexpr BlendFunc alphaPremultiplied() { return {blend::ONE, blend::ONE_MINUS_SRC_ALPHA}; }
    static constexpr BlendFunc alphaNonPremultiplied() {
        return {blend::SRC_ALPHA, blend::ONE_MINUS_SRC_ALPHA};
    }
    static constexpr BlendFunc additive() { return {blend::SRC_ALPHA, blend::ONE}; }
    static constexpr BlendFunc disable() { return {blend::ONE, blend::ZERO}; }
};

} // namespace engine
