/*
 * Draws integers and floats from one file-wide PCG32 state, which starts at fixed constants until
 * InitState reseeds it, so each extra or reordered draw shifts the results after it.
 */
#include "platform/core/random.h"

namespace platform {
namespace {
struct Pcg32 {
  std::uint64_t state = 0x853c49e6748fea9bULL;
  std::uint64_t inc = 0xda3e39cb94b95bdbULL;
  std::uint32_t next() {
    const std::uint64_t old = state;
    state = old * 6364136223846793005ULL + inc;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
  }
};
Pcg32 rng;
} // namespace

void Random::InitState(std::uint64_t seed) {
  rng.state = 0;
  // The increment must be odd for the full period; the shift drops the seed's top bit.
  rng.inc = (seed << 1u) | 1u;
  rng.next();
  rng.state += seed;
  rng.next();
}

std::uint32_t Random::nextU32() { return rng.next(); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Rejection keeps every value equally likely.
  const std::uint32_t threshold = (0u - span) % span;
  std::uint32_t r;
  // With span 3 the threshold is 1: rejecting 0 leaves 4294967295 values, an exact multiple of 3.
  do r = rng.next();
  while (r < threshold);
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) + r % span);
}

// 24 bits fit a float exactly.
float Random::value() { return static_cast<float>(rng.next() >> 8) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * value();
}

} // namespace platform
