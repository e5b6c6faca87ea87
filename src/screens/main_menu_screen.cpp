/*
 * Locks the orientation, prepares the data and then watches for Escape or Backspace each frame.
 * Quitting needs MAINMENU twice, in the live mode and in the copy LateUpdate took one frame
 * earlier, so the key that closes a dialog does not also end the program.
 */
#include "screens/main_menu_screen.h"

#include "ads/ads_manager.h"
#include "core/data.h"
#include "input/input_controller.h"
#include "input/input_names.h"
#include "platform/core/component_registry.h"
#include "platform/input/input.h"
#include "platform/window/application.h"
#include "platform/window/screen.h"

CD_REGISTER_COMPONENT(MainMenuScreen, "MainMenuScreen");

void MainMenuScreen::Start() {
  platform::Screen::setOrientation(platform::ScreenOrientation::LandscapeLeft);
  Data::InitData();
  if (AdsManager* ads = AdsManager::instance.get()) ads->ShowBannerAdsBottom(false);
  // Gives the first Update a copy to compare with, before any LateUpdate has run.
  modeAtLastFrameEnd_ = InputController::Name;
}

void MainMenuScreen::Update() {
  const bool back = platform::Input::GetKeyDown(platform::KeyCode::Escape) ||
                    platform::Input::GetKeyDown(platform::KeyCode::Backspace);
  if (back && InputController::Name == InputNames::MAINMENU && modeAtLastFrameEnd_ == InputNames::MAINMENU)
    platform::Application::Quit();
}

void MainMenuScreen::LateUpdate() { modeAtLastFrameEnd_ = InputController::Name; }
