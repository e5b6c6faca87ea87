#include "app/road_bot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/attr.h"
#include "core/data.h"
#include "core/scenes.h"
#include "core/upgrade_info.h"
#include "input/input_controller.h"
#include "input/input_names.h"
#include "input/screen_point.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/screen_overlay.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "race/auto_player.h"
#include "race/game_screen.h"
#include "race/pause_layer.h"
#include "race/result_click_listener.h"
#include "race/result_layer.h"
#include "screens/board_level.h"
#include "screens/level_screen.h"
#include "screens/main_menu.h"
#include "screens/maps.h"
#include "screens/pick_layer.h"
#include "screens/shop_screen.h"
#include "screens/upgrade_layer.h"

namespace app {
namespace {

using platform::GameObject;
using platform::Vector2;

// Seconds a screen is given to grow in before the first tap, and between two taps: a press
// and its release take two frames, and the shop's pages slide for 0.3 s.
constexpr float kSettle = 0.8f, kTapGap = 0.35f, kSlideWait = 0.5f;
// A drag of the world strip: frames of movement and virtual pixels each (one page is 800).
constexpr int kDragFrames = 12;
constexpr float kDragPixels = 50;
// Race seconds after which a race that has not finished is taken as stuck (races take about a minute).
constexpr float kGiveUpSeconds = 400;

/// Skills in the order a player who races as the bot does takes them.
constexpr std::array<int, 8> kSkillPreference{7, 3, 0, 1, 2, 6, 5, 4};

/// Every component of type T in the active scene (active objects only).
template <class T> std::vector<T*> allOf(platform::Runtime& rt) {
  std::vector<T*> found;
  platform::Scene& scene = rt.activeScene();
  for (std::size_t i = 0; i < scene.rootCount(); ++i) {
    GameObject& root = scene.root(i);
    if (root.isDestroyed() || !root.activeInHierarchy()) continue;
    for (T* t : root.GetComponentsInChildren<T>(false)) found.push_back(t);
  }
  return found;
}

int stars(RoadLevel at) { return Data::getData(Data::key(Data::KEY_STAR, Data::globalLevel(at.world, at.level))); }

bool shown(const GameObject* o) { return o && !o->isDestroyed() && o->activeInHierarchy(); }

/// The roster's prices, as the shop holds them.
int starCost(int a) { return ShopScreen::kStarCosts[static_cast<std::size_t>(a)]; }
int goldCost(int a) { return ShopScreen::kGoldCosts[static_cast<std::size_t>(a)]; }

int bestOwned() {
  int best = 0;
  for (int a = 0; a < Data::ANIMAL_COUNT; ++a)
    if (ShopScreen::owned(a)) best = a;
  return best;
}

} // namespace

Progress storedProgress() {
  Progress p;
  p.stars = ShopScreen::storedStarTotal();
  p.worlds = Maps::openWorlds();
  for (int w = 0; w < p.worlds; ++w)
    p.levels += std::clamp<int>(Data::getData(Data::key(Data::KEY_LEVEL, w)), 0, Data::LEVELS_PER_WORLD);
  p.gold = Data::getData(Data::KEY_COIN);
  return p;
}

RoadLevel RoadBot::frontier() {
  const int w = Maps::openWorlds() - 1;
  const int open = std::clamp<int>(Data::getData(Data::key(Data::KEY_LEVEL, w)), 1, Data::LEVELS_PER_WORLD);
  return {w, open - 1};
}

float RoadBot::power(int animal) {
  const UpgradeInfo info;
  return float(animal) + float(info.getLevel(animal, 0) - 1 + info.getLevel(animal, 1) - 1) / 2;
}

int RoadBot::animalToBuy() {
  const int best = bestOwned();
  const float now = power(best);
  const int starTotal = ShopScreen::storedStarTotal(), gold = Data::getData(Data::KEY_COIN);
  for (int a = Data::ANIMAL_COUNT - 1; a > best; --a)
    if (!ShopScreen::owned(a) && float(a) >= now + 1 && starTotal >= starCost(a) && gold >= goldCost(a)) return a;
  return -1;
}

int RoadBot::wantedUpgrade(int animal) {
  const UpgradeInfo info;
  const int speed = info.getLevel(animal, 0), jump = info.getLevel(animal, 1);
  if (speed >= UpgradeInfo::MAX_LEVEL && jump >= UpgradeInfo::MAX_LEVEL) return -1;
  // The lower item first, speed on a tie: a level of either is worth about the same.
  const int item = speed <= jump ? 0 : 1;
  return Data::getData(Data::KEY_COIN) >= info.getCostItem(animal, item) ? item : -1;
}

std::array<int, 3> RoadBot::wantedSkills(int starTotal) {
  std::array<int, 3> loadout{-1, -1, -1};
  std::size_t n = 0;
  for (int s : kSkillPreference)
    if (n < loadout.size() && starTotal >= PickLayer::kStarThresholds[static_cast<std::size_t>(s)]) loadout[n++] = s;
  return loadout;
}

void RoadBot::Awake() { platform::DontDestroyOnLoad(&gameObject()); }

void RoadBot::Start() { target_ = frontier(); }

void RoadBot::tapAt(Vector2 device) {
  platform::Runtime& rt = gameObject().runtime();
  rt.input().queuePointerDown(device);
  rt.input().queuePointerUp(device);
  sinceTap_ = 0;
}

bool RoadBot::tap(GameObject& object) {
  platform::Runtime& rt = gameObject().runtime();
  const auto at = virtualPointOf(rt, object);
  if (!at) return false;
  platform::Log::info("road: tap ", object.name(), " at ", at->x, ",", at->y);
  tapAt(virtualToDevice(*at, rt.settings()));
  return true;
}

bool RoadBot::closeOverlayCard() {
  const platform::ScreenOverlay* overlay = platform::ScreenOverlay::current();
  if (!overlay || !overlay->modal()) return false;
  const auto control = overlay->closeControl();
  if (control && sinceTap_ >= kTapGap) {
    const Vector2 at =
        platform::ScreenOverlay::toDevice({control->x + control->width / 2, control->y + control->height / 2});
    tapAt(at);
  }
  return true;
}

void RoadBot::Update() {
  platform::Runtime& rt = gameObject().runtime();
  const float dt = platform::Time::deltaTime();
  sinceTap_ += dt;
  const std::string& scene = rt.activeScene().name();
  if (scene != scene_) {
    scene_ = scene;
    sinceScene_ = 0;
    dragStep_ = -1;
    if (leaving_) {
      done_ = true;
      return;
    }
  }
  sinceScene_ += dt;
  if (done_ || rt.hasPendingSceneLoad()) return;
  // The race's own bot closes cards during a race; elsewhere this one does.
  if (scene != Scenes::GAME && closeOverlayCard()) return;
  if (scene == Scenes::MAIN_MENU) onMenu(rt);
  else if (scene == Scenes::MAP) onMap(rt);
  else if (scene == Scenes::LEVEL) onBoard(rt);
  else if (scene == Scenes::SHOP) onShop(rt);
  else if (scene == Scenes::GAME) onRace(rt);
}

void RoadBot::onMenu(platform::Runtime& rt) {
  // Input comes on when the tap-to-play label has dropped in; a tap on it is a tap on the screen.
  if (!InputController::Enabled || InputController::Name != InputNames::MAINMENU || sinceTap_ < kTapGap) return;
  auto* label = rt.findObjectOfType<MainMenu::TouchText>();
  if (label && label->text) tap(*label->text);
}

void RoadBot::onMap(platform::Runtime& rt) {
  if (InputController::Name != InputNames::MAPS_SCREEN || sinceScene_ < kSettle) return;
  Maps* maps = rt.findObjectOfType<Maps>();
  if (!maps) return;
  if (dragStep_ >= 0) {
    // A drag: a press at the middle, a move a frame, then the release; the strip glides on.
    const auto& s = rt.settings();
    const float startX = float(s.virtualWidth) / 2 + float(dragDirection_) * kDragPixels * kDragFrames / 2;
    const float y = float(s.virtualHeight) / 2;
    const float x = startX - float(dragDirection_) * kDragPixels * float(dragStep_);
    const Vector2 device = virtualToDevice({x, y}, s);
    if (dragStep_ == 0) rt.input().queuePointerDown(device);
    else if (dragStep_ <= kDragFrames) rt.input().queuePointerMove(device);
    else {
      rt.input().queuePointerUp(device);
      dragStep_ = -1;
      sinceTap_ = 0;
      return;
    }
    ++dragStep_;
    return;
  }
  const float x = maps->transform().localPosition().x;
  const int page = Maps::currentWorldMap(x);
  // Still gliding to a page.
  if (std::abs(x + Maps::kPageSpacing * float(page)) > 0.01f || sinceTap_ < kSettle) return;
  const int want = std::clamp(target_.world, 0, Maps::openWorlds() - 1);
  if (page != want) {
    dragDirection_ = want > page ? 1 : -1;
    dragStep_ = 0;
    return;
  }
  if (GameObject* world = maps->mapObjects[static_cast<std::size_t>(want)].get()) tap(*world);
}

void RoadBot::onBoard(platform::Runtime& rt) {
  if (InputController::Name != InputNames::LEVEL_SCREEN || sinceScene_ < kSettle || sinceTap_ < kSettle) return;
  BoardLevel* board = rt.findObjectOfType<BoardLevel>();
  if (!board || Attr::currentWorld != target_.world) {
    // The board of another world: back to the map.
    if (auto* back = rt.findObjectOfType<LevelScreenBackButton>()) tap(back->gameObject());
    return;
  }
  const auto& cells = board->cells();
  if (target_.level < 0 || target_.level >= static_cast<int>(cells.size())) return;
  GameObject* cell = cells[static_cast<std::size_t>(target_.level)].get();
  auto* font = cell ? cell->GetComponent<FontLevel>() : nullptr;
  if (font && font->bgObject) tap(*font->bgObject);
}

void RoadBot::onShop(platform::Runtime& rt) {
  if (InputController::Name != InputNames::SHOP || sinceScene_ < kSettle || sinceTap_ < kSlideWait) return;
  auto* page = rt.findObjectOfType<ShopLayer>();
  GameObject* roster = page ? &page->gameObject() : nullptr;
  auto* pick = rt.findObjectOfType<PickLayer>();
  if (shown(roster) && roster->transform().localPosition().x == 0 && 
      std::abs(roster->transform().localScale().x - 1) < 0.001f) { // grown in, not overshooting
    const int showing = ShopScreen::currentAnimal();
    const int buy = animalToBuy();
    const int want = buy >= 0 ? buy : bestOwned();
    if (showing != want) {
      // The shorter way round the roster.
      const int forward = (want - showing + Data::ANIMAL_COUNT) % Data::ANIMAL_COUNT;
      const int index = forward <= Data::ANIMAL_COUNT / 2 ? 1 : 0;
      for (auto* arrow : allOf<NextPrevClickListener>(rt))
        if ((arrow->buttonIndex == 0) == (index == 0)) return void(tap(arrow->gameObject()));
      return;
    }
    if (buy >= 0) {
      if (auto* b = rt.findObjectOfType<BuyButtonClickListener>()) tap(b->gameObject());
      return;
    }
    if (const int item = wantedUpgrade(showing); item >= 0) {
      auto* layer = rt.findObjectOfType<UpgradeLayer>();
      if (!layer) return;
      if (layer->itemIndex != item) {
        for (auto* choice : allOf<BoosterSpringsListener>(rt))
          if (choice->itemIndex == item) return void(tap(choice->gameObject()));
        return;
      }
      if (auto* button = rt.findObjectOfType<UpgradeButtonClickListener>()) {
        platform::Log::info("road: upgrade ", item == 0 ? "speed" : "jump", " of animal ", showing);
        tap(button->gameObject());
      }
      return;
    }
    // Next shows only for an owned animal, which this one is.
    if (auto* next = rt.findObjectOfType<NextShopButtonListener>()) tap(next->gameObject());
    return;
  }
  if (pick && shown(&pick->gameObject()) && pick->transform().localPosition().x == 0) {
    const auto wanted = wantedSkills(ShopScreen::storedStarTotal());
    for (int s : wanted) {
      if (s < 0) continue;
      for (auto* icon : allOf<SkillClickListener>(rt))
        if (icon->skillIndex == s && !icon->picked && icon->starUnlock < 0) return void(tap(icon->gameObject()));
    }
    if (auto* play = rt.findObjectOfType<PickPlayButton>()) {
      target_ = {Attr::currentWorld, Attr::currentLevel};
      tap(play->gameObject());
    }
  }
}

void RoadBot::onRace(platform::Runtime& rt) {
  auto* screen = rt.findObjectOfType<GamePlay::GameScreen>();
  if (!screen) return;
  if (race_.get() != screen) {
    // A replay loads the race's scene again: the last race's result led here.
    if (leaving_) {
      done_ = true;
      return;
    }
    race_ = screen;
    // The last race's result is not this one's.
    GamePlay::AutoPlayer::finished.reset();
    GamePlay::AutoPlayer::left.reset();
    auto* racer = screen->GetComponent<GamePlay::AutoPlayer>();
    if (!racer) racer = screen->gameObject().AddComponent<GamePlay::AutoPlayer>();
    racer_ = racer;
    resultHandled_ = counted_ = gaveUp_ = false;
  }
  GamePlay::AutoPlayer* racer = racer_.get();
  if (!racer) return;
  if (!GamePlay::AutoPlayer::finished) {
    if (screen->m_time > kGiveUpSeconds) giveUp(rt, *screen);
    return;
  }
  if (!counted_) {
    counted_ = true;
    ++finished_;
  }
  if (resultHandled_) return;
  GameObject* overlay = screen->resultLayer.get();
  const auto* result = overlay ? overlay->GetComponent<GamePlay::ResultLayer>() : nullptr;
  // Once the stars have popped, the record and what it opens are in the store.
  if (!result || !result->settled()) return;
  racer->afterRace = planAfter(result->getStar());
  resultHandled_ = true;
  if (finished_ >= races) leaving_ = true;
}

void RoadBot::giveUp(platform::Runtime& rt, GamePlay::GameScreen& screen) {
  if (sinceTap_ < kTapGap) return;
  if (!gaveUp_) {
    gaveUp_ = true;
    const GameObject* player = screen.getAnimal(0);
    const auto at = player ? player->transform().position() : platform::Vector3{};
    platform::Log::warning("road: the race on world ", Attr::currentWorld, " level ", Attr::currentLevel, " has run ",
                           int(screen.m_time), " s without a finish, the player's animal at (", at.x, ", ", at.y,
                           "); the bot quits it and plays on");
  }
  // As a player would: pause, then quit to the map; the race does not count.
  if (screen.isRunning) {
    if (auto* pause = rt.findObjectOfType<GamePlay::PauseButtonClickListener>()) tap(pause->gameObject());
    return;
  }
  for (auto* button : allOf<GamePlay::PauseLayerClickListener>(rt))
    if (button->buttonIndex == GamePlay::PauseLayerClickListener::QUIT) return void(tap(button->gameObject()));
}

std::string RoadBot::planAfter(int earned) {
  using GamePlay::ResultClickListener;
  const RoadLevel here{Attr::currentWorld, Attr::currentLevel};
  const RoadLevel front = frontier();
  // A replay for gold ends the run of failures: the frontier gets two more tries before the next.
  if (replaying_) failsInRow_ = 0;
  else failsInRow_ = earned > 0 || !(front == here) ? 0 : failsInRow_ + 1;
  replaying_ = false;
  target_ = front;
  // Every level won: the player goes back for the stars still missing, the fewest first.
  if (front == RoadLevel{Data::WORLD_COUNT - 1, Data::LEVELS_PER_WORLD - 1} && stars(front) > 0) {
    int fewest = 3;
    for (int g = 0; g < Data::WORLD_COUNT * Data::LEVELS_PER_WORLD; ++g) {
      const RoadLevel at{g / Data::LEVELS_PER_WORLD, g % Data::LEVELS_PER_WORLD};
      if (stars(at) < fewest) fewest = stars(at), target_ = at;
    }
  }
  // Stuck on the frontier: one race on the easiest level short of three stars, for its gold
  // (and maybe a star).
  if (failsInRow_ >= 2 && stars(front) == 0) {
    for (int g = 0; g < Data::globalLevel(front.world, front.level); ++g) {
      const RoadLevel at{g / Data::LEVELS_PER_WORLD, g % Data::LEVELS_PER_WORLD};
      if (stars(at) < 3) {
        target_ = at;
        replaying_ = true;
        break;
      }
    }
  }
  const bool shopping = animalToBuy() >= 0 || wantedUpgrade(bestOwned()) >= 0;
  std::string button = ResultClickListener::MENU;
  if (target_ == here && !shopping) button = ResultClickListener::REPLAY;
  else if (earned > 0 && here.level + 1 < Data::LEVELS_PER_WORLD && target_ == RoadLevel{here.world, here.level + 1})
    button = ResultClickListener::NEXT;
  else if (earned > 0 && here.level + 1 == Data::LEVELS_PER_WORLD && target_.world != here.world)
    button = ResultClickListener::NEXT; // the world's last level: Next leads to the map
  const Progress p = storedProgress();
  // One line a race for tools/levels/campaign.py: the race, what it earned, the totals after it.
  platform::Log::info("road: race ", finished_, ", world ", here.world, ", level ", here.level, ", stars ", earned,
                      ", totals ", p.stars, " ", p.levels, " ", p.worlds, " ", p.gold, ", animal ", Attr::currentAnimal,
                      ", next world ", target_.world, " level ", target_.level, " by ", button);
  return button;
}

} // namespace app
