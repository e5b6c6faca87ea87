/*
 * Shows a race result and banks it. `setParams` turns the place into stars and gold, writes the
 * texts and raises `isShown`; the next `Update` starts the display and saves, then lowers the flag
 * so that neither runs again. The display is driven by delayed actions on the star slots: each
 * ends in `popStar`, and the last one earned brings in all the buttons. `popped_`, `star` and
 * `displayed_` together let `settled()` tell when the animation is over.
 */
#include "race/result_layer.h"

#include <cmath>

#include "ads/ads_manager.h"
#include "core/attr.h"
#include "core/data.h"
#include "core/scenes.h"
#include "core/sound_manager.h"
#include "platform/core/component_registry.h"
#include "platform/core/random.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/render/sprite_renderer.h"
#include "race/task_bar.h"
#include "toolkit/actions.h"
#include "toolkit/actor.h"
#include "toolkit/bezier.h"

CD_REGISTER_COMPONENT(GamePlay::ResultLayer, "GamePlay.ResultLayer",
                      .field("stars", &GamePlay::ResultLayer::stars)
                      .field("buttons", &GamePlay::ResultLayer::buttons)
                      .field("starSprite", &GamePlay::ResultLayer::starSprite)
                      .field("labels", &GamePlay::ResultLayer::labels)
                      .field("scoreLabel", &GamePlay::ResultLayer::scoreLabel));

