/*
 * Holds a scripted or recorded input session and answers, frame by frame, which events happen and
 * how long the frame lasts. parse() reads the text line by line into events_, frameTimes_, the
 * seed and the start, and gives up at the first bad line. add() and addFrameTime() build the same
 * lists from code. Both lists stay sorted by frame, because eventsAt() and frameTimeAt() find
 * their place by binary search.
 */
#include "platform/input/input_timeline.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

#include "platform/core/log.h"

namespace platform {
namespace {

bool parseInt(std::string_view s, int& out) {
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The number must fill the whole word: "12x" is refused, and so is a value too large for an int.
  return ec == std::errc() && ptr == s.data() + s.size();
}

bool parseFloat(const std::string& s, float& out) {
  std::istringstream in(s);
  // The classic locale keeps the point as decimal separator whatever the program's locale is.
  in.imbue(std::locale::classic());
  in >> out;
  // Reaching the end of the stream means nothing follows the number; "1.5x" stops at the x and is
  // refused.
  return !in.fail() && in.eof() && std::isfinite(out);
}

// These names must match those keyName() writes in the recorder, or a recording would not read
// back.
std::optional<KeyCode> parseKey(std::string_view s) {
  if (s == "escape") return KeyCode::Escape;
  if (s == "backspace") return KeyCode::Backspace;
  if (s == "space") return KeyCode::Space;
  return std::nullopt;
}

} // namespace

// Events of one frame keep the order they were added in. Usually the new one belongs at the end;
// otherwise upper_bound puts it behind its equals, so adding frame 3 to frames 1, 3, 3, 7 places
// it just before the 7.
void InputTimeline::add(TimelineEvent event) {
  if (events_.empty() || events_.back().frame <= event.frame) {
    events_.push_back(event);
    return;
  }
  auto at = std::upper_bound(events_.begin(), events_.end(), event.frame,
                             [](int frame, const TimelineEvent& e) { return frame < e.frame; });
  events_.insert(at, event);
}

// Returns copies in stored order, or an empty list for a frame without events.
std::vector<TimelineEvent> InputTimeline::eventsAt(int frame) const {
  auto lo = std::lower_bound(events_.begin(), events_.end(), frame,
                             [](const TimelineEvent& e, int f) { return e.frame < f; });
  std::vector<TimelineEvent> out;
  for (auto it = lo; it != events_.end() && it->frame == frame; ++it) out.push_back(*it);
  return out;
}

void InputTimeline::addFrameTime(int frame, float seconds) {
  if (!frameTimes_.empty() && frameTimes_.back().frame >= frame) {
    // The same frame again replaces its time; an earlier one is dropped (times only go forward).
    if (frameTimes_.back().frame == frame) frameTimes_.back().seconds = seconds;
    return;
  }
  frameTimes_.push_back({frame, seconds});
}

// A time holds from its own frame until the next entry. With 0.016 at frame 0 and 0.02 at frame
// 100, frame 50 finds the entry for 100 and steps back to 0.016, while frame 100 gives 0.02.
// Before the first entry there is no answer.
std::optional<float> InputTimeline::frameTimeAt(int frame) const {
  auto after = std::upper_bound(frameTimes_.begin(), frameTimes_.end(), frame,
                                [](int f, const FrameTime& t) { return f < t.frame; });
  if (after == frameTimes_.begin()) return std::nullopt;
  return std::prev(after)->seconds;
}

// Looks at events alone; frame times do not count, and -1 means there are no events.
int InputTimeline::lastFrame() const { return events_.empty() ? -1 : events_.back().frame; }

std::optional<InputTimeline> InputTimeline::parse(std::string_view text, const std::string& source,
                                                  std::string& error) {
  InputTimeline timeline;
  int lineNo = 0, lastFrame = 0;
  // Lines come in frame order, but "tap" and "key" also write the next frame. Those wait here
  // until a later frame starts, so every event is appended once and the list stays sorted
  // (inserting each before the waiting ones cost time quadratic in the events of one frame).
  std::vector<TimelineEvent> nextFrame;
  // The waiting events all belong to the frame after lastFrame, so they go in before the first
  // event of a later line. "5 tap 10 20" followed by "6 press 1 2" gives the press at 5, then the
  // release at 6, then the new press at 6.
  auto flushNextFrame = [&] {
    timeline.events_.insert(timeline.events_.end(), nextFrame.begin(), nextFrame.end());
    nextFrame.clear();
  };
  std::istringstream in{std::string(text)};
  std::string line;
  auto fail = [&](const std::string& reason) {
    error = pathForLog(source) + ":" + std::to_string(lineNo) + ": " + reason;
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    // A comment may follow an event on the same line. A line left empty is skipped but still
    // counted, so line numbers in messages match the text.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) continue;

    TimelineEvent e;
    if (!parseInt(w[0], e.frame) || e.frame < 0) return fail(quotedForLog(w[0]) + " is not a frame number");
    if (e.frame < lastFrame) return fail("frame " + escapedForLog(w[0]) + " comes before frame " + std::to_string(lastFrame));
    // Must run before this line's own event is appended, or events_ would lose its order.
    if (e.frame > lastFrame) flushNextFrame();
    lastFrame = e.frame;
    if (w.size() < 2) return fail("missing the event after the frame number");
    const std::string& verb = w[1];
    // "tap" and "key" also write the next frame.
    if ((verb == "tap" || verb == "key") && e.frame == std::numeric_limits<int>::max())
      return fail("frame " + escapedForLog(w[0]) + " has no next frame for the " + (verb == "tap" ? "release" : "key up"));

    if (verb == "press" || verb == "move" || verb == "release" || verb == "tap") {
      if (w.size() != 4) return fail(verb + " takes an x and a y");
      if (!parseFloat(w[2], e.position.x) || !parseFloat(w[3], e.position.y))
        return fail(quotedForLog(w[2] + " " + w[3]) + " is not a position");
      // A tap starts as a press here; its release is made from the same event below, at the same
      // position one frame later.
      e.kind = verb == "press" || verb == "tap" ? TimelineEvent::Kind::Press
               : verb == "move"                 ? TimelineEvent::Kind::Move
                                                : TimelineEvent::Kind::Release;
      timeline.events_.push_back(e);
      if (verb == "tap") {
        e.frame += 1;
        e.kind = TimelineEvent::Kind::Release;
        nextFrame.push_back(e);
      }
    } else if (verb == "key" || verb == "keydown" || verb == "keyup") {
      if (w.size() != 3) return fail(verb + " takes one key name");
      auto key = parseKey(w[2]);
      if (!key) return fail("unknown key " + quotedForLog(w[2]) + " (escape, backspace, space)");
      e.key = *key;
      // "key" and "keydown" both begin with a key down; "key" adds its own key up on the next
      // frame.
      e.kind = verb == "keyup" ? TimelineEvent::Kind::KeyUp : TimelineEvent::Kind::KeyDown;
      timeline.events_.push_back(e);
      if (verb == "key") {
        e.frame += 1;
        e.kind = TimelineEvent::Kind::KeyUp;
        nextFrame.push_back(e);
      }
    } else if (verb == "focus") {
      if (w.size() != 3 || (w[2] != "lost" && w[2] != "gained")) return fail("focus takes \"lost\" or \"gained\"");
      e.kind = w[2] == "lost" ? TimelineEvent::Kind::FocusLost : TimelineEvent::Kind::FocusGained;
      timeline.events_.push_back(e);
    } else if (verb == "time") {
      float seconds = 0;
      if (w.size() != 3 || !parseFloat(w[2], seconds))
        return fail("time takes the frame's length in seconds" + (w.size() == 3 ? ", got " + quotedForLog(w[2]) : std::string()));
      if (!(seconds > 0) || seconds > kMaxFrameTime)
        return fail("a frame lasts more than 0 and at most 1 second, got " + quotedForLog(w[2]));
      // Lines come in frame order, so a duplicate can just be the last entry, and comparing with
      // that one is enough.
      if (!timeline.frameTimes_.empty() && timeline.frameTimes_.back().frame == e.frame)
        return fail("frame " + std::to_string(e.frame) + " has a time already");
      timeline.frameTimes_.push_back({e.frame, seconds});
    } else if (verb == "seed") {
      std::uint64_t seed = 0;
      if (w.size() != 3) return fail("seed takes one whole number");
      // Reading into an unsigned type refuses a minus sign, and a number beyond 64 bits comes back
      // as an error.
      auto [ptr, ec] = std::from_chars(w[2].data(), w[2].data() + w[2].size(), seed);
      if (ec != std::errc() || ptr != w[2].data() + w[2].size())
        return fail("seed takes one whole number, got " + quotedForLog(w[2]));
      if (e.frame != 0) return fail("the seed belongs to frame 0");
      if (timeline.seed_) return fail("a second seed");
      timeline.seed_ = seed;
    } else if (verb == "start") {
      if (w.size() < 3) return fail("start takes a scene name and the selection");
      if (e.frame != 0) return fail("the start belongs to frame 0");
      if (timeline.start_) return fail("a second start");
      const std::string& scene = w[2];
      // Plain ASCII ranges, so the answer does not depend on the locale. The name cannot be empty,
      // since words are split at whitespace.
      const bool nameOk = scene.size() <= 64 && std::all_of(scene.begin(), scene.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
      });
      if (!nameOk) return fail("start: " + quotedForLog(scene) + " is not a scene name");
      // The subtraction cannot wrap around, because fewer than three words were refused above. "0
      // start Race 2 5" has five words and so two selection numbers.
      if (w.size() - 3 > kMaxSelection) return fail("start takes at most " + std::to_string(kMaxSelection) + " numbers");
      Start start{scene, {}};
      for (std::size_t i = 3; i < w.size(); ++i) {
        int n = 0;
        auto [ptr, ec] = std::from_chars(w[i].data(), w[i].data() + w[i].size(), n);
        if (ec != std::errc() || ptr != w[i].data() + w[i].size())
          return fail("start takes whole numbers after the scene, got " + quotedForLog(w[i]));
        start.selection.push_back(n);
      }
      timeline.start_ = std::move(start);
    } else {
      return fail("unknown event " + quotedForLog(verb));
    }
  }
  // A tap or key on the last frame of the text is still waiting for its second half; without this
  // its release would be lost.
  flushNextFrame();
  return timeline;
}

} // namespace platform
