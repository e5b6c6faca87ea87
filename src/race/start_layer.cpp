/*
 * Drives the overlay that stands in front of a race until the player starts it. The button reacts
 * to touches only while the input mode is DIALOG; a completed tap hands control to the game
 * screen, for the guide or the countdown, and then removes the overlay. The label components do
 * their work once in Start, reading the world and level from Attr, so those must be set before the
 * overlay starts.
 */
#include "race/start_layer.h"

#include <string>

#include "core/attr.h"
#include "core/data.h"
#include "core/scenes.h"
#include "core/sound_manager.h"
#include "input/input_controller.h"
#include "input/input_names.h"
#include "platform/core/component_registry.h"
#include "platform/core/runtime.h"
#include "platform/render/sprite_renderer.h"
#include "race/game_screen.h"
#include "race/overlay_button.h"

CD_REGISTER_COMPONENT(GamePlay::ButtonStartClickListener, "GamePlay.ButtonStartClickListener",
                      .field("gameScreen", &GamePlay::ButtonStartClickListener::gameScreen));
CD_REGISTER_COMPONENT(GamePlay::PurposeLabel, "GamePlay.PurposeLabel",
                      .field("purposeLabel1", &GamePlay::PurposeLabel::purposeLabel1)
                      .field("purposeLabel2", &GamePlay::PurposeLabel::purposeLabel2)
                      .field("purposeLabel3", &GamePlay::PurposeLabel::purposeLabel3)
                      .field("starSprite", &GamePlay::PurposeLabel::starSprite)
                      .field("stars", &GamePlay::PurposeLabel::stars));
CD_REGISTER_COMPONENT(GamePlay::LevelText, "GamePlay.LevelText");

namespace GamePlay {
namespace {

bool inDialog() { return InputController::Name == InputNames::DIALOG; }
constexpr float kPressedGrey = 0.5f;

constexpr const char* kGoals[3] = {"5th place or better : 50 #", "3rd place or better : 100 #", "1st place : 200 #"};
constexpr float kGoalScale = 0.8f;

} // namespace

void ButtonStartClickListener::Start() { OverlayButton::pulse(gameObject(), 0.75f, 0.8f); }

void ButtonStartClickListener::Update() {
  // The back key is not tied to the DIALOG mode as the touches are, so it leaves for the map in
  // any input mode.
  if (!OverlayButton::backKeyDown()) return;
  SoundManager::LoadBgMusic(Sounds::MENU, true);
  Scenes::Load(Scenes::MAP);
}

bool ButtonStartClickListener::reachable() const { return inDialog(); }

void ButtonStartClickListener::OnTouchDown() {
  if (!inDialog()) return;
  OverlayButton::tint(gameObject(), kPressedGrey);
  SoundManager::playButtonSound();
}

void ButtonStartClickListener::OnCheckUp() {
  if (!inDialog()) return;
  OverlayButton::tint(gameObject(), 1);
}

void ButtonStartClickListener::OnTouchUp() {
  if (!inDialog()) return;
  GameScreen* screen = gameScreen.get();
  if (screen) {
    if (Data::getData(Data::KEY_GUIDE) != 0) {
      InputController::Name.clear(); // nothing reacts until the countdown has run
      screen->showCounter();
    } else {
      screen->guideGame();
    }
  }
  // Runs even when the game screen reference is empty, so a completed tap takes the overlay away
  // in either case. A button without a parent removes just itself.
  platform::GameObject* overlay = gameObject().parent();
  platform::Destroy(overlay ? overlay : &gameObject());
}

// Gives null before Start too, so callers must test the result.
const BitmapFont* PurposeLabel::writer(int i) const {
  return i >= 0 && i < 3 && writers_[std::size_t(i)] ? writers_[std::size_t(i)].get() : nullptr;
}

void PurposeLabel::Start() {
  const std::array<platform::GameObject*, 3> labels{purposeLabel1.get(), purposeLabel2.get(), purposeLabel3.get()};
  // One font load; the other two writers share its glyphs.
  writers_[0] = std::make_unique<BitmapFont>("Fonts/shop_font", "Fonts/shop_font_xml", labels[0]);
  // Copies the first writer, which therefore has to exist by now, even if its own label is
  // missing.
  writers_[1] = std::make_unique<BitmapFont>(*writers_[0], labels[1]);
  writers_[2] = std::make_unique<BitmapFont>(*writers_[0], labels[2]);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    // A missing label loses only its own goal text; the others are still written.
    if (!labels[i]) continue;
    writers_[i]->setText(kGoals[i], 0, 12, "GUI", "GUI", false);
    OverlayButton::raiseText(*writers_[i], OverlayButton::TEXT_ORDER);
    OverlayButton::scale(*labels[i], kGoalScale);
  }
  const int record = Data::getData(Data::key(Data::KEY_STAR, Data::globalLevel(Attr::currentWorld, Attr::currentLevel)));
  // Bounded by both the three places and the record: a record of 2 changes stars 0 and 1, and 0
  // changes none.
  for (int i = 0; i < 3 && i < record; ++i)
    if (platform::GameObject* star = stars[std::size_t(i)].get())
      if (auto* renderer = star->GetComponent<platform::SpriteRenderer>()) renderer->sprite = starSprite;
}

void LevelText::Start() {
  writer_.emplace("Fonts/font_result", "Fonts/font_result_xml", &gameObject());
  // The global level counts from 0, so the first level of the first world prints as 1.
  const int number = Data::globalLevel(Attr::currentWorld, Attr::currentLevel) + 1;
  writer_->setText("Level " + std::to_string(number), -1, 15, "GUI", "GUI", false);
  OverlayButton::raiseText(*writer_, OverlayButton::TEXT_ORDER);
}

} // namespace GamePlay
