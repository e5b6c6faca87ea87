/*
 * Runs a whole session without a window, from building the driver to the exit code. The timeline,
 * the recorder and the hook before the first scene are all in place before that scene is
 * requested, so they cover it from its first frame. The loop then steps one frame at a time until
 * a hook, a quit request, a failed load or the frame limit ends it.
 */
#include "platform/app/app_loop.h"

#include <optional>

#include "platform/app/headless_driver.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/window/screen.h"

namespace platform {

int runHeadless(const AppConfig& config) {
  HeadlessDriver driver(config.settings, config.windowWidth, config.windowHeight);
  if (config.timeline) {
    driver.setTimeline(*config.timeline);
    // A recorded window session: bodies were shown between their steps, as here now.
    if (!config.timeline->frameTimes().empty()) driver.setInterpolation(true);
  }
  Runtime& rt = driver.runtime();
  if (InputRecorder* rec = config.recorder.get()) {
    const auto& s = rt.settings();
    const Rect box = letterbox(config.windowWidth, config.windowHeight, s.virtualWidth, s.virtualHeight);
    // The inverse of the letterbox mapping: with a box 800 wide starting at x 100 and virtualWidth
    // 800, device x 500 is recorded as 400.
    rec->attach(rt.input(), [box, s](Vector2 d) {
      return Vector2{(d.x - box.x) * float(s.virtualWidth) / box.width, (d.y - box.y) * float(s.virtualHeight) / box.height};
    });
    rt.hooks().focusChanged = [rec](bool gained) { rec->focus(gained); };
  }
  if (config.beforeFirstScene) config.beforeFirstScene(rt);
  rt.LoadScene(config.firstScene);
  // With frames 60 and no frame named this is 59; with frames -1 it is -2, which no frame matches,
  // so shotAtEnd takes over.
  const int shotAt = config.screenshotFrame >= 0 ? config.screenshotFrame : config.frames - 1;
  bool shotTaken = false;
  auto shoot = [&] {
    shotTaken = true;
    std::string error;
    if (driver.saveScreenshot(config.screenshotFile, error)) return true;
    Log::error(error);
    return false;
  };
  const bool shotAtEnd = !config.screenshotFile.empty() && shotAt < 0;
  std::optional<int> code;
  for (int frame = 0; !code && (config.frames < 0 || frame < config.frames); ++frame) {
    // Must come before step, which moves the driver on to the following frame's time.
    if (config.recorder) config.recorder->beginFrame(frame, driver.nextFrameSeconds());
    driver.step(1);
    if (rt.sceneLoadFailed()) return 1;
    if (!config.screenshotFile.empty() && frame == shotAt && !shoot()) return 1;
    if (config.afterFrame) code = config.afterFrame(rt, frame);
    // A code from afterFrame wins over a quit requested in the same frame.
    if (!code && rt.quitRequested()) code = 0;
  }
  if (!code) code = config.onFramesExhausted ? config.onFramesExhausted(rt) : 0;
  // Without a frame named, the picture is of the frame the run ended on.
  if (shotAtEnd && !shotTaken && !shoot()) return 1;
  return *code;
}

} // namespace platform
