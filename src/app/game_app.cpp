#include "app/game_app.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "ads/ads_manager.h"
#include "ads/house_bridge.h"
#include "app/road_bot.h"
#include "app/tour.h"
#include "core/attr.h"
#include "core/data.h"
#include "core/event_manager.h"
#include "core/roster.h"
#include "core/worlds.h"
#include "input/pad_navigator.h"
#include "race/auto_player.h"
#include "race/game_screen.h"
#include "race/result_click_listener.h"
#include "race/result_layer.h"
#include "race/task_bar.h"
#include "platform/app/app_loop.h"
#include "platform/core/runtime.h"
#include "platform/core/screen_overlay.h"
#include "platform/core/time.h"
#include "platform/core/screen_overlay.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/resources.h"
#include "platform/prefs/prefs.h"

namespace app {
namespace {

/// One line on stderr and exit code 2, for anything wrong with what the user passed.
int badInput(const std::string& line) {
  std::fprintf(stderr, "critterdash: %s\n", line.c_str());
  return 2;
}

constexpr const char* kStoreFile = "progress.db";

/// Whether `file` can be written, found out before the run rather than after it. The probe
/// opens the file without emptying it and removes it again if it did not exist.
bool canWrite(const std::string& file, std::string& why) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path path(file);
  if (fs::is_directory(path, ec)) return why = "is a folder", false;
  const auto folder = fs::absolute(path, ec).parent_path();
  if (ec || !fs::is_directory(folder, ec)) return why = "no such folder", false;
  const bool existed = fs::exists(path, ec);
  // Opening a pipe nobody reads blocks; other devices (/dev/null) are fine.
  if (existed && fs::is_fifo(path, ec)) return why = "is a pipe", false;
  {
    std::ofstream probe(path, std::ios::out | std::ios::app);
    if (!probe) return why = "cannot be written", false;
  }
  if (!existed) fs::remove(path, ec);
  return true;
}

/// The button name of an --after-race value.
std::string resultButton(const std::string& afterRace) {
  if (afterRace == "menu") return GamePlay::ResultClickListener::MENU;
  if (afterRace == "replay") return GamePlay::ResultClickListener::REPLAY;
  if (afterRace == "next") return GamePlay::ResultClickListener::NEXT;
  return "";
}

/// The desktop's ad bridge: the house ads, or with `off` a bridge that has no ad and draws
/// nothing. Without its settings no bridge is installed and every ad call fails with a log line.
void installAdBridge(bool off) {
  std::string error;
  auto adsSettings = ads::AdsSettings::load(error);
  auto house = adsSettings ? ads::HouseAdsSettings::load(error) : std::nullopt;
  if (!adsSettings || !house) {
    platform::Log::error("ads: ", error, "; no ads this run");
    return;
  }
  auto bridge = std::make_shared<ads::HouseBridge>(std::move(*adsSettings), *house, off);
  platform::Bridge::install(bridge);
  if (!off) platform::ScreenOverlay::install(bridge);
}

} // namespace

std::string resultLine(const GamePlay::AutoPlayer::Result& r) {
  // The time as the race's time label shows it: cut, not rounded, to hundredths.
  return "race finished: place " + std::to_string(r.place) + ", time " + GamePlay::TaskBar::formatTime(r.time) +
         ", score " + std::to_string(r.score) + ", gold " + std::to_string(r.gold);
}

/// Seconds a window keeps the bot's settled result in view before the program ends.
constexpr float kResultLinger = 1.5f;

