#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/project_settings.h"
#include "platform/input/gamepad.h"
#include "platform/input/input_recorder.h"
#include "platform/input/input_timeline.h"

namespace platform {

class HeadlessDriver;
class Runtime;

struct AppConfig {
  std::string firstScene;
  ProjectSettings settings;
  bool headless = false;
  int frames = -1;                  // stop after this many frames; -1 runs until quit
  int windowWidth = 800, windowHeight = 480;
  bool fullscreen = false;
  std::optional<InputTimeline> timeline;
  /// Writes a PNG of frame `screenshotFrame` when set; -1 is the run's last frame (the last of
  /// `frames`, else the frame the run ended on, whatever ended it).
  std::string screenshotFile;
  int screenshotFrame = -1;
  /// Writes everything the session fed the game, with each frame's time, when set (--record).
  std::shared_ptr<InputRecorder> recorder;
  /// A window's game controllers and keys 1-3, while the frame's input is sampled: what they
  /// ask for becomes pointer and key input here.
  std::function<void(Runtime&, const PadEvent&)> onPad;
  /// Called once the runtime exists, before the first scene loads: objects made here (kept
  /// across scene loads) are there from the first frame whatever the first scene is.
  std::function<void(Runtime&)> beforeFirstScene;
  /// Called after every frame; a returned exit code ends the run.
  std::function<std::optional<int>(Runtime&, int frame)> afterFrame;
  /// Called when `frames` ran out; its result is the exit code (default 0).
  std::function<int(Runtime&)> onFramesExhausted;
  /// The process ends soon after the run: a window's renderer, the window and the video system
  /// are left for the system to close, which it does anyway (closing them waits for the
  /// renderer's threads and the display server).
  bool processEndsAfter = false;
};

/// Runs the game headless: exit code 0, 1 if a scene failed to load, or what a hook returns.
int runHeadless(const AppConfig& config);
/// Runs the game in an SDL window until it quits; exit code as for runHeadless.
int runWindowed(const AppConfig& config);

} // namespace platform
