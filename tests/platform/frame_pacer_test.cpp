#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/app/frame_pacer.h"

namespace {

using platform::FramePacer;

constexpr double kRefresh = 1.0 / 60;

/// A window's loop on a pretend clock: each frame takes `work` seconds, then the loop waits as
/// the pacer says (no event ever ends a wait early).
struct Loop {
  FramePacer pacer{60};
  double now = 0;
  FramePacer::Wait last;

  FramePacer::Wait frame(bool drawn, double work = 0.002) {
    const double start = now;
    now += work;
    pacer.frameDone(start, now, drawn);
    last = pacer.nextWait(now);
    now += last.seconds;
    return last;
  }
  /// Frames until `seconds` of the clock have passed; returns how many ran.
  int runFor(double seconds, bool drawn, double work = 0.002) {
    const double end = now + seconds;
    int n = 0;
    while (now < end) frame(drawn, work), ++n;
    return n;
  }
};

TEST(FramePacer, WithoutAPresentThatWaitsTheLoopKeepsToTheRefresh) {
  Loop loop;
  const FramePacer::Wait w = loop.frame(true);
  EXPECT_FALSE(w.untilEvent);
  EXPECT_NEAR(w.seconds, kRefresh - 0.002, 1e-9) << "sleeps to the next refresh instead of spinning";
  const int frames = loop.runFor(1.0, true);
  EXPECT_NEAR(frames, 60, 1) << "expected one frame per refresh, got " << frames << " in a second";

  // A long frame is not made up for with a burst: the next one runs at once, then the pace holds.
  EXPECT_EQ(loop.frame(true, 0.05).seconds, 0);
  EXPECT_NEAR(loop.frame(true).seconds, kRefresh - 0.002, 1e-9);
}

TEST(FramePacer, StillPictureRunsSlowlyAfterHalfASecondAndInputWakesIt) {
  Loop loop;
  loop.frame(true);
  loop.runFor(FramePacer::kIdleAfter - 0.05, false);
  EXPECT_FALSE(loop.pacer.idle()) << "idle too soon";
  EXPECT_FALSE(loop.last.untilEvent);
  loop.runFor(0.1, false);
  ASSERT_TRUE(loop.pacer.idle());
  EXPECT_TRUE(loop.last.untilEvent) << "an idle wait must end on input";
  EXPECT_NEAR(loop.last.seconds, FramePacer::kSlowInterval - 0.002, 1e-9);
  const int frames = loop.runFor(1.0, false);
  EXPECT_NEAR(frames, 10, 1) << "updates go on, ten a second: expected about 10, got " << frames;

  loop.pacer.wake(loop.now);
  EXPECT_FALSE(loop.pacer.idle());
  EXPECT_NEAR(loop.frame(false).seconds, kRefresh - 0.002, 1e-9) << "input brings the full rate back";
}

TEST(FramePacer, SlowMotionStaysIdleAndFastMotionDoesNot) {
  struct Case {
    const char* what;
    int drawEvery; // frames at 60 Hz between new pictures
    bool idle;
  } cases[] = {
      {"a label blinking twice a second", 26, true},
      {"a picture a second", 60, true},
      {"an animation at 8 frames a second", 7, false},
      {"motion every frame", 1, false},
  };
  for (const Case& c : cases) {
    Loop loop;
    int refresh = 0;
    while (loop.now < 3.0) {
      // At the slow pace a frame stands for six refreshes; it draws if the picture changed in them.
      const int before = refresh;
      refresh += loop.pacer.idle() ? 6 : 1;
      loop.frame(refresh / c.drawEvery != before / c.drawEvery);
    }
    EXPECT_EQ(loop.pacer.idle(), c.idle) << c.what;
  }
}

TEST(FramePacer, TwoNewPicturesInARowEndTheSlowPace) {
  Loop loop;
  loop.frame(true);
  loop.runFor(1.0, false);
  ASSERT_TRUE(loop.pacer.idle());
  loop.frame(true);
  EXPECT_TRUE(loop.pacer.idle()) << "one new picture is drawn at the slow pace";
  loop.frame(false);
  loop.frame(true);
  EXPECT_TRUE(loop.pacer.idle());
  loop.frame(true);
  EXPECT_FALSE(loop.pacer.idle()) << "two in a row mean something moves";
  EXPECT_FALSE(loop.last.untilEvent);
}

TEST(FramePacer, HiddenWindowRunsSlowlyUntilShown) {
  Loop loop;
  loop.frame(true);
  loop.pacer.setHidden(true, loop.now);
  FramePacer::Wait w = loop.frame(false);
  EXPECT_TRUE(w.untilEvent);
  EXPECT_NEAR(w.seconds, FramePacer::kSlowInterval - 0.002, 1e-9);
  loop.pacer.wake(loop.now); // a key while minimised
  EXPECT_NEAR(loop.frame(false).seconds, FramePacer::kSlowInterval - 0.002, 1e-9) << "still hidden";
  loop.pacer.setHidden(false, loop.now);
  EXPECT_NEAR(loop.frame(true).seconds, kRefresh - 0.002, 1e-9) << "shown again: full rate";
}

TEST(FramePacer, PresentThatWaitsPacesUntilFramesComeBackTooSoon) {
  Loop loop;
  loop.pacer.setPresentWaits(true);
  // Presents that wait: each frame takes a refresh, and the loop adds nothing.
  for (int i = 0; i < 200; ++i) EXPECT_EQ(loop.frame(true, kRefresh).seconds, 0);
  EXPECT_TRUE(loop.pacer.presentWaits());

  // Frames that were not drawn are paced by the loop even so.
  EXPECT_NEAR(loop.frame(false, 0.004).seconds, kRefresh - 0.004, 1e-9);

  // Presents that do not wait after all: the loop takes the pace over.
  for (int i = 0; i < 60; ++i) loop.frame(true, 0.004);
  EXPECT_FALSE(loop.pacer.presentWaits());
  EXPECT_NEAR(loop.frame(true, 0.004).seconds, kRefresh - 0.004, 1e-9);
}

TEST(FramePacer, UndrawnFramesBetweenQuickOnesDoNotCondemnAPresentThatWaits) {
  Loop loop;
  loop.pacer.setPresentWaits(true);
  // After a frame that drew nothing, the display's queue is empty and the next present returns
  // at once, even though it waits when the queue is full.
  for (int i = 0; i < 200; ++i) loop.frame(i % 2 == 0, 0.004);
  EXPECT_TRUE(loop.pacer.presentWaits());
}

TEST(FramePacer, RefreshRateOutsideReasonIsSixty) {
  struct Case {
    double hz, interval;
  } cases[] = {{144, 1.0 / 144}, {0, kRefresh}, {-30, kRefresh}, {5000, kRefresh},
               {std::numeric_limits<double>::quiet_NaN(), kRefresh}};
  for (const Case& c : cases) {
    FramePacer pacer(c.hz);
    EXPECT_DOUBLE_EQ(pacer.interval(), c.interval) << "refresh " << c.hz;
  }
}

} // namespace
