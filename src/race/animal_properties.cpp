/*
 * Scales the two shop values and adds fixed bonuses for the boosted and sprung speeds.
 */
#include "race/animal_properties.h"

#include "platform/core/log.h"

namespace GamePlay {

// speedX and speedY must stay declared before the sums that read them; a speedX_decimal of 200
// gives 4, 7 boosted and 8 sprung.
AnimalProperties::AnimalProperties(float speedX_decimal, float speedY_decimal)
    : speedX(speedX_decimal / 50), speedY(speedY_decimal / 50), speedXBooster(speedX + 3),
      speedYBooster(speedY + 1), speedXSprings(speedX + 4), speedYSprings(speedY + 2) {}

void AnimalProperties::printInfo() const {
  platform::Log::info("SpeedX=", speedX, ", speedY=", speedY, ", SpeedXBooster=", speedXBooster,
                      ", SpeedYBooster=", speedYBooster, ", SpeedXSprings=", speedXSprings,
                      ", SpeedYSprings=", speedYSprings);
}

} // namespace GamePlay
