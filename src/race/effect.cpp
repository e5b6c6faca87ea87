/*
 * Keeps a picture on its target and removes it when its time is up, its target is gone or the
 * animal is in revival. setTarget links the object and its Animal; Update then moves the picture,
 * counts stateTime down and checks for the end. Update does nothing unless isRunning and
 * isFollowing both hold, so a paused effect neither moves nor ages.
 */
#include "race/effect.h"

#include "platform/core/component_registry.h"
#include "platform/core/runtime.h"
#include "platform/core/time.h"
#include "race/animal.h"
#include "toolkit/animation.h"

CD_REGISTER_COMPONENT(GamePlay::Effect, "GamePlay.Effect",
                      .field("mapObjectTransform", &GamePlay::Effect::mapObjectTransform)
                      .field("isFollowing", &GamePlay::Effect::isFollowing)
                      .field("stateTime", &GamePlay::Effect::stateTime)
                      .field("offsetX", &GamePlay::Effect::offsetX)
                      .field("offsetY", &GamePlay::Effect::offsetY));

namespace GamePlay {

void Effect::setTarget(platform::GameObject* target) {
  mapObjectTransform = target;
  animal_ = target ? target->GetComponent<Animal>() : nullptr;
  place();
}

void Effect::setRunning(bool running) {
  isRunning = running;
  if (auto* frames = GetComponent<Animation>()) frames->setRunning(running);
}

void Effect::Start() {
  // A target that came in through the registered field has not passed setTarget, so its Animal is
  // looked up here.
  if (mapObjectTransform && !animal_) animal_ = mapObjectTransform->GetComponent<Animal>();
  place();
  // The frame animation switches itself on when it starts; a paused race keeps it still.
  if (!isRunning) setRunning(false);
}

void Effect::place() {
  const platform::GameObject* target = mapObjectTransform.get();
  if (!target) return;
  const platform::Vector3 at = target->transform().localPosition();
  // Its own z is kept, so following does not change its depth.
  const float z = transform().localPosition().z;
  transform().setLocalPosition({at.x + offsetX, at.y + offsetY, z});
}

void Effect::Update() {
  if (!isRunning || !isFollowing) return;
  if (!mapObjectTransform) { // the animal is gone: nothing left to show this on
    platform::Destroy(&gameObject());
    return;
  }
  place();
  // An unlimited effect skips the countdown and ends by one of the other two ways.
  if (stateTime != NO_LIMIT) {
    stateTime -= platform::Time::deltaTime();
    if (stateTime <= 0) {
      platform::Destroy(&gameObject());
      return;
    }
  }
  if (animal_ && animal_->IsRevival()) platform::Destroy(&gameObject());
}

} // namespace GamePlay
