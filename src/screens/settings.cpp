/*
 * Runs the settings panel and its buttons, a picture that scrolls in a loop, and a button that
 * leaves for the main menu. A tap on a panel button ends in OnTouchUp, which flips a SoundManager
 * flag, swaps pages by switching objects on and off, or closes the panel through
 * SettingLayer::setVisibled. The panel's buttons and its back key answer only while
 * InputController::Name is the dialog mode, and closing sets that name to the main menu.
 * setVisibled leaves the name alone, so whoever shows the panel has to set the dialog mode as
 * well. Info and BackButton look at no mode.
 */
#include "screens/settings.h"

#include <algorithm>

#include "core/scenes.h"
#include "core/sound_manager.h"
#include "input/input_controller.h"
#include "input/input_names.h"
#include "platform/core/component_registry.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/sprite_renderer.h"
#include "toolkit/actions.h"

using Settings::ButtonClickListener;
using Settings::SettingLayer;

CD_REGISTER_COMPONENT(SettingLayer, "Settings.SettingLayer",
                      .field("blackScreen", &SettingLayer::blackScreen)
                      .field("infoLayer", &SettingLayer::infoLayer)
                      .field("setLayer", &SettingLayer::setLayer));
CD_REGISTER_COMPONENT(ButtonClickListener, "Settings.ButtonClickListener",
                      .field("buttonIndex", &ButtonClickListener::buttonIndex)
                      .field("settingLayer", &ButtonClickListener::settingLayer)
                      .field("infoLayer", &ButtonClickListener::infoLayer)
                      .field("setLayer", &ButtonClickListener::setLayer)
                      .field("helpLayer", &ButtonClickListener::helpLayer)
                      .field("musicSprites", &ButtonClickListener::musicSprites)
                      .field("soundSprites", &ButtonClickListener::soundSprites));
CD_REGISTER_COMPONENT(Info, "Info");
CD_REGISTER_COMPONENT(BackButton, "BackButton");

