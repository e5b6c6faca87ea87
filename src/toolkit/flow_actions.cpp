#include "toolkit/flow_actions.h"

#include "platform/core/log.h"

// --- delay -----------------------------------------------------------------------------------

bool ActionDelay::Act(float delta) {
  if (complete) return true;
  time += delta;
  complete = time >= duration;
  return complete;
}

void ActionDelay::restart() {
  complete = false;
  time = 0;
}

// --- runnable --------------------------------------------------------------------------------

bool ActionRunnable::Act(float /*delta*/) {
  if (Ran) return true;
  Ran = true; // first: a callback that restarts this action must not run it again now
  const Runnable call = runnable; // the callback may replace the runnable while it runs
  call();
  return true;
}

// --- parallel --------------------------------------------------------------------------------

ActionParallel::ActionParallel(ActionList actions) { append(std::move(actions)); }

void ActionParallel::append(ActionList actions) {
  for (auto& action : actions) {
    if (!action) {
      platform::Log::error("action container: an empty entry in its list of actions was skipped");
      continue;
    }
    myActions.push_back(std::move(action));
  }
}

void ActionParallel::addAction(std::unique_ptr<Action> action) {
  if (!action) {
    platform::Log::error("action container: addAction was given no action");
    return;
  }
  if (actor) action->setActor(actor);
  myActions.push_back(std::move(action));
}

bool ActionParallel::Act(float delta) {
  if (complete) return true;
  complete = true;
  const std::size_t n = myActions.size();
  for (std::size_t k = 0; k < n; ++k) {
    if (!actor) break;
    if (!myActions[k]->Act(delta)) complete = false;
    if (!actor) return true;
  }
  return complete;
}

void ActionParallel::setActor(platform::Ref<Actor> bound) {
  for (auto& action : myActions) action->setActor(bound);
  Action::setActor(std::move(bound));
}

void ActionParallel::restart() {
  complete = false;
  for (auto& action : myActions) action->restart();
}

// --- sequence --------------------------------------------------------------------------------

bool ActionSequence::Act(float delta) {
  const auto count = static_cast<int>(myActions.size());
  if (index >= count) return true;
  if (!actor) return true; // removed, or its object destroyed
  if (!myActions[static_cast<std::size_t>(index)]->Act(delta)) return false;
  if (!actor) return true;
  ++index;
  return index >= static_cast<int>(myActions.size());
}

void ActionSequence::restart() {
  ActionParallel::restart();
  index = 0;
}

// --- repeat ----------------------------------------------------------------------------------

ActionRepeat::ActionRepeat(int count, std::unique_ptr<Action> inner) : repeatCount(count) {
  setAction(std::move(inner));
}

bool ActionRepeat::UpdateDelegate(float delta) {
  if (repeatCount == executedCount) return true;
  if (!action) return true; // nothing to repeat
  if (!action->Act(delta)) return false;
  if (finished) return true;
  if (repeatCount > 0) ++executedCount;
  if (repeatCount == executedCount) return true;
  action->restart();
  return false;
}

void ActionRepeat::restart() {
  finished = false;
  executedCount = 0;
  // A repeat inside a repeating container would otherwise start its next run with the inner
  // action still complete from the last one, and lose a pass.
  if (action) action->restart();
}
