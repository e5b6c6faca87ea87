/*
 * Converts points between window pixels and the virtual screen. Both directions use the same
 * letterbox rectangle, so one undoes the other, and sizes are read on every call.
 */
#include "platform/core/screen_overlay.h"

#include "platform/core/runtime.h"
#include "platform/window/screen.h"

namespace platform {

Vector2 ScreenOverlay::screenSize() {
  const Runtime* rt = Runtime::current();
  if (!rt) return {800, 480};
  return {static_cast<float>(rt->settings().virtualWidth), static_cast<float>(rt->settings().virtualHeight)};
}

Vector2 ScreenOverlay::toScreen(Vector2 device) {
  const Vector2 size = screenSize();
  const Rect box = letterbox(Screen::width(), Screen::height(), static_cast<int>(size.x), static_cast<int>(size.y));
  if (box.width <= 0 || box.height <= 0) return {device.x, size.y - device.y}; // no screen: virtual already
  // With an 800 x 480 screen and a box at x 100, y 0 of 1600 x 960, device (900, 240) becomes
  // (400, 360).
  return {(device.x - box.x) * size.x / box.width, size.y - (device.y - box.y) * size.y / box.height};
}

Vector2 ScreenOverlay::toDevice(Vector2 screen) {
  const Vector2 size = screenSize();
  const Rect box = letterbox(Screen::width(), Screen::height(), static_cast<int>(size.x), static_cast<int>(size.y));
  if (box.width <= 0 || box.height <= 0) return {screen.x, size.y - screen.y};
  return {box.x + screen.x * box.width / size.x, box.y + (size.y - screen.y) * box.height / size.y};
}

} // namespace platform