namespace GamePlay {
namespace {

using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

constexpr const char* kLayer = "GUI";
/// The overlay's pictures sit at drawing orders 10 to 13 of "GUI", above the task bar and the
/// skill buttons; its texts and the flying stars go above them.
constexpr int kTextOrder = 14;
// One above the texts, so the flying stars pass in front of them.
constexpr int kBurstOrder = 15;
constexpr float kBurstScale = 0.5f;
constexpr float kBurstTurn = 720, kBurstTurnSeconds = 2, kBurstShrinkSeconds = 1.5f;
constexpr float kBurstZ = -3;

} // namespace

int ResultLayer::starsOf(int place) {
  if (place == 1) return 3;
  if (place == 2 || place == 3) return 2;
  if (place == 4 || place == 5) return 1;
  return 0;
}

// Works from the star count, not the place, so stars and bonus cannot disagree: place 3 gives 2
// stars and so 100 gold. Places outside 1 to 5 give nothing.
int ResultLayer::getBonus(int place) {
  switch (starsOf(place)) {
  case 3: return 200;
  case 2: return 100;
  case 1: return 50;
  default: return 0;
  }
}

std::string ResultLayer::timeText(float seconds) { return "TIME: " + TaskBar::formatTime(seconds); }

void ResultLayer::setParams(int raceScore, int place, int gold, float time) {
  score = raceScore;
  isShown = true;
  star = starsOf(place);
  const int bonus = getBonus(place);
  // For example, 40 gold from the race and 1st place make 240.
  m_gold = gold + bonus;

  if (GameObject* host = scoreLabel.get()) {
    scoreFont_.emplace("Fonts/font_result", "Fonts/font_result_xml", host);
    scoreFont_->setText(std::to_string(score), 0, 0, kLayer, kLayer, false);
    // Centred on the label's place: the label moves left by half the written width.
    const Vector3 p = host->transform().localPosition();
    // The shift starts from the label's current position, so a second call would move it left
    // again. The width is known only after `setText`.
    host->transform().setLocalPosition({p.x - scoreFont_->width / 2, p.y, p.z});
    raiseText(*host);
  }

  // Must exist before the loop, because each line's font is built from it.
  shopFont_.emplace("Fonts/shop_font", "Fonts/shop_font_xml", &gameObject());
  const std::array<std::string, LABELS> lines{"BONUS: " + std::to_string(bonus), timeText(time),
                                              "PLACE: " + std::to_string(place), "GOLD: " + std::to_string(gold)};
  for (int i = 0; i < LABELS; ++i) {
    GameObject* host = labels[std::size_t(i)].get();
    if (!host) continue;
    auto& font = labelFonts_[std::size_t(i)];
    font.emplace(*shopFont_, host);
    font->setText(lines[std::size_t(i)], 0, 15, kLayer, kLayer, false);
    raiseText(*host);
  }
}

// Reaches only the glyphs that exist at the time, inactive ones included, so it has to follow
// `setText`.
void ResultLayer::raiseText(GameObject& host) {
  for (auto* glyph : host.GetComponentsInChildren<platform::SpriteRenderer>(true)) glyph->sortingOrder = kTextOrder;
}

void ResultLayer::Start() {
  if (AdsManager* ads = AdsManager::instance.get()) ads->ShowInterstitialAd();
}

// The save runs in the same frame as the start of the display, not after the stars have popped, so
// a player who leaves during the animation keeps the result. A race without stars saves nothing,
// not even its gold.
void ResultLayer::Update() {
  if (isShown) {
    createGUI();
    if (star > 0) saveData();
    isShown = false;
  }
  // Not tied to `isShown`: the keys work in every frame, also while stars are still popping.
  if (platform::Input::GetKeyDown(platform::KeyCode::Escape) || platform::Input::GetKeyDown(platform::KeyCode::Backspace)) {
    SoundManager::LoadBgMusic(Sounds::MENU, true);
    Scenes::Load(Scenes::MAP);
  }
}

// Earned slots get a delayed pop, at 0.4, 1.0 and 1.6 seconds for three stars. With fewer than
// three, the first unearned slot brings in menu and replay at once, without next; the last pop
// then calls `showButtons(true)` to add it. With no stars, next stays hidden.
void ResultLayer::createGUI() {
  displayed_ = true;
  for (int i = 0; i < SLOTS; ++i) {
    if (i < star) {
      GameObject* slot = stars[std::size_t(i)].get();
      Actor* actor = slot ? slot->GetComponent<Actor>() : nullptr;
      if (!actor) { // a slot without its runner pops at once rather than never
        popStar(i);
        continue;
      }
      // The action runs later, so it holds a `Ref` and checks it: the layer may be gone by then.
      const platform::Ref<ResultLayer> self(this);
      actor->addAction(std::make_unique<ActionSequence>(
          actionList(std::make_unique<ActionDelay>(FIRST_POP + POP_STEP * float(i)),
                     std::make_unique<ActionRunnable>(Runnable([self, i] {
                       if (self) self->popStar(i);
                     })))));
    } else {
      showButtons(false);
    }
  }
}

// Counts the pop even if the slot is missing, since `settled()` waits for `popped_` to reach
// `star`.
void ResultLayer::popStar(int index) {
  ++popped_;
  if (GameObject* slot = stars[std::size_t(index)].get()) {
    if (auto* renderer = slot->GetComponent<platform::SpriteRenderer>()) renderer->sprite = starSprite;
    createStars(slot->transform().localPosition(), index);
  }
  // True only for the last earned star: with `star` 2, index 1 shows the buttons and index 0 does
  // not.
  if (index + 1 == star) showButtons(true);
}

void ResultLayer::showButtons(bool showNext) {
  const int count = showNext ? SLOTS : SLOTS - 1;
  // Next is the last of the three buttons, so leaving it out means a loop shorter by one.
  if (!showNext)
    if (GameObject* next = buttons[SLOTS - 1].get()) next->SetActive(false);
  for (int i = 0; i < count; ++i) {
    GameObject* button = buttons[std::size_t(i)].get();
    if (!button) continue;
    button->SetActive(true);
    // A fresh runner: a grow already under way from an earlier call gives way to this one.
    if (Actor* old = button->GetComponent<Actor>()) platform::Destroy(old);
    button->AddComponent<Actor>()->addAction(std::make_unique<ActionScaleTo>(1.0f, 1.0f, BUTTON_GROW, Interpolation::swingOut));
  }
}

// Gold is added on both paths; the star record and the unlocking happen only when this result
// beats the stored stars. Equalling the record therefore pays gold and opens nothing.
void ResultLayer::saveData() {
  const int world = Attr::currentWorld, level = Attr::currentLevel;
  const std::string recordKey = Data::key(Data::KEY_STAR, Data::globalLevel(world, level));
  // One result lands whole or not at all.
  platform::Prefs::Batch batch;
  if (Data::getData(recordKey) < star) {
    Data::saveData(recordKey, star);
    Data::addCoin(m_gold);
    if (level == Data::LEVELS_PER_WORLD - 1) {
      const int worlds = Data::getData(Data::KEY_WORLD_MAP);
      // Opens a world only from the newest open one: finishing world index 0 with 1 world open
      // stores 2. Replaying an older world leaves the count alone, and it never passes
      // `WORLD_COUNT`.
      if (worlds == world + 1 && worlds < Data::WORLD_COUNT) Data::saveData(Data::KEY_WORLD_MAP, worlds + 1);
    } else {
      const std::string levelKey = Data::key(Data::KEY_LEVEL, world);
      const int open = Data::getData(levelKey);
      // The same rule within a world: level index 4 with 5 levels open makes it 6, while level
      // index 2 changes nothing.
      if (open == level + 1) Data::saveData(levelKey, open + 1);
    }
  } else {
    Data::addCoin(m_gold);
  }
}

// Throws `BURST_STARS` copies from the slot, each on its own random curve. They are children of
// this object, so the slot's local position serves as their start.
void ResultLayer::createStars(Vector3 position, int starIndex) {
  platform::Runtime& rt = gameObject().runtime();
  const auto layer = rt.settings().layerIndex(kLayer);
  const float x = position.x, y = position.y;
  using platform::Random;
  for (int n = 0; n < BURST_STARS; ++n) {
    GameObject* fly = rt.createObject("StarFly", &gameObject());
    if (layer) fly->setLayer(*layer);
    auto& t = fly->transform();
    t.setLocalPosition({x, y, kBurstZ});
    auto* renderer = fly->AddComponent<platform::SpriteRenderer>();
    renderer->sprite = starSprite;
    renderer->sortingLayerName = kLayer;
    renderer->sortingOrder = kBurstOrder;
    t.setLocalScale({kBurstScale, kBurstScale, t.localScale().z});
    // Turning and shrinking run side by side. The shrink ends at 1.5 seconds, before the object is
    // destroyed at `BURST_SECONDS`, so no star vanishes while still visible.
    fly->AddComponent<Actor>()->addAction(std::make_unique<ActionParallel>(
        actionList(std::make_unique<ActionRotateBy>(kBurstTurn, kBurstTurnSeconds),
                   std::make_unique<ActionScaleTo>(0.0f, 0.0f, kBurstShrinkSeconds))));
    const float r1 = Random::Range(1.0f, 2.0f);
    Vector2 p2, p3;
    // The left slot throws to the left, the right slot to the right, and the middle one to both
    // sides of x = 0. With the left slot at x = -2, the third point lies between -5 and -4 and the
    // end between -7.5 and -4. The y ranges do not depend on the slot.
    if (starIndex == 0) {
      p2 = {x - Random::Range(2.0f, 3.0f), Random::Range(1.0f, 2.0f)};
      p3 = {x - Random::Range(2.0f, 5.5f), Random::Range(-2.0f, -1.0f)};
    } else if (starIndex == 1) {
      p2 = {Random::Range(-1.0f, 1.0f), Random::Range(1.0f, 2.0f)};
      p3 = {Random::Range(-2.0f, 2.0f), Random::Range(-4.0f, -2.0f)};
    } else {
      p2 = {x + Random::Range(2.0f, 3.0f), Random::Range(1.0f, 2.0f)};
      p3 = {x + Random::Range(2.0f, 5.5f), Random::Range(-4.0f, -2.0f)};
    }
    fly->AddComponent<Bezier>()->setBezier(-1, {{x, y}, {x, r1}, p2, p3});
    platform::Destroy(fly, BURST_SECONDS);
  }
}

// Inactive buttons are skipped, so a hidden next button does not hold this up. An active one must
// have a runner with no actions left and an x scale of exactly 1.
bool ResultLayer::settled() const {
  if (!displayed_ || isShown || popped_ < star) return false;
  for (int i = 0; i < SLOTS; ++i) {
    const GameObject* button = buttons[std::size_t(i)].get();
    if (!button || !button->activeSelf()) continue;
    const Actor* actor = button->GetComponent<Actor>();
    if (!actor || actor->getActionCounter() > 0 || button->transform().localScale().x != 1.0f) return false;
  }
  return true;
}

GameObject* ResultLayer::button(std::string_view name) const {
  for (const auto& b : buttons)
    if (b && b->name() == name) return b.get();
  return nullptr;
}

} // namespace GamePlay
