#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench_race.h"
#include "core/attr.h"
#include "core/data.h"
#include "platform/app/headless_driver.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/resources.h"
#include "platform/core/scene_loader.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/prefs/prefs.h"
#include "race/animal.h"
#include "race/auto_player.h"
#include "race/bullet.h"
#include "race/game_screen.h"
#include "race/level_check.h"
#include "race/level_template.h"

namespace {

using namespace platform;
using namespace bench;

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

/// RaceFrame in a fight (see fightFrame). Meteors and bombs have no time limit, so they pile up
/// on the track as the race goes on.
void RaceFrameInAFight(benchmark::State& state) {
  RaceSetup setup;
  const int world = static_cast<int>(state.range(0)), level = static_cast<int>(state.range(1));
  auto race = std::make_unique<BenchRace>(setup.settings, world, level, 0);
  if (!race->screen) return state.SkipWithError("GameScene did not load");
  int frame = 0;
  double bullets = 0, effects = 0, framesRun = 0, finishes = 0;
  for (auto _ : state) {
    if (!race->running()) {
      state.PauseTiming();
      race.reset();
      race = std::make_unique<BenchRace>(setup.settings, world, level, 0);
      state.ResumeTiming();
    }
    fightFrame(*race, ++frame);
    ++framesRun;
    if (race->screen->isFinished()) ++finishes;
    bullets += static_cast<double>(race->screen->bulletLayer->childCount());
    effects += static_cast<double>(race->screen->effectLayer->childCount());
  }
  state.counters["bullets"] = benchmark::Counter(bullets, benchmark::Counter::kAvgIterations);
  state.counters["effects"] = benchmark::Counter(effects, benchmark::Counter::kAvgIterations);
  // Frames per finished race: a fight that never reaches the finish piles up bombs and meteors.
  state.counters["frames_a_race"] = finishes > 0 ? framesRun / finishes : framesRun;
}

/// A race's enabled bodies and fixtures copied into a b2World of their own, stepped the way the
/// race moves them but with no game code: the eight racers get their running velocity set every
/// step (which keeps them awake), a fall below the dead line puts a racer back above the track a
/// little further on, and passing the last ground sends it back to the start (its place at the
/// start of the race, given by `starts` when the copy is made later on). Straight-flying bullets
/// get their velocity set every step too. A bullet starts again from where and as it was copied
/// when a racer runs into it (thunder flies on), when a meteor or bomb falls through the dead
/// line, and when a straight one's time is up; so the world keeps the bullets it was copied with.
/// The layer matrix and the racers' group become Box2D's own filter bits. A frozen racer is
/// copied as it will run on: falling and awake.
class BareWorld {
public:
  using Starts = std::array<b2Vec2, 8>; // by racer

  explicit BareWorld(Runtime& runtime, const Starts* starts = nullptr) {
    const ProjectSettings& settings = runtime.settings();
    b2World& source = PhysicsWorld::of(runtime).world();
    init(source.GetGravity());
    for (b2Body* b = source.GetBodyList(); b; b = b->GetNext())
      if (b->IsEnabled()) copyFromRace(*b, settings, starts);
  }
  /// `other`'s bodies as they are now, in the same parts (bullets start again as `other`'s do).
  explicit BareWorld(const BareWorld& other) {
    init(other.world_->GetGravity());
    trackEnd_ = other.trackEnd_;
    for (const Part& p : other.parts_) {
      Part part = p;
      part.body = copyBody(*p.body, [](b2Fixture& f) { return f.GetFilterData(); });
      add(part);
    }
  }
  void step() {
    constexpr float kDeadLine = -3.4f;
    for (const std::size_t i : racers_) {
      const Part& r = parts_[i];
      const b2Vec2 p = r.body->GetPosition();
      if (p.y < kDeadLine) r.body->SetTransform({p.x + 1.5f, r.start.y + 2.5f}, 0);
      else if (p.x > trackEnd_) r.body->SetTransform(r.start, 0);
      r.body->SetLinearVelocity({r.speed, r.body->GetLinearVelocity().y});
    }
    for (const std::size_t i : shots_) {
      Part& s = parts_[i];
      s.life -= kStep;
      if (s.life <= 0) restart(s);
      s.body->SetLinearVelocity(s.velocity);
    }
    for (const std::size_t i : drops_)
      if (parts_[i].body->GetPosition().y < kDeadLine && parts_[i].start.y >= kDeadLine) restart(parts_[i]);
    world_->Step(kStep, 8, 3);
    for (const std::size_t i : listener_.hits) restart(parts_[i]);
    listener_.hits.clear();
  }

