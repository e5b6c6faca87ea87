/*
 * Builds and runs the skill page, where up to three skills are picked for the race.
 * PickLayer::Start makes the icons and hands each the shared texts, the text lines and the
 * loadout. A tap on an icon shows its texts, then lets CirclesChoosed move it into or out of a
 * slot. PickPlayButton copies the slots to Attr::currentSkills and loads the game, or asks first
 * when they are empty. While its question is up, InputController::Name holds the dialog mode; the
 * answers and the back key set it to the shop mode again.
 */
#include "screens/pick_layer.h"

#include <algorithm>
#include <string>

#include "core/attr.h"
#include "core/scenes.h"
#include "core/sound_manager.h"
#include "dialog/dialog_vantor.h"
#include "input/input_controller.h"
#include "input/input_names.h"
#include "input/input_processor.h"
#include "platform/core/component_registry.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_loader.h"
#include "platform/render/sprite_renderer.h"
#include "toolkit/actions.h"

CD_REGISTER_COMPONENT(Descript, "Descript");
CD_REGISTER_COMPONENT(Descriptions, "Descriptions",
                      .field("descript1", &Descriptions::descript1)
                      .field("descript2", &Descriptions::descript2)
                      .field("nameDes", &Descriptions::nameDes));
CD_REGISTER_COMPONENT(CirclesChoosed, "CirclesChoosed", .field("circles", &CirclesChoosed::circles));
CD_REGISTER_COMPONENT(SkillClickListener, "SkillClickListener");
CD_REGISTER_COMPONENT(PickLayer, "PickLayer",
                      .field("bigAnimals", &PickLayer::bigAnimals)
                      .field("skillSprites", &PickLayer::skillSprites)
                      .field("skillSpriteLocks", &PickLayer::skillSpriteLocks)
                      .field("skillTransforms", &PickLayer::skillTransforms)
                      .field("descriptions", &PickLayer::descriptions)
                      .field("circleChoosed", &PickLayer::circleChoosed));
CD_REGISTER_COMPONENT(PickPlayButton, "PickPlayButton",
                      .field("circleChoosed", &PickPlayButton::circleChoosed)
                      .field("dialog", &PickPlayButton::dialogTemplate));

namespace {

constexpr const char* kDesFont = "Fonts/des_font";
constexpr const char* kIconSortingLayer = "GUI";
constexpr int kIconSortingOrder = -1; // above the slots, under the texts

} // namespace

// ---------------------------------------------------------------------------------------------
// Texts

SkillDescription::SkillDescription()
    : names{"Fire", "Ice", "Shock", "Thunder", "Bomb", "Swap", "Shield", "Speed Up", "Health"},
      descriptions{{{"Attack enemy by fire ball", ""},
                    {"Freeze enemy by ice", ""},
                    {"Stun enemy by flash", ""},
                    {"Attack and stun enemies ", "whom got hit by skill"},
                    {"Attack enemy in character's ", "behind by bomb"},
                    {"Swap position with enemy ", "who got hit by skill"},
                    {"Make a shield to block ", "one attack"},
                    {"Increase character's move ", "speed by 50%"},
                    {"Increase character's", "health by 50%"}}} {}

const std::string& SkillDescription::getName(int i) const {
  // Static because the method returns a reference, which must outlive the call.
  static const std::string none;
  return i >= 0 && i < kEntries ? names[static_cast<std::size_t>(i)] : none;
}

const std::string& SkillDescription::getDesciptions1(int i) const {
  static const std::string none;
  return i >= 0 && i < kEntries ? descriptions[static_cast<std::size_t>(i)][0] : none;
}

const std::string& SkillDescription::getDesciptions2(int i) const {
  static const std::string none;
  return i >= 0 && i < kEntries ? descriptions[static_cast<std::size_t>(i)][1] : none;
}

void Descript::setDesFont(const BitmapFont& font) { desFont.emplace(font, &gameObject()); }

void Descript::setDesFont(const BitmapFont& font, platform::Color color) {
  desFont.emplace(font, &gameObject());
  desFont->setColor(color);
}

// Before setDesFont has run, the text is only kept in des; setDesFont does not draw it later, so
// the font has to come first.
void Descript::setText(std::string_view text) {
  des = std::string(text);
  if (desFont) desFont->setText(text, 0, 15, "GUI", "GUI", true);
}

