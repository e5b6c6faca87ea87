/*
 * Plays the menu's timed intro and then routes taps. The intro components queue their actions in
 * Start and Actors run them; input stays off until the last step of TouchText's sequence calls
 * enableInput, which also sets InputController::Name to MAINMENU. From then on the buttons act
 * only in that mode. Opening the settings or the ad dialog sets it to DIALOG, which silences them
 * and the tap-anywhere check in TouchText::LateUpdate until the mode is MAINMENU again.
 * InputController::IsScreen tells that check whether a press is still free.
 */
#include "screens/main_menu.h"

#include <utility>

#include "ads/ads_manager.h"
#include "ads/toast.h"
#include "core/data.h"
#include "core/scenes.h"
#include "core/sound_manager.h"
#include "dialog/dialog_vantor.h"
#include "input/input_controller.h"
#include "input/input_names.h"
#include "platform/core/component_registry.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_loader.h"
#include "platform/input/input.h"
#include "platform/render/sprite_renderer.h"
#include "platform/window/application.h"
#include "screens/menu_settings.h"
#include "screens/settings.h"
#include "screens/watch_ads_dialog.h"
#include "toolkit/actions.h"
#include "toolkit/bitmap_font.h"

using MainMenu::ButtonClickListener;
using MainMenu::Buttons;
using MainMenu::Logo;
using MainMenu::MainMenuAnimals;
using MainMenu::TouchText;

CD_REGISTER_COMPONENT(MainMenuAnimals, "MainMenu.MainMenuAnimals", .field("animals", &MainMenuAnimals::animals));
CD_REGISTER_COMPONENT(Logo, "MainMenu.Logo");
CD_REGISTER_COMPONENT(Buttons, "MainMenu.Buttons", .field("buttons", &Buttons::buttons));
CD_REGISTER_COMPONENT(TouchText, "MainMenu.TouchText", .field("text", &TouchText::text));
CD_REGISTER_COMPONENT(MainMenu::TapToPlay, "MainMenu.TapToPlay");
CD_REGISTER_COMPONENT(ButtonClickListener, "MainMenu.ButtonClickListener",
                      .field("buttonIndex", &ButtonClickListener::buttonIndex)
                      .field("settingLayer", &ButtonClickListener::settingLayer)
                      .field("watchAdsDialog", &ButtonClickListener::watchAdsDialogTemplate));

namespace {

constexpr float kPressedScale = 0.9f, kPressedGrey = 0.5f;
// The label's words draw over its plate, at a size that fits the plate.
constexpr int kWordsSortingOrder = 12;
constexpr float kWordsScale = 0.62f;

bool inMainMenuMode() { return InputController::Name == InputNames::MAINMENU; }

// A null result is already logged, with `what` telling which object it was; callers skip that
// object and go on with the rest.
Actor* actorOf(platform::GameObject* object, const char* what) {
  Actor* actor = object ? object->GetComponent<Actor>() : nullptr;
  if (!actor)
    platform::Log::error("main menu: ", what, object ? " " + platform::quotedForLog(object->path(), platform::kLogPathChars) : "",
                         object ? " has no Actor" : " is missing");
  return actor;
}

std::unique_ptr<Action> forever(std::unique_ptr<Action> first, std::unique_ptr<Action> second) {
  return std::make_unique<ActionRepeat>(ActionRepeat::FOREVER,
                                        std::make_unique<ActionSequence>(actionList(std::move(first), std::move(second))));
}

std::unique_ptr<Action> after(float seconds, std::unique_ptr<Action> action) {
  return std::make_unique<ActionSequence>(actionList(std::make_unique<ActionDelay>(seconds), std::move(action)));
}

/// A fresh actor on `object`: an older one (and whatever it was doing) goes.
Actor* freshActor(platform::GameObject& object) {
  if (auto* old = object.GetComponent<Actor>()) platform::Destroy(old);
  return object.AddComponent<Actor>();
}

void press(platform::Component& c) {
  platform::Transform& t = c.transform();
  t.setLocalScale({kPressedScale, kPressedScale, t.localScale().z});
  if (auto* r = c.GetComponent<platform::SpriteRenderer>()) r->color = {kPressedGrey, kPressedGrey, kPressedGrey, 1};
}

// Sets fixed values and does not remember what press() found, so a button must rest at x and y
// scale 1 and plain white.
void release(platform::Component& c) {
  platform::Transform& t = c.transform();
  t.setLocalScale({1, 1, t.localScale().z});
  if (auto* r = c.GetComponent<platform::SpriteRenderer>()) r->color = {1, 1, 1, 1};
}

} // namespace

