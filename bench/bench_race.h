// The bench races: the set-up every game bench shares and a race driven by the bot.
#pragma once

#include <memory>
#include <string>

#include "core/attr.h"
#include "core/data.h"
#include "platform/app/headless_driver.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/resources.h"
#include "platform/core/scene_loader.h"
#include "platform/physics/collider2d.h"
#include "platform/prefs/prefs.h"
#include "race/animal.h"
#include "race/auto_player.h"
#include "race/game_screen.h"

namespace bench {

using namespace platform;

struct RaceSetup {
  RaceSetup() {
    Log::setStderrLevel(LogLevel::Error);
    Prefs::setBackend(makeMemoryPrefs());
    Data::InitData();
    Audio::useRecorder();
    std::string error;
    settings = loadProjectSettings(error).value_or(ProjectSettings{});
  }
  ~RaceSetup() {
    Audio::shutdown();
    Prefs::setBackend(nullptr);
    Attr::reset();
  }
  ProjectSettings settings;
};

/// A race on world `world`, level `level`, with `extra` coins the racers never reach (high above
/// the track, spread along it) and the bot playing; run until the race is under way. Every race
/// draws the same random numbers, so one on the same map runs as the last did.
struct BenchRace {
  BenchRace(const ProjectSettings& settings, int world, int level, int extra) {
    Random::InitState(1);
    Attr::currentWorld = world;
    Attr::currentLevel = level;
    driver = std::make_unique<HeadlessDriver>(settings);
    driver->loadScene("GameScene");
    screen = driver->runtime().findObjectOfType<GamePlay::GameScreen>();
    if (!screen || !screen->mapObject) {
      screen = nullptr;
      return;
    }
    addUnreachableCoins(extra);
    screen->gameObject().AddComponent<GamePlay::AutoPlayer>();
    for (int i = 0; i < 600 && !screen->isRunning; ++i) driver->step(1);
    driver->step(60);
  }
  bool running() const { return screen && screen->isRunning && !GamePlay::AutoPlayer::finished; }

  void addUnreachableCoins(int extra) {
    GameObject* layer = screen->coinLayer.get();
    int coinLayer = 0;
    if (layer && layer->childCount() > 0) coinLayer = layer->child(0).layer();
    for (int i = 0; i < extra; ++i) {
      GameObject* coin = Instantiate("Coin");
      if (!coin) return;
      coin->setName("Coin");
      // Rows of coins 40 units above the track, over its first 200 units.
      coin->transform().setPosition({-4.0f + 0.4f * static_cast<float>(i % 500), 40.0f + 0.5f * static_cast<float>(i / 500), 0});
      coin->transform().setLocalScale({1, 1, 0});
      if (layer) coin->SetParent(layer, true);
      coin->setLayer(coinLayer);
      auto* box = coin->AddComponent<BoxCollider2D>();
      box->size = {0.3f, 0.3f};
      box->isTrigger = true;
    }
  }

  std::unique_ptr<HeadlessDriver> driver;
  GamePlay::GameScreen* screen = nullptr;
};

/// The timed frame, apart so that a profiler can collect this alone
/// (valgrind --tool=callgrind --toggle-collect='*timedRaceFrame*').
[[gnu::noinline]] inline void timedRaceFrame(HeadlessDriver& driver) { driver.step(1); }

/// One frame of a fight: every quarter second one racer after the other uses the next skill
/// (all eight kinds in turn), so bullets, meteors, bombs, hits and effects are always about. A
/// racer that has fallen and waits to revive lets its turn go: down there it reaches no skill
/// box, and its shots, made under the dead line, would never meet it and pile up below the track.
/// `frame` counts from 1 over every race of the run. Apart, like timedRaceFrame, for a profiler
/// (--toggle-collect='*fightFrame*' takes the skills used with the frame).
[[gnu::noinline]] inline void fightFrame(BenchRace& race, int frame) {
  if (frame % 15 == 0) {
    const int used = frame / 15 - 1;
    const GameObject* racer = race.screen->getAnimal(used % 8);
    const auto* animal = racer ? racer->GetComponent<GamePlay::Animal>() : nullptr;
    if (animal && !animal->IsRevival()) race.screen->addSkill(static_cast<GamePlay::SkillType>(used % 8), used % 8);
  }
  timedRaceFrame(*race.driver);
}


} // namespace bench
