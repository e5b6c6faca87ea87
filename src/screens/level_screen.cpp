/*
 * Runs the level board around one shared value, InputController::Name: LEVEL_SCREEN lets the board
 * act, DIALOG leaves input to the watch-ad dialog. The watch-ad button calls WatchRewardVideoAds,
 * which opens the dialog and switches the mode; the dialog's callbacks, or the back key in
 * LateUpdate, switch it back. Start has to build the dialog before it can be shown. Gold updates
 * arrive by event while the component is enabled and redraw the label from Data.
 */
#include "screens/level_screen.h"

#include <string>

#include "ads/ads_manager.h"
#include "core/attr.h"
#include "core/data.h"
#include "core/event_manager.h"
#include "core/scenes.h"
#include "core/sound_manager.h"
#include "dialog/dialog_vantor.h"
#include "input/input_controller.h"
#include "input/input_names.h"
#include "platform/core/component_registry.h"
#include "platform/core/log.h"
#include "platform/core/scene_loader.h"
#include "platform/input/input.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/window/screen.h"
#include "screens/watch_ads_dialog.h"
#include "toolkit/actions.h"
#include "toolkit/label.h"

CD_REGISTER_COMPONENT(LevelScreen, "LevelScreen",
                      .field("bgObject", &LevelScreen::bgObject)
                      .field("goldObjText", &LevelScreen::goldObjText)
                      .field("watchAdsDialogTemplate", &LevelScreen::watchAdsDialogTemplate));
CD_REGISTER_COMPONENT(LevelScreenBackButton, "LevelScreenBackButton");
CD_REGISTER_COMPONENT(WatchAdsInLevelClickListener, "WatchAdsInLevelClickListener",
                      .field("button", &WatchAdsInLevelClickListener::button)
                      .field("levelScreen", &WatchAdsInLevelClickListener::levelScreen));

namespace {

bool onBoard() { return InputController::Name == InputNames::LEVEL_SCREEN; }
bool dialogOpen() { return InputController::Name == InputNames::DIALOG; }

bool backKeyDown() {
  return platform::Input::GetKeyDown(platform::KeyCode::Escape) || platform::Input::GetKeyDown(platform::KeyCode::Backspace);
}

void keepZ(platform::Transform& t, float s) { t.setLocalScale({s, s, t.localScale().z}); }

} // namespace

// Bound once and kept, so OnDisable hands StopListening the same callback that OnEnable
// registered.
LevelScreen::LevelScreen() : updateGoldListener(platform::Callback::bind(this, &LevelScreen::UpdateGold)) {}

void LevelScreen::Awake() {
  // Before OnEnable: a gold event may arrive before Start.
  goldFont_.emplace(kGoldFontPicture, kGoldFontTable, nullptr);
}

void LevelScreen::OnEnable() { EventManager::StartListening(Events::UPDATE_GOLD, updateGoldListener); }
void LevelScreen::OnDisable() { EventManager::StopListening(Events::UPDATE_GOLD, updateGoldListener); }

void LevelScreen::Start() {
  // With a mode left over from the last scene, onBoard() would be false, and BackScene and
  // WatchRewardVideoAds would do nothing.
  InputController::Name = InputNames::LEVEL_SCREEN;
  platform::Screen::setOrientation(platform::ScreenOrientation::LandscapeLeft);
  if (AdsManager* ads = AdsManager::instance.get()) ads->ShowBannerAdsBottom(true);
  UpdateGold();
  // currentWorld counts from 0 and the pictures from 1, so world 0 loads "Textures/bg1" and world
  // 3 loads "Textures/bg4".
  if (platform::GameObject* bg = bgObject.get())
    if (auto* renderer = bg->GetComponent<platform::SpriteRenderer>())
      renderer->sprite = platform::Sprite::loadOrPlaceholder(kBackgroundPrefix + std::to_string(Attr::currentWorld + 1));
  createDialog();
}

void LevelScreen::UpdateGold() {
  platform::GameObject* host = goldObjText.get();
  Label* label = host ? host->GetComponent<Label>() : nullptr;
  // Either can be missing: the scene object may lack a Label, and goldFont_ is empty until Awake
  // has run.
  if (!label || !goldFont_) return;
  if (!label->font()) label->setFont(*goldFont_);
  label->setText(std::to_string(Data::getData(Data::KEY_COIN)), 0, 0);
}