// Each line gets its own font object built from one of the two loaded here. The yellow goes to the
// description lines alone.
void Descriptions::Start() {
  font_.emplace(kDesFont, std::string(kDesFont) + "_xml", &gameObject());
  nameFont_.emplace(ShopScreen::kShopFont, std::string(ShopScreen::kShopFont) + "_xml", nullptr);
  if (Descript* d = descript1.get()) {
    d->setDesFont(*font_, kYellow);
    d->setText("Pick your skill");
  }
  if (Descript* d = descript2.get()) d->setDesFont(*font_, kYellow);
  if (Descript* d = nameDes.get()) d->setDesFont(*nameFont_);
}

// A threshold of 35 blanks both description lines and shows "Need 35 *". The test is >= 0 because
// -1 is the value for unlocked.
void Descriptions::setText(std::string_view text1, std::string_view text2, std::string_view name, int starUnlock) {
  const bool locked = starUnlock >= 0;
  if (Descript* d = descript1.get()) d->setText(locked ? std::string_view{} : text1);
  if (Descript* d = descript2.get()) d->setText(locked ? std::string_view{} : text2);
  if (Descript* d = nameDes.get())
    d->setText(locked ? "Need " + std::to_string(starUnlock) + " *" : std::string(name));
}

// ---------------------------------------------------------------------------------------------
// Loadout

void CirclesChoosed::choosedSkill(platform::GameObject& skillObject, int skillIndex, int starUnlock) {
  if (starUnlock >= 0) return;
  auto* icon = skillObject.GetComponent<SkillClickListener>();
  if (!icon) return;
  platform::Transform& t = skillObject.transform();
  // Unpicking empties just this icon's slot; the others do not move up, so {4, 6, 2} without skill
  // 6 becomes {4, -1, 2} and the next pick lands in the middle.
  if (icon->picked) {
    icon->picked = false;
    t.setLocalPosition(icon->oldPosition);
    if (icon->cirlceIndex >= 0 && icon->cirlceIndex < static_cast<int>(skills.size()))
      skills[static_cast<std::size_t>(icon->cirlceIndex)] = -1;
    return;
  }
  for (std::size_t c = 0; c < skills.size(); ++c) {
    if (skills[c] != -1) continue;
    platform::GameObject* circle = c < circles.size() ? circles[c].get() : nullptr;
    // Leaves before anything is written, so no skill enters the loadout while its icon is still at
    // home.
    if (!circle) return; // a slot without its place cannot take an icon
    // The slot's local position is used as the icon's, so both need parents with the same local
    // space. The icon keeps its own z.
    const platform::Vector3 at = circle->transform().localPosition();
    t.setLocalPosition({at.x, at.y + 0.005f, t.localPosition().z});
    skills[c] = skillIndex;
    icon->picked = true;
    icon->cirlceIndex = static_cast<std::int32_t>(c);
    return;
  }
  // All three slots full: the icon stays where it is.
}

void SkillClickListener::Start() {
  ShopButton::Start();
  oldPosition = transform().localPosition();
}

// The texts change on every tap, also for a locked skill or when the slots are full; whether the
// icon moves is left to choosedSkill.
void SkillClickListener::act() {
  if (skillDescription)
    if (Descriptions* d = descriptions.get())
      d->setText(skillDescription->getDesciptions1(skillIndex), skillDescription->getDesciptions2(skillIndex),
                 skillDescription->getName(skillIndex), starUnlock);
  if (CirclesChoosed* loadout = circleChoosed.get()) loadout->choosedSkill(gameObject(), skillIndex, starUnlock);
}

// ---------------------------------------------------------------------------------------------
// The page

void PickLayer::updateAnimalIndex() {
  if (BigAnimals* animals = bigAnimals.get()) animals->setAnimalIndex(Attr::currentAnimal);
}

void PickLayer::Start() {
  updateAnimalIndex();
  // Read once, so the locks stay as they were when the page started.
  const std::int32_t total = ShopScreen::storedStarTotal();
  skillDescription = std::make_shared<SkillDescription>();
  platform::Runtime& runtime = gameObject().runtime();
  for (int i = 0; i < kSkills; ++i) {
    const auto s = static_cast<std::size_t>(i);
    // Reaching the threshold is enough. A total of 60 opens skills 0, 1, 2, 4 and 5, and leaves 3,
    // 6 and 7 locked.
    const bool locked = total < kStarThresholds[s];
    const std::vector<platform::SpritePtr>& faces = locked ? skillSpriteLocks : skillSprites;
    platform::GameObject* place = s < skillTransforms.size() ? skillTransforms[s].get() : nullptr;
    // Only this icon is dropped; the rest keep their own indices and places.
    if (s >= faces.size() || !place) {
      platform::Log::errorOnce("pick-layer-skill:" + std::to_string(i),
                               "skill page: no face or place for skill " + std::to_string(i) + "; it is left out");
      continue;
    }
    platform::GameObject* skill = runtime.createObject("Skill", &gameObject());
    auto* renderer = skill->AddComponent<platform::SpriteRenderer>();
    renderer->sprite = faces[s];
    renderer->sortingLayerName = kIconSortingLayer;
    renderer->sortingOrder = kIconSortingOrder;
    const platform::Vector3 at = place->transform().localPosition();
    // Placed before the listener is added, because the listener's Start records this position as
    // the home an unpicked icon returns to.
    skill->transform().setLocalPosition({at.x, at.y + 0.005f, -1});
    skill->AddComponent<InputProcessor>();
    auto* listener = skill->AddComponent<SkillClickListener>();
    listener->skillIndex = i;
    listener->skillDescription = skillDescription;
    listener->descriptions = descriptions;
    listener->circleChoosed = circleChoosed;
    // One value carries both the lock and its price: with 60 stars skill 6 gets 75, which blocks
    // picking and is the number shown on the name line.
    listener->starUnlock = locked ? kStarThresholds[s] : -1;
  }
}

