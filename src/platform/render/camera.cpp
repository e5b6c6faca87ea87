/*
 * Registers the camera's scene fields and finds the main camera by walking the object trees of the
 * kept and active scenes afresh on each call.
 */
#include "platform/render/camera.h"

#include "platform/core/component_registry.h"
#include "platform/core/runtime.h"

namespace platform {

CD_REGISTER_COMPONENT(Camera, "Camera",
                      .field("orthographicSize", &Camera::orthographicSize)
                      .field("aspect", &Camera::aspect)
                      .field("depth", &Camera::depth)
                      .field("cullingMask", &Camera::cullingMask)
                      .field("backgroundColor", &Camera::backgroundColor)
                      .field("clearBackground", &Camera::clearBackground));

namespace {
// Depth-first search that carries the best camera so far in `best`. An inactive or destroyed
// object ends the search of its whole subtree. The comparison is strict, so of two cameras at
// equal depth the first visited wins, kept scene before active.
void collect(GameObject& o, Camera*& best) {
  if (o.isDestroyed() || !o.activeInHierarchy()) return;
  for (std::size_t i = 0; i < o.componentCount(); ++i)
    if (auto* c = dynamic_cast<Camera*>(&o.componentAt(i)); c && c->isActiveAndEnabled())
      if (!best || c->depth < best->depth) best = c;
  for (std::size_t i = 0; i < o.childCount(); ++i) collect(o.child(i), best);
}
} // namespace

Camera* Camera::main() {
  Runtime* rt = Runtime::current();
  if (!rt) return nullptr;
  Camera* best = nullptr;
  for (Scene* s : {&rt->keptScene(), &rt->activeScene()})
    for (std::size_t i = 0; i < s->rootCount(); ++i) collect(s->root(i), best);
  return best;
}

} // namespace platform
