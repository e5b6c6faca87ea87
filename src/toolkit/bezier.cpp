#include "toolkit/bezier.h"

#include "platform/core/component_registry.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

using platform::Vector2;

CD_REGISTER_COMPONENT(Bezier, "Bezier",
                      .field("vects", &Bezier::vects)
                      .field("dDuration", &Bezier::dDuration));

namespace {
constexpr float kNoEnd = -1;
}

void Bezier::setBezier(float givenDuration, std::vector<Vector2> points) {
  vects = std::move(points);
  duration = givenDuration == kNoEnd ? 1 : givenDuration;
  dDuration = givenDuration;
  if (!vects.empty()) position = vects.front();
  configured_ = true;
}

Vector2 Bezier::bezier(float delta) {
  stateTime += delta;
  if (stateTime >= duration && dDuration != kNoEnd) return vects.empty() ? position : vects.back();
  const float t = stateTime / duration;
  const float u = 1 - t;
  if (vects.size() == 3) {
    position = vects[0] * (u * u) + vects[1] * (2 * t * u) + vects[2] * (t * t);
  } else if (vects.size() == 4) {
    position = vects[0] * (u * u * u) + vects[1] * (3 * t * u * u) + vects[2] * (3 * t * t * u) + vects[3] * (t * t * t);
  }
  return position;
}

void Bezier::Start() {
  // A path written in scene data is set up the same way as one given from code.
  if (!configured_ && !vects.empty()) setBezier(dDuration, vects);
  isRunning = true;
}

void Bezier::Update() {
  // Without control points there is no path, and the object is left where it is.
  if (!isRunning || vects.empty()) return;
  const Vector2 p = bezier(platform::Time::deltaTime());
  const platform::Vector3 local = transform().localPosition();
  transform().setLocalPosition({p.x, p.y, local.z});
}
