// The game mode of the kill test: the child is the game itself, a headless runtime with the real
// "ShopScene" on the real SQLite store, tapping its buttons to buy animals and upgrades, confirming
// an animal with Next, and banking race results through the game's own result overlay. Before a
// step it tells the parent what the step must leave in the store; after the step (and after
// checking the store holds exactly that) it acknowledges it. The parent kills it at a random
// moment and checks the store holds the state after the last acknowledged step, or after the
// step in flight, and nothing in between.

#include "kill/game_kill.h"

#include "core/attr.h"
#include "core/data.h"
#include "core/event_manager.h"
#include "input/input_controller.h"
#include "input/input_names.h"
#include "kill/kill_support.h"
#include "platform/app/headless_driver.h"
#include "platform/audio/audio.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/project_settings.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_loader.h"
#include "platform/prefs/prefs.h"
#include "race/result_layer.h"
#include "screens/shop_screen.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace killtest {
namespace {

using platform::Prefs;

enum class Kind : std::int32_t { Purchase, Upgrade, Result, Select };
constexpr int kKinds = 4;
constexpr const char* kKindNames[kKinds] = {"purchase", "upgrade", "race result", "confirmed animal"};

// Set-up of a fresh store: gold for a good part of the shop, not all of it, and a star total one
// short of the last animal, which a first place on the last level of world 3 makes up (and that
// result opens world 4).
constexpr std::int32_t kStartGold = 120'000;
constexpr int kOpenWorlds = 3;

// A kill lands after the scene is up, from at once to deep in the steps.
constexpr double kMinDelayUs = 200;
constexpr double kMaxDelayUs = 60'000;
// This share of kills lands while the child opens the store and loads the scene.
constexpr double kSetUpKillShare = 0.1;

// ---- what a step must leave ------------------------------------------------------------------

struct Change {
  std::string key;
  std::int32_t value;
};

struct Plan {
  explicit Plan(Kind k) : kind(k) {}
  Kind kind;
  int animal = 0, item = 0;                    // purchase, upgrade, selection
  int world = 0, level = 0, place = 0, gold = 0; // race result
  std::vector<Change> changes;                 // what the store holds afterwards, beyond the rest
};

std::int32_t value(const Values& state, const std::string& key) {
  const auto found = state.find(key);
  return found == state.end() ? 0 : found->second;
}

std::string unlockKey(int animal) { return Data::key(Data::KEY_ANIMAL_UNLOCK, animal); }

bool owned(const Values& state, int animal) { return value(state, unlockKey(animal)) == 1; }

int starTotal(const Values& state) {
  int total = 0;
  for (int n = 0; n < Data::WORLD_COUNT * Data::LEVELS_PER_WORLD; ++n)
    total += std::clamp(value(state, Data::key(Data::KEY_STAR, n)), 0, 3);
  return total;
}

int upgradeLevel(const Values& state, int item, int animal) {
  return std::clamp(value(state, Data::upgradeKey(item, animal)), UpgradeInfo::MIN_LEVEL, UpgradeInfo::MAX_LEVEL);
}

// The next animal the shop sells: the first locked one, if its stars (as the shop counted them
// when it opened) and its gold are there.
std::optional<Plan> purchase(const Values& state, int shopStars) {
  for (int a = 0; a < Data::ANIMAL_COUNT; ++a) {
    if (owned(state, a)) continue;
    const auto i = static_cast<std::size_t>(a);
    const std::int32_t gold = value(state, Data::KEY_COIN);
    if (ShopScreen::kStarCosts[i] > shopStars || ShopScreen::kGoldCosts[i] > gold) return std::nullopt;
    Plan plan(Kind::Purchase);
    plan.animal = a;
    plan.changes = {{Data::KEY_COIN, gold - ShopScreen::kGoldCosts[i]}, {unlockKey(a), 1}};
    return plan;
  }
  return std::nullopt;
}

std::vector<Plan> upgrades(const Values& state) {
  std::vector<Plan> out;
  const std::int32_t gold = value(state, Data::KEY_COIN);
  for (int a = 0; a < Data::ANIMAL_COUNT; ++a)
    for (int item = 0; owned(state, a) && item < Data::UPGRADE_ITEMS; ++item) {
      const int level = upgradeLevel(state, item, a);
      const std::int32_t cost = UpgradeInfo::COST_BASE * level;
      if (level >= UpgradeInfo::MAX_LEVEL || cost > gold) continue;
      Plan plan(Kind::Upgrade);
      plan.animal = a;
      plan.item = item;
      plan.changes = {{Data::KEY_COIN, gold - cost}, {Data::upgradeKey(item, a), level + 1}};
      out.push_back(plan);
    }
  return out;
}

// A record, its gold, and the next level or world it opens; a better record banks it all, a
// result with stars that does not beat the record banks the gold, no stars bank nothing.
Plan result(const Values& state, int world, int level, int place, int gold) {
  Plan plan(Kind::Result);
  plan.world = world;
  plan.level = level;
  plan.place = place;
  plan.gold = gold;
  const int stars = GamePlay::ResultLayer::starsOf(place);
  if (stars == 0) return plan;
  const std::int32_t coin = value(state, Data::KEY_COIN) + gold + GamePlay::ResultLayer::getBonus(place);
  const std::string recordKey = Data::key(Data::KEY_STAR, Data::globalLevel(world, level));
  if (value(state, recordKey) >= stars) {
    plan.changes = {{Data::KEY_COIN, coin}};
    return plan;
  }
  plan.changes = {{recordKey, stars}, {Data::KEY_COIN, coin}};
  if (level == Data::LEVELS_PER_WORLD - 1) {
    const int worlds = value(state, Data::KEY_WORLD_MAP);
    if (worlds == world + 1 && worlds < Data::WORLD_COUNT) plan.changes.push_back({Data::KEY_WORLD_MAP, worlds + 1});
  } else {
    const std::string levelKey = Data::key(Data::KEY_LEVEL, world);
    if (value(state, levelKey) == level + 1) plan.changes.push_back({levelKey, level + 2});
  }
  return plan;
}

// A store is worn out when the shop has nothing left it could sell from it.
bool wornOut(const Values& state) {
  return !purchase(state, starTotal(state)) && upgrades(state).empty();
}

Values after(Values state, const Plan& plan) {
  for (const auto& c : plan.changes) state[c.key] = c.value;
  return state;
}

// ---- the pipe --------------------------------------------------------------------------------

enum Type : std::int32_t { kReady = 1, kBegin, kAck, kMismatch, kRefused };
constexpr int kMaxChanges = 4;

// One record is far below PIPE_BUF, so a kill never leaves half of one.
struct Record {
  std::int32_t type = 0;
  std::int32_t step = 0;
  std::int32_t kind = 0;
  std::int32_t count = 0;
  std::array<std::int32_t, kMaxChanges> keys{}; // indices into the key table
  std::array<std::int32_t, kMaxChanges> values{};
};

class Channel {
public:
  Channel(int fd, const std::vector<std::string>& table) : fd_(fd), table_(table) {}
  void send(Type type, int step = 0, const Plan* plan = nullptr) {
    Record r;
    r.type = type;
    r.step = step;
    if (plan) {
      r.kind = static_cast<std::int32_t>(plan->kind);
      if (plan->changes.size() > kMaxChanges) ::_exit(8);
      r.count = static_cast<std::int32_t>(plan->changes.size());
      for (std::size_t i = 0; i < plan->changes.size(); ++i) {
        const auto at = std::find(table_.begin(), table_.end(), plan->changes[i].key);
        if (at == table_.end()) ::_exit(8);
        r.keys[i] = static_cast<std::int32_t>(at - table_.begin());
        r.values[i] = plan->changes[i].value;
      }
    }
    if (::write(fd_, &r, sizeof r) != static_cast<ssize_t>(sizeof r)) ::_exit(4);
  }

private:
  int fd_;
  const std::vector<std::string>& table_;
};

// What differs between two states, key by key (the first few).
std::string describe(const Values& stored, const Values& want) {
  std::string out;
  int shown = 0;
  auto note = [&](const std::string& key, const std::string& text) {
    if (shown++ < 6) out += (out.empty() ? "" : ", ") + ("\"" + key + "\" " + text);
  };
  for (const auto& [key, v] : want) {
    const auto found = stored.find(key);
    if (found == stored.end()) note(key, "missing, expected " + std::to_string(v));
    else if (found->second != v) note(key, "expected " + std::to_string(v) + ", got " + std::to_string(found->second));
  }
  for (const auto& [key, v] : stored)
    if (!want.count(key)) note(key, "= " + std::to_string(v) + ", never written");
  return out;
}

// ---- the child: the game ---------------------------------------------------------------------

// Passes every call to the real store and notes a write it refused: such a step is not
// acknowledged.
class WatchedPrefs : public platform::PrefsBackend {
public:
  explicit WatchedPrefs(std::unique_ptr<platform::PrefsBackend> inner) : inner_(std::move(inner)) {}
  bool refused = false;

