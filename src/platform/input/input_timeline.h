#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/input.h"

namespace platform {

/// A scripted input event, applied at the start of frame `frame` (the first frame is 0).
struct TimelineEvent {
  /// FocusLost and FocusGained are the application leaving and coming back (a window losing
  /// focus, a phone sending the app to the background).
  enum class Kind { Press, Move, Release, KeyDown, KeyUp, FocusLost, FocusGained };
  int frame = 0;
  Kind kind = Kind::Press;
  Vector2 position;               // virtual-screen units (800 x 480), origin bottom-left
  KeyCode key = KeyCode::Escape;
};

/// Presses, moves, releases and keys by frame, as `--input FILE` reads them. One event a line:
///   <frame> press|move|release <x> <y>
///   <frame> tap <x> <y>              press at <frame>, release at <frame> + 1
///   <frame> key|keydown|keyup escape|backspace|space   ("key" is down, then up a frame later)
///   <frame> focus lost|gained
///   <frame> time <seconds>           frames from here on last this long (a recorded session)
///   0 seed <n>                       the random seed of the recorded session
///   0 start <scene> <n>...           where it began: the first scene and the game's selection
///                                    (up to 8 whole numbers, the game's to read)
/// '#' starts a comment; blank lines are ignored. Frames must not go backwards.
class InputTimeline {
public:
  /// Parses the text; on failure `error` reads "<source>:<line>: <reason>".
  static std::optional<InputTimeline> parse(std::string_view text, const std::string& source, std::string& error);

  void add(TimelineEvent event);
  /// Events of one frame, in file order.
  std::vector<TimelineEvent> eventsAt(int frame) const;
  const std::vector<TimelineEvent>& events() const { return events_; }
  /// The last frame that has an event, or -1.
  int lastFrame() const;

  /// The longest frame a timeline may ask for, in seconds.
  static constexpr float kMaxFrameTime = 1.0f;
  struct FrameTime {
    int frame = 0;
    float seconds = 0;
  };
  /// Frames from `frame` on last `seconds` (until the next change); frames must not go backwards.
  void addFrameTime(int frame, float seconds);
  const std::vector<FrameTime>& frameTimes() const { return frameTimes_; }
  /// How long frame `frame` lasts; nothing before the first time line.
  std::optional<float> frameTimeAt(int frame) const;
  /// One past the last frame with a time line: how many frames a recording covers (0 if none).
  int recordedFrames() const { return frameTimes_.empty() ? 0 : frameTimes_.back().frame + 1; }

  std::optional<std::uint64_t> seed() const { return seed_; }
  void setSeed(std::uint64_t seed) { seed_ = seed; }

  /// Where a recorded session began.
  struct Start {
    std::string scene;
    std::vector<int> selection;
  };
  static constexpr std::size_t kMaxSelection = 8;
  const std::optional<Start>& start() const { return start_; }

private:
  std::vector<TimelineEvent> events_; // sorted by frame, stable
  std::vector<FrameTime> frameTimes_; // sorted by frame, one a frame
  std::optional<std::uint64_t> seed_;
  std::optional<Start> start_;
};

} // namespace platform
