/*
 * Turns a tap on a skill button into a shot by the player's animal. `OnTouchDown` decides whether
 * the press counts and keeps the answer in `accept`; `OnCheckUp` and `OnTouchUp` act only on that
 * answer. The game screen is reached through the `ButtonSkills` on the parent object, and the
 * skill comes from the `SkillRandom` beside this component.
 */
#include "race/skill_click_listener.h"

#include <cmath>

#include "core/sound_manager.h"
#include "input/input_controller.h"
#include "input/input_names.h"
#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/render/sprite_renderer.h"
#include "race/animal.h"
#include "race/button_skills.h"
#include "race/game_screen.h"
#include "race/skill_random.h"

CD_REGISTER_COMPONENT(GamePlay::SkillClickListener, "GamePlay.SkillClickListener");

namespace GamePlay {

namespace {
bool racing() { return InputController::Name == InputNames::GAMESCREEN; }
constexpr float kPressedGrey = 0.5f;
} // namespace

void SkillClickListener::setDrawables(platform::SpritePtr enable, platform::SpritePtr disable) {
  enableSprite = std::move(enable);
  disableSprite = std::move(disable);
}

void SkillClickListener::setEnabled(bool on) {
  enabled = on;
  if (auto* renderer = GetComponent<platform::SpriteRenderer>()) renderer->sprite = on ? enableSprite : disableSprite;
}

// Looked up at each use; null when the button has no parent or the parent has no bar.
ButtonSkills* SkillClickListener::bar() const {
  const platform::GameObject* parent = gameObject().parent();
  return parent ? parent->GetComponent<ButtonSkills>() : nullptr;
}

void SkillClickListener::tint(float grey) {
  if (auto* renderer = GetComponent<platform::SpriteRenderer>()) renderer->color = {grey, grey, grey, 1};
}

bool SkillClickListener::reachable() const { return racing(); }

// Picks the slot nearest in x, so the button need not stand exactly on one. On a tie the lower
// index stays. The result counts from 1: index 0 gives 1.
int SkillClickListener::shortcut() const {
  // The slot this button sits in on screen, counted from the left.
  const float x = transform().localPosition().x;
  std::size_t best = 0;
  for (std::size_t i = 1; i < ButtonSkills::POSITIONS.size(); ++i)
    if (std::abs(ButtonSkills::POSITIONS[i] - x) < std::abs(ButtonSkills::POSITIONS[best] - x)) best = i;
  return static_cast<int>(best) + 1;
}

void SkillClickListener::OnTouchDown() {
  if (!racing()) return;
  // A press that is not taken must not let an earlier one's acceptance fire at its release.
  accept = false;
  if (!enabled) return;
  const ButtonSkills* skills = bar();
  GameScreen* screen = skills ? skills->gameScreen.get() : nullptr;
  platform::GameObject* player = screen ? screen->getAnimal(0) : nullptr;
  const Animal* animal = player ? player->GetComponent<Animal>() : nullptr;
  // Without an animal, or with one that is standing, the press is dropped before any tint or
  // sound, and `accept` stays false.
  if (!animal || animal->isStanding) return;
  accept = !animal->IsRevival();
  if (!accept) return;
  tint(kPressedGrey);
  SoundManager::playSound(Sounds::SHOT);
}

void SkillClickListener::OnCheckUp() {
  if (!racing()) return;
  if (enabled && accept) tint(1);
}

void SkillClickListener::OnTouchUp() {
  // The mode and the enabled state are tested again, since either may have changed since the
  // press.
  if (!racing() || !enabled || !accept) return;
  const auto* kind = GetComponent<SkillRandom>();
  const ButtonSkills* skills = bar();
  GameScreen* screen = skills ? skills->gameScreen.get() : nullptr;
  if (!kind || !screen) return;
  const SkillType type = kind->skillType;
  // Index 0 is the player, the same one `OnTouchDown` looked up. The skill is added before the
  // shot is asked for.
  screen->addSkill(type, 0);
  screen->shot(type);
}

} // namespace GamePlay