  std::size_t racers() const { return racers_.size(); }
  Starts starts() const {
    Starts s{};
    for (const std::size_t i : racers_)
      if (parts_[i].racer >= 0 && parts_[i].racer < 8) s[std::size_t(parts_[i].racer)] = parts_[i].start;
    return s;
  }
  std::size_t bullets() const { return shots_.size() + drops_.size(); }
  int fixtures() const { return fixtures_; }

private:
  static constexpr float kStep = 1.0f / 60;
  enum class Kind { Still, Racer, Shot, Drop };
  struct Part {
    Kind kind = Kind::Still;
    b2Body* body = nullptr;
    b2Vec2 start, velocity; // as copied
    float speed = 0;        // a racer's running speed
    int racer = -1;         // a racer's index
    float life = 0;         // seconds left, straight bullets
    bool fliesOn = false;   // thunder: a racer does not stop it
  };
  /// Racers that run into bullets, as the race's hits see them.
  struct Listener : b2ContactListener {
    explicit Listener(const std::vector<Part>& parts) : parts(parts) {}
    void BeginContact(b2Contact* contact) override {
      const std::size_t a = contact->GetFixtureA()->GetBody()->GetUserData().pointer;
      const std::size_t b = contact->GetFixtureB()->GetBody()->GetUserData().pointer;
      if (a && b && !hit(a - 1, b - 1)) hit(b - 1, a - 1);
    }
    bool hit(std::size_t racer, std::size_t bullet) {
      if (parts[racer].kind != Kind::Racer) return false;
      const Part& p = parts[bullet];
      if ((p.kind == Kind::Shot && !p.fliesOn) || p.kind == Kind::Drop) hits.push_back(bullet);
      return true;
    }
    const std::vector<Part>& parts;
    std::vector<std::size_t> hits;
  };

  void init(b2Vec2 gravity) {
    world_ = std::make_unique<b2World>(gravity);
    world_->SetContactListener(&listener_);
  }

  void restart(Part& p) {
    p.body->SetTransform(p.start, 0);
    p.body->SetLinearVelocity(p.velocity);
    p.life = GamePlay::Bullet::LIFE;
  }

  void add(Part part) {
    const std::size_t i = parts_.size();
    part.body->GetUserData().pointer = i + 1;
    if (part.kind == Kind::Racer) racers_.push_back(i);
    else if (part.kind == Kind::Shot) shots_.push_back(i);
    else if (part.kind == Kind::Drop) drops_.push_back(i);
    parts_.push_back(part);
  }

  template <class FilterOf> b2Body* copyBody(b2Body& b, FilterOf filterOf) {
    b2BodyDef def;
    def.type = b.GetType();
    def.position = b.GetPosition();
    def.angle = b.GetAngle();
    def.linearVelocity = b.GetLinearVelocity();
    def.angularVelocity = b.GetAngularVelocity();
    def.gravityScale = b.GetGravityScale();
    def.fixedRotation = b.IsFixedRotation();
    def.bullet = b.IsBullet();
    def.awake = b.IsAwake();
    b2Body* body = world_->CreateBody(&def);
    for (b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext()) {
      b2FixtureDef fd;
      fd.shape = f->GetShape();
      fd.friction = f->GetFriction();
      fd.restitution = f->GetRestitution();
      fd.density = f->GetDensity();
      fd.isSensor = f->IsSensor();
      fd.filter = filterOf(*f);
      body->CreateFixture(&fd);
      ++fixtures_;
    }
    if (b.GetType() == b2_dynamicBody) {
      b2MassData md;
      b.GetMassData(&md);
      body->SetMassData(&md);
    }
    return body;
  }

