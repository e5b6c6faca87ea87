/*
 * Checks the text form of scripted input from three sides. Parsing must turn lines into events
 * ordered by frame, or fail with the source, the line number and a reason. A recorder attached to
 * an InputState must write a file that parses back to the same events, seed and frame lengths. A
 * HeadlessDriver given a timeline must deliver its events in the frames they name, with virtual
 * positions mapped to device pixels. The parser tests mostly compare events as text, through
 * describe, so that a failure prints readable lists.
 */
#include "platform/app/headless_driver.h"
#include "platform/core/resources.h"
#include "platform/input/input_recorder.h"
#include "platform/input/input_timeline.h"

#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using platform::HeadlessDriver;
using platform::InputTimeline;
using platform::KeyCode;
using platform::TimelineEvent;
using platform::Vector2;
using Kind = TimelineEvent::Kind;

// The switch has no default, so a compiler that warns about unhandled enum values points here when
// a kind is added. The question mark is reached only by a value outside the enum.
const char* kindName(Kind k) {
  switch (k) {
  case Kind::Press: return "press";
  case Kind::Move: return "move";
  case Kind::Release: return "release";
  case Kind::KeyDown: return "keydown";
  case Kind::KeyUp: return "keyup";
  case Kind::FocusLost: return "focus lost";
  case Kind::FocusGained: return "focus gained";
  }
  return "?";
}

// The fields that matter for the kind: a position for the pointer, a key for keys.
std::string describe(const TimelineEvent& e) {
  // Fields a kind does not use are left out, so two events that differ only there describe alike.
  // The stream prints a position with six significant digits, 15.5 as "15.5", so smaller
  // differences vanish too; the recorder test compares the fields themselves for that reason.
  std::string s = std::to_string(e.frame) + " " + kindName(e.kind) + " ";
  if (e.kind == Kind::KeyDown || e.kind == Kind::KeyUp) return s + std::to_string(static_cast<int>(e.key));
  if (e.kind == Kind::FocusLost || e.kind == Kind::FocusGained) return s;
  std::ostringstream pos;
  pos << e.position.x << " " << e.position.y;
  return s + pos.str();
}

std::vector<std::string> describeAll(const std::vector<TimelineEvent>& events) {
  std::vector<std::string> out;
  for (const auto& e : events) out.push_back(describe(e));
  return out;
}

// These three builders fill the fields the kind has no use for with placeholders, Escape or a zero
// position, which describe leaves out.
TimelineEvent pointer(int frame, Kind kind, Vector2 p) { return {frame, kind, p, KeyCode::Escape}; }
TimelineEvent key(int frame, Kind kind, KeyCode k) { return {frame, kind, {}, k}; }
TimelineEvent focus(int frame, Kind kind) { return {frame, kind, {}, KeyCode::Escape}; }

// On a parse error the test is marked as failed with the parser's message and goes on with an
// empty timeline, so callers need not check for a missing value.
InputTimeline parseOrFail(const std::string& text) {
  std::string error;
  auto timeline = InputTimeline::parse(text, "moves.txt", error);
  EXPECT_TRUE(timeline.has_value()) << error;
  return timeline ? *timeline : InputTimeline{};
}

TEST(InputTimeline, ParsesEveryVerbWithCommentsAndBlankLines) {
  const InputTimeline t = parseOrFail(
      "# warm-up\n"
      "0 press 10 20\n"
      "0 move 15.5 -3   # same frame, off the bottom edge\n"
      "\n"
      "   \t\n"
      "1 release 15.5 -3\n"
      "3 tap 400 240\n"
      "5 key escape\n"
      "5 keydown space\n"
      "6 keyup space\n"
      "7 key backspace\n"
      "9 focus lost\n"
      "9 focus gained\n");
  // A tap or a key line writes two events, the second one frame later: "3 tap" presses at 3 and
  // releases at 4. Within a frame the order of the lines decides, so the release that "5 key
  // escape" puts into frame 6 stands before the one written as "6 keyup space".
  const std::vector<TimelineEvent> want = {
      pointer(0, Kind::Press, {10, 20}),         pointer(0, Kind::Move, {15.5f, -3}),
      pointer(1, Kind::Release, {15.5f, -3}),    pointer(3, Kind::Press, {400, 240}),
      pointer(4, Kind::Release, {400, 240}),     key(5, Kind::KeyDown, KeyCode::Escape),
      key(5, Kind::KeyDown, KeyCode::Space),     key(6, Kind::KeyUp, KeyCode::Escape),
      key(6, Kind::KeyUp, KeyCode::Space),       key(7, Kind::KeyDown, KeyCode::Backspace),
      key(8, Kind::KeyUp, KeyCode::Backspace),   focus(9, Kind::FocusLost),
      focus(9, Kind::FocusGained),
  };
  EXPECT_EQ(describeAll(t.events()), describeAll(want));
  EXPECT_EQ(t.lastFrame(), 9);
}