namespace {

constexpr float kPressedScale = 0.9f, kPressedGrey = 0.5f;

bool inDialogMode() { return InputController::Name == InputNames::DIALOG; }

bool backKeyDown() {
  return platform::Input::GetKeyDown(platform::KeyCode::Escape) ||
         platform::Input::GetKeyDown(platform::KeyCode::Backspace);
}

void setScale(platform::Component& c, float s) {
  platform::Transform& t = c.transform();
  t.setLocalScale({s, s, t.localScale().z});
}

// Alpha is written as 1 along with the grey, so any transparency the sprite had is lost. An object
// without a sprite is left as it is.
void tint(platform::Component& c, float grey) {
  if (auto* r = c.GetComponent<platform::SpriteRenderer>()) r->color = {grey, grey, grey, 1};
}

void setActive(const platform::Ref<platform::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

} // namespace

void SettingLayer::setVisibled(bool isVisibled, bool bsVisible) {
  setActive(blackScreen, bsVisible);
  platform::GameObject& panel = gameObject();
  if (isVisibled) {
    if (auto* old = GetComponent<Actor>()) platform::Destroy(old); // a fresh slide, from where it is
    // The slide starts wherever the panel stands: from y 4.8 after a hide, or from a point on the
    // way if a slide was running.
    panel.AddComponent<Actor>()->addAction(std::make_unique<ActionMoveTo>(0, 0, kSlideSeconds, Interpolation::swingOut));
    panel.SetActive(true);
    return;
  }
  // A slide still running is cancelled, and the panel jumps to its hidden place.
  if (auto* actor = GetComponent<Actor>()) platform::Destroy(actor);
  // The actor has to go before the position is written, or its next step would pull the panel back
  // towards y 0.
  platform::Transform& t = transform();
  const platform::Vector3 p = t.localPosition();
  t.setLocalPosition({p.x, kHiddenY, p.z});
  panel.SetActive(false);
}

// An inactive setLayer is the sign that the information page is up. With no setLayer linked, the
// panel closes at once.
void SettingLayer::back() {
  if (setLayer && !setLayer->activeSelf()) {
    setActive(setLayer, true);
    setActive(infoLayer, false);
    return;
  }
  setVisibled(false, false);
  InputController::Name = std::string(InputNames::MAINMENU);
}

void SettingLayer::Update() {
  if (backKeyDown() && inDialogMode()) back();
}

void ButtonClickListener::Start() { showSwitch(); }

void ButtonClickListener::showSwitch() {
  // Stays null for the help, information and close buttons, so their sprites remain as the scene
  // set them.
  const std::array<platform::SpritePtr, 2>* faces =
      buttonIndex == MUSIC ? &musicSprites : buttonIndex == SOUND ? &soundSprites : nullptr;
  if (!faces) return;
  const bool on = buttonIndex == MUSIC ? SoundManager::isMusic : SoundManager::isSound;
  if (auto* r = GetComponent<platform::SpriteRenderer>()) r->sprite = (*faces)[on ? 0 : 1];
}

void ButtonClickListener::OnTouchDown() {
  if (!inDialogMode()) return;
  setScale(*this, kPressedScale);
  tint(*this, kPressedGrey);
}

void ButtonClickListener::OnCheckUp() {
  if (!inDialogMode()) return;
  setScale(*this, 1);
  tint(*this, 1);
}

void ButtonClickListener::OnTouchUp() {
  if (!inDialogMode()) return;
  // Asked for ahead of the switch below, so the tap that turns sound off makes its request while
  // isSound is still true.
  SoundManager::playButtonSound();
  auto* layer = settingLayer ? settingLayer->GetComponent<SettingLayer>() : nullptr;
  switch (buttonIndex) {
  case MUSIC:
    SoundManager::isMusic = !SoundManager::isMusic;
    showSwitch();
    if (SoundManager::isMusic) SoundManager::LoadBgMusic(Sounds::MENU, false);
    else SoundManager::stopMusic();
    break;
  case SOUND:
    SoundManager::isSound = !SoundManager::isSound;
    showSwitch();
    break;
  case HELP:
    if (layer) layer->setVisibled(false, true); // the backdrop stays under the help pages
    // Unlike closing, opening the help pages keeps the dialog mode although the panel itself is
    // hidden.
    InputController::Name = std::string(InputNames::DIALOG);
    setActive(helpLayer, true);
    break;
  case INFO:
    setActive(setLayer, false);
    setActive(infoLayer, true);
    break;
  case CLOSE:
    // The same rule as SettingLayer::back, written out a second time: a change to one has to be
    // made in the other.
    if (setLayer && !setLayer->activeSelf()) {
      setActive(setLayer, true);
      setActive(infoLayer, false);
    } else {
      if (layer) layer->setVisibled(false, false);
      InputController::Name = std::string(InputNames::MAINMENU);
    }
    break;
  default: break;
  }
}

void Info::Start() {
  const auto* renderer = GetComponent<platform::SpriteRenderer>();
  // Kept apart from the renderer because Update replaces its sprite with cut pieces, and with null
  // while the window is off the image.
  texture = renderer && renderer->sprite ? renderer->sprite->texture : nullptr;
  if (!texture)
    platform::Log::error("Info on ", platform::quotedForLog(gameObject().path(), platform::kLogPathChars),
                         " has no picture to scroll");
  rect = {0, kImageHeight, kWindowWidth, kWindowHeight};
  applyRectRule();
}

// At y 500 the height is 642 - 500 = 142; at y 200 it is the full 325. Below 0 it stays 325 and
// cutSprite trims the rest. At -325 or less, y returns to 642 with height 0, so one round is 967
// pixels, about 9.7 seconds.
void Info::applyRectRule() {
  if (rect.y <= -kWindowHeight) rect.y = kImageHeight;
  rect.height = rect.y > kImageHeight - kWindowHeight - 1 ? kImageHeight - rect.y : kWindowHeight;
}

platform::SpritePtr Info::cutSprite() const {
  if (!texture) return nullptr;
  // Below the image's bottom edge the window shows nothing: what is left of the image sits
  // in the window's upper part, as high up as it would be over a longer image.
  const float bottom = std::max(rect.y, 0.0f);
  const float height = rect.y + rect.height - bottom;
  if (height <= 0) return nullptr;
  // At y -100 the cut starts at 0 and is 225 high, so pivotY is -100 / 225, about -0.44. The pivot
  // then lies 100 pixels below the cut, which keeps the object on the window's bottom-left corner
  // while the picture moves up.
  const float pivotY = (rect.y - bottom) / height;
  return platform::Sprite::Create(texture, {rect.x, bottom, rect.width, height}, {0, pivotY});
}

void Info::Update() {
  if (!isVisible) {
    isVisible = true;
    gameObject().SetActive(true);
  }
  // Cut before the window moves, so each frame shows the place reached by the step before. The
  // first one is empty, because the window starts at height 0.
  if (auto* renderer = GetComponent<platform::SpriteRenderer>()) renderer->sprite = cutSprite();
  dis = platform::Time::deltaTime() * kPixelsPerSecond;
  rect.y -= dis;
  applyRectRule();
}

void BackButton::OnTouchDown() {
  setScale(*this, kPressedScale);
  SoundManager::playButtonSound();
}

void BackButton::OnCheckUp() { setScale(*this, 1); }

void BackButton::OnTouchUp() { Scenes::Load(Scenes::MAIN_MENU); }

void BackButton::Update() {
  if (backKeyDown()) Scenes::Load(Scenes::MAIN_MENU);
}