static std::function<std::optional<int>(platform::Runtime&, int)> botRun(const Options& options) {
  using namespace platform;
  struct State {
    bool printed = false;
    Ref<GamePlay::GameScreen> race; // the finished race, until a tapped button replaces its scene
    float shown = 0;                // seconds the settled result has been in view
  };
  auto state = std::make_shared<State>();
  const bool idle = options.idleBot, headless = options.headless;
  const std::string button = resultButton(options.afterRace);
  return [state, idle, headless, button](Runtime& rt, int) -> std::optional<int> {
    using GamePlay::AutoPlayer;
    if (!state->printed) {
      if (auto* screen = rt.findObjectOfType<GamePlay::GameScreen>(); screen && !screen->GetComponent<AutoPlayer>()) {
        auto* bot = screen->gameObject().AddComponent<AutoPlayer>();
        bot->idle = idle;
        bot->afterRace = button;
      }
      const auto& r = AutoPlayer::finished;
      if (!r) return std::nullopt;
      std::printf("%s\n", resultLine(*r).c_str());
      std::fflush(stdout);
      state->printed = true;
      state->race = rt.findObjectOfType<GamePlay::GameScreen>();
    }
    if (button.empty()) {
      // A window shows the result to its end; a headless run has nobody to show it to.
      if (headless) return 0;
      const auto* result = rt.findObjectOfType<GamePlay::ResultLayer>();
      const auto* card = ScreenOverlay::current();
      // Once its stars and buttons are in and no ad card hides it, the result stays a moment.
      if (result && (!result->settled() || (card && card->modal()))) return std::nullopt;
      state->shown += Time::deltaTime();
      return state->shown >= kResultLinger ? std::optional<int>(0) : std::nullopt;
    }
    if (AutoPlayer::left == AutoPlayer::Leaving::NoButton) return 0;
    // The scene the button opened has loaded once the race's own scene is gone.
    if (AutoPlayer::left == AutoPlayer::Leaving::Tapped && !state->race && !rt.hasPendingSceneLoad()) {
      Log::info("the result's ", button, " opened ", rt.activeScene().name());
      return 0;
    }
    return std::nullopt;
  };
}

/// The road from the main menu: one result line a race, the campaign line once the bot is done.
static std::function<std::optional<int>(platform::Runtime&, int)> roadRun() {
  using namespace platform;
  struct State {
    Ref<app::RoadBot> bot;
    int printed = 0;
  };
  auto state = std::make_shared<State>();
  return [state](Runtime& rt, int) -> std::optional<int> {
    app::RoadBot* bot = state->bot.get();
    if (!bot) bot = (state->bot = rt.findObjectOfType<app::RoadBot>()).get();
    if (!bot) return std::nullopt;
    if (bot->finishedRaces() > state->printed && GamePlay::AutoPlayer::finished) {
      state->printed = bot->finishedRaces();
      std::printf("%s\n", resultLine(*GamePlay::AutoPlayer::finished).c_str());
      std::fflush(stdout);
    }
    if (!bot->done()) return std::nullopt;
    const Progress p = storedProgress();
    std::printf("campaign: races %d, stars %d, levels %d, worlds %d, gold %d\n", state->printed, p.stars, p.levels,
                p.worlds, p.gold);
    std::fflush(stdout);
    Log::info("the road ends on ", rt.activeScene().name());
    return 0;
  };
}

