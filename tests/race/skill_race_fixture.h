#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/attr.h"
#include "core/data.h"
#include "input/input_controller.h"
#include "platform/app/headless_driver.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/project_settings.h"
#include "platform/core/random.h"
#include "platform/core/resources.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/prefs/prefs.h"
#include "platform/render/animator.h"
#include "platform/render/sprite_renderer.h"
#include "race/animal.h"
#include "race/bullet.h"
#include "race/button_skills.h"
#include "race/effect.h"
#include "race/game_screen.h"
#include "race/revival_task.h"
#include "toolkit/animation.h"

/// The real race scene over a long flat fixture track (tests/race/data/SkillTrack), with small
/// distinct pictures for the skill faces, the count board, the waiting bar's icons and the first
/// frame of each effect, so that what is shown can be told apart by its picture's name.
class SkillRaceTest : public testing::Test {
protected:
  static constexpr float kStandY = -1.45f; // world y of a racer standing on the fixture ground
  static constexpr int kRacers = 8;

  struct Start {
    std::array<int, 3> loadout{0, 1, 2};
    std::string folder = "SkillTrack"; // searched before the game's assets; "" for none
    int stars = 0;                     // spread over the level records, the last level first
    int world = 0, level = 0;
    std::uint64_t seed = 7;
  };

  void start(const Start& s) {
    driver.reset(); // one runtime at a time
    platform::Audio::useRecorder();
    platform::Resources::clearCache();
    auto roots = platform::Resources::defaultRoots();
    if (!s.folder.empty()) roots.insert(roots.begin(), std::string(CD_TEST_DATA_DIR) + "/" + s.folder);
    platform::Resources::setRoots(roots);
    platform::Log::forgetOnceKeys();
    platform::Prefs::setBackend(platform::makeMemoryPrefs());
    Data::InitData();
    int left = s.stars;
    for (int level = Data::WORLD_COUNT * Data::LEVELS_PER_WORLD - 1; level >= 0 && left > 0; --level) {
      const int here = std::min(3, left);
      Data::saveData(Data::key(Data::KEY_STAR, level), here);
      left -= here;
    }
    Attr::reset();
    Attr::currentWorld = s.world;
    Attr::currentLevel = s.level;
    Attr::currentSkills = s.loadout;
    InputController::Name.clear();
    InputController::IsScreen = true;
    platform::Random::InitState(s.seed);
    std::string error;
    auto settings = platform::loadProjectSettings(error);
    ASSERT_TRUE(settings) << error;
    driver = std::make_unique<platform::HeadlessDriver>(*settings);
    logLines.clear();
    platform::Log::setSink([this](platform::LogLevel, const std::string& line) { logLines.push_back(line); });
    ASSERT_TRUE(driver->loadScene("GameScene"));
    screen = driver->get<GamePlay::GameScreen>("GameScreen");
    ASSERT_NE(screen, nullptr);
    bar = screen->buttonSkills.get();
    ASSERT_NE(bar, nullptr);
  }
  void start() { start(Start{}); }

  void TearDown() override {
    platform::Log::setSink(nullptr);
    driver.reset();
    platform::Resources::clearCache();
    platform::Resources::setRoots(platform::Resources::defaultRoots());
    platform::Prefs::setBackend(nullptr);
    Attr::reset();
  }

  /// Starts the race and lets everyone land and run.
  void race(int frames = 40) {
    screen->resumeGame();
    driver->step(frames);
  }

  GamePlay::Animal* animal(int index) const {
    platform::GameObject* o = screen->getAnimal(index);
    return o ? o->GetComponent<GamePlay::Animal>() : nullptr;
  }
  platform::GameObject& object(int index) const { return *screen->getAnimal(index); }
  platform::Vector3 at(int index) const { return object(index).transform().localPosition(); }
  /// Moves a racer, keeping its z and velocity.
  void put(int index, float x, float y = kStandY) {
    auto& t = object(index).transform();
    t.setLocalPosition({x, y, t.localPosition().z});
  }
  /// Takes every rival but `keep` out of the fight: bullets pass them as they pass stunned ones.
  void parkRivalsExcept(std::initializer_list<int> keep) {
    const auto stand = driver->runtime().settings().layerIndex("AnimalStand");
    for (int i = 1; i < kRacers; ++i)
      if (std::find(keep.begin(), keep.end(), i) == keep.end()) object(i).setLayer(*stand);
  }
  int layer(const char* name) const { return *driver->runtime().settings().layerIndex(name); }

  std::vector<GamePlay::Bullet*> bullets() const {
    std::vector<GamePlay::Bullet*> out;
    for (std::size_t i = 0; i < screen->bulletLayer->childCount(); ++i) {
      platform::GameObject& o = screen->bulletLayer->child(i);
      if (!o.isDestroyed())
        if (auto* b = o.GetComponent<GamePlay::Bullet>()) out.push_back(b);
    }
    return out;
  }
  /// The effects following `target`.
  std::vector<GamePlay::Effect*> effectsOn(const platform::GameObject& target) const {
    std::vector<GamePlay::Effect*> out;
    for (std::size_t i = 0; i < screen->effectLayer->childCount(); ++i) {
      platform::GameObject& o = screen->effectLayer->child(i);
      if (o.isDestroyed()) continue;
      if (auto* e = o.GetComponent<GamePlay::Effect>(); e && e->mapObjectTransform.get() == &target) out.push_back(e);
    }
    return out;
  }
  /// The first picture of each effect on `target`, sorted ("Textures/effects/fire_0").
  std::vector<std::string> effectPictures(const platform::GameObject& target) const {
    std::vector<std::string> out;
    for (GamePlay::Effect* e : effectsOn(target)) {
      const auto* frames = e->GetComponent<Animation>();
      out.push_back(frames && !frames->sprites.empty() && frames->sprites[0] ? frames->sprites[0]->name : "?");
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  static std::string pictureOf(const platform::GameObject* o) {
    const auto* r = o ? o->GetComponent<platform::SpriteRenderer>() : nullptr;
    return r && r->sprite ? r->sprite->name : "";
  }
  std::string look(int index) const {
    const auto* a = object(index).GetComponentInChildren<platform::Animator>(true);
    return a ? a->currentState() : "";
  }
  /// The count shown on button `k`: the glyph objects' names under its label, in order.
  std::string labelText(int k) const {
    const platform::GameObject* label = bar->labels[std::size_t(k)].get();
    if (!label) return "<no label>";
    std::string text;
    for (std::size_t i = 0; i < label->childCount(); ++i) {
      const platform::GameObject& container = label->child(i);
      if (container.isDestroyed()) continue;
      for (std::size_t g = 0; g < container.childCount(); ++g)
        if (!container.child(g).isDestroyed()) text += container.child(g).name();
    }
    return text;
  }
  /// Steps until `done` holds, at most `limit` frames; the frames taken, or -1.
  template <class F> int stepUntil(F done, int limit) {
    for (int n = 1; n <= limit; ++n) {
      driver->step(1);
      if (done()) return n;
    }
    return -1;
  }
  int plays(const std::string& clip) const {
    int n = 0;
    for (const platform::AudioEvent& e : platform::Audio::events())
      n += e.kind == platform::AudioEvent::Kind::Play && e.clip == clip;
    return n;
  }

  std::unique_ptr<platform::HeadlessDriver> driver;
  GamePlay::GameScreen* screen = nullptr;
  GamePlay::ButtonSkills* bar = nullptr;
  std::vector<std::string> logLines;
};
