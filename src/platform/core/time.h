#pragma once
#include <chrono>

namespace platform {

/// Frame time as game code sees it; all values in seconds.
class Time {
public:
  /// Seconds since the previous frame (clamped; 1/60 headless).
  static float deltaTime() { return deltaTime_; }
  /// Seconds of game time since the runtime started.
  static float time() { return time_; }
  /// Seconds between two physics steps.
  static float fixedDeltaTime() { return fixedDeltaTime_; }
  /// Frames run so far; the first frame is number 0.
  static int frameCount() { return frameCount_; }

private:
  friend class Runtime;
  static inline float deltaTime_ = 0;
  static inline float time_ = 0;
  static inline float fixedDeltaTime_ = 0.02f;
  static inline int frameCount_ = 0;
};

/// Frame clock: real time between calls, clamped so that a stall never makes a huge step;
/// or a fixed step when running headless.
class FrameClock {
public:
  static constexpr float kMaxStep = 0.1f;     // seconds; slower frames run in slow motion
  static constexpr float kHeadlessStep = 1.0f / 60.0f;

  explicit FrameClock(bool fixed) : fixed_(fixed) {}
  /// Seconds to advance for the frame about to run.
  float tick();

private:
  bool fixed_;
  bool started_ = false;
  std::chrono::steady_clock::time_point last_;
};

} // namespace platform
