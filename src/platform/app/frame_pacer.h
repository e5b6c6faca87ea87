#pragma once

namespace platform {

/// How a window's loop spends the time between frames. Times are seconds on one steady clock.
///
/// - Active: one frame per display refresh. A renderer whose present waits for the display
///   paces itself; without one (the software renderer, or a present that turns out not to wait)
///   the loop sleeps to the next refresh instead of spinning.
/// - Idle: no input for kIdleAfter, and at most two new pictures in that time (a still screen,
///   or one whose only motion is slow: a blinking label). Frames run kSlowInterval apart and the
///   wait ends at once on input, so updates go on with real frame times (the frame clock's clamp
///   is as long as the interval) and timers keep working. A new picture is drawn as it comes;
///   two in a row mean something moves, and the pace is fast again.
/// - Hidden (minimised or unmapped): nothing is drawn; frames run kSlowInterval apart.
class FramePacer {
public:
  static constexpr double kIdleAfter = 0.5;
  static constexpr double kSlowInterval = 0.1;

  explicit FramePacer(double refreshHz = 60);

  /// The display's refresh rate; anything not in 20..1000 Hz is taken as 60.
  void setRefreshRate(double hz);
  double interval() const { return interval_; }
  /// Whether the renderer says its present waits for the display. Believed until 60 drawn frames
  /// in a row take less than 0.97 of a refresh each on average, which presents that wait cannot.
  void setPresentWaits(bool waits);
  bool presentWaits() const { return presentWaits_; }

  void setHidden(bool hidden, double now);
  bool hidden() const { return hidden_; }
  /// Input came, or the window needs its picture again: back to the active pace.
  void wake(double now);
  bool idle() const { return idle_; }

  /// The frame that began at `start` has ended at `now`; `drawn` if it presented a new picture.
  void frameDone(double start, double now, bool drawn);

  struct Wait {
    double seconds = 0;      // from `now`; 0 runs the next frame at once
    bool untilEvent = false; // an event may end the wait early
  };
  Wait nextWait(double now) const;

private:
  double interval_ = 1.0 / 60;
  bool presentWaits_ = false;
  int measuredFrames_ = 0;
  double measuredTime_ = 0;
  bool hidden_ = false;
  bool idle_ = false;
  bool lastDrawn_ = false;
  int changedWhileIdle_ = 0;
  double lastWake_ = 0;
  double drawnAt_[3] = {-1e9, -1e9, -1e9}; // the last three new pictures, newest first
  double nextStart_ = 0;
  bool started_ = false;
};

} // namespace platform
