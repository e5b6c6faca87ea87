/*
 * Feeds scripted pointer and key events to an InputState and checks what the frames then show of
 * them. A run repeats three steps: beginFrame, then the frame's events, then a reading of the
 * down, up and held answers into a Seen. The tables pin down one rule: a frame shows at most one
 * press or release of the pointer or of a key, and later ones wait for the following frames in the
 * order they came.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using platform::InputState;
using platform::KeyCode;
using platform::Vector2;

/// What one frame shows of the pointer, or of one key (position unused).
struct Seen {
  // All false is what a released, idle frame shows, so an empty Seen serves as an expectation. In
  // the frame of a press both down and held are true; in the frame of a release only up is.
  bool down = false, up = false, held = false;
  Vector2 position;
  friend bool operator==(const Seen& a, const Seen& b) {
    return a.down == b.down && a.up == b.up && a.held == b.held && a.position.x == b.position.x &&
           a.position.y == b.position.y;
  }
  friend std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << (s.down ? "down " : "") << (s.up ? "up " : "") << (s.held ? "held" : "-") << " at ("
              << s.position.x << ", " << s.position.y << ")";
  }
};

using Events = std::function<void(InputState&)>;

/// Runs frames with the given events arriving in each, and what each frame shows.
std::vector<Seen> pointerFrames(const std::vector<Events>& frames) {
  // One InputState lives through all the frames, so that events still waiting carry over into the
  // next.
  InputState in;
  std::vector<Seen> seen;
  for (const Events& arrive : frames) {
    // The order matters: a device press shows in the frame it arrives in, while a queued one shows
    // only after the next beginFrame.
    in.beginFrame();
    // An empty function is a frame without events; calling it would throw std::bad_function_call.
    if (arrive) arrive(in);
    seen.push_back({in.pointerWentDown(), in.pointerWentUp(), in.pointerHeld(), in.pointerPosition()});
  }
  return seen;
}

TEST(InputState, EveryFrameShowsOneChangeOfThePointerAndTheRestWaitsInOrder) {
  const Vector2 a{10, 20}, b{30, 40}, c{50, 60};
  struct Case {
    const char* what;
    std::vector<Events> frames;
    std::vector<Seen> expected;
  };
  // Only presses and releases wait for a frame of their own. A device move joins the change before
  // it, so down a, move b, up c shows the press at b, then the release at c. In the case of the
  // second press the button stays as it was but the position still follows: up at a while released
  // shows a, down at b while held shows b. Two taps in one frame unfold as down a, up a, down b,
  // up b, then an idle frame.
  const std::vector<Case> cases{
      {"press, then release a frame later",
       {[&](InputState& in) { in.pointerDown(a); }, [&](InputState& in) { in.pointerUp(a); }, {}},
       {{true, false, true, a}, {false, true, false, a}, {false, false, false, a}}},
      {"press and release in one frame: the release shows in the next",
       {[&](InputState& in) { in.pointerDown(a), in.pointerUp(a); }, {}, {}},
       {{true, false, true, a}, {false, true, false, a}, {false, false, false, a}}},
      {"a quick click that moved: the release waits with its own position",
       {[&](InputState& in) { in.pointerDown(a), in.pointerMove(b), in.pointerUp(c); }, {}},
       {{true, false, true, b}, {false, true, false, c}}},
      {"a move after the held-over release waits behind it",
       {[&](InputState& in) { in.pointerDown(a), in.pointerUp(a), in.pointerMove(b); }, {}, {}},
       {{true, false, true, a}, {false, true, false, b}, {false, false, false, b}}},
      {"release of a long press and a new press in one frame",
       {[&](InputState& in) { in.pointerDown(a); }, {}, [&](InputState& in) { in.pointerUp(a), in.pointerDown(b); }, {}},
       {{true, false, true, a}, {false, false, true, a}, {false, true, false, a}, {true, false, true, b}}},
      {"two whole taps in one frame take four frames",
       {[&](InputState& in) { in.pointerDown(a), in.pointerUp(a), in.pointerDown(b), in.pointerUp(b); }, {}, {}, {}, {}},
       {{true, false, true, a}, {false, true, false, a}, {true, false, true, b}, {false, true, false, b},
        {false, false, false, b}}},
      {"events of the next frame queue behind the held-over ones",
       {[&](InputState& in) { in.pointerDown(a), in.pointerUp(a); }, [&](InputState& in) { in.pointerDown(b); }, {}},
       {{true, false, true, a}, {false, true, false, a}, {true, false, true, b}}},
      {"a second press while held and a release while up change nothing",
       {[&](InputState& in) { in.pointerUp(a); }, [&](InputState& in) { in.pointerDown(a), in.pointerDown(b); }, {}},
       {{false, false, false, a}, {true, false, true, b}, {false, false, true, b}}},
      {"a press queued during a frame shows from the next one, its release a frame later",
       {[&](InputState& in) { in.queuePointerDown(a); }, [&](InputState& in) { in.queuePointerUp(a); }, {}},
       {{false, false, false, {}}, {true, false, true, a}, {false, true, false, a}}},
      {"a press and a release queued in one frame show in the next two",
       {[&](InputState& in) { in.queuePointerDown(a), in.queuePointerUp(b); }, {}, {}, {}},
       {{false, false, false, {}}, {true, false, true, a}, {false, true, false, b}, {false, false, false, b}}},
      {"a drag queued a frame at a time: the press, each move in its own frame, the release",
       {[&](InputState& in) { in.queuePointerDown(a); }, [&](InputState& in) { in.queuePointerMove(b); },
        [&](InputState& in) { in.queuePointerMove(c); }, [&](InputState& in) { in.queuePointerUp(c); }, {}},
       {{false, false, false, {}}, {true, false, true, a}, {false, false, true, b}, {false, false, true, c},
        {false, true, false, c}}},
      {"a device release in the frame a queued press shows waits for the next",
       {[&](InputState& in) { in.queuePointerDown(a); }, [&](InputState& in) { in.pointerUp(b); }, {}},
       {{false, false, false, {}}, {true, false, true, a}, {false, true, false, b}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(pointerFrames(c.frames), c.expected);
  }
}

TEST(InputState, KeyDownAndUpInOneFrameShowAsTwoFrames) {
  InputState in;
  std::vector<Seen> space, escape;
  // Space goes down and up in frame 0, so its release waits for frame 1. Escape goes down in frame
  // 0 and up in frame 1, so nothing of it waits. Both keys end with the same three readings.
  const std::vector<Events> frames{
      [](InputState& s) { s.keyDown(KeyCode::Space), s.keyUp(KeyCode::Space), s.keyDown(KeyCode::Escape); },
      [](InputState& s) { s.keyUp(KeyCode::Escape); },
      {},
  };
  for (const Events& arrive : frames) {
    in.beginFrame();
    if (arrive) arrive(in);
    space.push_back({in.keyWentDown(KeyCode::Space), in.keyWentUp(KeyCode::Space), in.keyHeld(KeyCode::Space), {}});
    escape.push_back(
        {in.keyWentDown(KeyCode::Escape), in.keyWentUp(KeyCode::Escape), in.keyHeld(KeyCode::Escape), {}});
  }
  EXPECT_EQ(space, (std::vector<Seen>{{true, false, true, {}}, {false, true, false, {}}, {}}));
  // Another key is not held back by the first one's wait.
  EXPECT_EQ(escape, (std::vector<Seen>{{true, false, true, {}}, {false, true, false, {}}, {}}));
}

} // namespace
