#pragma once
#include <cstdint>

namespace platform {

/// The game's one random source (PCG32). Seeded once per run (`--seed`), so a headless run
/// repeats exactly; the same seed gives the same draws on every platform.
class Random {
public:
  static void InitState(std::uint64_t seed);
  /// Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  /// Float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  /// Float in [0, 1].
  static float value();
  static std::uint32_t nextU32();
};

} // namespace platform
