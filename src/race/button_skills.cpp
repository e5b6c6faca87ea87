/*
 * Turns the skills taken into the race into a packed row of buttons, then keeps each button's
 * count text and enabled state in step with its charges. Awake has to run before setFonts, because
 * it sets the number of active buttons and creates the label objects the fonts write to. Pickups
 * and shots both pass through change, which finds the button by kind, adjusts its count and has
 * showCount refresh the display.
 */
#include "race/button_skills.h"

#include <algorithm>
#include <string>

#include "core/attr.h"
#include "input/input_processor.h"
#include "platform/core/component_registry.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/render/sprite_renderer.h"
#include "race/game_screen.h"
#include "race/skill_click_listener.h"
#include "toolkit/bitmap_font.h"

using platform::GameObject;

CD_REGISTER_COMPONENT(GamePlay::ButtonSkills, "GamePlay.ButtonSkills",
                      .field("skillSprites", &GamePlay::ButtonSkills::skillSprites)
                      .field("skillSpriteLocks", &GamePlay::ButtonSkills::skillSpriteLocks)
                      .field("buttonSkills", &GamePlay::ButtonSkills::buttonSkills)
                      .field("boardObjects", &GamePlay::ButtonSkills::boardObjects)
                      .field("boardSprite", &GamePlay::ButtonSkills::boardSprite)
                      .field("gameScreen", &GamePlay::ButtonSkills::gameScreen));

namespace GamePlay {

namespace {
// Board and count sit at the button's lower right, in front of it (local units of the bar).
constexpr platform::Vector3 kBoardShift{0.2f, -0.25f, 0};
constexpr platform::Vector3 kLabelShift{0.1f, -0.35f, 0};
constexpr float kFrontZ = -1;

// Reuses a renderer that is already there, with its own sorting layer; only one added here is put
// on "GUI".
platform::SpriteRenderer& rendererOf(GameObject& object) {
  if (auto* renderer = object.GetComponent<platform::SpriteRenderer>()) return *renderer;
  auto* renderer = object.AddComponent<platform::SpriteRenderer>();
  renderer->sortingLayerName = "GUI";
  return *renderer;
}
} // namespace

// Defined here, where BitmapFont is a complete type: the header only declares it, and destroying
// the unique_ptr array needs the full definition.
ButtonSkills::ButtonSkills() = default;
ButtonSkills::~ButtonSkills() = default;

void ButtonSkills::Awake() {
  platform::Runtime& runtime = gameObject().runtime();
  const auto guiLayer = runtime.settings().layerIndex("GUI");
  for (const int value : Attr::currentSkills) {
    // Skipping a negative entry does not use up a button, so entries -1, 4, 2 put 4 on button 0
    // and 2 on button 1.
    if (value < 0 || skillNumber >= SLOTS) continue;
    const int k = skillNumber;
    GameObject* button = buttonSkills[std::size_t(k)].get();
    if (!button) {
      platform::Log::errorOnce("ButtonSkills:" + gameObject().path(),
                               "ButtonSkills on \"" + gameObject().path() + "\": button " + std::to_string(k) +
                                   " is not set in the scene; the skills from it on get no button");
      // Stopping before the increment keeps skillNumber to buttons that exist and have a label,
      // which is why the placing loop below dereferences both without a check.
      break;
    }
    const SkillType kind = SkillRandom::getSkillType(value);
    rendererOf(*button).sprite = skillSprites[std::size_t(kind)];
    button->AddComponent<SkillRandom>()->skillType = kind;
    addClickListener(*button, skillSprites[std::size_t(kind)], skillSpriteLocks[std::size_t(kind)]);
    if (GameObject* board = boardObjects[std::size_t(k)].get()) rendererOf(*board).sprite = boardSprite;
    GameObject* label = runtime.createObject("SkillNumber", &gameObject());
    if (guiLayer) label->setLayer(*guiLayer);
    labels[std::size_t(k)] = label;
    ++skillNumber;
  }

  for (int j = 0; j < skillNumber; ++j) {
    const std::size_t i = std::size_t(j);
    platform::Transform& t = buttonSkills[i]->transform();
    const platform::Vector3 at = t.localPosition();
    // Runs through the positions backwards: button 0 gets POSITIONS[2] = 3.55, button 1 gets 2.65.
    // With a single skill, only the rightmost place is filled.
    const float x = POSITIONS[std::size_t(SLOTS - 1 - j)];
    t.setLocalPosition({x, at.y, at.z});
    if (GameObject* board = boardObjects[i].get())
      board->transform().setLocalPosition({x + kBoardShift.x, at.y + kBoardShift.y, kFrontZ});
    labels[i]->transform().setLocalPosition({x + kLabelShift.x, at.y + kLabelShift.y, kFrontZ});
  }
  for (auto& font : fontSkills) font.reset();
}

void ButtonSkills::addClickListener(GameObject& button, platform::SpritePtr enableSprite,
                                    platform::SpritePtr disableSprite) {
  button.AddComponent<InputProcessor>();
  auto* listener = button.AddComponent<SkillClickListener>();
  listener->setDrawables(std::move(enableSprite), std::move(disableSprite));
  listener->setEnabled(true);
}

void ButtonSkills::setFonts(const BitmapFont& shopFont) {
  for (int i = 0; i < skillNumber; ++i) {
    const std::size_t k = std::size_t(i);
    GameObject* button = buttonSkills[k].get();
    if (!button || !button->GetComponent<SkillClickListener>()) continue;
    // Charges gained before this call are already in numberSkills, so the showCount that follows
    // displays the true number rather than zero.
    fontSkills[k] = std::make_unique<BitmapFont>(shopFont, labels[k].get());
    showCount(i);
  }
}

int ButtonSkills::buttonOf(SkillType type) const {
  // Searches only active buttons, in order; if two hold the same kind, the lower index takes every
  // change.
  for (int i = 0; i < skillNumber; ++i) {
    const GameObject* button = buttonSkills[std::size_t(i)].get();
    const auto* kind = button ? button->GetComponent<SkillRandom>() : nullptr;
    if (kind && kind->skillType == type) return i;
  }
  return -1;
}

void ButtonSkills::eateSkill(SkillType type) { change(type, 1); }

void ButtonSkills::shot(SkillType type) { change(type, -1); }

void ButtonSkills::change(SkillType type, int by) {
  // The type goes through the same conversion as in Awake, so both sides of the comparison in
  // buttonOf are in the same form.
  const int i = buttonOf(SkillRandom::getSkillType(int(type)));
  if (i < 0) return;
  int& count = numberSkills[std::size_t(i)];
  count = std::max(0, count + by); // a shot without a charge leaves none, not a debt
  showCount(i);
}

void ButtonSkills::showCount(int button) {
  const std::size_t k = std::size_t(button);
  // Without a font yet, only the text is skipped; the button is still enabled or disabled by its
  // count.
  if (BitmapFont* font = fontSkills[k].get()) font->setText(std::to_string(numberSkills[k]), 0, 0, "GUI", "GUI");
  if (GameObject* object = buttonSkills[k].get())
    if (auto* listener = object->GetComponent<SkillClickListener>()) listener->setEnabled(numberSkills[k] > 0);
}

} // namespace GamePlay
