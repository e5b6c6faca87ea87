#include "screens/shop_screen.h"

#include "platform/core/component_registry.h"
#include "platform/window/screen.h"

CD_REGISTER_COMPONENT(ShopScreen, "ShopScreen");

void ShopScreen::Start() {
  platform::Screen::setOrientation(platform::ScreenOrientation::LandscapeLeft);
}
