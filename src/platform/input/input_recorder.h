#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "platform/input/input_timeline.h"

namespace platform {

/// Writes what a session fed the game as an input timeline (docs/INPUT.md) that `--input`
/// plays back: the seed, each frame's time (a line where it changes, and one for the last
/// frame), pointer and key events in virtual-screen units, and focus changes.
class InputRecorder {
public:
  /// Opens `file` for writing, emptied; false with `error` set if it cannot be.
  bool open(const std::filesystem::path& file, std::string& error);
  bool isOpen() const { return out_.is_open(); }

  void writeSeed(std::uint64_t seed);
  /// Where the session begins: its first scene and the game's selection.
  void writeStart(const std::string& scene, const std::vector<int>& selection);
  /// Frame `frame` starts and lasts `seconds`. Frames come in order.
  void beginFrame(int frame, float seconds);
  /// Pointer and key events of the current frame; positions in virtual-screen units.
  void event(TimelineEvent::Kind kind, Vector2 virtualPosition, KeyCode key = KeyCode::Escape);
  void focus(bool gained) { event(gained ? TimelineEvent::Kind::FocusGained : TimelineEvent::Kind::FocusLost, {}); }
  /// Records everything reported to `input` from now on; device pixels map through `toVirtual`.
  void attach(InputState& input, std::function<Vector2(Vector2)> toVirtual);
  /// Writes the last frame's time if it is not written yet, and flushes. Also on destruction.
  void finish();
  ~InputRecorder();

  /// One timeline line (without the newline), as the parser reads it.
  static std::string line(const TimelineEvent& event);

private:
  std::ofstream out_;
  std::filesystem::path file_;
  int frame_ = -1;
  float seconds_ = 0;
  int lastTimeFrame_ = -1; // the frame of the last time line written
  std::optional<float> lastWrittenTime_;
  bool failed_ = false;
};

} // namespace platform
