/*
 * Steps a list of owned actions in the order they were added, once per frame while running, and
 * removes each one as it completes.
 */
#include "toolkit/actor.h"

#include "platform/core/component_registry.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

CD_REGISTER_COMPONENT(Actor, "Actor");

void Actor::addAction(std::unique_ptr<Action> action) {
  if (!action) {
    platform::Log::error("Actor on ", platform::quotedForLog(gameObject().path(), platform::kLogPathChars),
                         ": addAction was given no action");
    return;
  }
  action->setActor(this);
  actions.push_back(std::move(action));
}

void Actor::Act(float delta) {
  // Indices, not iterators: a callback may append to the list while an action runs.
  std::size_t i = 0;
  while (i < actions.size() && !isDestroyed()) {
    if (actions[i]->Act(delta) && i < actions.size()) {
      // Taken out before the erase so it can still be unbound. The index stays put because the
      // next action slides into this slot.
      std::unique_ptr<Action> done = std::move(actions[i]);
      actions.erase(actions.begin() + static_cast<std::ptrdiff_t>(i));
      done->setActor(nullptr);
    } else {
      ++i;
    }
  }
}

void Actor::Update() {
  if (isRunning) Act(platform::Time::deltaTime());
}
