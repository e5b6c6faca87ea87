#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/object.h"
#include "toolkit/interpolation.h"

namespace platform {
class GameObject;
class Transform;
} // namespace platform

class Actor;

/// One unit of timed work on the scene object of the actor it is bound to. Stepped only through
/// that actor (or a container bound to it); owned by the actor or by its container.
class Action {
public:
  virtual ~Action() = default;
  Action() = default;
  Action(const Action&) = delete;
  Action& operator=(const Action&) = delete;

  /// Advances by `delta` seconds; true once complete, and from then on every call returns true
  /// without further effect until `restart`.
  virtual bool Act(float delta) = 0;
  /// Binds the action (null unbinds it); containers pass the actor on to their children.
  virtual void setActor(platform::Ref<Actor> actor);
  /// Back to the initial state so that the action can run again.
  virtual void restart() {}

  /// The bound actor; null when unbound or once the actor or its object is destroyed.
  Actor* getActor() const { return actor.get(); }

protected:
  /// The bound actor's object, or null when the actor is gone.
  platform::GameObject* targetObject() const;
  platform::Transform* targetTransform() const;

  platform::Ref<Actor> actor;
};

using ActionList = std::vector<std::unique_ptr<Action>>;

/// Builds the list the container constructors take: actionList(std::make_unique<…>(…), …).
template <class... Actions> ActionList actionList(std::unique_ptr<Actions>... actions) {
  ActionList list;
  list.reserve(sizeof...(actions));
  (list.push_back(std::move(actions)), ...);
  return list;
}

/// An action with a duration (seconds) and an optional easing curve. The step that reaches the
/// duration passes progress 1 exactly, so the action lands on its end value whatever the curve.
class TemporalAction : public Action {
public:
  bool Act(float delta) override;
  void restart() override;
  /// Makes the next step the completing one.
  virtual void finish() { time = duration; }

  void SetDuration(float seconds) { duration = seconds; }
  /// A new curve for `interpolation`; a value that names none leaves the progress linear.
  void SetInterpolation(Interpolation interpolation);

protected:
  /// Called on the first step: where a subclass reads the object's starting state.
  virtual void begin() = 0;
  virtual void end() = 0;
  /// `percent` is the eased progress, 1 exactly at the last step.
  virtual void UpdateAction(float percent) = 0;

  float duration = 0;
  float time = 0;
  std::unique_ptr<InterpolationProcess> interpolationProcess;
  bool began = false;
  bool complete = false;
};

/// A temporal action that applies the change of eased progress since its previous step, so it
/// adds to what else moves the object instead of overwriting it.
class RelativeTemporalAction : public TemporalAction {
protected:
  void begin() override { lastPercent = 0; }
  void end() override {}
  void UpdateAction(float percent) override;
  virtual void updateRelative(float percentDelta) = 0;

  /// The eased progress after this step; valid inside updateRelative.
  float percentNow() const { return percentNow_; }

  float lastPercent = 0;

private:
  float percentNow_ = 0;
};

/// Wraps one inner action, which it owns.
class DelegateAction : public Action {
public:
  bool Act(float delta) override { return UpdateDelegate(delta); }
  void setActor(platform::Ref<Actor> actor) override;
  /// Replaces the inner action, bound at once if this action already is.
  void setAction(std::unique_ptr<Action> inner);

protected:
  virtual bool UpdateDelegate(float delta) = 0;

  std::unique_ptr<Action> action;
};
