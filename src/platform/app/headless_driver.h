#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/input/input_timeline.h"

namespace platform {

/// Runs the runtime without a window at a fixed 1/60 s step (or a given sequence of frame
/// times), feeding a scripted input timeline. Tests, bots and `--headless` drive the game
/// through it.
class HeadlessDriver {
public:
  /// `deviceWidth` x `deviceHeight` is the pretend window, in device pixels.
  explicit HeadlessDriver(ProjectSettings settings = {}, int deviceWidth = 800, int deviceHeight = 480);
  ~HeadlessDriver();

  Runtime& runtime() { return *runtime_; }
  /// Asks for the scene and runs the frame that loads it (its Awakes, OnEnables and Starts).
  /// False if the scene did not build or one of its components failed it (failSceneLoad).
  bool loadScene(const std::string& name);
  /// Runs `frames` frames.
  void step(int frames = 1);
  /// Frames run so far; the next frame to run has this number.
  int frame() const { return frame_; }
  /// How long the next frame will last: the timeline's time for it, else the frame times set,
  /// else 1/60 s.
  float nextFrameSeconds() const;
  /// Frames from now on last these many seconds, in turn and over again (a window's uneven
  /// frames, say); empty goes back to the fixed 1/60 s.
  void setFrameTimes(std::vector<float> seconds);
  /// Bodies shown between their last two physics steps, as in a window (off by default, so
  /// each frame shows exactly the last step).
  void setInterpolation(bool on);

  /// Events of `timeline` are applied at their frame numbers (counted from this driver's start).
  void setTimeline(InputTimeline timeline) { timeline_ = std::move(timeline); }
  InputTimeline& timeline() { return timeline_; }
  /// Press at the next frame and release one frame later, at a virtual-screen position.
  void tap(Vector2 virtualPosition);
  void pressKey(KeyCode key);
  /// Called while each frame's input is sampled, after the timeline's events: another source
  /// of input (a game controller in tests) reporting into `runtime().input()`.
  void setInputSource(std::function<void()> source) { inputSource_ = std::move(source); }

  /// Active object at an absolute path; null if absent.
  GameObject* find(std::string_view path) const { return runtime_->find(path); }
  template <class T> T* get(std::string_view path) const {
    GameObject* o = find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }

  /// Virtual-screen units to device pixels, through the letterbox.
  Vector2 toDevice(Vector2 virtualPosition) const;

  /// Draws the current state with the software renderer at the device size.
  bool renderFrame(std::string& error);
  /// renderFrame, then writes the picture as a PNG.
  /// Returns false with `error` set if the file cannot be written.
  bool saveScreenshot(const std::filesystem::path& file, std::string& error);
  /// RGBA of one device pixel (origin top-left) of the last screenshot; 0 if none.
  std::uint32_t screenshotPixel(int x, int y) const;

private:
  void applyInput();

  std::unique_ptr<class SoftwareCanvas> canvas_; // made on the first screenshot
  std::unique_ptr<Runtime> runtime_;
  std::shared_ptr<class HeadlessScreen> screen_;
  InputTimeline timeline_;
  std::function<void()> inputSource_;
  int frame_ = 0;
  std::vector<float> frameTimes_;
  std::size_t nextFrameTime_ = 0;
  int deviceWidth_, deviceHeight_;
};

} // namespace platform