  void copyFromRace(b2Body& b, const ProjectSettings& settings, const Starts* starts) {
    Part part;
    const auto* rb = reinterpret_cast<const Rigidbody2D*>(b.GetUserData().pointer);
    part.start = b.GetPosition();
    part.velocity = b.GetLinearVelocity();
    if (rb) {
      const Vector2 v = rb->velocity(); // a frozen body's is the one it goes on with
      part.velocity.Set(v.x, v.y);
    }
    const GamePlay::Animal* animal = nullptr;
    const GamePlay::Bullet* bullet = nullptr;
    auto filterOf = [&](b2Fixture& f) {
      b2Filter filter;
      const auto* collider = reinterpret_cast<const Collider2D*>(f.GetUserData().pointer);
      if (!collider) return filter;
      const GameObject& object = collider->gameObject();
      const int layer = object.layer() & 15;
      filter.categoryBits = static_cast<uint16>(1u << layer);
      filter.maskBits = static_cast<uint16>(settings.collisionMatrix[layer] & 0xffffu);
      filter.groupIndex = static_cast<int16>(-collider->collisionGroup);
      if (!animal) animal = object.GetComponent<GamePlay::Animal>();
      if (!bullet) bullet = object.GetComponent<GamePlay::Bullet>();
      if (object.name() == "GroundObject") trackEnd_ = std::max(trackEnd_, f.GetAABB(0).upperBound.x);
      return filter;
    };
    part.body = copyBody(b, filterOf);
    if (rb && rb->frozen()) {
      part.body->SetGravityScale(rb->gravityScale);
      part.body->SetLinearVelocity(part.velocity);
      part.body->SetAwake(true);
    }
    if (animal) {
      part.kind = Kind::Racer;
      part.speed = animal->properties.speedX;
      part.racer = animal->animalIndex;
      if (starts && part.racer >= 0 && part.racer < 8) part.start = (*starts)[std::size_t(part.racer)];
    } else if (bullet && b.GetType() == b2_dynamicBody) {
      part.kind = bullet->flightIsStraight() ? Kind::Shot : Kind::Drop;
      part.life = bullet->stateTime;
      part.fliesOn = bullet->skillType == GamePlay::SET;
    }
    add(part);
  }

  std::vector<Part> parts_; // every body, in the order made
  std::vector<std::size_t> racers_, shots_, drops_;
  Listener listener_{parts_};
  std::unique_ptr<b2World> world_;
  float trackEnd_ = 0;
  int fixtures_ = 0;
};

/// The bare world of a race as it is now, stepped on and on; or of a whole fight (a new race
/// from its start to its finish, see fightFrame): a copy every five seconds, each stepped for
/// five seconds in turn, from where it was copied every time. So the bare steps see the bullets
/// of a fight in the same measure as the fight's frames do.
class BareTwin {
public:
  static constexpr int kTurnSteps = 300;

  explicit BareTwin(Runtime& runtime) {
    copies_.push_back(std::make_unique<BareWorld>(runtime));
    now_ = copies_.front().get();
  }
  BareTwin(const ProjectSettings& settings, int world, int level) {
    BenchRace race(settings, world, level, 0);
    if (!race.screen) return;
    const BareWorld::Starts starts = BareWorld(race.driver->runtime()).starts();
    for (int frame = 1; race.running(); ++frame) {
      fightFrame(race, frame);
      if (frame % kTurnSteps == 0) copies_.push_back(std::make_unique<BareWorld>(race.driver->runtime(), &starts));
    }
    turns_ = true;
    at_ = copies_.size() - 1;
    if (!copies_.empty()) nextTurn();
  }

  /// What is wrong with the copies, or null.
  const char* problem() const {
    if (copies_.empty()) return "no copy of the race (it did not load, or finished at once)";
    for (const auto& c : copies_)
      if (c->racers() != 8) return "expected eight racers";
    return nullptr;
  }

  void step() {
    now_->step();
    ++steps_;
  }
  /// A fight's copy has had its turn: the next one is made (off the clock).
  bool turnOver() const { return turns_ && steps_ >= kTurnSteps; }
  void nextTurn() {
    at_ = (at_ + 1) % copies_.size();
    turn_ = std::make_unique<BareWorld>(*copies_[at_]);
    now_ = turn_.get();
    steps_ = 0;
  }