TEST(InputTimeline, EventsAtGivesOneFrameInFileOrder) {
  InputTimeline t = parseOrFail("5 key escape\n6 keydown space\n6 press 1 2\n");
  // Added out of frame order from code, as HeadlessDriver::tap does.
  t.add(pointer(2, Kind::Move, {7, 7}));
  // An event added to a frame that already has some goes behind them, here after the press read
  // from the text.
  t.add(pointer(6, Kind::Release, {1, 2}));

  EXPECT_TRUE(t.eventsAt(0).empty());
  EXPECT_EQ(describeAll(t.eventsAt(2)), describeAll({pointer(2, Kind::Move, {7, 7})}));
  EXPECT_EQ(describeAll(t.eventsAt(6)),
            describeAll({key(6, Kind::KeyUp, KeyCode::Escape), key(6, Kind::KeyDown, KeyCode::Space),
                      pointer(6, Kind::Press, {1, 2}), pointer(6, Kind::Release, {1, 2})}));
  EXPECT_TRUE(t.eventsAt(7).empty());
  // With no events there is no last frame; -1 is the number before the first possible frame, 0.
  EXPECT_EQ(InputTimeline{}.lastFrame(), -1);
}

TEST(InputTimeline, SameFrameAfterATapIsNotGoingBackwards) {
  // The tap's release belongs to frame 5, yet a further line for frame 4 is accepted: the check
  // for going backwards compares the frames written on the lines, not the frames of the events
  // they produce.
  const InputTimeline t = parseOrFail("4 tap 1 1\n4 press 2 2\n");
  EXPECT_EQ(describeAll(t.eventsAt(4)),
            describeAll({pointer(4, Kind::Press, {1, 1}), pointer(4, Kind::Press, {2, 2})}));
}

TEST(InputTimeline, ParseOrdersLikeAddingEachEventInFileOrder) {
  // Taps and keys write the next frame too; events added one by one, in file order, are the
  // order the parser must give, whichever way it builds the list.
  std::string text;
  InputTimeline byAdd;
  // A fixed start value makes the sequence of lines the same in each run. The arithmetic is
  // unsigned, so it wraps around instead of overflowing.
  std::uint32_t state = 7;
  int frame = 0;
  for (int i = 0; i < 600; ++i) {
    state = state * 1664525u + 1013904223u;
    // The top four bits give 0 to 15, so the frame moves on in about 5 of 16 lines and roughly
    // three lines share a frame. That makes later lines land between a tap's press and its
    // release. The verb below is picked from other bits, which keeps the two choices apart.
    if ((state >> 28) < 5) ++frame;
    const float x = static_cast<float>(i);
    switch ((state >> 24) % 4) {
    case 0:
      text += std::to_string(frame) + " tap " + std::to_string(i) + " 1\n";
      // With a tap at frame 3 the release goes to frame 4; if the next line is a move at frame 3,
      // add has to put it before that release. The parser must come to the same order.
      byAdd.add(pointer(frame, Kind::Press, {x, 1}));
      byAdd.add(pointer(frame + 1, Kind::Release, {x, 1}));
      break;
    case 1:
      text += std::to_string(frame) + " key space\n";
      byAdd.add(key(frame, Kind::KeyDown, KeyCode::Space));
      byAdd.add(key(frame + 1, Kind::KeyUp, KeyCode::Space));
      break;
    case 2:
      text += std::to_string(frame) + " move " + std::to_string(i) + " 2\n";
      byAdd.add(pointer(frame, Kind::Move, {x, 2}));
      break;
    default:
      text += std::to_string(frame) + " focus lost\n";
      byAdd.add(focus(frame, Kind::FocusLost));
    }
  }
  const InputTimeline parsed = parseOrFail(text);
  ASSERT_EQ(parsed.events().size(), byAdd.events().size());
  EXPECT_EQ(describeAll(parsed.events()), describeAll(byAdd.events()));
  EXPECT_EQ(parsed.lastFrame(), byAdd.lastFrame());
}

