/*
 * Drives the game without a window through a fixed list of stops and saves a picture of each one
 * that is reached. Each entry from stops() pairs a name and starting progress with a script;
 * runTour builds a Visit for it, runs the script against that visit, then takes the screenshot
 * from the visit's driver while it is still alive. Scripts share helpers that return false after
 * recording a reason, so the first failing step ends the stop and its text reaches the log.
 * Progress, selection and random state are process-wide, which is why the Visit constructor sets
 * them again for every stop.
 */
#include "app/tour.h"

#include <fstream>
#include <map>
#include <memory>
#include <tuple>

#include "ads/ads_manager.h"
#include "core/attr.h"
#include "core/data.h"
#include "core/event_manager.h"
#include "dialog/scroll_help.h"
#include "input/screen_point.h"
#include "platform/app/headless_driver.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_loader.h"
#include "platform/core/screen_overlay.h"
#include "platform/prefs/prefs.h"
#include "platform/window/screen.h"
#include "race/game_screen.h"
#include "race/guide_layer.h"
#include "race/pause_layer.h"
#include "race/result_layer.h"
#include "race/start_layer.h"
#include "screens/level_screen.h"
#include "screens/main_menu.h"
#include "screens/settings.h"
#include "screens/shop_screen.h"
#include "screens/pick_layer.h"
#include "screens/map_screen.h"

namespace app {
namespace {

using platform::GameObject;
using platform::HeadlessDriver;
using platform::Vector2;

constexpr int kSettle = 45; // frames for a screen's pop-ins and slides to come to rest

/// One stop under way: a fresh runtime on a fresh store.
class Visit {
public:
  Visit(const platform::ProjectSettings& settings, const std::function<void(bool)>& installAds,
        const std::map<std::string, int>& store, bool withAds) {
    // The memory store must be in place before InitData, which reads and writes through whichever
    // backend is current.
    platform::Prefs::setBackend(platform::makeMemoryPrefs());
    Data::InitData();
    // The stop's values go in after the first-run ones and replace them: guideDone's key_guide = 1
    // overwrites the 0 that InitData has just written. Keys the stop does not name keep their
    // first-run value, such as 1000 coins and one open world.
    for (const auto& [key, value] : store) Data::saveData(key, value);
    // The selection is static and outlives a visit. Without this reset the world 1 chosen by one
    // board stop would still be chosen in the stops after it.
    Attr::reset();
    platform::Screen::reset();
    // A fixed seed gives each stop the same starting random state, whatever ran before it.
    platform::Random::InitState(1);
    // The callback's argument means "off", hence the negation: a stop with ads = false calls
    // installAds(true).
    if (installAds) installAds(!withAds);
    driver = std::make_unique<HeadlessDriver>(settings);
    // The kept objects the first screen would hold.
    driver->runtime().createObject("AdsManager")->AddComponent<AdsManager>();
    // Stops open their scene directly, and a scene that brings no bus of its own would have its
    // StartListening calls logged as errors and dropped. If the scene does bring one, that second
    // bus destroys itself in Awake.
    driver->runtime().createObject("EventManager")->AddComponent<EventManager>();
  }

  bool open(const std::string& scene) {
    if (driver->loadScene(scene)) return true;
    return fail("the scene " + scene + " did not load");
  }
  void frames(int n) { driver->step(n); }

