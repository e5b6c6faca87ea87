#include "screens/main_menu_screen.h"

#include "core/data.h"
#include "platform/core/component_registry.h"
#include "platform/window/screen.h"

CD_REGISTER_COMPONENT(MainMenuScreen, "MainMenuScreen");

void MainMenuScreen::Start() {
  platform::Screen::setOrientation(platform::ScreenOrientation::LandscapeLeft);
  Data::InitData();
}