  std::optional<std::int32_t> get(std::string_view key) const override { return inner_->get(key); }
  bool has(std::string_view key) const override { return inner_->has(key); }
  bool set(std::string_view key, std::int32_t v) override { return note(inner_->set(key, v)); }
  bool remove(std::string_view key) override { return note(inner_->remove(key)); }
  void beginBatch() override { inner_->beginBatch(); }
  bool commitBatch() override { return note(inner_->commitBatch()); }
  void flush() override { inner_->flush(); }
  void setLockWait(std::chrono::milliseconds wait) override { inner_->setLockWait(wait); }
  std::vector<std::pair<std::string, std::int32_t>> all() const override { return inner_->all(); }

private:
  bool note(bool ok) {
    refused = refused || !ok;
    return ok;
  }
  std::unique_ptr<platform::PrefsBackend> inner_;
};

// The shop as the level board leaves it, driven by taps on its buttons.
class Shop {
public:
  static constexpr int kSettleFrames = 40; // the roster page grows in for 0.5 s
  static constexpr int kSlideFrames = 24;  // a page slide is 0.3 s

  bool open() {
    platform::Audio::useRecorder();
    Attr::reset();
    InputController::Name.clear();
    InputController::IsScreen = true;
    InputController::Enabled = true;
    std::string error;
    auto settings = platform::loadProjectSettings(error);
    if (!settings) return false;
    driver_ = std::make_unique<platform::HeadlessDriver>(*settings, 800, 480);
    driver_->runtime().createObject("EventManager")->AddComponent<EventManager>();
    if (!driver_->loadScene("ShopScene")) return false;
    driver_->step(kSettleFrames);
    return driver_->get<ShopScreen>("ShopScreen") != nullptr;
  }