void LevelScreen::createDialog() {
  watchAdsDialog = makeWatchAdsDialog("level board", watchAdsDialogTemplate,
                                      Dialog::DialogButton::bind(this, &LevelScreen::dialogOk),
                                      Dialog::DialogButton::bind(this, &LevelScreen::dialogClose));
}

// Looks the component up on each call and gives null when the dialog object or its DialogVantor is
// missing, so callers test the result.
DialogVantor* LevelScreen::dialog() const {
  platform::GameObject* d = watchAdsDialog.get();
  return d ? d->GetComponent<DialogVantor>() : nullptr;
}

void LevelScreen::dialogOk() {
  // The board gets the input back before the video is asked for, so it does not stay in DIALOG
  // mode when there is no ads manager.
  InputController::Name = InputNames::LEVEL_SCREEN;
  if (AdsManager* ads = AdsManager::instance.get()) ads->ShowVideoAds();
}

void LevelScreen::dialogClose() { InputController::Name = InputNames::LEVEL_SCREEN; }

void LevelScreen::BackScene() {
  if (!onBoard()) return;
  SoundManager::playButtonSound();
  Scenes::Load(Scenes::MAP);
}

void LevelScreen::WatchRewardVideoAds() {
  if (!onBoard()) return;
  SoundManager::playButtonSound();
  if (DialogVantor* d = dialog()) d->showDialog();
  InputController::Name = InputNames::DIALOG;
}

void LevelScreen::LateUpdate() {
  if (!backKeyDown()) return;
  if (onBoard()) {
    Scenes::Load(Scenes::MAP);
    return;
  }
  // Like the dialog's close button.
  if (DialogVantor* d = dialog()) d->hideDialog();
  InputController::Name = InputNames::LEVEL_SCREEN;
}

// ---------------------------------------------------------------------------------------------

void LevelScreenBackButton::setScale(float s) { keepZ(transform(), s); }

bool LevelScreenBackButton::reachable() const { return !dialogOpen(); }

void LevelScreenBackButton::OnTouchDown() {
  if (dialogOpen()) return;
  setScale(kPressedScale);
  SoundManager::playButtonSound();
}

// No mode test here: a shrunken button goes back to full size even if a dialog opened during the
// press.
void LevelScreenBackButton::OnCheckUp() { setScale(1); }

void LevelScreenBackButton::OnTouchUp() {
  if (dialogOpen()) return;
  Scenes::Load(Scenes::MAP);
}

void LevelScreenBackButton::Update() {
  // Runs before the screen's LateUpdate, so an open dialog takes the key first.
  if (!dialogOpen() && backKeyDown()) Scenes::Load(Scenes::MAP);
}

// ---------------------------------------------------------------------------------------------

void WatchAdsInLevelClickListener::Start() {
  platform::GameObject* target = button.get();
  Actor* actor = target ? target->GetComponent<Actor>() : nullptr;
  if (!actor) {
    // The key holds the object's path, so two buttons without an Actor are reported separately.
    platform::Log::errorOnce("watch-ads-actor:" + gameObject().path(),
                             "watch-ad button " + platform::quotedForLog(gameObject().path(), platform::kLogPathChars) +
                                 " has no Actor to pulse on");
    return;
  }
  // One cycle is 0.1 s down to 0.52 and 0.1 s up to 0.6, so the button beats about five times a
  // second.
  actor->addAction(std::make_unique<ActionRepeat>(
      ActionRepeat::FOREVER, std::make_unique<ActionSequence>(actionList(
                                 std::make_unique<ActionScaleTo>(kSmall, kSmall, kPulseSeconds),
                                 std::make_unique<ActionScaleTo>(kLarge, kLarge, kPulseSeconds)))));
}

void WatchAdsInLevelClickListener::setScale(float s) { keepZ(transform(), s); }

void WatchAdsInLevelClickListener::OnTouchDown() {
  setScale(kSmall);
  SoundManager::playButtonSound();
}

// Back to 0.6, the upper end of the pulse, and not to 1: kLarge is this button's full size.
void WatchAdsInLevelClickListener::OnCheckUp() { setScale(kLarge); }

void WatchAdsInLevelClickListener::OnTouchUp() {
  // With a screen set, the tap goes through its mode check and its dialog; without one, the video
  // is asked for at once.
  if (LevelScreen* screen = levelScreen.get()) {
    screen->WatchRewardVideoAds();
    return;
  }
  if (AdsManager* ads = AdsManager::instance.get()) ads->ShowVideoAds();
}
