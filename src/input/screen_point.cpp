/*
 * Maps points from the world to the virtual screen and on to device pixels, and picks the camera
 * to map through. An object's layer selects the camera, whose position and orthographic size place
 * the world point in virtual units; the letterbox then turns virtual units into pixels. Nothing is
 * kept between calls, so a result holds only while the camera, the object and the window stay as
 * they were.
 */
#include "input/screen_point.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/render/camera.h"
#include "platform/window/screen.h"

namespace {

// Depth first, an object before its children; an inactive object rules out its whole subtree.
platform::Camera* cameraIn(platform::GameObject& o, const std::string& layer) {
  if (o.isDestroyed() || !o.activeInHierarchy()) return nullptr;
  if (auto* c = o.GetComponent<platform::Camera>(); c && c->isActiveAndEnabled()) {
    const auto& mask = c->cullingMask;
    // An empty mask counts as drawing every layer.
    if (mask.empty() || std::find(mask.begin(), mask.end(), layer) != mask.end()) return c;
  }
  for (std::size_t i = 0; i < o.childCount(); ++i)
    if (auto* c = cameraIn(o.child(i), layer)) return c;
  return nullptr;
}

} // namespace

platform::Camera* cameraShowing(platform::Runtime& rt, const std::string& layer) {
  for (platform::Scene* s : {&rt.keptScene(), &rt.activeScene()})
    for (std::size_t i = 0; i < s->rootCount(); ++i)
      if (auto* c = cameraIn(s->root(i), layer)) return c;
  return nullptr;
}

platform::Vector2 toVirtual(const platform::Camera& camera, platform::Vector3 world, const platform::ProjectSettings& s) {
  const platform::Vector3 c = camera.transform().position();
  const float viewH = 2 * camera.orthographicSize, viewW = viewH * camera.aspect;
  // With the camera at x 0, viewW 8 and virtualWidth 800, world x 2 gives (0.25 + 0.5) * 800 =
  // 600.
  return {((world.x - c.x) / viewW + 0.5f) * float(s.virtualWidth), ((world.y - c.y) / viewH + 0.5f) * float(s.virtualHeight)};
}

platform::Vector2 virtualToDevice(platform::Vector2 v, const platform::ProjectSettings& s) {
  const platform::Rect box =
      platform::letterbox(platform::Screen::width(), platform::Screen::height(), s.virtualWidth, s.virtualHeight);
  // An empty box has no scale to apply, so the point comes back unchanged.
  if (box.width <= 0 || box.height <= 0) return v;
  return {box.x + v.x * box.width / float(s.virtualWidth), box.y + v.y * box.height / float(s.virtualHeight)};
}

std::optional<platform::Vector2> virtualPointOf(platform::Runtime& rt, const platform::GameObject& object) {
  const auto& settings = rt.settings();
  const int layer = object.layer();
  const std::string name = layer >= 0 && layer < int(settings.layers.size()) ? settings.layers[std::size_t(layer)] : "";
  const platform::Camera* camera = cameraShowing(rt, name);
  if (!camera) return std::nullopt;
  return toVirtual(*camera, object.transform().position(), settings);
}
