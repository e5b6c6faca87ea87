#include "toolkit/cloud.h"

#include "platform/core/component_registry.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

// No serialised fields: the speed is set at start.
CD_REGISTER_COMPONENT(Cloud, "Cloud");

namespace {
constexpr float kLeftEdge = -6, kRightEdge = 8; // local world units
constexpr int kLowest = -2, kHighest = 1;       // heights on re-entry, inclusive
} // namespace

void Cloud::Start() { speed = {-1, 0, 0}; }

void Cloud::Update() {
  platform::Vector3 p = transform().localPosition() + speed * platform::Time::deltaTime();
  if (p.x <= kLeftEdge) p = {kRightEdge, static_cast<float>(platform::Random::Range(kLowest, kHighest + 1)), p.z};
  transform().setLocalPosition(p);
}