  /// A tap where `object` shows, as a finger would give it.
  bool tap(const GameObject* object, const char* what) {
    // A null object and an object with no point on the screen end the same way, as a failure
    // naming `what`, so callers can pass on a search result unchecked.
    const auto at = object ? virtualPointOf(driver->runtime(), *object) : std::nullopt;
    if (!at) return fail(std::string("no ") + what + " to tap");
    driver->tap(*at);
    driver->step(2);
    return true;
  }
  // Taps the object of the first `Listener` found. With several of the same type in the scene use
  // tapButton, which tells them apart by index.
  template <class Listener> bool tapThe(const char* what) {
    Listener* l = driver->runtime().findObjectOfType<Listener>();
    return tap(l ? &l->gameObject() : nullptr, what);
  }
  void key(platform::KeyCode k) {
    driver->pressKey(k);
    driver->step(2);
  }
  // May be null; callers test the result before using it.
  template <class T> T* find() { return driver->runtime().findObjectOfType<T>(); }
  /// The first `T` in the open scene that `pick` accepts.
  template <class T, class Pick> T* findWhere(Pick pick) {
    // Roots are searched in order and the first match wins. Only the active scene is walked.
    platform::Scene& scene = driver->runtime().activeScene();
    for (std::size_t i = 0; i < scene.rootCount(); ++i)
      if (T* t = findIn<T>(scene.root(i), pick)) return t;
    return nullptr;
  }
  /// A tap on the button whose listener `T` has this `buttonIndex`.
  template <class T> bool tapButton(int index, const char* what) {
    T* b = findWhere<T>([index](const T& t) { return t.buttonIndex == index; });
    return tap(b ? &b->gameObject() : nullptr, what);
  }

  // Returns false so that a script can write `return fail(...)`. The text is read only after the
  // script itself has returned false.
  bool fail(const std::string& why) {
    failure = why;
    return false;
  }

