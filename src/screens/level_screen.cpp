#include "screens/level_screen.h"

#include "platform/core/component_registry.h"
#include "platform/window/screen.h"

CD_REGISTER_COMPONENT(LevelScreen, "LevelScreen");

void LevelScreen::Start() {
  platform::Screen::setOrientation(platform::ScreenOrientation::LandscapeLeft);
}