  void run(const Plan& plan) {
    switch (plan.kind) {
    case Kind::Purchase:
      browseTo(plan.animal);
      tap("ShopLayer/BuyLayer/BuyButton");
      break;
    case Kind::Upgrade:
      browseTo(plan.animal);
      tap(plan.item == 0 ? "ShopLayer/UpgradeLayer/Items/Speed" : "ShopLayer/UpgradeLayer/Items/Jump");
      tap("ShopLayer/UpgradeLayer/UpgradeButton");
      break;
    case Kind::Select:
      browseTo(plan.animal);
      tap("ShopLayer/NextButton");
      driver_->step(kSlideFrames);
      tap("TopBar/BackButton");
      driver_->step(kSlideFrames);
      break;
    case Kind::Result: {
      Attr::currentWorld = plan.world;
      Attr::currentLevel = plan.level;
      platform::GameObject* made = platform::Instantiate("Race/ResultLayer");
      auto* overlay = made ? made->GetComponent<GamePlay::ResultLayer>() : nullptr;
      if (!overlay) ::_exit(6);
      InputController::Name = std::string(InputNames::DIALOG);
      overlay->setParams(100 + plan.place, plan.place, plan.gold, 40.0f + static_cast<float>(plan.place));
      driver_->step(2); // its save runs in the first frame after it was handed the race
      platform::Destroy(made);
      InputController::Name = std::string(InputNames::SHOP);
      driver_->step(1);
      break;
    }
    }
    platform::Audio::clearEvents();
  }

private:
  // An object by path, inactive or not, as the roster page may be.
  platform::GameObject* lookUp(std::string_view path) {
    const auto slash = path.find('/');
    const std::string_view root = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    platform::GameObject* base = nullptr;
    if (root == "ShopLayer") {
      auto* back = driver_->get<BackShopButtonListener>("TopBar/BackButton");
      base = back ? back->shopLayer.get() : nullptr;
    } else {
      base = driver_->find(root);
    }
    return base && !rest.empty() ? base->findChild(rest) : base;
  }
  void tap(std::string_view path) {
    platform::GameObject* o = lookUp(path);
    if (!o) ::_exit(6);
    const platform::Vector3 p = o->transform().position();
    driver_->tap({(p.x + 4) * 100, (p.y + 2.4f) * 100});
    driver_->step(2);
  }
  void browseTo(int animal) {
    for (int i = 0; i < Data::ANIMAL_COUNT && Attr::currentAnimal != animal; ++i) tap("ShopLayer/NextAnimalButton");
    if (Attr::currentAnimal != animal) ::_exit(6);
  }

