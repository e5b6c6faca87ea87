#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <vector>

#include "core/attr.h"
#include "core/data.h"
#include "platform/app/headless_driver.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/scene_loader.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/prefs/prefs.h"
#include "race/animal.h"
#include "race/auto_player.h"
#include "race/game_screen.h"
#include "race/level_check.h"
#include "race/level_template.h"

namespace {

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

/// Building "GameScene" on jungle level 1: the map, the track, eight racers, the task bar.
void LoadGameScene(benchmark::State& state) {
  RaceSetup setup;
  Attr::currentWorld = 0;
  Attr::currentLevel = 0;
  for (auto _ : state) {
    HeadlessDriver driver(setup.settings);
    if (!driver.loadScene("GameScene")) state.SkipWithError("GameScene did not load");
  }
}
BENCHMARK(LoadGameScene)->Unit(benchmark::kMillisecond);

/// The check the race runs on a level before building it (part of LoadGameScene above).
void CheckLevelBlockers(benchmark::State& state) {
  RaceSetup setup;
  Runtime runtime(setup.settings);
  GameObject* map = GamePlay::loadLevelTemplate("Maps/jungle1", runtime);
  if (!map) state.SkipWithError("Maps/jungle1 did not load");
  for (auto _ : state)
    if (map) benchmark::DoNotOptimize(GamePlay::findLevelBlockers(*map, "Maps/jungle1"));
}
BENCHMARK(CheckLevelBlockers)->Unit(benchmark::kMicrosecond);

/// A race on world `world`, level `level`, with `extra` coins the racers never reach (high above
/// the track, spread along it) and the bot playing; run until the race is under way.
struct BenchRace {
  BenchRace(const ProjectSettings& settings, int world, int level, int extra) {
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
[[gnu::noinline]] void timedRaceFrame(HeadlessDriver& driver) { driver.step(1); }

/// One whole headless race frame (input, physics, every update and late update) while the bot
/// races. A race that reaches its finish is started again outside the timing.
void RaceFrame(benchmark::State& state) {
  RaceSetup setup;
  const int world = static_cast<int>(state.range(0)), level = static_cast<int>(state.range(1));
  const int extra = static_cast<int>(state.range(2));
  auto race = std::make_unique<BenchRace>(setup.settings, world, level, extra);
  if (!race->screen) return state.SkipWithError("GameScene did not load");
  for (auto _ : state) {
    if (!race->running()) {
      state.PauseTiming();
      race.reset();
      race = std::make_unique<BenchRace>(setup.settings, world, level, extra);
      state.ResumeTiming();
    }
    timedRaceFrame(*race->driver);
  }
  state.counters["colliders"] = static_cast<double>(PhysicsWorld::of(race->driver->runtime()).colliders().size());
}

/// RaceFrame in a fight: every quarter second one racer after the other uses the next skill
/// (all eight kinds in turn), so bullets, meteors, bombs, hits and effects are always about.
void RaceFrameInAFight(benchmark::State& state) {
  RaceSetup setup;
  const int world = static_cast<int>(state.range(0)), level = static_cast<int>(state.range(1));
  auto race = std::make_unique<BenchRace>(setup.settings, world, level, 0);
  if (!race->screen) return state.SkipWithError("GameScene did not load");
  int frame = 0, used = 0;
  double inFlight = 0;
  for (auto _ : state) {
    if (!race->running()) {
      state.PauseTiming();
      race.reset();
      race = std::make_unique<BenchRace>(setup.settings, world, level, 0);
      state.ResumeTiming();
    }
    if (++frame % 15 == 0) {
      race->screen->addSkill(static_cast<GamePlay::SkillType>(used % 8), used % 8);
      ++used;
    }
    timedRaceFrame(*race->driver);
    inFlight += static_cast<double>(race->screen->bulletLayer->childCount() + race->screen->effectLayer->childCount());
  }
  state.counters["bullets+effects"] = benchmark::Counter(inFlight, benchmark::Counter::kAvgIterations);
}
BENCHMARK(RaceFrameInAFight)->ArgNames({"W", "L"})->Args({0, 0})->Args({2, 2})->Unit(benchmark::kMicrosecond);

/// The same race's bodies and fixtures copied into a bare b2World and stepped there: the eight
/// racers get their running velocity set every step (which keeps them awake), a fall below
/// the dead line puts a racer back above the track a little further on, and passing the last
/// ground sends it back to the start. The layer matrix and the racers' group become Box2D's own
/// filter bits. This is what the map costs Box2D itself: the limit for RaceFrame.
void RaceFrameBareBox2D(benchmark::State& state) {
  RaceSetup setup;
  BenchRace race(setup.settings, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                 static_cast<int>(state.range(2)));
  if (!race.screen) return state.SkipWithError("GameScene did not load");
  const ProjectSettings& settings = race.driver->runtime().settings();
  b2World& source = PhysicsWorld::of(race.driver->runtime()).world();
  b2World world(source.GetGravity());

  struct Racer {
    b2Body* body;
    float speed;
    b2Vec2 start;
  };
  std::vector<Racer> racers;
  float trackEnd = 0;
  int fixtures = 0;
  for (b2Body* b = source.GetBodyList(); b; b = b->GetNext()) {
    if (!b->IsEnabled()) continue;
    b2BodyDef def;
    def.type = b->GetType();
    def.position = b->GetPosition();
    def.angle = b->GetAngle();
    def.linearVelocity = b->GetLinearVelocity();
    def.angularVelocity = b->GetAngularVelocity();
    def.gravityScale = b->GetGravityScale();
    def.fixedRotation = b->IsFixedRotation();
    def.bullet = b->IsBullet();
    b2Body* copy = world.CreateBody(&def);
    const GamePlay::Animal* animal = nullptr;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      auto* collider = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
      b2FixtureDef fd;
      fd.shape = f->GetShape();
      fd.friction = f->GetFriction();
      fd.restitution = f->GetRestitution();
      fd.density = f->GetDensity();
      fd.isSensor = f->IsSensor();
      if (collider) {
        const int layer = collider->gameObject().layer() & 15;
        fd.filter.categoryBits = static_cast<uint16>(1u << layer);
        fd.filter.maskBits = static_cast<uint16>(settings.collisionMatrix[layer] & 0xffffu);
        fd.filter.groupIndex = static_cast<int16>(-collider->collisionGroup);
        if (!animal) animal = collider->gameObject().GetComponent<GamePlay::Animal>();
        if (collider->gameObject().name() == "GroundObject") {
          b2AABB box = f->GetAABB(0);
          trackEnd = std::max(trackEnd, box.upperBound.x);
        }
      }
      copy->CreateFixture(&fd);
      ++fixtures;
    }
    if (b->GetType() == b2_dynamicBody) {
      b2MassData md;
      b->GetMassData(&md);
      copy->SetMassData(&md);
    }
    if (animal) racers.push_back({copy, animal->properties.speedX, b->GetPosition()});
  }
  if (racers.size() != 8) return state.SkipWithError("expected eight racers");

  constexpr float kDeadLine = -3.4f;
  for (auto _ : state) {
    for (Racer& r : racers) {
      const b2Vec2 p = r.body->GetPosition();
      if (p.y < kDeadLine) r.body->SetTransform({p.x + 1.5f, r.start.y + 2.5f}, 0);
      else if (p.x > trackEnd) r.body->SetTransform(r.start, 0);
      r.body->SetLinearVelocity({r.speed, r.body->GetLinearVelocity().y});
    }
    world.Step(1.0f / 60, 8, 3);
  }
  state.counters["fixtures"] = fixtures;
}

/// Desert level 3's world (with EXTRA unreachable coins) stepped through the physics layer
/// (LAYER 1: teleport and rebuild checks, write-back, contacts) or in Box2D alone (LAYER 0), no
/// game code running: the difference is what the layer costs a step.
void RaceWorldStep(benchmark::State& state) {
  RaceSetup setup;
  BenchRace race(setup.settings, 2, 2, static_cast<int>(state.range(0)));
  if (!race.screen) return state.SkipWithError("GameScene did not load");
  PhysicsWorld& world = PhysicsWorld::of(race.driver->runtime());
  const bool throughLayer = state.range(1) != 0;
  for (auto _ : state) {
    if (throughLayer) world.step(1.0f / 60);
    else world.stepWorldOnly(1.0f / 60);
  }
}
BENCHMARK(RaceWorldStep)
    ->ArgNames({"EXTRA", "LAYER"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Unit(benchmark::kMicrosecond);

void RaceMaps(benchmark::internal::Benchmark* b) {
  b->ArgNames({"W", "L", "EXTRA"});
  b->Args({2, 2, 0});
  b->Args({2, 2, 1000});
  b->Args({0, 0, 0});
  b->Args({3, 4, 0});
  b->Args({3, 8, 0}); // volcano5: world 3, template 5
  b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(RaceFrame)->Apply(RaceMaps);
BENCHMARK(RaceFrameBareBox2D)->Apply(RaceMaps);

} // namespace
