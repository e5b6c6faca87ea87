/*
 * Writes a running session as timeline text that InputTimeline::parse reads back. After open(),
 * the seed and start lines go first, then beginFrame() sets the frame number that the following
 * events are written under. attach() feeds event() from an InputState's observer, and finish()
 * adds the closing time line and closes the file. While no file is open, the writing methods do
 * nothing.
 */
#include "platform/input/input_recorder.h"

#include <charconv>

#include "platform/core/log.h"

namespace platform {
namespace {

/// The shortest text that reads back as the same float.
std::string number(float v) {
  // to_chars ignores the locale, so the decimal separator is a point, as the parser expects; 32
  // characters hold the shortest form of any float.
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : "0";
}

const char* keyName(KeyCode key) {
  switch (key) {
  case KeyCode::Backspace: return "backspace";
  case KeyCode::Space: return "space";
  default: return "escape";
  }
}

} // namespace

bool InputRecorder::open(const std::filesystem::path& file, std::string& error) {
  out_.open(file, std::ios::out | std::ios::trunc);
  if (!out_) {
    error = "cannot write " + pathForLog(file);
    return false;
  }
  file_ = file;
  out_ << "# critterdash input recording: frame, event, arguments (docs/INPUT.md)\n";
  return true;
}

// The parser accepts a seed just on frame 0 and wants frames in order, so this must come before
// any line of a later frame.
void InputRecorder::writeSeed(std::uint64_t seed) {
  if (out_.is_open()) out_ << "0 seed " << seed << '\n';
}

void InputRecorder::writeStart(const std::string& scene, const std::vector<int>& selection) {
  if (!out_.is_open()) return;
  out_ << "0 start " << scene;
  for (int n : selection) out_ << ' ' << n;
  out_ << '\n';
}

std::string InputRecorder::line(const TimelineEvent& e) {
  std::string s = std::to_string(e.frame);
  switch (e.kind) {
  case TimelineEvent::Kind::Press: return s + " press " + number(e.position.x) + " " + number(e.position.y);
  case TimelineEvent::Kind::Move: return s + " move " + number(e.position.x) + " " + number(e.position.y);
  case TimelineEvent::Kind::Release: return s + " release " + number(e.position.x) + " " + number(e.position.y);
  case TimelineEvent::Kind::KeyDown: return s + " keydown " + keyName(e.key);
  case TimelineEvent::Kind::KeyUp: return s + " keyup " + keyName(e.key);
  case TimelineEvent::Kind::FocusLost: return s + " focus lost";
  case TimelineEvent::Kind::FocusGained: return s + " focus gained";
  }
  return s;
}

void InputRecorder::beginFrame(int frame, float seconds) {
  frame_ = frame;
  seconds_ = seconds;
  // The first frame gets a line because lastWrittenTime_ is still empty. If frames 0 to 99 last
  // 0.016 and frame 100 lasts 0.02, two lines are written, for frames 0 and 100; the reader
  // carries a time forward until the next one.
  if (!(lastWrittenTime_ && *lastWrittenTime_ == seconds) && out_.is_open()) {
    out_ << frame << " time " << number(seconds) << '\n';
    lastWrittenTime_ = seconds;
    lastTimeFrame_ = frame;
  }
  // A second's worth at a time reaches the file, so a crash loses little of the session.
  if (frame % 60 == 59 && out_.is_open()) out_.flush();
}

void InputRecorder::event(TimelineEvent::Kind kind, Vector2 position, KeyCode key) {
  // Before the first beginFrame() frame_ is -1, which the parser would refuse as a frame number,
  // so such events are dropped.
  if (!out_.is_open() || frame_ < 0) return;
  out_ << line({frame_, kind, position, key}) << '\n';
}

void InputRecorder::attach(InputState& input, std::function<Vector2(Vector2)> toVirtual) {
  // The observer keeps a plain `this`, so the recorder must outlive the reports of `input`.
  input.setObserver([this, toVirtual = std::move(toVirtual)](InputState::Change change, Vector2 device, KeyCode key) {
    using C = InputState::Change;
    using K = TimelineEvent::Kind;
    switch (change) {
    case C::PointerDown: event(K::Press, toVirtual(device)); break;
    case C::PointerMove: event(K::Move, toVirtual(device)); break;
    case C::PointerUp: event(K::Release, toVirtual(device)); break;
    case C::KeyDown: event(K::KeyDown, {}, key); break;
    case C::KeyUp: event(K::KeyUp, {}, key); break;
    }
  });
}

void InputRecorder::finish() {
  if (!out_.is_open()) return;
  // The last frame's own line tells a replay how many frames the session ran.
  if (frame_ >= 0 && frame_ != lastTimeFrame_) {
    out_ << frame_ << " time " << number(seconds_) << '\n';
  }
  // Flushed before the check, since a failed write of buffered text may not show until then.
  out_.flush();
  if (!out_ && !failed_) {
    failed_ = true;
    Log::error("cannot write the input recording ", pathForLog(file_));
  }
  // Once closed, a second call returns at the top, so the destructor is harmless after an explicit
  // finish().
  out_.close();
}

InputRecorder::~InputRecorder() { finish(); }

} // namespace platform
