// The random source: uniform 32-bit values from a seedable generator.
//
// The host seeds it (`salon --seed N`, the test harness) so that a run with the same seed and
// the same input is identical.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint32_t seed = 5489u) : gen_(seed) {}
    void seed(uint32_t s) { gen_.seed(s); }
    /// A uniformly distributed value in [0, 2^32 - 1].
    uint32_t next() { return static_cast<uint32_t>(gen_()); }

private:
    std::mt19937 gen_;
};

/// The process-wide source every module and the game draw from.
Random& randomSource();
/// Shorthand for randomSource().next().
inline uint32_t random32() {
    return randomSource().next();
}

} // namespace engine
