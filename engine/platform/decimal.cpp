#include "engine/platform/decimal.h"

#include <charconv>
#include <cmath>

namespace engine {

double decimalDouble(float value) {
    if (value == 0.0f) return 0.0;
    if (!std::isfinite(value)) return static_cast<double>(value);
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double decimal = 0.0;
    const auto read = std::from_chars(text, written.ptr, decimal);
    // Double rounding (text -> double -> float) could in theory land on a neighbour; the exact
    // widening is the safe answer then.
    if (written.ec != std::errc() || read.ec != std::errc() || static_cast<float>(decimal) != value) {
        return static_cast<double>(value);
    }
    return decimal;
}

} // namespace engine
