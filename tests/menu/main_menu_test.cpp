/*
 * Runs the main menu scene frame by frame without a window and checks its intro, buttons, settings
 * panel, help pages, watch-ad dialog, back key, store link and controller path. Sounds go to a
 * recorder, ad calls to a scripted bridge and links to a replaceable opener, so the outcome can be
 * read back. What a tap or key does depends on the shared InputController::Name, which the layers
 * set as they open and close. SetUp() starts a scene; tests that need a fresh one call TearDown()
 * and then start() themselves. The link and settings-file rules are tested without a scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/ads_manager.h"
#include "ads/ads_settings.h"
#include "core/attr.h"
#include "core/data.h"
#include "core/event_manager.h"
#include "core/sound_manager.h"
#include "dialog/dialog_vantor.h"
#include "input/input_controller.h"
#include "input/input_names.h"
#include "input/input_processor.h"
#include "input/pad_navigator.h"
#include "platform/app/headless_driver.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_recorder.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/project_settings.h"
#include "platform/core/resources.h"
#include "platform/core/runtime.h"
#include "platform/prefs/prefs.h"
#include "platform/render/sprite_renderer.h"
#include "platform/window/application.h"
#include "screens/main_menu.h"
#include "screens/main_menu_screen.h"
#include "screens/menu_settings.h"
#include "screens/settings.h"
#include "support/screen_ads.h"
#include "toolkit/actor.h"

using platform::Application;
using platform::GameObject;
using platform::KeyCode;
using platform::Vector2;

namespace {

constexpr int kFps = 60;

// Where things are on the virtual screen (origin bottom-left), from the scene's layout.
constexpr Vector2 kStore{740, 385}, kSettings{745, 260}, kGold{735, 135};
// After the intro a tap here is taken by no button, and such a tap opens the map.
constexpr Vector2 kEmpty{400, 300}; // over the animals: nothing tappable
constexpr Vector2 kMusic{320, 290}, kSound{480, 290}, kHelp{320, 160}, kInfo{480, 160}, kClose{650, 395};
constexpr Vector2 kHelpClose{678, 424};
constexpr Vector2 kDialogOk{305, 180}, kDialogClose{495, 180};

/// The real "MainMenuScene" on a memory store, the sound recorder and a scripted ad bridge, with
/// the kept objects the app makes before the first screen (the event bus and the ad manager).
class MainMenuTest : public testing::Test {
protected:
  void SetUp() override { start(); }

  // The recorder, the resource folders and the bridge are in place before the scene loads, so what
  // it plays, reads or sends from its first moment is caught. Other roots can be passed to put a
  // test's own asset folder in front. SoundManager's switches are left alone here, so a test can
  // set them between TearDown() and start().
  void start(std::vector<std::filesystem::path> roots = platform::Resources::defaultRoots()) {
    platform::Prefs::setBackend(platform::makeMemoryPrefs());
    platform::Resources::setRoots(std::move(roots));
    platform::Resources::clearCache();
    platform::Log::forgetOnceKeys();
    recorder = &platform::Audio::useRecorder();
    // Without an opener a link is recorded and nothing is launched, so a tap on the store button
    // starts no browser unless a test sets an opener of its own.
    Application::setUrlOpener(nullptr);
    Application::clearOpenedURLs();
    std::string error;
    auto settings = platform::loadProjectSettings(error);
    ASSERT_TRUE(settings) << error;
    bridge = testsupport::installScriptedAds();
    ASSERT_NE(bridge, nullptr);
    driver = std::make_unique<platform::HeadlessDriver>(*settings);
    testsupport::addKeptObjects(driver->runtime());
    ASSERT_TRUE(driver->loadScene("MainMenuScene"));
    buttons = driver->get<MainMenu::Buttons>("Buttons");
    ASSERT_NE(buttons, nullptr);
    // The buttons stand in a fixed order: 0 is the store, 1 the settings, 2 the free gold. The
    // settings panel is reached through button 1, and most tests work on it.
    auto* settingsButton = buttons->buttons[1]->GetComponent<MainMenu::ButtonClickListener>();
    ASSERT_NE(settingsButton, nullptr);
    layer = settingsButton->settingLayer.get();
    ASSERT_NE(layer, nullptr);
  }

  // The driver goes first, while the services its objects may use are still installed. The rest is
  // static state that would otherwise reach the next test: the opener with its captured locals,
  // the input mode and flags, and the music and sound switches with their handles.
  void TearDown() override {
    driver.reset();
    platform::Bridge::install(nullptr);
    platform::Resources::setRoots(platform::Resources::defaultRoots());
    platform::Resources::clearCache();
    platform::Prefs::setBackend(nullptr);
    platform::Audio::shutdown();
    Application::setUrlOpener(nullptr);
    Application::clearOpenedURLs();
    Attr::reset();
    InputController::Name.clear();
    InputController::Enabled = true;
    InputController::IsScreen = true;
    SoundManager::isMusic = SoundManager::isSound = true;
    SoundManager::bgMusic.reset();
    SoundManager::btSound.reset();
  }

  // Rounded and not cut off, so a product that comes out just below a whole number does not lose a
  // frame.
  void seconds(double s) { driver->step(static_cast<int>(std::lround(s * kFps))); }
  /// Runs until `t` seconds after the scene's start.
  void until(double t) {
    const int frame = static_cast<int>(std::lround(t * kFps));
    // The time is absolute, counted in the driver's frames, and a moment that has already passed
    // runs nothing. The times in a table therefore hold just for a scene that was freshly started.
    if (frame > driver->frame()) driver->step(frame - driver->frame());
  }
  // Past the last intro milestone, the logo fully grown by 2.37 s, and past the moment input is
  // switched on.
  void afterIntro() { until(2.5); }
  void tap(Vector2 where) {
    driver->tap(where);
    driver->step(2);
  }
  void back() {
    driver->pressKey(KeyCode::Escape);
    driver->step(2);
  }
  std::string sceneAfterAFrame() {
    driver->step(1);
    return driver->runtime().activeScene().name();
  }
  bool quit() const { return driver->runtime().quitRequested(); }

  GameObject& button(int i) const { return *buttons->buttons[static_cast<std::size_t>(i)]; }
  GameObject* setLayer() const { return layer->setLayer.get(); }
  GameObject* infoLayer() const { return layer->infoLayer.get(); }
  GameObject* blackScreen() const { return layer->blackScreen.get(); }
  // The help pages are held by the listener on the settings page's first child, so the order of
  // the children matters here. Gives null if that child has no such listener.
  GameObject* helpLayer() const {
    auto* l = setLayer()->child(0).GetComponent<Settings::ButtonClickListener>();
    return l ? l->helpLayer.get() : nullptr;
  }
  // Gives null both when no child has the name and when the named child has no listener.
  Settings::ButtonClickListener* settingsButton(const char* name) const {
    for (std::size_t i = 0; i < setLayer()->childCount(); ++i)
      if (setLayer()->child(i).name() == name) return setLayer()->child(i).GetComponent<Settings::ButtonClickListener>();
    return nullptr;
  }
  bool panelShown() const { return layer->gameObject().activeSelf(); }
  GameObject* dialog() const {
    return button(2).GetComponent<MainMenu::ButtonClickListener>()->watchAdsDialog.get();
  }
  // Counts the tracks sounding now and not those ever started: switching the music off brings it
  // back to 0, and a second track started on top of the first would make it 2.
  int menuTracks() const { return static_cast<int>(recorder->playing("Sounds/menu").size()); }
  // Counts since the last bridge->clear(), or since start() if there was none.
  int calls(const std::string& method) const {
    int n = 0;
    for (const auto& m : bridge->methods()) n += m == method;
    return n;
  }

  std::unique_ptr<platform::HeadlessDriver> driver;
  std::shared_ptr<ads::ScriptedBridge> bridge;
  platform::AudioRecorder* recorder = nullptr;
  // This and the next pointer belong to the menu scene that start() loaded. Read them while that
  // scene is up; each start() fetches them again.
  MainMenu::Buttons* buttons = nullptr;
  Settings::SettingLayer* layer = nullptr;
};

TEST_F(MainMenuTest, IntroRunsOnItsTimetable) {
  // Looked up each time: every milestone runs on a fresh scene.
  auto logo = [this] { return driver->find("Logo"); };
  auto label = [this] { return driver->find("TouchText"); };
  auto text = [this] { return driver->find("TouchText/Text"); };
  auto animal = [this](int k) { return driver->find(std::string("MainMenuAnimals/") + (k == 0 ? "Dog" : k == 1 ? "Rabbit" : "Hippo")); };
  // These values are later compared without a tolerance. A movement that has ended must stand
  // exactly on its end value, so "nearly there" does not count as done.
  auto x = [](GameObject* o) { return o->transform().localPosition().x; };
  auto scale = [](GameObject* o) { return o->transform().localScale().x; };
  struct Milestone {
    const char* what;
    double before, after; // false just before, true just after
    std::function<bool()> done;
  };
  // The two times bracket the moment: the store button must not be in place at 0.75 s and must be
  // at 0.85 s. The checks go through the fixture and the lookups above when they are called, so
  // they see the scene started for their own milestone and not the one that was up when the table
  // was built.
  const Milestone milestones[] = {
      {"store button in", 0.75, 0.85, [&] { return x(&button(0)) == 3.4f; }},
      {"settings button in", 0.95, 1.05, [&] { return x(&button(1)) == 3.45f; }},
      {"free-gold button in", 1.15, 1.25, [&] { return x(&button(2)) == 3.35f; }},
      {"menu music", 1.38, 1.45, [&] { return menuTracks() == 1; }},
      {"roga call", 1.38, 1.45, [&] { return !recorder->playing("Sounds/roga").empty(); }},
      {"animals grown", 1.78, 1.87,
       [&] { return scale(animal(0)) == 1.0f && scale(animal(1)) == 1.0f && scale(animal(2)) == 1.0f; }},
      {"logo grown", 2.28, 2.37, [&] { return scale(logo()) == 1.0f; }},
      {"label landed", 2.05, 2.15, [&] { return label()->transform().localPosition().y == -1.85f && x(label()) == 0; }},
      {"input on in the menu mode", 1.98, 2.2,
       [&] { return InputController::Enabled && InputController::Name == InputNames::MAINMENU; }},
  };
  // Before anything: the banner is hidden, the animals and the logo are small and input is off.
  driver->step(1);
  // Read after a single frame: the banner is hidden once, right at the start, and not shown.
  EXPECT_EQ(calls("HideBannerFb"), 1);
  EXPECT_EQ(calls("ShowBannerFb"), 0);
  EXPECT_FALSE(InputController::Enabled);
  EXPECT_EQ(scale(logo()), 0.0f);
  EXPECT_EQ(scale(animal(0)), 0.0f);
  for (const Milestone& m : milestones) {
    SCOPED_TRACE(m.what);
    // Each check runs on its own fresh menu, so a milestone's times are from the scene's start.
    TearDown();
    start();
    until(m.before);
    EXPECT_FALSE(m.done()) << "already at " << m.before << " s";
    until(m.after);
    EXPECT_TRUE(m.done()) << "not yet at " << m.after << " s";
  }
  // The label blinks from 2.1 s: its plate and its words fade out and in every 0.1 s.
  TearDown();
  start();
  // From here 24 frames cover 0.4 s, longer than a single fade. One sample a frame need not hit
  // the exact ends of a fade, hence the loose limits 0.2 and 0.8.
  until(2.25);
  std::vector<float> alphas;
  for (int i = 0; i < 24; ++i) {
    driver->step(1);
    alphas.push_back(text()->GetComponent<platform::SpriteRenderer>()->color.a);
  }
  EXPECT_LT(*std::min_element(alphas.begin(), alphas.end()), 0.2f);
  EXPECT_GT(*std::max_element(alphas.begin(), alphas.end()), 0.8f);
  // The drawn words are separate sprites below the plate, so fading the plate alone would leave
  // them solid. The first of them stands for the rest.
  const GameObject& words = text()->child(0);
  ASSERT_EQ(words.name(), "BitmapFont");
  ASSERT_GT(words.childCount(), 0u);
  EXPECT_EQ(words.child(0).GetComponent<platform::SpriteRenderer>()->color.a,
            text()->GetComponent<platform::SpriteRenderer>()->color.a)
      << "the words take the plate's blink";
}

// The settings button stands still from about 1.05 s, so the tap at 1.5 s hits it, and the input
// being off is what stops it. The last row also shows that a tap taken by a button does not open
// the map as well.
TEST_F(MainMenuTest, TapsDuringTheIntroDoNothingAndATapThatNoButtonTakesOpensTheMap) {
  struct Case {
    const char* name;
    double at;
    Vector2 where;
    const char* scene;
    bool panel;
  };
  const Case cases[] = {
      {"empty spot during the intro", 1.0, kEmpty, "MainMenuScene", false},
      {"settings button in place, during the intro", 1.5, kSettings, "MainMenuScene", false},
      {"empty spot after the intro", 2.5, kEmpty, "MapScene", false},
      {"settings button after the intro", 2.5, kSettings, "MainMenuScene", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    start();
    until(c.at);
    tap(c.where);
    EXPECT_EQ(sceneAfterAFrame(), c.scene);
    // The panel belongs to the menu scene and cannot be asked about once the map has replaced it.
    if (std::string(c.scene) == "MainMenuScene") {
      EXPECT_EQ(panelShown(), c.panel);
    }
  }
}

TEST_F(MainMenuTest, SettingsPanelSlidesInOverTheBackdropAndACloseMidSlideCancelsIt) {
  afterIntro();
  tap(kSettings);
  EXPECT_EQ(InputController::Name, InputNames::DIALOG);
  EXPECT_TRUE(panelShown());
  EXPECT_TRUE(blackScreen()->activeSelf());
  seconds(0.1);
  const float midway = layer->transform().localPosition().y;
  EXPECT_GT(midway, 0.3f) << "still sliding down";
  // Closed while sliding: the slide stops and the panel is parked above the screen.
  layer->setVisibled(false, false);
  EXPECT_FALSE(panelShown());
  EXPECT_FALSE(blackScreen()->activeSelf());
  // The slide is run by an Actor component on the panel. If it stayed behind, it would go on
  // moving the hidden panel and the next opening would start from the wrong height.
  EXPECT_EQ(layer->GetComponent<Actor>(), nullptr);
  EXPECT_EQ(layer->transform().localPosition().y, Settings::SettingLayer::kHiddenY);
  // The next opening is a fresh slide from there.
  layer->setVisibled(true, true);
  driver->step(2);
  // Two frames into the new slide the panel is still near its parked height. A slide that carried
  // on from the cancelled one would be much lower.
  EXPECT_GT(layer->transform().localPosition().y, 3.0f);
  // With the two frames above this makes 35 frames. The panel must then be exactly at 0 in both
  // axes, not just close to it.
  seconds(0.55);
  EXPECT_EQ(layer->transform().localPosition().y, 0.0f);
  EXPECT_EQ(layer->transform().localPosition().x, 0.0f);
}

TEST_F(MainMenuTest, SwitchesFlipMusicAndSoundAndShowTheirState) {
  afterIntro();
  ASSERT_EQ(menuTracks(), 1);
  tap(kSettings);
  seconds(0.6);
  auto face = [this](const char* name) { return settingsButton(name)->GetComponent<platform::SpriteRenderer>()->sprite; };
  auto* music = settingsButton("Music");
  auto* sound = settingsButton("Sound");
  // In both sprite lists entry 0 is the picture for "on" and entry 1 the one for "off".
  EXPECT_EQ(face("Music"), music->musicSprites[0]);
  EXPECT_EQ(face("Sound"), sound->soundSprites[0]);

  tap(kMusic);
  EXPECT_FALSE(SoundManager::isMusic);
  EXPECT_EQ(face("Music"), music->musicSprites[1]);
  EXPECT_EQ(menuTracks(), 0) << "music off stops the track";
  tap(kMusic);
  EXPECT_TRUE(SoundManager::isMusic);
  EXPECT_EQ(face("Music"), music->musicSprites[0]);
  ASSERT_EQ(menuTracks(), 1);
  // The first track had been running for well over a second when it was stopped, so a position
  // below 0.1 s means a new start and not a resume.
  EXPECT_LT(recorder->playing("Sounds/menu")[0].position, 0.1) << "switched back on, the track starts over";

  tap(kSound);
  EXPECT_FALSE(SoundManager::isSound);
  EXPECT_EQ(face("Sound"), sound->soundSprites[1]);
  // Counted when the sound is already off. The next tap switches it back on but must not click
  // itself, so the count has to stay the same.
  const std::size_t clicks = recorder->playing("Sounds/click").size();
  tap(kSound);
  EXPECT_EQ(recorder->playing("Sounds/click").size(), clicks) << "the click of a silenced menu";
  EXPECT_TRUE(SoundManager::isSound);
  EXPECT_EQ(face("Sound"), sound->soundSprites[0]);
  EXPECT_TRUE(panelShown()) << "switches leave the panel open";
}

// The switches are static and outlive a scene. They are set after TearDown(), which puts both back
// to on, and before start(), so the new menu begins with them. Both the playing music and the
// pictures must follow them, although no switch was tapped in this scene.
TEST_F(MainMenuTest, SwitchesFlippedEarlierShowWhenThePanelIsFirstShown) {
  struct Case {
    bool music, sound;
  };
  for (const Case c : {Case{false, true}, Case{true, false}, Case{false, false}}) {
    SCOPED_TRACE(testing::Message() << "music " << c.music << ", sound " << c.sound);
    TearDown();
    SoundManager::isMusic = c.music; // as a race's pause layer leaves them
    SoundManager::isSound = c.sound;
    start();
    afterIntro();
    EXPECT_EQ(menuTracks(), c.music ? 1 : 0) << "with music off the menu stays silent";
    tap(kSettings);
    seconds(0.6);
    auto* music = settingsButton("Music");
    auto* sound = settingsButton("Sound");
    EXPECT_EQ(music->GetComponent<platform::SpriteRenderer>()->sprite, music->musicSprites[c.music ? 0 : 1]);
    EXPECT_EQ(sound->GetComponent<platform::SpriteRenderer>()->sprite, sound->soundSprites[c.sound ? 0 : 1]);
  }
}

TEST_F(MainMenuTest, InformationPageAndHelpPagesOpenAndClose) {
  afterIntro();
  tap(kSettings);
  seconds(0.6);
  tap(kInfo);
  EXPECT_FALSE(setLayer()->activeSelf());
  EXPECT_TRUE(infoLayer()->activeSelf());
  // The same button does two jobs: on the information page it leads back to the settings page, and
  // there it closes the panel. The mode stays "dialog" after the first tap and returns to the
  // menu's after the second.
  tap(kClose); // from the information page back to the settings page
  EXPECT_TRUE(setLayer()->activeSelf());
  EXPECT_FALSE(infoLayer()->activeSelf());
  EXPECT_EQ(InputController::Name, InputNames::DIALOG);
  tap(kClose);
  EXPECT_FALSE(panelShown());
  EXPECT_FALSE(blackScreen()->activeSelf());
  EXPECT_EQ(InputController::Name, InputNames::MAINMENU);
  EXPECT_EQ(layer->transform().localPosition().y, Settings::SettingLayer::kHiddenY);
  // The closing tap gives the mode back to the menu. If the same tap then counted as one that no
  // button took, it would open the map.
  EXPECT_EQ(sceneAfterAFrame(), "MainMenuScene") << "the close tap is not a tap on the screen";

  tap(kSettings);
  seconds(0.6);
  tap(kHelp);
  EXPECT_FALSE(panelShown());
  EXPECT_TRUE(blackScreen()->activeSelf()) << "the backdrop stays under the help pages";
  // helpLayer() still finds the pages with the panel hidden, because it follows child and listener
  // references and asks nobody to be active.
  ASSERT_NE(helpLayer(), nullptr);
  EXPECT_TRUE(helpLayer()->activeSelf());
  EXPECT_EQ(InputController::Name, InputNames::DIALOG);
  tap(kHelpClose);
  EXPECT_FALSE(helpLayer()->activeSelf());
  EXPECT_FALSE(blackScreen()->activeSelf());
  EXPECT_EQ(InputController::Name, InputNames::MAINMENU);
  EXPECT_EQ(sceneAfterAFrame(), "MainMenuScene");
}

// Each row opens a layer and presses the key once. Settings and help close to the menu, the
// information page goes back to the settings page, and the watch-ad dialog ignores the key and
// keeps its mode. None of these four may quit.
TEST_F(MainMenuTest, BackKeyClosesTheOpenLayerAndQuitsOnlyFromTheMenuItself) {
  struct Case {
    const char* name;
    std::function<void()> open;
    std::function<bool()> closed; // what the first back key leaves
    bool quitsAtOnce;
  };
  const Case cases[] = {
      {"the menu itself", [] {}, [] { return true; }, true},
      {"settings page", [&] { tap(kSettings); seconds(0.6); },
       [&] { return !panelShown() && InputController::Name == InputNames::MAINMENU; }, false},
      {"information page", [&] { tap(kSettings); seconds(0.6); tap(kInfo); },
       [&] { return panelShown() && setLayer()->activeSelf() && !infoLayer()->activeSelf(); }, false},
      {"help pages", [&] { tap(kSettings); seconds(0.6); tap(kHelp); },
       [&] { return !helpLayer()->activeSelf() && !blackScreen()->activeSelf(); }, false},
      {"watch-ad dialog", [&] { tap(kGold); seconds(0.6); },
       [&] { return dialog()->activeSelf() && InputController::Name == InputNames::DIALOG; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    start();
    afterIntro();
    c.open();
    back();
    EXPECT_EQ(quit(), c.quitsAtOnce);
    EXPECT_TRUE(c.closed());
    // The second key is tried just where the first one gave the mode back to the menu. The
    // watch-ad dialog still holds "dialog" here, so a quit is not expected from it.
    if (InputController::Name == InputNames::MAINMENU && !c.quitsAtOnce) {
      back();
      EXPECT_TRUE(quit()) << "a second back key on the menu quits";
    }
  }
  // During the intro the back key does nothing.
  TearDown();
  start();
  until(1.0);
  back();
  EXPECT_FALSE(quit());
}

TEST_F(MainMenuTest, BackKeyThatClosesALayerDoesNotQuitWhicheverHandlerRunsFirst) {
  // The menu's own back-key check moved to the end of the frame's order, after the panel's and
  // the help pages' own checks, which then close their layer before it looks.
  GameObject* original = driver->find("MainMenuScreen");
  ASSERT_NE(original, nullptr);
  // Swapped before the test steps a frame, so the replacement runs the whole intro and the times
  // of afterIntro() still hold for it.
  platform::Destroy(original);
  driver->runtime().createObject("MainMenuScreen (last)")->AddComponent<MainMenuScreen>();
  afterIntro();
  tap(kSettings);
  seconds(0.6);
  back();
  EXPECT_FALSE(panelShown());
  // The panel hands the mode back within the frame in which the key goes down. The menu looks
  // later in that frame and finds its own mode and a fresh key, so the mode alone cannot tell it
  // to keep still.
  EXPECT_FALSE(quit()) << "the key that closed the panel also quit the game";
  tap(kSettings);
  seconds(0.6);
  tap(kHelp);
  back();
  EXPECT_FALSE(helpLayer()->activeSelf());
  EXPECT_FALSE(quit()) << "the key that closed the help pages also quit the game";
  back();
  EXPECT_TRUE(quit());
}

// Both answers are given in the same scene without a restart, so the second round also shows that
// the dialog can be opened again after a confirm. The bridge is cleared per round to keep the two
// video counts apart.
TEST_F(MainMenuTest, FreeGoldButtonAsksFirstAndTheDialogGivesThePointerBack) {
  afterIntro();
  ASSERT_NE(dialog(), nullptr);
  EXPECT_FALSE(dialog()->activeSelf());
  struct Case {
    const char* name;
    Vector2 answer;
    int videos;
  };
  for (const Case c : {Case{"confirm", kDialogOk, 1}, Case{"close", kDialogClose, 0}}) {
    SCOPED_TRACE(c.name);
    bridge->clear();
    tap(kGold);
    EXPECT_TRUE(dialog()->activeSelf());
    EXPECT_EQ(InputController::Name, InputNames::DIALOG);
    EXPECT_EQ(calls("ShowVideAdFb"), 0) << "no video before the answer";
    // Lets the dialog finish its slide, so that its buttons stand where the tap goes.
    seconds(0.6);
    tap(c.answer);
    EXPECT_FALSE(dialog()->activeSelf());
    EXPECT_EQ(InputController::Name, InputNames::MAINMENU);
    EXPECT_EQ(calls("ShowVideAdFb"), c.videos);
    EXPECT_EQ(sceneAfterAFrame(), "MainMenuScene");
  }
}

TEST_F(MainMenuTest, ButtonsActOnlyInTheirOwnMode) {
  afterIntro();
  // The menu's buttons under the open watch-ad dialog ("dialog" mode).
  tap(kGold);
  seconds(0.6);
  ASSERT_EQ(InputController::Name, InputNames::DIALOG);
  tap(kStore);
  tap(kSettings);
  EXPECT_TRUE(Application::openedURLs().empty()) << "the store button acted under the dialog";
  EXPECT_FALSE(panelShown()) << "the settings button acted under the dialog";
  // Closing the dialog returns the mode to the menu; without that the next tap on the settings
  // button would be ignored too.
  tap(kDialogClose);
  // The panel's buttons while the menu has the pointer: shown, but not in "dialog" mode.
  tap(kSettings);
  seconds(0.6);
  // Forced by hand to split what otherwise goes together: the panel is visible but the mode is the
  // menu's. Each of the three taps has its own witness below: the music switch, the settings page
  // and the panel.
  InputController::Name = std::string(InputNames::MAINMENU);
  tap(kMusic);
  tap(kInfo);
  tap(kClose);
  EXPECT_TRUE(SoundManager::isMusic);
  EXPECT_TRUE(setLayer()->activeSelf());
  EXPECT_TRUE(panelShown());
}

TEST_F(MainMenuTest, StoreButtonOpensTheConfiguredLinkOrSaysItCannot) {
  std::string error;
  // The expected link is read from the shipped settings file, so changing the link there does not
  // break this test.
  auto configured = MainMenu::MenuSettings::load(error);
  ASSERT_TRUE(configured) << error;
  struct Case {
    const char* name;
    bool browserAvailable;
  };
  for (const Case c : {Case{"a browser", true}, Case{"no browser", false}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    start();
    std::vector<std::string> asked;
    // Set after start(), which removes any opener. It refers to this round's locals; the
    // TearDown() at the head of the next round, or the one after the test, drops it before it
    // could be called again.
    Application::setUrlOpener([&](const std::string& url) {
      asked.push_back(url);
      return c.browserAvailable;
    });
    afterIntro();
    bridge->clear();
    tap(kStore);
    // Compared as a whole list: the opener must be asked exactly once and with exactly this link,
    // whether or not it reports success.
    EXPECT_EQ(asked, std::vector<std::string>{configured->storeLink});
    EXPECT_EQ(InputController::Name, InputNames::MAINMENU) << "the menu keeps the pointer";
    std::vector<std::pair<std::string, bool>> expected;
    if (!c.browserAvailable) expected.push_back({MainMenu::ButtonClickListener::kNoStore, false});
    EXPECT_EQ(bridge->toasts(), expected);
    EXPECT_EQ(sceneAfterAFrame(), "MainMenuScene");
  }
}

TEST_F(MainMenuTest, StoreButtonWithoutAUsableLinkOpensNothingAndSaysSo) {
  // A settings file with a link that is not https, in an asset folder looked in first.
  const auto dir = std::filesystem::path(testing::TempDir()) / "menu_bad_link";
  std::filesystem::create_directories(dir / "MainMenu");
  std::ofstream(dir / "MainMenu" / "MenuSettings.json") << R"({ "storeLink": "file:///etc/passwd" })";
  TearDown();
  auto roots = platform::Resources::defaultRoots();
  // Folders are searched in order, so this one's settings file hides the shipped one while the
  // scene's other assets still come from the default folders. The roots have to be given to
  // start(), because the scene reads the file as it loads.
  roots.insert(roots.begin(), dir);
  start(roots);
  bool asked = false;
  // The assignment is also the returned value, so a call would be noted and reported as a success.
  Application::setUrlOpener([&](const std::string&) { return asked = true; });
  afterIntro();
  EXPECT_TRUE(button(0).GetComponent<MainMenu::ButtonClickListener>()->storeLink().empty());
  bridge->clear();
  tap(kStore);
  EXPECT_FALSE(asked);
  EXPECT_TRUE(Application::openedURLs().empty());
  EXPECT_EQ(bridge->toasts(), (std::vector<std::pair<std::string, bool>>{{MainMenu::ButtonClickListener::kNoStore, false}}));
  std::filesystem::remove_all(dir);
}

// Each expected error is looked for as a part of the message, so a row may give the whole text or
// just the piece that matters. The place is the file's name plus the path of the key, or the
// file's name and a line when the text is not complete JSON. An unknown key is refused just as a
// missing one is.
TEST(MenuSettings, TheStoreLinkMustBeAnHttpsLinkAndFaultsNameTheirPlace) {
  struct Case {
    const char* text;
    const char* error; // empty: accepted
  };
  const Case cases[] = {
      {R"({"storeLink": "https://example.com/game?id=2"})", ""},
      {R"(// comments are fine
          {"storeLink": "https://example.com"})", ""},
      {R"({"storeLink": "http://example.com"})", "MainMenu/MenuSettings.json: /storeLink: expected an https link"},
      {R"({"storeLink": "javascript:alert"})", "/storeLink: expected an https link"},
      {R"({"storeLink": "https://exa mple.com"})", "/storeLink: expected an https link"},
      {R"({"storeLink": "https://"})", "/storeLink: expected an https link"},
      {R"({"storeLink": "https:///etc/passwd"})", "/storeLink: expected an https link"},
      {R"({"storeLink": 7})", "/storeLink: expected a string"},
      {R"({})", "MainMenu/MenuSettings.json: /: missing key \"storeLink\""},
      {R"({"storeLink": "https://example.com", "other": 1})", "/other: unknown key \"other\""},
      {R"([1])", "expected an object"},
      {R"({"storeLink": )", "MainMenu/MenuSettings.json:1:"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto got = MainMenu::MenuSettings::parse(c.text, MainMenu::MenuSettings::kFile, error);
    // An empty string stands for "must be accepted"; the row is then finished and the error checks
    // below do not apply.
    if (!*c.error) {
      EXPECT_TRUE(got) << c.text << ": " << error;
      continue;
    }
    EXPECT_FALSE(got) << c.text << " was accepted";
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << ": expected \"" << c.error << "\", got \"" << error
                                                      << "\"";
  }
}

TEST(ApplicationLinks, OnlyHttpsLinksReachTheOpener) {
  struct Case {
    std::string url;
    bool opened;
  };
  const Case cases[] = {
      {"https://example.com/more", true}, {"http://example.com", false},  {"file:///etc/passwd", false},
      {"https://", false},                {"https://a b", false},         {"https://a\nb", false},
      {"HTTPS://example.com", false},     {"xdg-open https://a", false}, {"https://a;rm -rf", false},
  };
  std::vector<std::string> asked;
  Application::setUrlOpener([&](const std::string& url) {
    asked.push_back(url);
    return true;
  });
  Application::clearOpenedURLs();
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    // One of the links holds a line break, so it is quoted before it goes into the failure
    // message.
    EXPECT_EQ(Application::OpenURL(c.url), c.opened) << platform::quotedForLog(c.url);
    if (c.opened) expected.push_back(c.url);
  }
  EXPECT_EQ(asked, expected);
  EXPECT_EQ(Application::openedURLs(), expected);
  // A browser that fails reports it; with no opener (headless) the link is recorded only.
  Application::setUrlOpener([](const std::string&) { return false; });
  EXPECT_FALSE(Application::OpenURL("https://example.com"));
  // Also lets go of the openers set above. This test has no fixture to clean up after it, so the
  // static opener and record are cleared by hand.
  Application::setUrlOpener(nullptr);
  EXPECT_TRUE(Application::OpenURL("https://example.org"));
  EXPECT_EQ(Application::lastOpenedURL(), "https://example.org");
  Application::clearOpenedURLs();
}

TEST_F(MainMenuTest, InformationImageScrollsUpAndStartsAgainFromTheTop) {
  afterIntro();
  tap(kSettings);
  seconds(0.6);
  tap(kInfo);
  driver->step(1); // the page's first frame
  auto* info = infoLayer()->child(0).GetComponent<Info>();
  ASSERT_NE(info, nullptr);
  ASSERT_NE(info->texture, nullptr);
  EXPECT_TRUE(info->isVisible);
  // Started at the top with nothing of the image inside the window; a second later the window
  // holds the image's top 100 pixels or so, sitting on the window's bottom edge.
  EXPECT_LT(info->rect.y, Info::kImageHeight);
  const float y0 = info->rect.y;
  seconds(1.0);
  // The rectangle's y falls by 100 pixels a second as the image moves up. A single frame is about
  // 1.7 pixels, so the tolerance of 2 allows for one frame more or less.
  EXPECT_NEAR(y0 - info->rect.y, 100, 2);
  const auto* shown = info->GetComponent<platform::SpriteRenderer>()->sprite.get();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->pivot.x, 0);
  EXPECT_EQ(shown->pivot.y, 0);
  // Sprite rectangles count from the image's bottom, so y plus height is the upper edge of the
  // piece. While the image comes in, that edge stays at the image's top.
  EXPECT_NEAR(shown->rect.y + shown->rect.height, Info::kImageHeight, 0.01);

  struct Case {
    float y;
    float wantY, wantHeight;
  };
  // Above 316 the height is what is left of the image, 642 - y: 500 gives 142 and 316.5 gives
  // 325.5. From 316 down it is the window's full 325. At -325 the image has left the window
  // completely, so y goes back to 642 with height 0 and the scroll starts again.
  const Case rules[] = {{642, 642, 0}, {500, 500, 142}, {317, 317, 325}, {316.5f, 316.5f, 325.5f},
                        {316, 316, 325}, {0, 0, 325},    {-100, -100, 325}, {-325, 642, 0}, {-400, 642, 0}};
  for (const Case& c : rules) {
    info->rect.y = c.y;
    info->applyRectRule();
    EXPECT_EQ(info->rect.y, c.wantY) << "from y " << c.y;
    EXPECT_EQ(info->rect.height, c.wantHeight) << "from y " << c.y;
  }
  // Below the image's bottom edge what is left of it sits in the window's upper part.
  info->rect = {0, -100, 300, 325};
  // The rectangle reaches 100 pixels below the image, so the piece is cut to start at 0 with 325 -
  // 100 = 225 pixels. The pivot is a fraction of the height, here -100 / 225, which puts it below
  // the piece and so lifts the picture by 100 pixels.
  auto low = info->cutSprite();
  ASSERT_NE(low, nullptr);
  EXPECT_EQ(low->rect.y, 0);
  EXPECT_EQ(low->rect.height, 225);
  EXPECT_NEAR(low->pivot.y * low->rect.height, -100, 0.01) << "drawn 100 pixels above the window's bottom";
  info->rect = {0, 642, 300, 0};
  EXPECT_EQ(info->cutSprite(), nullptr) << "nothing of the image in the window";
}

/// A back-to-the-menu button on another screen.
TEST_F(MainMenuTest, BackButtonReturnsToTheMainMenuInEveryMode) {
  struct Case {
    const char* name;
    const char* mode;
    bool viaKey;
  };
  const Case cases[] = {{"tap in the map mode", "maps_screen", false}, {"tap in the dialog mode", "dialog", false},
                        {"back key with no mode", "", true}, {"back key in the dialog mode", "dialog", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one driver: each loads the map anew from the main menu that the row before it
    // returned to, and makes its own button there.
    ASSERT_TRUE(driver->loadScene("MapScene"));
    GameObject* made = driver->runtime().createObject("Back");
    // With 100 pixels to a unit and the origin at the screen's centre (400, 240), this is the
    // pixel (400 - 300, 240 - 180) = (100, 60), where the press and the release below are placed.
    made->transform().setPosition({-3.0f, -1.8f, 0});
    made->AddComponent<platform::SpriteRenderer>()->sprite = platform::Sprite::loadOrPlaceholder("Textures/worldmap/button_back");
    made->AddComponent<InputProcessor>();
    made->AddComponent<BackButton>();
    driver->step(1);
    // Written after the first frame, because the map screen puts its own mode there as it starts
    // and would overwrite the row's.
    InputController::Name = c.mode;
    if (c.viaKey) {
      back();
    } else {
      driver->timeline().add({driver->frame(), platform::TimelineEvent::Kind::Press, {100, 60}, KeyCode::Escape});
      driver->step(1);
      // Press and release are stepped apart so that the pressed size can be seen in between; the
      // return to the menu comes with the release.
      EXPECT_FLOAT_EQ(made->transform().localScale().x, 0.9f);
      EXPECT_FALSE(recorder->playing("Sounds/click").empty()) << "the click on the press";
      driver->timeline().add({driver->frame(), platform::TimelineEvent::Kind::Release, {100, 60}, KeyCode::Escape});
      driver->step(1);
    }
    EXPECT_EQ(sceneAfterAFrame(), "MainMenuScene");
  }
}

} // namespace

TEST_F(MainMenuTest, AControllerReachesTheMapThroughTheTapToPlayPlateOnceTheIntroIsOver) {
  auto* pad = driver->runtime().createObject("PadNavigator")->AddComponent<PadNavigator>();
  // Controller events reach the navigator while the frame samples its input, as in the window.
  std::vector<platform::PadEvent> events;
  driver->setInputSource([&] {
    // std::exchange empties the queue as it is read, so an event reaches the navigator in one
    // frame and is not repeated in the next. The source refers to this test's locals, so no frame
    // may be stepped after the body ends.
    for (const platform::PadEvent& e : std::exchange(events, {})) pad->navigate(e);
  });
  auto send = [&](platform::PadAction action, bool down) {
    events.push_back({action, down});
    driver->step(1);
  };
  GameObject* plate = driver->find("TouchText/Text");
  ASSERT_NE(plate, nullptr);
  auto onPlate = [&] {
    // The highlight may be absent, as when there is nothing to point at, so it is checked before
    // its coordinates. It takes its position from the control it marks, so an exact comparison
    // works.
    const auto at = pad->highlight();
    const auto* p = plate->GetComponent<InputProcessor>();
    return at && p && at->x == p->position.x && at->y == p->position.y;
  };
  auto confirm = [&] {
    send(platform::PadAction::Confirm, true);
    send(platform::PadAction::Confirm, false);
  };
  // Tries up to four presses down, then left, then up, and stops as soon as the plate is marked.
  // This finds the plate without fixing the route, and after twelve presses without success it
  // reports false.
  auto walkToPlate = [&] {
    for (platform::PadAction way : {platform::PadAction::Down, platform::PadAction::Left, platform::PadAction::Up})
      for (int i = 0; i < 4 && !onPlate(); ++i) {
        send(way, true);
        send(way, false);
      }
    return onPlate();
  };

  // A failed walk takes 12 presses of two frames, or 0.4 s. With the confirm and the scene check
  // it ends near 1.45 s, still well inside the intro, so the plate is tested while input is off.
  until(1.0);
  EXPECT_FALSE(walkToPlate()) << "the plate is no button during the intro";
  confirm();
  EXPECT_EQ(sceneAfterAFrame(), "MainMenuScene");

  afterIntro();
  // An ASSERT_, because a confirm with something else marked would press another button and make
  // the last check misleading.
  ASSERT_TRUE(walkToPlate()) << "the d-pad never reached the tap-to-play plate";
  confirm();
  EXPECT_EQ(sceneAfterAFrame(), "MapScene");
}
