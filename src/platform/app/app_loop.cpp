#include "platform/app/app_loop.h"

#include "platform/app/headless_driver.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace platform {

int runHeadless(const AppConfig& config) {
  HeadlessDriver driver(config.settings, config.windowWidth, config.windowHeight);
  if (config.timeline) driver.setTimeline(*config.timeline);
  Runtime& rt = driver.runtime();
  if (config.beforeFirstScene) config.beforeFirstScene(rt);
  rt.LoadScene(config.firstScene);
  const int shotAt = config.screenshotFrame >= 0 ? config.screenshotFrame : config.frames - 1;
  for (int frame = 0; config.frames < 0 || frame < config.frames; ++frame) {
    driver.step(1);
    if (rt.sceneLoadFailed()) return 1;
    if (!config.screenshotFile.empty() && frame == shotAt) {
      std::string error;
      if (!driver.saveScreenshot(config.screenshotFile, error)) {
        Log::error(error);
        return 1;
      }
    }
    if (config.afterFrame)
      if (auto code = config.afterFrame(rt, frame)) return *code;
    if (rt.quitRequested()) return 0;
  }
  return config.onFramesExhausted ? config.onFramesExhausted(rt) : 0;
}

} // namespace platform
