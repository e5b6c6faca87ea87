#include "platform/app/frame_pacer.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr int kFramesToJudge = 60;
constexpr double kQuickPresent = 0.97; // of a refresh: quicker than a present that waits can be
} // namespace

FramePacer::FramePacer(double refreshHz) { setRefreshRate(refreshHz); }

void FramePacer::setRefreshRate(double hz) {
  if (!std::isfinite(hz) || hz < 20 || hz > 1000) hz = 60;
  interval_ = 1.0 / hz;
}

void FramePacer::setPresentWaits(bool waits) {
  presentWaits_ = waits;
  measuredFrames_ = 0;
  measuredTime_ = 0;
}

void FramePacer::setHidden(bool hidden, double now) {
  if (hidden_ == hidden) return;
  hidden_ = hidden;
  if (!hidden) wake(now);
}

void FramePacer::wake(double now) {
  idle_ = false;
  changedWhileIdle_ = 0;
  lastWake_ = now;
}

void FramePacer::frameDone(double start, double now, bool drawn) {
  lastDrawn_ = drawn;
  if (!hidden_) {
    if (presentWaits_) {
      // Presents that wait for the display cannot, over many frames, come back sooner than the
      // display refreshes. A frame that was not drawn lets the display's queue drain, so the
      // count starts again after it.
      if (drawn && !idle_) {
        measuredTime_ += now - start;
        if (++measuredFrames_ == kFramesToJudge) {
          if (measuredTime_ < kFramesToJudge * kQuickPresent * interval_) presentWaits_ = false;
          measuredFrames_ = 0;
          measuredTime_ = 0;
        }
      } else {
        measuredFrames_ = 0;
        measuredTime_ = 0;
      }
    }
    if (drawn) {
      drawnAt_[2] = drawnAt_[1];
      drawnAt_[1] = drawnAt_[0];
      drawnAt_[0] = now;
    }
    if (idle_) {
      if (!drawn) changedWhileIdle_ = 0;
      else if (++changedWhileIdle_ >= 2) wake(now);
    } else if (now - lastWake_ >= kIdleAfter && now - drawnAt_[2] >= kIdleAfter) {
      idle_ = true;
      changedWhileIdle_ = 0;
    }
  }

  if (hidden_ || idle_) {
    nextStart_ = start + kSlowInterval;
    started_ = false; // the refresh grid starts afresh when the pace is fast again
  } else {
    // Keep to a grid of refreshes; a frame that started more than half a refresh off it (late,
    // or the first one) starts a new grid.
    if (!started_ || std::abs(start - nextStart_) > interval_ / 2) nextStart_ = start;
    nextStart_ += interval_;
    started_ = true;
  }
}

FramePacer::Wait FramePacer::nextWait(double now) const {
  if (hidden_ || idle_) return {std::max(0.0, nextStart_ - now), true};
  if (presentWaits_ && lastDrawn_) return {0, false};
  return {std::max(0.0, nextStart_ - now), false};
}

} // namespace platform
