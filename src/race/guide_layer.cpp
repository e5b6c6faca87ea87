/*
 * Turns the pages of the guide and closes it, but only while input is in dialog mode. A press
 * greys the button, and a completed tap moves guideIndex on and swaps the page's sprite. The tap
 * after the last page goes through the parent's GuideLayer, which asks the race screen for the
 * countdown and destroys itself.
 */
#include "race/guide_layer.h"

#include "core/data.h"
#include "core/sound_manager.h"
#include "input/input_controller.h"
#include "input/input_names.h"
#include "platform/core/component_registry.h"
#include "platform/core/runtime.h"
#include "platform/render/sprite_renderer.h"
#include "race/game_screen.h"
#include "race/overlay_button.h"

CD_REGISTER_COMPONENT(GamePlay::GuideLayer, "GamePlay.GuideLayer",
                      .field("gameScreen", &GamePlay::GuideLayer::gameScreen));
CD_REGISTER_COMPONENT(GamePlay::NextGuideClickListener, "GamePlay.NextGuideClickListener",
                      .field("guideObject", &GamePlay::NextGuideClickListener::guideObject)
                      .field("guides", &GamePlay::NextGuideClickListener::guides)
                      .field("guideIndex", &GamePlay::NextGuideClickListener::guideIndex));

namespace GamePlay {
namespace {
bool inDialog() { return InputController::Name == InputNames::DIALOG; }
constexpr float kPressedGrey = 0.5f;
} // namespace

void GuideLayer::hideGuide() {
  if (GameScreen* screen = gameScreen.get()) screen->showCounter();
  // Saved even when no screen is set, so the flag records that the guide was finished, not that a
  // countdown began.
  Data::saveData(Data::KEY_GUIDE, 1);
  platform::Destroy(&gameObject());
}

void NextGuideClickListener::Start() {
  OverlayButton::pulse(gameObject(), 0.9f, 1);
  guideIndex = 0;
}

bool NextGuideClickListener::reachable() const { return inDialog(); }

void NextGuideClickListener::OnTouchDown() {
  if (!inDialog()) return;
  OverlayButton::tint(gameObject(), kPressedGrey);
  SoundManager::playButtonSound();
}

void NextGuideClickListener::OnCheckUp() {
  if (!inDialog()) return;
  OverlayButton::tint(gameObject(), 1);
}

void NextGuideClickListener::OnTouchUp() {
  if (!inDialog()) return;
  ++guideIndex;
  // Three taps show guides[1] to guides[3]; the fourth makes the index 4 and returns below, before
  // the array could be read past its end.
  if (guideIndex >= PAGES) {
    platform::GameObject* parent = gameObject().parent();
    if (GuideLayer* guide = parent ? parent->GetComponent<GuideLayer>() : nullptr) guide->hideGuide();
    return;
  }
  if (platform::GameObject* page = guideObject.get())
    if (auto* renderer = page->GetComponent<platform::SpriteRenderer>()) renderer->sprite = guides[std::size_t(guideIndex)];
}

} // namespace GamePlay
