#pragma once
#include "platform/core/component.h"

namespace GamePlay {

/// Controller of one race, the "GameScene" screen.
class GameScreen : public platform::Component {};

} // namespace GamePlay