TEST(InputTimeline, RejectsBadLinesWithSourceLineAndReason) {
  // The line counts from 1 and includes comments and blank lines. The reason is a part of the
  // message, not the whole of it.
  struct Case {
    std::string text;
    int line;
    std::string reason;
  };
  // Some rows sit on a limit. A tap or key at frame 2147483647 is refused because its second event
  // would need a frame past the largest int. 1e99 is too large for a float, and the long seed does
  // not fit 64 bits. "Escape" and "Lost" fail because names are matched with their case. Zero is
  // no frame length, while exactly 1 second is allowed and used in the next test.
  const Case cases[] = {
      {"x press 1 2", 1, "\"x\" is not a frame number"},
      {"-1 press 1 2", 1, "\"-1\" is not a frame number"},
      {"1.5 press 1 2", 1, "\"1.5\" is not a frame number"},
      {"99999999999 press 1 2", 1, "not a frame number"},
      {"5 press 1 2\n# later\n3 release 1 2", 3, "frame 3 comes before frame 5"},
      {"\n\n0 jump 1 2", 3, "unknown event \"jump\""},
      {"7", 1, "missing the event"},
      {"0 press 10", 1, "press takes an x and a y"},
      {"0 tap", 1, "tap takes an x and a y"},
      {"0 move 1 2 3", 1, "move takes an x and a y"},
      {"0 press ten 20", 1, "\"ten 20\" is not a position"},
      {"0 release 10 2x", 1, "is not a position"},
      {"0 move nan 5", 1, "is not a position"},
      {"0 move 1e99 5", 1, "is not a position"},
      {"0 key enter", 1, "unknown key \"enter\""},
      {"0 keydown Escape", 1, "unknown key \"Escape\""},
      {"0 keyup", 1, "keyup takes one key name"},
      {"2147483647 tap 1 1", 1, "2147483647"},
      {"2147483647 key space", 1, "2147483647"},
      {"0 focus", 1, "focus takes \"lost\" or \"gained\""},
      {"0 focus away", 1, "focus takes \"lost\" or \"gained\""},
      {"0 focus lost now", 1, "focus takes"},
      {"0 focus Lost", 1, "focus takes"},
      {"0 time", 1, "time takes the frame's length"},
      {"0 time fast", 1, "time takes the frame's length in seconds, got \"fast\""},
      {"0 time 0", 1, "more than 0 and at most 1 second"},
      {"0 time -0.01", 1, "more than 0 and at most 1 second"},
      {"0 time 1.5", 1, "more than 0 and at most 1 second"},
      {"0 time nan", 1, "time takes"},
      {"3 time 0.01\n3 time 0.02", 2, "frame 3 has a time already"},
      {"0 seed", 1, "seed takes one whole number"},
      {"0 seed -4", 1, "seed takes one whole number, got \"-4\""},
      {"0 seed 99999999999999999999999", 1, "seed takes one whole number"},
      {"5 seed 4", 1, "the seed belongs to frame 0"},
      {"0 seed 4\n0 seed 5", 2, "a second seed"},
      {"0 start", 1, "start takes a scene name and the selection"},
      {"0 start Game/../Scene 1", 1, "start: \"Game/../Scene\" is not a scene name"},
      {"0 start GameScene 1 x", 1, "start takes whole numbers after the scene, got \"x\""},
      {"0 start GameScene 1 2 3 4 5 6 7 8 9", 1, "start takes at most 8 numbers"},
      {"3 start GameScene 1", 1, "the start belongs to frame 0"},
      {"0 start GameScene\n0 start MapScene", 2, "a second start"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(InputTimeline::parse(c.text, "moves.txt", error).has_value()) << "accepted: " << c.text;
    const std::string where = "moves.txt:" + std::to_string(c.line) + ": ";
    // The comment line counts: in the case with "# later", the bad line is the third, so the
    // message must start with "moves.txt:3: ".
    EXPECT_TRUE(error.starts_with(where)) << "expected \"" << where << "...\", got \"" << error << "\"";
    EXPECT_NE(error.find(c.reason), std::string::npos) << "expected \"" << c.reason << "\" in \"" << error << "\"";
  }
}

TEST(InputTimeline, TimeSeedAndStartLinesSetFrameLengthsTheSeedAndWhereTheSessionBegan) {
  std::string error;
  // The seed is the largest unsigned 64-bit number, so the parser must not read it through a
  // signed or floating type.
  auto t = InputTimeline::parse("0 seed 18446744073709551615\n0 time 0.02\n2 tap 1 2\n5 time 0.005\n9 time 1\n",
                                "rec.txt", error);
  ASSERT_TRUE(t) << error;
  EXPECT_EQ(t->seed(), std::optional<std::uint64_t>(18446744073709551615u));
  // A length holds from its line until the next time line: 0.02 for frames 0 to 4, 0.005 for 5 to
  // 8, and 1 from 9 on, even for frame 50, long after the last line.
  const std::pair<int, float> lengths[] = {{0, 0.02f}, {4, 0.02f}, {5, 0.005f}, {8, 0.005f}, {9, 1.0f}, {50, 1.0f}};
  for (const auto& [frame, seconds] : lengths) EXPECT_EQ(t->frameTimeAt(frame), std::optional<float>(seconds)) << frame;
  // The last time line is for frame 9, and frames 0 to 9 make ten.
  EXPECT_EQ(t->recordedFrames(), 10);
  EXPECT_EQ(t->events().size(), 2u) << "the tap's press and release; time lines are no events";
  auto started = InputTimeline::parse("0 start GameScene 1 2 3 0 6 -1\n", "rec.txt", error);
  ASSERT_TRUE(started) << error;
  ASSERT_TRUE(started->start());
  EXPECT_EQ(started->start()->scene, "GameScene");
  EXPECT_EQ(started->start()->selection, (std::vector<int>{1, 2, 3, 0, 6, -1}));
  // Without time lines the optional values stay empty and no frame counts as recorded, although
  // the tap gives events.
  auto old = InputTimeline::parse("3 tap 1 2\n", "old.txt", error);
  ASSERT_TRUE(old);
  EXPECT_FALSE(old->seed());
  EXPECT_FALSE(old->start());
  EXPECT_FALSE(old->frameTimeAt(3)) << "a timeline without time lines keeps the runner's own frame length";
  EXPECT_EQ(old->recordedFrames(), 0);
}

TEST(InputRecorder, WritesWhatItHeardAsLinesThatParseBackToTheSameTimeline) {
  // The process id keeps test runs at the same time from writing to one another's file.
  const auto file = std::filesystem::temp_directory_path() / ("cd_recorder_" + std::to_string(::getpid()) + ".txt");
  // Declared before the recorder's block, so that the input outlives the recorder attached to it.
  platform::InputState input;
  {
    platform::InputRecorder rec;
    std::string error;
    ASSERT_TRUE(rec.open(file, error)) << error;
    // The seed goes first, because the parser accepts it only for frame 0 and takes no line that
    // goes back to an earlier frame.
    rec.writeSeed(42);
    // Device pixels of a 1600 x 960 window: half size is virtual.
    rec.attach(input, [](Vector2 d) { return Vector2{d.x / 2, d.y / 2}; });
    const float times[] = {0.0166667f, 0.0166667f, 0.0312345f, 0.1f, 0.1f};
    for (int f = 0; f < 5; ++f) {
      // The recorder learns the frame number before the input gets its events, so what it hears
      // next is written under that number.
      rec.beginFrame(f, times[f]);
      input.beginFrame();
      if (f == 1) input.pointerDown({801.5f, 123.25f});
      if (f == 1) input.pointerMove({803, 125});
      if (f == 2) input.pointerUp({803, 125});
      // InputState shows this key's release one frame after its press, but the recording must hold
      // both at frame 3, where they arrived. On playback the same waiting then happens again.
      if (f == 3) input.keyDown(KeyCode::Space), input.keyUp(KeyCode::Space), rec.focus(false);
      if (f == 4) input.keyDown(KeyCode::Backspace), rec.focus(true);
      input.queuePointerDown({1, 1}); // game code's own presses are not the player's
    }
    // Ends the recording before the file is read back below.
    rec.finish();
  }
  std::string text, error;
  ASSERT_TRUE(platform::Resources::readText(file, text, &error)) << error;
  std::filesystem::remove(file);
  auto t = InputTimeline::parse(text, "rec.txt", error);
  ASSERT_TRUE(t) << error << "\n" << text;
  EXPECT_EQ(t->seed(), std::optional<std::uint64_t>(42));
  EXPECT_EQ(t->recordedFrames(), 5) << text;
  const float expected[] = {0.0166667f, 0.0166667f, 0.0312345f, 0.1f, 0.1f};
  // Exact comparison: the recorder must write enough digits for the same float to come back. The
  // repeated lengths, two at the start and two at the end, must neither lose a frame nor shorten
  // the count of five.
  for (int f = 0; f < 5; ++f) EXPECT_EQ(t->frameTimeAt(f), std::optional<float>(expected[f])) << "frame " << f;
  using K = TimelineEvent::Kind;
  // Positions are halved by the mapping given to attach: 801.5 becomes 400.75 and 123.25 becomes
  // 61.625, both exact in binary. The queued presses, one in each of the five frames, must not
  // appear here.
  const std::vector<TimelineEvent> want{
      {1, K::Press, {400.75f, 61.625f}}, {1, K::Move, {401.5f, 62.5f}}, {2, K::Release, {401.5f, 62.5f}},
      {3, K::KeyDown, {}, KeyCode::Space}, {3, K::KeyUp, {}, KeyCode::Space}, {3, K::FocusLost, {}},
      {4, K::KeyDown, {}, KeyCode::Backspace}, {4, K::FocusGained, {}}};
  // Stops the test on a wrong count, as the loop below would otherwise index past the shorter
  // list.
  ASSERT_EQ(t->events().size(), want.size()) << text;
  for (std::size_t i = 0; i < want.size(); ++i) {
    const TimelineEvent& e = t->events()[i];
    EXPECT_TRUE(e.frame == want[i].frame && e.kind == want[i].kind && e.position == want[i].position &&
                e.key == want[i].key)
        << "event " << i << " of:\n" << text;
  }
}

// --- the headless driver ----------------------------------------------------------------------------------

struct PointerFrame {
  // There are no defaults here, so give all three values whenever one is built.
  bool down, up, held;
  friend bool operator==(const PointerFrame&, const PointerFrame&) = default;
  friend std::ostream& operator<<(std::ostream& os, const PointerFrame& f) {
    return os << (f.down ? "down " : "") << (f.up ? "up " : "") << (f.held ? "held" : "-");
  }
};

// The rows fit a virtual screen of 800 x 480, scaled evenly and centred. On a 1000 x 480 device
// the scale is 1 and 200 pixels are left over, 100 on each side, so virtual x 800 lands at 900. At
// 800 x 600 the bars are 60 high. At 1600 x 960 the scale is 2, and 400 becomes 800.
TEST(HeadlessDriverInput, TimelineTapArrivesAtItsFramesThroughTheLetterbox) {
  struct Case {
    int deviceWidth, deviceHeight;
    Vector2 virtualPosition, devicePosition;
  };
  const Case cases[] = {
      {800, 480, {0, 0}, {0, 0}},
      {1000, 480, {0, 0}, {100, 0}},      // bars left and right
      {1000, 480, {800, 480}, {900, 480}},
      {800, 600, {400, 0}, {400, 60}},    // bars top and bottom
      {1600, 960, {400, 240}, {800, 480}}, // scaled up, no bars
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "device " << c.deviceWidth << "x" << c.deviceHeight << ", virtual ("
                                    << c.virtualPosition.x << ", " << c.virtualPosition.y << ")");
    HeadlessDriver driver({}, c.deviceWidth, c.deviceHeight);
    std::string error;
    auto timeline = InputTimeline::parse(
        "2 tap " + std::to_string(c.virtualPosition.x) + " " + std::to_string(c.virtualPosition.y) + "\n", "t", error);
    ASSERT_TRUE(timeline) << error;
    driver.setTimeline(*timeline);

    std::vector<PointerFrame> seen;
    // A position no row expects, so a press that is never seen fails the position checks too.
    Vector2 downAt{-1, -1};
    for (int f = 0; f < 5; ++f) {
      // One frame at a time, because a press shows for a single frame and would be missed between
      // longer strides. The loop index equals the frame number, so the tap at frame 2 is seen as
      // down at index 2 and up at index 3.
      driver.step(1);
      const auto& in = driver.runtime().input();
      seen.push_back({in.pointerWentDown(), in.pointerWentUp(), in.pointerHeld()});
      if (in.pointerWentDown()) downAt = in.pointerPosition();
    }
    const std::vector<PointerFrame> want = {
        {false, false, false}, {false, false, false}, {true, false, true}, {false, true, false}, {false, false, false}};
    EXPECT_EQ(seen, want);
    EXPECT_FLOAT_EQ(downAt.x, c.devicePosition.x);
    EXPECT_FLOAT_EQ(downAt.y, c.devicePosition.y);
  }
}

} // namespace