  std::unique_ptr<platform::HeadlessDriver> driver_;
};

// The child: never returns. _exit skips the leak check, which a killed process never gets to.
[[noreturn]] void runGame(const fs::path& file, const std::vector<std::string>& table, std::uint64_t seed, int fd) {
  Channel channel(fd, table);
  auto store = platform::openSqlitePrefs(file);
  if (!store) ::_exit(3);
  auto watched = std::make_unique<WatchedPrefs>(std::move(store));
  WatchedPrefs& watch = *watched;
  Prefs::setBackend(std::move(watched));
  Data::InitData();
  Shop shop;
  if (!shop.open()) ::_exit(6);
  Values state = readAll(Prefs::backend());
  // The shop counts the stars once, when it opens.
  const int shopStars = starTotal(state);
  channel.send(kReady);

  std::mt19937_64 random(seed);
  std::discrete_distribution<int> pick({3, 3, 3, 1}); // by Kind
  for (int step = 1;; ++step) {
    std::optional<Plan> plan;
    switch (static_cast<Kind>(pick(random))) {
    case Kind::Purchase:
      plan = purchase(state, shopStars);
      break;
    case Kind::Upgrade: {
      const auto all = upgrades(state);
      if (!all.empty()) plan = all[std::uniform_int_distribution<std::size_t>(0, all.size() - 1)(random)];
      break;
    }
    case Kind::Select: {
      std::vector<int> mine;
      for (int a = 0; a < Data::ANIMAL_COUNT; ++a)
        if (owned(state, a)) mine.push_back(a);
      Plan p(Kind::Select);
      p.animal = mine[std::uniform_int_distribution<std::size_t>(0, mine.size() - 1)(random)];
      p.changes = {{Data::KEY_CURRENT_ANIMAL, p.animal}};
      plan = p;
      break;
    }
    case Kind::Result:
      break;
    }
    if (!plan) {
      // A race on an open level, half the time the newest one (where a record opens the next
      // level or world), any place from first to last.
      const bool newest = std::bernoulli_distribution(0.5)(random);
      const int worlds = std::clamp(value(state, Data::KEY_WORLD_MAP), 1, Data::WORLD_COUNT);
      const int world = newest ? worlds - 1 : std::uniform_int_distribution<int>(0, worlds - 1)(random);
      const int open = std::clamp(value(state, Data::key(Data::KEY_LEVEL, world)), 1, Data::LEVELS_PER_WORLD);
      const int level = newest ? open - 1 : std::uniform_int_distribution<int>(0, open - 1)(random);
      plan = result(state, world, level, std::uniform_int_distribution<int>(1, 6)(random),
                    std::uniform_int_distribution<int>(0, 60)(random));
    }
    channel.send(kBegin, step, &*plan);
    watch.refused = false;
    shop.run(*plan);
    if (watch.refused) {
      channel.send(kRefused, step);
      ::_exit(7);
    }
    const Values expected = after(state, *plan);
    if (const Values stored = readAll(Prefs::backend()); stored != expected) {
      std::cerr << "game step " << step << ": " << describe(stored, expected) << "\n";
      channel.send(kMismatch, step);
      ::_exit(5);
    }
    state = expected;
    channel.send(kAck, step);
  }
}

// ---- the parent ------------------------------------------------------------------------------

// A fresh store as a player far into the game has it: the first run, then gold, three worlds
// played to three stars but for the last level, and the records of world 3 open to win.
Values prepare(const fs::path& file) {
  Prefs::setBackend(platform::openSqlitePrefs(file));
  Data::InitData();
  {
    Prefs::Batch batch;
    Data::saveData(Data::KEY_COIN, kStartGold);
    Data::saveData(Data::KEY_WORLD_MAP, kOpenWorlds);
    for (int w = 0; w < kOpenWorlds; ++w) Data::saveData(Data::key(Data::KEY_LEVEL, w), Data::LEVELS_PER_WORLD);
    for (int n = 0; n < kOpenWorlds * Data::LEVELS_PER_WORLD; ++n)
      Data::saveData(Data::key(Data::KEY_STAR, n), n == kOpenWorlds * Data::LEVELS_PER_WORLD - 1 ? 2 : 3);
    batch.commit();
  }
  const Values state = readAll(Prefs::backend());
  Prefs::setBackend(platform::makeMemoryPrefs()); // closes the file, as a game that ends
  return state;
}

struct Heard {
  bool ready = false;
  int acknowledged = 0;               // steps
  std::array<int, kKinds> byKind{};   // acknowledged steps by kind
  Values state;                       // after the last acknowledged step
  std::optional<Values> inFlight;     // after the step begun and not acknowledged
  int flightKind = -1;
  int flightStep = 0;
  std::string childFault;             // what the child itself found wrong
};

class Listener {
public:
  Listener(int fd, const std::vector<std::string>& table, Values floor) : fd_(fd), table_(table) {
    heard.state = std::move(floor);
  }
  // Reads what came in within `timeoutMs`; false when nothing more will come.
  bool drain(int timeoutMs) {
    if (!killtest::readPipe(fd_, buffer_, timeoutMs)) return false;
    Record r;
    while (buffer_.size() >= sizeof r) {
      std::memcpy(&r, buffer_.data(), sizeof r);
      buffer_.erase(buffer_.begin(), buffer_.begin() + sizeof r);
      take(r);
    }
    return true;
  }
  Heard heard;

private:
  void take(const Record& r) {
    switch (r.type) {
    case kReady:
      heard.ready = true;
      break;
    case kBegin: {
      Values next = heard.state;
      for (int i = 0; i < std::clamp(r.count, 0, kMaxChanges); ++i)
        next[table_.at(static_cast<std::size_t>(r.keys[static_cast<std::size_t>(i)]))] = r.values[static_cast<std::size_t>(i)];
      heard.inFlight = std::move(next);
      heard.flightKind = r.kind;
      heard.flightStep = r.step;
      break;
    }
    case kAck:
      if (heard.inFlight && r.step == heard.flightStep) {
        heard.state = std::move(*heard.inFlight);
        ++heard.acknowledged;
        ++heard.byKind[static_cast<std::size_t>(std::clamp(heard.flightKind, 0, kKinds - 1))];
      } else {
        heard.childFault = "the game acknowledged step " + std::to_string(r.step) + " that it never began";
      }
      heard.inFlight.reset();
      heard.flightKind = -1;
      break;
    case kMismatch:
    case kRefused:
      heard.childFault = std::string("the game's ") + kKindNames[std::clamp(heard.flightKind, 0, kKinds - 1)] + " (step " +
                         std::to_string(r.step) + ") " +
                         (r.type == kMismatch ? "left the store other than planned" : "had a write refused");
      break;
    default:
      heard.childFault = "the game sent a record of unknown type " + std::to_string(r.type);
    }
  }