// ---------------------------------------------------------------------------------------------
// Play

void PickPlayButton::Start() {
  ShopButton::Start();
  // Seven turns of 0.1 seconds, then a pause of 2, make a cycle of 2.7 seconds. The last turn goes
  // to 0, so the button rests level during the pause.
  auto wiggle = std::make_unique<ActionSequence>();
  for (float angle : {5.0f, -5.0f, 5.0f, -5.0f, 5.0f, -5.0f, 0.0f})
    wiggle->addAction(std::make_unique<ActionRotateTo>(angle, 0.1f, Interpolation::sine));
  wiggle->addAction(std::make_unique<ActionDelay>(2.0f));
  shop::freshActor(gameObject())->addAction(std::make_unique<ActionRepeat>(ActionRepeat::FOREVER, std::move(wiggle)));

  // With no template there is no dialog, and Play with an empty loadout then does nothing beyond
  // storing it.
  if (dialogTemplate.empty()) return;
  platform::GameObject* made = platform::Instantiate(dialogTemplate);
  if (!made) return; // the loader has logged why
  // Stored before the check, since dialogVantor looks the component up through this field.
  dialog = made;
  DialogVantor* d = dialogVantor();
  if (!d) {
    platform::Log::errorOnce("pick-dialog:" + dialogTemplate,
                             "dialog template " + platform::quotedForLog(dialogTemplate) + " has no DialogVantor");
    return;
  }
  d->setText("Do you want to play", "game without skills?");
  d->setDialogTwo(Dialog::DialogButton::bind(this, &PickPlayButton::playWithoutSkills),
                  Dialog::DialogButton::bind(this, &PickPlayButton::stay));
}

// Null covers both a missing instance and an instance without the component, so callers need one
// test.
DialogVantor* PickPlayButton::dialogVantor() const {
  platform::GameObject* d = dialog.get();
  return d ? d->GetComponent<DialogVantor>() : nullptr;
}

void PickPlayButton::playWithoutSkills() {
  // The mode is shared state outside this button, so it leaves the dialog mode before the scene
  // changes.
  InputController::Name = std::string(InputNames::SHOP);
  Attr::currentSkills = {-1, -1, -1};
  Scenes::Load(Scenes::GAME);
}

void PickPlayButton::stay() { InputController::Name = std::string(InputNames::SHOP); }

void PickPlayButton::act() {
  CirclesChoosed* loadout = circleChoosed.get();
  Attr::currentSkills = loadout ? loadout->getSkillChoosed() : std::array<std::int32_t, 3>{-1, -1, -1};
  // Skill 0 is a real pick, hence >= 0: {-1, 0, -1} counts as a loadout.
  const bool any = std::any_of(Attr::currentSkills.begin(), Attr::currentSkills.end(), [](int s) { return s >= 0; });
  if (any) {
    SoundManager::stopMusic();
    Scenes::Load(Scenes::GAME);
    return;
  }
  DialogVantor* d = dialogVantor();
  if (!d) return; // nobody to ask: stay on the page
  d->showDialog();
  // Set only after a dialog was found. Without one, neither an answer nor the back key could end
  // the dialog mode.
  InputController::Name = std::string(InputNames::DIALOG);
}

// Back acts like the second answer: the question closes, the mode returns to the shop's and the
// picks stay untouched.
void PickPlayButton::LateUpdate() {
  if (!shop::backKeyDown() || !shop::inDialogMode()) return;
  DialogVantor* d = dialogVantor();
  // Only the question that is up: the roster's notice closes itself.
  if (!d || !d->gameObject().activeSelf()) return;
  d->hideDialog();
  InputController::Name = std::string(InputNames::SHOP);
}