void MainMenuAnimals::Start() {
  for (std::size_t k = 0; k < animals.size(); ++k) {
    platform::GameObject* animal = animals[k].get();
    Actor* actor = actorOf(animal, "intro animal");
    if (!actor) continue;
    // Read once and used for both legs, so the bob is purely vertical.
    const float x = animal->transform().localPosition().x;
    // Different leg times keep the three out of step: 1.2 s, 1.4 s and 1.3 s. The first animal
    // moves between y -0.65 and -0.55.
    const float leg = kBobExtra[k] + 1;
    actor->addAction(forever(std::make_unique<ActionMoveTo>(x, kRestY[k] + kBobHeight, leg, Interpolation::sine),
                             std::make_unique<ActionMoveTo>(x, kRestY[k], leg, Interpolation::sine)));
    // A separate action, since the bob never ends and a step placed behind it in a sequence would
    // never run.
    actor->addAction(after(kAppearAt, std::make_unique<ActionScaleTo>(1.0f, 1.0f, kAppearSeconds, Interpolation::sine)));
  }
  // The music timer sits on this component's own object, so it runs even if an animal is missing
  // or has no Actor.
  freshActor(gameObject())
      ->addAction(after(kMusicAt, std::make_unique<ActionRunnable>(Runnable::bind(this, &MainMenuAnimals::startMusic))));
}

void MainMenuAnimals::startMusic() {
  SoundManager::LoadBgMusic(Sounds::MENU, false); // a track already playing keeps playing
  SoundManager::playSound(Sounds::ROGA);
}

void Logo::Start() {
  freshActor(gameObject())->addAction(after(kAt, std::make_unique<ActionScaleTo>(1.0f, 1.0f, kSeconds, Interpolation::swingOut)));
}

void Buttons::Start() {
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    platform::GameObject* button = buttons[i].get();
    Actor* actor = actorOf(button, "menu button");
    if (!actor) continue;
    // A list longer than the table reuses its last entry: a fourth button would also stop at x
    // 3.35.
    const float x = i < kTargetX.size() ? kTargetX[i] : kTargetX.back();
    // Each button takes 0.2 s longer than the one before (0.8 s, 1.0 s, 1.2 s), so they arrive one
    // by one.
    actor->addAction(std::make_unique<ActionMoveTo>(x, button->transform().localPosition().y,
                                                    0.8f + 0.2f * static_cast<float>(i), Interpolation::swingOut));
    // The place in the list decides here, not the listener's buttonIndex, so the free-gold button
    // must stay third in the scene's list.
    if (i == 2)
      actor->addAction(forever(std::make_unique<ActionScaleTo>(0.9f, 0.9f, 0.1f), std::make_unique<ActionScaleTo>(1.0f, 1.0f, 0.1f)));
  }
}

// Defined here because the header only forward-declares BitmapFont, and destroying the unique_ptr
// needs the full type.
TouchText::TouchText() = default;
TouchText::~TouchText() = default;

void TouchText::Start() {
  Data::InitData();
  InputController::Enabled = false;
  // Records that this screen has switched input off and still has to switch it back on; OnDestroy
  // relies on it.
  inputHeld_ = true;
  // No press is under way for this screen yet: a press taken by the last screen's button must
  // not make the first tap here look taken.
  InputController::IsScreen = true;
  // The steps run in order: wait 2.0 s, drop for 0.1 s, then enableInput, so taps start to count
  // at about 2.1 s.
  if (Actor* own = actorOf(&gameObject(), "tap-to-play label"))
    own->addAction(std::make_unique<ActionSequence>(
        actionList(std::make_unique<ActionDelay>(kDropAt),
                   std::make_unique<ActionMoveTo>(kRest.x, kRest.y, kDropSeconds, Interpolation::sine),
                   std::make_unique<ActionRunnable>(Runnable::bind(this, &TouchText::enableInput)))));
  if (Actor* blink = actorOf(text.get(), "tap-to-play text"))
    blink->addAction(after(kBlinkAt, forever(std::make_unique<ActionColorTo>(1.0f, 1.0f, 1.0f, 1.0f, kBlinkSeconds),
                                             std::make_unique<ActionColorTo>(1.0f, 1.0f, 1.0f, 0.0f, kBlinkSeconds))));
  writeWords();
}

void TouchText::writeWords() {
  platform::GameObject* host = text.get();
  if (!host) return;
  font_ = std::make_unique<BitmapFont>(kFont, std::string(kFont) + "_xml", host);
  font_->setText(kWords, 0, 18);
  platform::GameObject* words = font_->fontObject();
  if (!words) return;
  // The layout runs from the host rightwards: centre it on the plate.
  words->transform().setLocalScale({kWordsScale, kWordsScale, 1});
  // After scaling, the text is width * 0.62 wide, and half of that goes to the left: a width of 3
  // gives x = -0.93.
  words->transform().setLocalPosition({-font_->width * kWordsScale / 2, 0, -0.01f});
  const auto* plate = host->GetComponent<platform::SpriteRenderer>();
  for (std::size_t i = 0; i < words->childCount(); ++i)
    if (auto* r = words->child(i).GetComponent<platform::SpriteRenderer>()) {
      // The words take the plate's layer so that their sorting order is compared with the plate's
      // own.
      if (plate) r->sortingLayerName = plate->sortingLayerName;
      r->sortingOrder = kWordsSortingOrder;
    }
  // Starts from the plate's present colour, so LateUpdate repaints the words only on frames where
  // the blink has changed it.
  if (plate) shownColor_ = plate->color;
  followBlink();
}

