/*
 * Holds what actions share: binding to an actor, turning elapsed time into progress, and
 * forwarding the binding to a wrapped action. TemporalAction::Act runs begin once, UpdateAction on
 * every step and end after the last.
 */
#include "toolkit/action.h"

#include "platform/core/game_object.h"
#include "toolkit/actor.h"

void Action::setActor(platform::Ref<Actor> bound) { actor = std::move(bound); }

platform::GameObject* Action::targetObject() const {
  Actor* a = actor.get();
  return a ? &a->gameObject() : nullptr;
}

platform::Transform* Action::targetTransform() const {
  platform::GameObject* object = targetObject();
  return object ? &object->transform() : nullptr;
}

// --- temporal --------------------------------------------------------------------------------

bool TemporalAction::Act(float delta) {
  if (complete) return true;
  if (!began) {
    begin();
    began = true;
  }
  time += delta;
  complete = time >= duration;
  // Half a second into a two-second action gives 0.25 before easing. The last step skips both
  // curve and division, so a zero duration is fine.
  float percent = 1;
  if (!complete) {
    percent = time / duration;
    if (interpolationProcess) percent = interpolationProcess->apply(percent);
  }
  UpdateAction(percent);
  if (complete) end();
  return complete;
}

void TemporalAction::restart() {
  time = 0;
  began = false;
  complete = false;
}

void TemporalAction::SetInterpolation(Interpolation interpolation) {
  interpolationProcess = InterpolationProcess::createInterpolation(interpolation);
}

void RelativeTemporalAction::UpdateAction(float percent) {
  percentNow_ = percent;
  // Progress of 0.25 and then 0.6 passes on 0.25 and 0.35.
  updateRelative(percent - lastPercent);
  lastPercent = percent;
}

// --- delegate --------------------------------------------------------------------------------

void DelegateAction::setAction(std::unique_ptr<Action> inner) {
  action = std::move(inner);
  if (action && actor) action->setActor(actor);
}

void DelegateAction::setActor(platform::Ref<Actor> bound) {
  if (action) action->setActor(bound);
  Action::setActor(std::move(bound));
}
