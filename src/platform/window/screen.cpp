/*
 * Keeps one process-wide set of screen settings and forwards changes to the backend, if there is
 * one. Setters store the value before forwarding it, so the getters for settings answer without a
 * window, while width and height come from the backend and are 0 without it. setBackend stores the
 * pointer and sends nothing itself.
 */
#include "platform/window/screen.h"

#include <algorithm>

namespace platform {

Screen::State& Screen::state() {
  // Built on first use, so it is ready even for calls made during static initialisation.
  static State s;
  return s;
}

int Screen::width() {
  auto& b = state().backend;
  return b ? b->width() : 0;
}

int Screen::height() {
  auto& b = state().backend;
  return b ? b->height() : 0;
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
  State& s = state();
  s.requestedWidth = width;
  s.requestedHeight = height;
  s.fullScreen = fullScreen;
  if (s.backend) s.backend->setVirtualResolution(width, height, fullScreen);
}

void Screen::setSleepTimeout(int timeout) {
  state().sleepTimeout = timeout;
  if (state().backend) state().backend->setKeepAwake(timeout == NeverSleep);
}

// The backend takes the whole set at once, so changing one flag sends all five values.
void Screen::pushOrientations() {
  const State& s = state();
  if (s.backend)
    s.backend->setOrientations(s.orientation, s.rotLandscapeLeft, s.rotLandscapeRight, s.rotPortrait,
                               s.rotPortraitUpsideDown);
}

void Screen::setOrientation(ScreenOrientation orientation) {
  state().orientation = orientation;
  pushOrientations();
}

void Screen::setAutorotateToLandscapeLeft(bool allowed) {
  state().rotLandscapeLeft = allowed;
  pushOrientations();
}
void Screen::setAutorotateToLandscapeRight(bool allowed) {
  state().rotLandscapeRight = allowed;
  pushOrientations();
}
void Screen::setAutorotateToPortrait(bool allowed) {
  state().rotPortrait = allowed;
  pushOrientations();
}
void Screen::setAutorotateToPortraitUpsideDown(bool allowed) {
  state().rotPortraitUpsideDown = allowed;
  pushOrientations();
}

void Screen::setBackend(std::shared_ptr<ScreenBackend> backend) { state().backend = std::move(backend); }

void Screen::releaseBackend(const ScreenBackend* backend) {
  if (state().backend.get() == backend) state().backend.reset();
}

void Screen::reset() {
  // Held across the wipe so that the window stays attached.
  auto backend = state().backend;
  state() = State{};
  state().backend = std::move(backend);
}

Rect letterbox(int deviceWidth, int deviceHeight, int virtualWidth, int virtualHeight) {
  if (deviceWidth <= 0 || deviceHeight <= 0 || virtualWidth <= 0 || virtualHeight <= 0) return {};
  // The smaller ratio fits both sides: 800 x 600 on 1920 x 1080 gives min(2.4, 1.8) = 1.8, so 1440
  // x 1080 with bars of 240 left and right.
  const float scale = std::min(static_cast<float>(deviceWidth) / static_cast<float>(virtualWidth),
                               static_cast<float>(deviceHeight) / static_cast<float>(virtualHeight));
  const float w = static_cast<float>(virtualWidth) * scale, h = static_cast<float>(virtualHeight) * scale;
  return {(static_cast<float>(deviceWidth) - w) / 2, (static_cast<float>(deviceHeight) - h) / 2, w, h};
}

} // namespace platform
