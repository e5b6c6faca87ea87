/*
 * Measures real time between ticks with a monotonic clock; the first tick has no predecessor, so
 * it returns the nominal step.
 */
#include "platform/core/time.h"

#include <algorithm>

namespace platform {

float FrameClock::tick() {
  if (fixed_) return kHeadlessStep;
  const auto now = std::chrono::steady_clock::now();
  if (!started_) {
    started_ = true;
    last_ = now;
    return kHeadlessStep;
  }
  const float dt = std::chrono::duration<float>(now - last_).count();
  last_ = now;
  return std::clamp(dt, 0.0f, kMaxStep);
}

} // namespace platform