  int fd_;
  const std::vector<std::string>& table_;
  std::vector<char> buffer_;
};

} // namespace

int runGameKills(int kills, std::uint64_t seed, const fs::path& dir) {
  // The keys a step may write: the first-run set and the selection.
  std::vector<std::string> table;
  Prefs::setBackend(platform::makeMemoryPrefs());
  Data::InitData();
  for (const auto& [key, v] : readAll(Prefs::backend())) table.push_back(key);
  table.push_back(Data::KEY_CURRENT_ANIMAL);
  Prefs::setBackend(platform::makeMemoryPrefs());

  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> logDelay(std::log(kMinDelayUs), std::log(kMaxDelayUs));
  std::bernoulli_distribution freshStore(0.2), inSetUp(kSetUpKillShare);
  std::signal(SIGPIPE, SIG_IGN);

  int violations = 0, freshStores = 0, setUpKills = 0, betweenSteps = 0, acknowledged = 0;
  std::array<int, kKinds> inFlight{}, done{};
  double setUpSeconds = 0.05; // how long a child takes to its first step, measured as it goes
  fs::path file;
  Values floor;
  auto fail = [&](int round, const std::string& what) {
    ++violations;
    if (violations <= 20) std::cerr << "game kill " << round << ": " << what << "\n";
    else if (violations == 21) std::cerr << "(further violations not shown)\n";
  };

  for (int k = 0; k < kills; ++k) {
    const int round = k + 1;
    if (k == 0 || freshStore(random) || wornOut(floor)) {
      file = dir / ("game" + std::to_string(k)) / "progress.db";
      std::error_code ec;
      fs::create_directories(file.parent_path(), ec);
      floor = prepare(file);
      ++freshStores;
    }
    const std::uint64_t childSeed = random();
    const bool early = inSetUp(random);
    const double delayUs =
        early ? std::uniform_real_distribution<double>(0, setUpSeconds * 1e6)(random) : std::exp(logDelay(random));

    const auto forked = std::chrono::steady_clock::now();
    int readEnd = -1;
    const pid_t child = killtest::forkWithPipe([&](int fd) { runGame(file, table, childSeed, fd); }, readEnd);
    if (child < 0) return 2;
    Listener listener(readEnd, table, floor);
    int status = 0;
    bool reaped = false;
    // Up to the scene (or the early kill), then the delay.
    auto until = [&](std::chrono::steady_clock::time_point deadline, bool stopAtReady) {
      for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::microseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0 || (stopAtReady && listener.heard.ready)) return;
        if (left < 1000) {
          ::usleep(static_cast<useconds_t>(left));
          return;
        }
        if (!listener.drain(static_cast<int>(std::min<long long>(left / 1000, 100))) && ::waitpid(child, &status, WNOHANG) == child) {
          reaped = true;
          return;
        }
      }
    };
    if (early) {
      until(forked + std::chrono::microseconds(static_cast<long long>(delayUs)), false);
    } else {
      until(forked + std::chrono::seconds(30), true);
      if (listener.heard.ready)
        setUpSeconds = 0.8 * setUpSeconds +
                       0.2 * std::chrono::duration<double>(std::chrono::steady_clock::now() - forked).count();
      until(std::chrono::steady_clock::now() + std::chrono::microseconds(static_cast<long long>(delayUs)), false);
    }
    if (!reaped) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
    }
    while (listener.drain(0)) {
    }
    ::close(readEnd);
    const Heard& heard = listener.heard;
    if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL))
      fail(round, "the game ended by itself (status " + std::to_string(status) + ")");
    if (!heard.childFault.empty()) fail(round, heard.childFault);

    acknowledged += heard.acknowledged;
    for (int i = 0; i < kKinds; ++i) done[static_cast<std::size_t>(i)] += heard.byKind[static_cast<std::size_t>(i)];
    if (!heard.ready) ++setUpKills;
    else if (heard.inFlight) ++inFlight[static_cast<std::size_t>(std::clamp(heard.flightKind, 0, kKinds - 1))];
    else ++betweenSteps;

    const std::string integrity = integrityCheck(file);
    if (integrity != "ok") fail(round, "integrity_check says \"" + integrity + "\"");
    auto store = platform::openSqlitePrefs(file);
    if (!store) {
      fail(round, "the store does not open");
      continue;
    }
    if (anyMovedAside(file.parent_path())) fail(round, "the store was moved aside as damaged");
    const Values stored = readAll(*store);
    store.reset();
    if (stored != heard.state && !(heard.inFlight && stored == *heard.inFlight)) {
      const std::string where =
          heard.inFlight ? std::string("in the ") + kKindNames[std::clamp(heard.flightKind, 0, kKinds - 1)] + " (step " +
                               std::to_string(heard.flightStep) + ")"
                         : std::string("between steps");
      std::string what = "killed " + where + ", the store is in between: against the last acknowledged step " +
                         describe(stored, heard.state);
      if (heard.inFlight) what += "; against the step in flight " + describe(stored, *heard.inFlight);
      fail(round, what);
    }
    floor = stored;
  }

  std::cout << "game kills " << kills << ", in the set-up " << setUpKills << ", between steps " << betweenSteps
            << ", in a step:";
  for (int i = 0; i < kKinds; ++i) std::cout << (i ? ", " : " ") << kKindNames[i] << " " << inFlight[static_cast<std::size_t>(i)];
  std::cout << "; acknowledged steps " << acknowledged << " (";
  for (int i = 0; i < kKinds; ++i)
    std::cout << (i ? ", " : "") << kKindNames[i] << " " << done[static_cast<std::size_t>(i)];
  std::cout << "), fresh stores " << freshStores << ", violations " << violations << " (seed " << seed << ")\n";
  return violations == 0 ? 0 : 1;
}

} // namespace killtest