void TouchText::followBlink() {
  // The blink tints the label's plate; its words take the same tint.
  platform::GameObject* words = font_ ? font_->fontObject() : nullptr;
  if (!words) return;
  for (std::size_t i = 0; i < words->childCount(); ++i)
    if (auto* r = words->child(i).GetComponent<platform::SpriteRenderer>()) r->color = shownColor_;
}

void TouchText::enableInput() {
  // Cleared so that OnDestroy does not switch input on again, over whatever has been set since.
  inputHeld_ = false;
  InputController::Enabled = true;
  InputController::Name = std::string(InputNames::MAINMENU);
}

void TouchText::OnDestroy() {
  // Left before the intro ended (a scene loaded by code): the next screen gets its input.
  if (inputHeld_) InputController::Enabled = true;
}

void TouchText::LateUpdate() {
  if (const auto* plate = text ? text->GetComponent<platform::SpriteRenderer>() : nullptr;
      plate && !(plate->color == shownColor_)) {
    shownColor_ = plate->color;
    followBlink();
  }
  // After every listener of the frame: a press that none of them took is a tap on the screen.
  if (!InputController::Enabled || !inMainMenuMode()) return;
  // IsScreen false means the press was already taken. The release sets it to true, so the next
  // press starts out free.
  if (platform::Input::GetMouseButtonDown(0) && InputController::IsScreen) {
    Scenes::Load(Scenes::MAP);
  } else if (platform::Input::GetMouseButtonUp(0)) {
    InputController::IsScreen = true;
  }
}

void ButtonClickListener::Start() {
  // Only the store button reads the settings; a failed read leaves storeLink_ empty, which
  // openStore handles.
  if (buttonIndex == STORE) {
    std::string error;
    if (auto settings = MenuSettings::load(error)) storeLink_ = settings->storeLink;
    else platform::Log::error("main menu: ", error, "; the store button has no link");
  }
  if (buttonIndex == FREE_GOLD) createDialog();
}

void ButtonClickListener::createDialog() {
  // The handlers capture nothing, so they do not depend on this listener staying alive. Both give
  // the pointer back to the menu, the first one before it asks for the video.
  watchAdsDialog = makeWatchAdsDialog("main menu", watchAdsDialogTemplate,
                                      Dialog::DialogButton([] {
                                        InputController::Name = std::string(InputNames::MAINMENU);
                                        if (AdsManager* ads = AdsManager::instance.get()) ads->ShowVideoAds();
                                      }),
                                      Dialog::DialogButton([] { InputController::Name = std::string(InputNames::MAINMENU); }));
}

bool MainMenu::TapToPlay::reachable() const { return InputController::Enabled && inMainMenuMode(); }

void MainMenu::TapToPlay::OnTouchDown() {
  if (reachable()) Scenes::Load(Scenes::MAP);
}

bool ButtonClickListener::reachable() const { return inMainMenuMode(); }

void ButtonClickListener::OnTouchDown() {
  if (!inMainMenuMode()) return;
  press(*this);
}

void ButtonClickListener::OnCheckUp() {
  if (!inMainMenuMode()) return;
  release(*this);
}

void ButtonClickListener::OnTouchUp() {
  if (!inMainMenuMode()) return;
  SoundManager::playButtonSound();
  // The mode turns to DIALOG only once a layer or dialog was found; otherwise the menu would stop
  // reacting with nothing on screen to close.
  switch (buttonIndex) {
  case STORE: openStore(); break;
  case SETTINGS:
    if (Settings::SettingLayer* layer = settingLayer.get()) {
      layer->setVisibled(true, true);
      InputController::Name = std::string(InputNames::DIALOG);
    }
    break;
  case FREE_GOLD:
    if (auto* dialog = watchAdsDialog ? watchAdsDialog->GetComponent<DialogVantor>() : nullptr) {
      dialog->showDialog();
      InputController::Name = std::string(InputNames::DIALOG);
    }
    break;
  default: break;
  }
}

void ButtonClickListener::openStore() {
  // An empty link is never passed to OpenURL, and a false result from the call falls through to
  // the message.
  if (!storeLink_.empty() && platform::Application::OpenURL(storeLink_)) return;
  platform::Log::warning("main menu: ", kNoStore, storeLink_.empty() ? " (no link configured)" : "");
  // The toast is shown only when there is an ads manager; without one, the log line is the only
  // trace.
  if (AdsManager::instance) ToastHelper::ShowToast(kNoStore, false);
}