int runGame(const Options& options) {
  using namespace platform;

  std::string why;
  if (!options.logFile.empty() && !canWrite(options.logFile, why))
    return badInput("cannot write the log file " + quotedForLog(options.logFile, kLogPathChars) + ": " + why);
  if (!options.logFile.empty() && !Log::openFile(options.logFile))
    return badInput("cannot write the log file " + quotedForLog(options.logFile, kLogPathChars));

  AppConfig config;
  if (!options.inputFile.empty()) {
    std::string text, error;
    if (!Resources::readText(options.inputFile, text, &why))
      return badInput("cannot read the input file " + quotedForLog(options.inputFile, kLogPathChars) + ": " + why);
    auto timeline = InputTimeline::parse(text, options.inputFile, error);
    if (!timeline) return badInput(error);
    config.timeline = std::move(*timeline);
  }

  // A recorded session plays as long as it ran then, unless told otherwise.
  int frames = options.frames;
  if (frames < 0 && options.headless && config.timeline && config.timeline->recordedFrames() > 0)
    frames = config.timeline->recordedFrames();
  if (options.screenshotFrame >= 0 && frames >= 0 && options.screenshotFrame >= frames)
    return badInput("--screenshot frame " + std::to_string(options.screenshotFrame) + " is past the " +
                    std::to_string(frames) + " frames of the run");

  if (!options.recordFile.empty() && !canWrite(options.recordFile, why))
    return badInput("cannot write the input recording " + quotedForLog(options.recordFile, kLogPathChars) + ": " + why);
  if (!options.screenshotFile.empty() && !canWrite(options.screenshotFile, why))
    return badInput("cannot write the screenshot " + quotedForLog(options.screenshotFile, kLogPathChars) + ": " + why);
  if (!options.audioLogFile.empty() && !canWrite(options.audioLogFile, why))
    return badInput("cannot write the audio log " + quotedForLog(options.audioLogFile, kLogPathChars) + ": " + why);

  if (!options.assetsDir.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(options.assetsDir, ec))
      return badInput("the asset folder " + quotedForLog(options.assetsDir, kLogPathChars) + " is not a folder");
    std::vector<std::filesystem::path> roots{options.assetsDir};
    for (const auto& root : Resources::roots()) roots.push_back(root);
    Resources::setRoots(std::move(roots));
  }
  if (Resources::roots().empty()) {
    Log::error("no asset folder found; the game cannot start");
    return 1;
  }
  std::string settingsError;
  auto settings = loadProjectSettings(settingsError);
  if (!settings) {
    Log::error(settingsError);
    return 1;
  }

  // A recorded session replays with the seed it had.
  const std::optional<std::uint64_t> recordedSeed = config.timeline ? config.timeline->seed() : std::nullopt;
  const std::uint64_t seed = options.seed.value_or(recordedSeed.value_or(
      options.headless ? 1u : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())));
  Random::InitState(seed);

  if (!options.tourDir.empty()) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder(options.tourDir);
    if (fs::exists(folder, ec) && !fs::is_directory(folder, ec))
      return badInput("the tour folder " + quotedForLog(options.tourDir, kLogPathChars) + " is not a folder");
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec) || !canWrite((folder / "index.txt").string(), why))
      return badInput("cannot write the tour into " + quotedForLog(options.tourDir, kLogPathChars));
    // The figures and the progress the stops make up stay out of the terminal.
    Log::setStderrLevel(LogLevel::Warning);
    const int code = runTour(folder, *settings, [&options](bool off) {
      AdsManager::adsOff = options.adsOff || off;
      installAdBridge(AdsManager::adsOff);
    });
    Bridge::install(nullptr);
    Log::closeFile();
    return code;
  }

  std::filesystem::path dataDir =
      options.dataDir.empty() ? defaultDataDir(kStoreFile) : std::filesystem::path(options.dataDir);
  std::unique_ptr<PrefsBackend> store;
  if (!dataDir.empty()) store = openSqlitePrefs(dataDir / kStoreFile);
  if (!store) {
    if (!options.dataDir.empty()) return badInput("cannot keep the progress store in " + quotedForLog(options.dataDir, kLogPathChars));
    Log::error("no folder for the progress store; progress lasts until the game closes");
  }
  Prefs::setBackend(std::move(store));
  // Whichever screen opens first, the first-run values are there before it reads the store.
  Data::InitData();
  // From here on writes come from frames, which must not wait on a store held elsewhere.
  Prefs::backend().setLockWait(PrefsBackend::kFrameLockWait);

  // The current selection starts at world 0, level 0 and the animal last confirmed in the shop,
  // which is what the shop itself restores.
  if (const int stored = Data::getData(Data::KEY_CURRENT_ANIMAL); Roster::valid(stored)) Attr::currentAnimal = stored;
  if (options.world >= 0) Attr::currentWorld = options.world;
  if (options.level >= 0) Attr::currentLevel = options.level;
  if (options.animal >= 0) Attr::currentAnimal = options.animal;
  if (options.skills) Attr::currentSkills = *options.skills;
  std::string firstScene = options.scene;
  // A recorded session starts where it began, unless the command line says where.
  if (const auto& start = config.timeline ? config.timeline->start() : std::nullopt;
      start && !options.sceneGiven && options.world < 0 && options.level < 0 && options.animal < 0 && !options.skills) {
    firstScene = start->scene;
    const auto& n = start->selection;
    auto at = [&](std::size_t i, int fallback) { return i < n.size() ? n[i] : fallback; };
    if (Worlds::valid(at(0, -1))) Attr::currentWorld = n[0];
    if (const int level = at(1, -1); level >= 0 && level < Data::LEVELS_PER_WORLD) Attr::currentLevel = level;
    if (Roster::valid(at(2, -1))) Attr::currentAnimal = n[2];
    for (std::size_t s = 0; s < Attr::currentSkills.size(); ++s)
      if (const int skill = at(3 + s, -2); skill >= -1 && skill <= 7) Attr::currentSkills[s] = skill;
  }

  config.firstScene = firstScene;
  config.settings = std::move(*settings);
  config.headless = options.headless;
  config.frames = frames;
  config.windowWidth = options.windowWidth;
  config.windowHeight = options.windowHeight;
  config.fullscreen = options.fullscreen;
  config.screenshotFile = options.screenshotFile;
  config.screenshotFrame = options.screenshotFrame;
  config.processEndsAfter = true;

  // One ad manager for the whole run, there before the first screen asks for it whatever that
  // screen is; a screen's own manager then gives way to it.
  AdsManager::adsOff = options.adsOff;
  installAdBridge(options.adsOff);
  // The kept objects the first screen would hold, whichever screen opens first (a race or a
  // screen started on its own for tests and tools): the ad manager and the event bus.
  config.beforeFirstScene = [&options](Runtime& rt) {
    rt.createObject("AdsManager")->AddComponent<AdsManager>();
    rt.createObject("EventManager")->AddComponent<EventManager>();
    rt.createObject("PadNavigator")->AddComponent<PadNavigator>();
    if (options.fromMenu) rt.createObject("RoadBot")->AddComponent<RoadBot>()->races = options.races;
  };
  config.onPad = [](Runtime&, const PadEvent& e) {
    if (PadNavigator* pad = PadNavigator::instance.get()) pad->navigate(e);
  };
  if (!options.recordFile.empty()) {
    auto recorder = std::make_shared<InputRecorder>();
    if (!recorder->open(options.recordFile, why)) return badInput(why);
    recorder->writeSeed(seed);
    std::vector<int> selection{Attr::currentWorld, Attr::currentLevel, Attr::currentAnimal};
    for (int s : Attr::currentSkills) selection.push_back(s);
    recorder->writeStart(firstScene, selection);
    config.recorder = std::move(recorder);
  }

  if (options.autoplay) {
    // The result line on stdout is what a bot run reports; the game's own lines (its finish line
    // among them) stay in --log FILE, so the terminal shows one result and any problems.
    Log::setStderrLevel(LogLevel::Warning);
    config.afterFrame = options.fromMenu ? roadRun() : botRun(options);
    config.onFramesExhausted = [](Runtime&) {
      if (auto* bot = FindObjectOfType<RoadBot>()) {
        Log::error("the road stopped within --frames after ", bot->finishedRaces(), " races, on ",
                   Runtime::current()->activeScene().name());
        return 3;
      }
      Log::error(GamePlay::AutoPlayer::finished ? "the result was not left within --frames"
                                                : "the race did not finish within --frames");
      return 3;
    };
  }

  // Headless and muted runs record what would play instead of opening a sound device. A race
  // is silent until its start tap, so the device opens with the first sound, not before the
  // first frame.
  // Only a run that writes the sound log keeps one; a long session would otherwise grow it.
  Audio::keepLog(!options.audioLogFile.empty());
  if (options.headless || options.mute) Audio::useRecorder();
  else Audio::startMixerOnFirstSound();

  // Which copy of the assets a run used, for a player's report (after the quiet modes are set).
  std::string folders;
  for (const auto& root : Resources::roots())
    folders += (folders.empty() ? "" : ", ") + quotedForLog(root.string(), kLogPathChars);
  Log::info("asset folders: ", folders);
  const int code = options.headless ? runHeadless(config) : runWindowed(config);
  if (config.recorder) config.recorder->finish();
  if (!options.audioLogFile.empty() && !Audio::writeLog(options.audioLogFile))
    Log::error("cannot write the audio log ", pathForLog(options.audioLogFile));
  Audio::shutdownForExit();
  ScreenOverlay::install(nullptr);
  Bridge::install(nullptr);
  Prefs::setBackend(nullptr); // flush and close while the log still works
  Log::closeFile();
  return code;
}

} // namespace app