  // Public because runTour takes the screenshot from it and the reward stop queues raw pointer
  // events on it.
  std::unique_ptr<HeadlessDriver> driver;
  std::string failure;

private:
  // Depth first, an object before its children. An inactive object ends the search of its whole
  // branch, so a button on a hidden panel is not chosen even when its index matches. `pick` goes
  // down by reference, so the whole search uses one predicate object.
  template <class T, class Pick> static T* findIn(GameObject& o, Pick& pick) {
    if (!o.activeInHierarchy()) return nullptr;
    if (T* t = o.GetComponent<T>(); t && pick(*t)) return t;
    for (std::size_t i = 0; i < o.childCount(); ++i)
      if (T* t = findIn<T>(o.child(i), pick)) return t;
    return nullptr;
  }
};

using Store = std::map<std::string, int>;

// Works on its own copy and keeps the other entries. Scripts built on raceRunning need the key at
// 1 to go from the start button to the countdown; the guide stops leave it at 0 to get the guide
// pages.
Store guideDone(Store s = {}) {
  s[Data::KEY_GUIDE] = 1;
  return s;
}

/// The race up to its running state: start button, countdown.
bool raceRunning(Visit& v) {
  if (!v.open("GameScene") || !v.tapThe<GamePlay::ButtonStartClickListener>("start button")) return false;
  auto* screen = v.find<GamePlay::GameScreen>();
  // Steps one frame at a time so the wait ends on the frame the race starts, with 400 frames as
  // the limit. A missing screen skips the loop and is reported by the same check as a countdown
  // that never ends.
  for (int i = 0; i < 400 && screen && !screen->isRunning; ++i) v.frames(1);
  if (!screen || !screen->isRunning) return v.fail("the countdown did not start the race");
  // Lets the race move on from its first frame before a caller takes over.
  v.frames(60);
  return true;
}

/// The result overlay as a finish at `place` hands it over, over the frozen race.
bool raceResult(Visit& v, int place, int gold, float seconds) {
  if (!raceRunning(v)) return false;
  // Not null here: raceRunning returns true only after finding this screen and seeing it run.
  auto* screen = v.find<GamePlay::GameScreen>();
  GameObject* made = platform::Instantiate(screen->resultLayerTemplate);
  auto* result = made ? made->GetComponent<GamePlay::ResultLayer>() : nullptr;
  if (!result) return v.fail("no result overlay");
  screen->pauseGame();
  // The race has to stand still, but the pause overlay must not show in the picture along with the
  // result.
  if (screen->pauseLayer) screen->pauseLayer->SetActive(false);
  // The screen is given the overlay as its own, since it was created here and not by the screen.
  screen->resultLayer = made;
  // The first argument falls by 40 for each place: first gives 120 + 40 * 7 = 400, fifth gives 240
  // and eighth gives 120.
  result->setParams(120 + 40 * (8 - place), place, gold, seconds);
  v.frames(135); // the third star pops at 1.6 s and the buttons grow for 0.5 s
  return true;
}

// `page` counts from 0 and equals the number of taps on the next button: page 0 needs none, page 3
// needs three. The button is looked up again before each tap.
bool guidePage(Visit& v, int page) {
  if (!v.open("GameScene") || !v.tapThe<GamePlay::ButtonStartClickListener>("start button")) return false;
  v.frames(10);
  for (int i = 0; i < page; ++i) {
    if (!v.tapThe<GamePlay::NextGuideClickListener>("guide's next button")) return false;
    v.frames(10);
  }
  return true;
}

bool helpPage(Visit& v, int page) {
  if (!v.open("DialogDemo")) return false;
  auto* help = v.find<ScrollHelp>();
  if (!help) return v.fail("no help pages");
  v.frames(2);
  // Places the page directly instead of swiping to it: page 2 shifts the content by minus two
  // strides. The shift is relative, so it counts on the pages still being at the first one.
  // `Current` is set before updateDot, which takes no page argument.
  help->moveBy(-ScrollHelp::kPageStride * float(page));
  help->Current = page;
  help->updateDot();
  v.frames(2);
  return true;
}

// `frames` decides which moment of the card is shown. The card is checked after those frames have
// run, so one that never opened and one that has already gone both fail the stop.
bool adCard(Visit& v, bool rewarded, int frames) {
  if (!v.open("MapScene")) return false;
  v.frames(kSettle);
  AdsManager* ads = AdsManager::instance.get();
  if (!ads) return v.fail("no ad manager");
  rewarded ? ads->ShowVideoAds() : ads->ShowInterstitialAd();
  v.frames(frames);
  auto* overlay = platform::ScreenOverlay::current();
  if (!overlay || !overlay->showing()) return v.fail("no ad card showed (are ads off?)");
  return true;
}

struct Stop {
  TourStop info;
  Store store;
  // Returns true with the visit left on the exact frame to be saved, or false with the visit's
  // `failure` set.
  std::function<bool(Visit&)> go;
  bool ads = true; // false: the stop's screen without the cards an ad would lay over it
};

// Builds the list afresh on each call, in the order of the tour. The scripts run after this
// function has returned, so loop values such as `page` and `button` must be captured by value.
std::vector<Stop> stops() {
  // Worlds 0 and 1 get 15 in their level keys and world 2 gets 2; world 3 keeps the first-run 1.
  Store threeWorlds{{Data::KEY_WORLD_MAP, 3}, {Data::key(Data::KEY_LEVEL, 0), 15}, {Data::key(Data::KEY_LEVEL, 1), 15},
                    {Data::key(Data::KEY_LEVEL, 2), 2}};
  Store sixLevels{{Data::key(Data::KEY_LEVEL, 1), 6}, {Data::KEY_WORLD_MAP, 2}};
  const int stars[] = {3, 2, 1, 3, 0};
  // Star keys use the level number across all worlds, so world 1 starts at 1 * 15 = 15: key_star15
  // to key_star19 receive 3, 2, 1, 3 and 0. The sixth open level, key_star20, keeps its first-run
  // 0.
  for (int i = 0; i < 5; ++i) sixLevels[Data::key(Data::KEY_STAR, 15 + i)] = stars[i];
  Store recordTwo = guideDone({{Data::key(Data::KEY_STAR, 0), 2}});

  std::vector<Stop> s;
  // The main menu after its intro (the label drops in at 2 s), then each of its layers.
  constexpr int kIntro = 160;
  s.push_back({{"menu", "main menu after its intro"}, {}, [](Visit& v) {
                 if (!v.open("MainMenuScene")) return false;
                 v.frames(kIntro);
                 return true;
               }});
  s.push_back({{"menu_settings", "main menu, the settings panel"}, {}, [](Visit& v) {
                 if (!v.open("MainMenuScene")) return false;
                 v.frames(kIntro);
                 if (!v.tapButton<MainMenu::ButtonClickListener>(MainMenu::ButtonClickListener::SETTINGS, "settings button"))
                   return false;
                 v.frames(kSettle);
                 return true;
               }});
  // Both pages are reached through the settings panel, so one script serves them and only the last
  // button differs.
  for (const auto& [name, what, button] :
       {std::tuple{"menu_information", "settings, the information page", Settings::ButtonClickListener::INFO},
        std::tuple{"menu_help", "settings, the help pages", Settings::ButtonClickListener::HELP}})
    s.push_back({{name, what}, {}, [button](Visit& v) {
                   if (!v.open("MainMenuScene")) return false;
                   v.frames(kIntro);
                   if (!v.tapButton<MainMenu::ButtonClickListener>(MainMenu::ButtonClickListener::SETTINGS,
                                                                   "settings button"))
                     return false;
                   v.frames(kSettle);
                   if (!v.tapButton<Settings::ButtonClickListener>(button, "settings panel's button")) return false;
                   // The information page gets 4 * 45 = 180 frames, the help pages 45.
                   v.frames(button == Settings::ButtonClickListener::INFO ? 4 * kSettle : kSettle); // the credits scroll in
                   return true;
                 }});
  s.push_back({{"menu_free_gold", "main menu, the free-gold question"}, {}, [](Visit& v) {
                 if (!v.open("MainMenuScene")) return false;
                 v.frames(kIntro);
                 if (!v.tapButton<MainMenu::ButtonClickListener>(MainMenu::ButtonClickListener::FREE_GOLD, "gold button"))
                   return false;
                 v.frames(kSettle);
                 return true;
               }});
  s.push_back({{"map_fresh", "world map, first run: one world open"}, {}, [](Visit& v) {
                 if (!v.open("MapScene")) return false;
                 v.frames(kSettle);
                 return true;
               }});
  s.push_back({{"map_three_worlds", "world map with three worlds open"}, threeWorlds, [](Visit& v) {
                 if (!v.open("MapScene")) return false;
                 v.frames(kSettle);
                 return true;
               }});
  s.push_back({{"map_watch_ad_dialog", "world map, the watch-a-video question"}, {}, [](Visit& v) {
                 if (!v.open("MapScene")) return false;
                 v.frames(kSettle);
                 // Calls the screen's own method instead of tapping a button for it.
                 if (auto* map = v.find<MapScreen>()) map->WatchRewardVideoAds();
                 v.frames(kSettle);
                 return true;
               }});
  s.push_back({{"board_world1", "level board of world 1: six levels open, stars on five"}, sixLevels, [](Visit& v) {
                 // Has to be set inside the script, because the Visit constructor puts the
                 // selection back to 0, and before the scene opens, so that the board finds world
                 // 1 from its first frame.
                 Attr::currentWorld = 1;
                 if (!v.open("LevelScene")) return false;
                 v.frames(90);
                 return true;
               }});
  // Sets no world and relies on the constructor's reset to 0.
  s.push_back({{"board_world0_fresh", "level board of world 0 on the first run"}, {}, [](Visit& v) {
                 if (!v.open("LevelScene")) return false;
                 v.frames(90);
                 return true;
               }});
  s.push_back({{"board_watch_ad_dialog", "level board, the watch-a-video question"}, sixLevels, [](Visit& v) {
                 Attr::currentWorld = 1;
                 if (!v.open("LevelScene")) return false;
                 v.frames(90);
                 if (auto* board = v.find<LevelScreen>()) board->WatchRewardVideoAds();
                 v.frames(kSettle);
                 return true;
               }});
  // The shop, on the road from world 0's board: 45 stars, so four skills are open.
  Store starred;
  for (int level = 0; level < 15; ++level) starred[Data::key(Data::KEY_STAR, level)] = 3;
  // The first animal shown follows from the reset selection, index 0, whose unlock key has the
  // first-run value 1.
  s.push_back({{"shop_owned", "shop: the dog, owned, with its upgrade panel"}, starred, [](Visit& v) {
                 if (!v.open("ShopScene")) return false;
                 v.frames(kSettle);
                 return true;
               }});
  // One step on is index 1, whose unlock key is still 0. The stars in the store do not change that
  // key.
  s.push_back({{"shop_locked", "shop: the next animal, locked, with its price"}, starred, [](Visit& v) {
                 if (!v.open("ShopScene")) return false;
                 v.frames(kSettle);
                 if (!v.tapButton<NextPrevClickListener>(1, "next-animal arrow")) return false;
                 v.frames(kSettle);
                 return true;
               }});
  // Only the coins are raised, from 1000 to 5000; every star key keeps its first-run 0, which
  // leaves the stars as the thing lacking.
  s.push_back({{"shop_buy_short_of_stars", "shop: buying with the gold but not the stars"}, {{Data::KEY_COIN, 5000}}, [](Visit& v) {
                 if (!v.open("ShopScene")) return false;
                 v.frames(kSettle);
                 if (!v.tapButton<NextPrevClickListener>(1, "next-animal arrow")) return false;
                 v.frames(kSettle);
                 if (!v.tapThe<BuyButtonClickListener>("buy button")) return false;
                 v.frames(kSettle);
                 return true;
               }});
  s.push_back({{"shop_skills", "shop: the skill page"}, starred, [](Visit& v) {
                 if (!v.open("ShopScene")) return false;
                 v.frames(kSettle);
                 if (!v.tapThe<NextShopButtonListener>("next button")) return false;
                 v.frames(kSettle);
                 return true;
               }});
  s.push_back({{"shop_no_skill_question", "shop: Play with no skill chosen"}, starred, [](Visit& v) {
                 if (!v.open("ShopScene")) return false;
                 v.frames(kSettle);
                 if (!v.tapThe<NextShopButtonListener>("next button")) return false;
                 v.frames(kSettle);
                 if (!v.tapThe<PickPlayButton>("play button")) return false;
                 v.frames(kSettle);
                 return true;
               }});
  // Names count from 1 and the script from 0: page 0 becomes help_page_1.
  for (int page = 0; page < ScrollHelp::kPages; ++page)
    s.push_back({{"help_page_" + std::to_string(page + 1), "help pages, page " + std::to_string(page + 1)}, {},
                 [page](Visit& v) { return helpPage(v, page); }});
  s.push_back({{"race_start", "race start overlay: level title, goals, start button"}, {}, [](Visit& v) {
                 if (!v.open("GameScene")) return false;
                 v.frames(30);
                 return true;
               }});
  // The reset selection is world 0, level 0, so the record to fill is key_star0.
  s.push_back({{"race_start_two_stars", "race start overlay of a level recorded with two stars"}, recordTwo,
               [](Visit& v) {
                 if (!v.open("GameScene")) return false;
                 v.frames(30);
                 return true;
               }});
  for (int page = 0; page < 4; ++page)
    s.push_back({{"race_guide_" + std::to_string(page + 1), "first race: guide page " + std::to_string(page + 1)}, {},
                 [page](Visit& v) { return guidePage(v, page); }});
  // Does not use raceRunning, which would run on past the countdown; 75 frames after the tap are
  // meant to fall inside it.
  s.push_back({{"race_countdown", "race countdown"}, guideDone(), [](Visit& v) {
                 if (!v.open("GameScene") || !v.tapThe<GamePlay::ButtonStartClickListener>("start button")) return false;
                 v.frames(75);
                 return true;
               }});
  s.push_back({{"race_running", "race under way"}, guideDone(), [](Visit& v) { return raceRunning(v); }});
  s.push_back({{"race_pause", "race pause overlay"}, guideDone(), [](Visit& v) {
                 if (!raceRunning(v) || !v.tapThe<GamePlay::PauseButtonClickListener>("pause button")) return false;
                 v.frames(10);
                 return true;
               }});
  s.push_back({{"race_quit_dialog", "race, the back key's quit question"}, guideDone(), [](Visit& v) {
                 if (!raceRunning(v)) return false;
                 v.key(platform::KeyCode::Escape);
                 v.frames(kSettle);
                 return true;
               }});
  // The closing `false` installs the bridge without ads, so no card can cover the result.
  s.push_back({{"race_result_3_stars", "result of a first place"}, guideDone(),
               [](Visit& v) { return raceResult(v, 1, 37, 45.678f); }, false});
  s.push_back({{"race_result_1_star", "result of a fifth place"}, guideDone(),
               [](Visit& v) { return raceResult(v, 5, 12, 71.25f); }, false});
  s.push_back({{"race_result_0_stars", "result of a last place: no next button"}, guideDone(),
               [](Visit& v) { return raceResult(v, 8, 3, 96.5f); }, false});
  s.push_back({{"ads_interstitial", "house interstitial card, closable"}, {},
               [](Visit& v) { return adCard(v, false, 150); }});
  s.push_back({{"ads_rewarded", "house rewarded card, counting down"}, {},
               [](Visit& v) { return adCard(v, true, 120); }});
  // Waits 330 frames against the 120 of the counting-down stop, because the card must have run
  // long enough to offer its close button.
  s.push_back({{"ads_reward_toast", "after a watched video: the gold and its toast"}, {}, [](Visit& v) {
                 if (!adCard(v, true, 330)) return false;
                 auto* overlay = platform::ScreenOverlay::current();
                 const auto close = overlay ? overlay->closeControl() : std::nullopt;
                 if (!close) return v.fail("the rewarded card shows no close button");
                 // Aims at the middle of the button: x = 10 with width 40 gives 30. The input
                 // queue is fed device coordinates here, hence the conversion.
                 const Vector2 device = platform::ScreenOverlay::toDevice({close->x + close->width / 2, close->y + close->height / 2});
                 // The close button is a rectangle of the overlay and not a GameObject, so
                 // Visit::tap cannot reach it. Press and release are queued together and handled
                 // in the frames that follow.
                 v.driver->runtime().input().queuePointerDown(device);
                 v.driver->runtime().input().queuePointerUp(device);
                 v.frames(40);
                 return true;
               }});
  return s;
}

} // namespace

// Builds the full list but runs no script, so asking for the names starts no runtime.
std::vector<TourStop> tourStops() {
  std::vector<TourStop> out;
  for (const Stop& s : stops()) out.push_back(s.info);
  return out;
}

int runTour(const std::filesystem::path& folder, const platform::ProjectSettings& settings,
            const std::function<void(bool off)>& installAds) {
  platform::Audio::useRecorder();
  std::ofstream index(folder / "index.txt");
  int failed = 0;
  for (const Stop& stop : stops()) {
    // Lives for one pass of the loop, also when `continue` leaves it early, so one stop's driver
    // is destroyed before the next stop's is created.
    Visit v(settings, installAds, stop.store, stop.ads);
    std::string error;
    const auto file = folder / (stop.info.name + ".png");
    // A failed stop is logged and counted, and the tour goes on. The reason comes from the visit
    // here, but from `error` when saving the picture fails.
    if (!stop.go(v)) {
      platform::Log::error("tour: ", stop.info.name, ": ", v.failure);
      ++failed;
      continue;
    }
    if (!v.driver->saveScreenshot(file, error)) {
      platform::Log::error("tour: ", stop.info.name, ": ", error);
      ++failed;
      continue;
    }
    // Reached only after the picture was saved, so the index names no stop that failed.
    index << stop.info.name << ".png  " << stop.info.what << '\n';
  }
  // The overlay and the store backend are process-wide and would otherwise stay set after the last
  // visit is gone.
  platform::ScreenOverlay::install(nullptr);
  platform::Prefs::setBackend(nullptr);
  return failed ? 1 : 0;
}

} // namespace app
