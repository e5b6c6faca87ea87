#include "race/game_screen.h"

#include "platform/core/component_registry.h"

CD_REGISTER_COMPONENT(GamePlay::GameScreen, "GamePlay.GameScreen");