  /// Over the copies, which take equal turns.
  double fixtures() const { return mean([](const BareWorld& w) { return double(w.fixtures()); }); }
  double bullets() const { return mean([](const BareWorld& w) { return double(w.bullets()); }); }

private:
  template <class F> double mean(F of) const {
    double sum = 0;
    for (const auto& c : copies_) sum += of(*c);
    return copies_.empty() ? 0 : sum / static_cast<double>(copies_.size());
  }
  std::vector<std::unique_ptr<BareWorld>> copies_;
  std::unique_ptr<BareWorld> turn_;
  BareWorld* now_ = nullptr;
  std::size_t at_ = 0;
  int steps_ = 0;
  bool turns_ = false;
};

void countBare(benchmark::State& state, const BareTwin& twin) {
  state.counters["fixtures"] = twin.fixtures();
  state.counters["bullets"] = twin.bullets();
}

/// The race's bodies and fixtures in a bare b2World (see BareWorld), right after the start: what
/// the map costs Box2D itself, the floor for RaceFrame.
/// Steps a bare twin for the benchmark, its turns changed outside the timing.
void stepTwin(benchmark::State& state, BareTwin& twin) {
  for (auto _ : state) {
    if (twin.turnOver()) {
      state.PauseTiming();
      twin.nextTurn();
      state.ResumeTiming();
    }
    twin.step();
  }
  countBare(state, twin);
}

void RaceFrameBareBox2D(benchmark::State& state) {
  RaceSetup setup;
  BenchRace race(setup.settings, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                 static_cast<int>(state.range(2)));
  if (!race.screen) return state.SkipWithError("GameScene did not load");
  BareTwin twin(race.driver->runtime());
  if (const char* problem = twin.problem()) return state.SkipWithError(problem);
  stepTwin(state, twin);
}

/// The bodies and fixtures of a whole fight in bare b2Worlds (see BareTwin): the floor for
/// RaceFrameInAFight.
void RaceFrameInAFightBareBox2D(benchmark::State& state) {
  RaceSetup setup;
  BareTwin twin(setup.settings, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (const char* problem = twin.problem()) return state.SkipWithError(problem);
  stepTwin(state, twin);
}

/// RaceFrame (FIGHT 0) or RaceFrameInAFight (FIGHT 1) and its bare twin in turns of a second of
/// each, so that both see the machine alike: race_us and bare_us a frame and their ratio, beside
/// the limit that ratio is held to. box2d_us is the race's own Box2D step inside its frames, as
/// the world times it (b2World::GetProfile), and in_frame the frame over that: what the game and
/// the physics layer add to the very step they drive, where the twin only stands in for it. A
/// race that reaches its finish is started again off the clock.
void RaceFrameOverBareBox2D(benchmark::State& state) {
  constexpr int kTurn = 60;
  constexpr double kLimit = 1.5;
  using Clock = std::chrono::steady_clock;
  RaceSetup setup;
  const int world = static_cast<int>(state.range(0)), level = static_cast<int>(state.range(1));
  const int extra = static_cast<int>(state.range(2));
  const bool fight = state.range(3) != 0;
  auto race = std::make_unique<BenchRace>(setup.settings, world, level, extra);
  if (!race->screen) return state.SkipWithError("GameScene did not load");
  BareTwin twin = fight ? BareTwin(setup.settings, world, level) : BareTwin(race->driver->runtime());
  if (const char* problem = twin.problem()) return state.SkipWithError(problem);
  PhysicsWorld* physics = &PhysicsWorld::of(race->driver->runtime());
  Clock::duration raceTime{}, bareTime{};
  double box2dMs = 0;
  int frame = 0, oneStepFrames = 0;
  for (auto _ : state) {
    Clock::time_point t = Clock::now();
    for (int i = 0; i < kTurn; ++i) {
      if (!race->running()) {
        raceTime += Clock::now() - t;
        race.reset();
        race = std::make_unique<BenchRace>(setup.settings, world, level, extra);
        physics = &PhysicsWorld::of(race->driver->runtime());
        t = Clock::now();
      }
      const int steps = physics->stepCount();
      if (fight) fightFrame(*race, ++frame);
      else timedRaceFrame(*race->driver);
      if (physics->stepCount() == steps + 1) {
        box2dMs += physics->world().GetProfile().step;
        ++oneStepFrames;
      }
    }
    raceTime += Clock::now() - t;
    if (twin.turnOver()) twin.nextTurn();
    t = Clock::now();
    for (int i = 0; i < kTurn; ++i) twin.step();
    bareTime += Clock::now() - t;
  }
  const double frames = static_cast<double>(state.iterations()) * kTurn;
  const double raceUs = std::chrono::duration<double, std::micro>(raceTime).count() / frames;
  const double bareUs = std::chrono::duration<double, std::micro>(bareTime).count() / frames;
  const double box2dUs = oneStepFrames ? box2dMs * 1000 / oneStepFrames : 0;
  state.counters["race_us"] = raceUs;
  state.counters["bare_us"] = bareUs;
  state.counters["ratio"] = raceUs / bareUs;
  state.counters["limit"] = kLimit;
  state.counters["box2d_us"] = box2dUs;
  state.counters["in_frame"] = box2dUs > 0 ? raceUs / box2dUs : 0;
  state.counters["one_step"] = oneStepFrames / frames;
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
BENCHMARK(RaceFrameInAFight)->ArgNames({"W", "L"})->Args({0, 0})->Args({2, 2})->Unit(benchmark::kMicrosecond);
BENCHMARK(RaceFrameInAFightBareBox2D)->ArgNames({"W", "L"})->Args({0, 0})->Args({2, 2})->Unit(benchmark::kMicrosecond);
BENCHMARK(RaceFrameOverBareBox2D)
    ->ArgNames({"W", "L", "EXTRA", "FIGHT"})
    ->Args({2, 2, 0, 0})
    ->Args({2, 2, 1000, 0})
    ->Args({2, 2, 0, 1})
    ->Args({0, 0, 0, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
