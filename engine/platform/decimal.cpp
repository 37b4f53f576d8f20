#include "engine/platform/decimal.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

double decimalDouble(float value) {
    if (value == 0.0f) return 0.0;
    if (!std::isfinite(value)) return static_cast<double>(value);
    char text[32];
    double decimal = 0.0;
#if __cpp_lib_to_chars >= 201611L
    const auto written = std::to_chars(text, text + sizeof text, value);
    const auto read = std::from_chars(text, written.ptr, decimal);
    const bool ok = written.ec == std::errc() && read.ec == std::errc();
#else
    // A C++ library without floating-point to_chars (the browser build's): the fewest
    // significant digits that read back as the same float, as to_chars writes them.
    bool ok = false;
    for (int digits = 1; digits <= 9 && !ok; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        ok = std::strtof(text, nullptr) == value;
    }
    decimal = std::strtod(text, nullptr);
#endif
    // Double rounding (text -> double -> float) could in theory land on a neighbour; the exact
    // widening is the safe answer then.
    if (!ok || static_cast<float>(decimal) != value) return static_cast<double>(value);
    return decimal;
}

} // namespace engine
