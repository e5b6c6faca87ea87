/*
 * Moves its object by speedLeft times the frame time while isRunning is set; clearing the flag
 * leaves the coin where it is.
 */
#include "race/gold.h"

#include "platform/core/component_registry.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace GamePlay {

void Gold::Update() {
  if (!isRunning) return;
  transform().setLocalPosition(transform().localPosition() + speedLeft * platform::Time::deltaTime());
}

} // namespace GamePlay

CD_REGISTER_COMPONENT(GamePlay::Gold, "GamePlay.Gold", .field("speedLeft", &GamePlay::Gold::speedLeft));
