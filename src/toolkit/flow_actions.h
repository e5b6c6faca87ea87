#pragma once
#include <memory>

#include "platform/core/event.h"
#include "toolkit/action.h"

/// A parameterless callback; `Runnable::bind(component, &T::method)` does nothing once the
/// component is destroyed.
using Runnable = platform::Callback;

/// Waits `duration` seconds.
class ActionDelay : public Action {
public:
  explicit ActionDelay(float duration) : duration(duration) {}
  bool Act(float delta) override;
  void restart() override;

private:
  float duration = 0;
  float time = 0;
  bool complete = false;
};

/// Calls its runnable once, in the frame the action is reached, and completes at once.
class ActionRunnable : public Action {
public:
  ActionRunnable() = default;
  explicit ActionRunnable(Runnable runnable) : runnable(std::move(runnable)) {}
  void setRunnable(Runnable callback) { runnable = std::move(callback); }
  bool Act(float delta) override;
  void restart() override { Ran = false; }

private:
  Runnable runnable;
  bool Ran = false;
};

/// Steps all its children together and completes in the frame in which every child reports
/// complete. Children that finished earlier are still called (and do nothing). Owns them.
class ActionParallel : public Action {
public:
  ActionParallel() = default;
  /// Takes the children in list order; they are bound when the parallel is.
  explicit ActionParallel(ActionList actions);
  /// Appends a child, bound at once if the parallel already is.
  void addAction(std::unique_ptr<Action> action);

  bool Act(float delta) override;
  void setActor(platform::Ref<Actor> actor) override;
  void restart() override;

protected:
  void append(ActionList actions);

  ActionList myActions;
  bool complete = false;
};

/// Steps its children one after another, one child per frame: the next child begins in the
/// following frame, and time left over by the finishing child is dropped.
class ActionSequence : public ActionParallel {
public:
  ActionSequence() = default;
  explicit ActionSequence(ActionList actions) : ActionParallel(std::move(actions)) {}
  /// Appends in list order, unbound until the sequence itself is bound.
  void AddActions(ActionList actions) { append(std::move(actions)); }

  bool Act(float delta) override;
  void restart() override;

private:
  int index = 0; // the child being run
};

/// Runs its inner action `repeatCount` times, or until `finish` with FOREVER. Each pass after
/// the first restarts the inner action, which then reads its start values afresh, and begins in
/// the frame after the previous pass ended.
class ActionRepeat : public DelegateAction {
public:
  static constexpr int FOREVER = -1;

  ActionRepeat() = default;
  ActionRepeat(int repeatCount, std::unique_ptr<Action> action);

  /// The repeat ends the next time the inner action completes.
  void finish() { finished = true; }
  void restart() override;
  void setCount(int count) { repeatCount = count; }
  int getCount() const { return repeatCount; }

protected:
  bool UpdateDelegate(float delta) override;

private:
  int repeatCount = 0;
  int executedCount = 0;
  bool finished = false;
};
