/*
 * Runs the house ads against real scenes in a headless driver, checking what is drawn, when cards
 * close, what is paid and which input reaches the scene. Requests go through the ad manager or the
 * toast helper, and the tests read the result from the shared bridge, which is installed both as
 * the platform bridge and, with ads on, as the screen overlay. Time passes only by stepping the
 * driver, so waits are frame counts. A probe component inside the scene counts the input that gets
 * past the overlay. The bridge, overlay and preferences are global, so the fixture installs them
 * before the scene loads and removes them after the driver is gone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ads/ads_manager.h"
#include "ads/house_bridge.h"
#include "ads/toast.h"
#include "core/attr.h"
#include "core/data.h"
#include "core/event_manager.h"
#include "platform/app/headless_driver.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/project_settings.h"
#include "platform/core/screen_overlay.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "race/auto_player.h"
#include "race/game_screen.h"

namespace {

using ads::HouseBridge;
using platform::HeadlessDriver;
using platform::Input;
using platform::KeyCode;
using platform::Rect;
using platform::Vector2;

// Converts seconds to driver steps and back; the timing checks hold only while one step advances
// the game by 1/60 s.
constexpr int kFps = 60;

/// Counts what the scene's own code sees of the pointer and the back keys.
class InputProbe : public platform::Component {
public:
  // Totals since the probe was created. heldFrames grows on each frame the button is down, so one
  // long press adds more than one.
  int downs = 0, ups = 0, heldFrames = 0, keys = 0;

protected:
  void Update() override {
    downs += Input::GetMouseButtonDown(0);
    ups += Input::GetMouseButtonUp(0);
    heldFrames += Input::GetMouseButton(0);
    keys += Input::GetKeyDown(KeyCode::Escape) + Input::GetKeyDown(KeyCode::Backspace);
  }
};

Vector2 centre(Rect r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

/// The main menu under the house ads, with the ad manager made before the first scene as the
/// game makes it, a store of 100 gold and a probe of the scene's input.
class HouseAdsTest : public testing::Test {
protected:
  // Order matters here: preferences move to memory before any data is written, the gold is set
  // after InitData so that 100 is the value that stands, and the bridge is in place before the
  // manager and the scene start.
  void SetUp() override {
    platform::Prefs::setBackend(platform::makeMemoryPrefs());
    Attr::reset();
    Data::InitData();
    Data::saveData(Data::KEY_COIN, 100);
    std::string error;
    auto project = platform::loadProjectSettings(error);
    ASSERT_TRUE(project) << error;
    auto adsSettings = ads::AdsSettings::load(error);
    ASSERT_TRUE(adsSettings) << error;
    auto houseSettings = ads::HouseAdsSettings::load(error);
    ASSERT_TRUE(houseSettings) << error;
    house = *houseSettings;
    house.interstitialGap = 30; // shorter than the game's, to see it run out
    // The settings are passed after the gap has been shortened, and adsOff must already have its
    // final value, because it is read here and again for the overlay.
    bridge = std::make_shared<HouseBridge>(*adsSettings, house, AdsManager::adsOff);
    platform::Bridge::install(bridge);
    if (!AdsManager::adsOff) platform::ScreenOverlay::install(bridge);
    driver = std::make_unique<HeadlessDriver>(*project);
    driver->runtime().createObject("AdsManager")->AddComponent<AdsManager>();
    ASSERT_TRUE(driver->loadScene(scene()));
    ASSERT_NE(AdsManager::instance.get(), nullptr);
    // Kept across loads: once the card is gone a tap on the main menu is its own again and opens
    // the world map, and the probe must still be there to count it.
    platform::GameObject* probeObject = driver->runtime().createObject("Probe");
    driver->runtime().dontDestroyOnLoad(*probeObject);
    probe = probeObject->AddComponent<InputProbe>();
    driver->step(1);
    // Kept as a member because the same callback has to be handed to StopListening in TearDown.
    onGold = platform::Callback([this] { ++goldEvents; });
    if (EventManager::instance) EventManager::StartListening(Events::UPDATE_GOLD, onGold);
  }
  // The listener is removed while the scene still lives, then the driver is destroyed with the
  // overlay and bridge still installed. The adsOff flag is static, so it is put back for the tests
  // that follow.
  void TearDown() override {
    if (EventManager::instance) EventManager::StopListening(Events::UPDATE_GOLD, onGold);
    driver.reset();
    platform::ScreenOverlay::install(nullptr);
    platform::Bridge::install(nullptr);
    platform::Prefs::setBackend(nullptr);
    AdsManager::adsOff = false;
  }
  // Called from SetUp rather than a constructor, so a derived fixture's override decides which
  // scene is loaded.
  virtual const char* scene() const { return "MainMenuScene"; }

  AdsManager& ads() { return *AdsManager::instance.get(); }
  // Adding one half rounds to the nearest frame, so a product just under a whole number does not
  // lose one: 0.05 s gives 3 + 0.5, cut to 3 frames.
  void seconds(float s) { driver->step(static_cast<int>(s * kFps + 0.5f)); }
  /// A tap at a screen-space point, run to its release.
  void tapAt(Vector2 screen) {
    // The tests think in screen space while the input queue takes device points, so the point is
    // converted first. Press and release are queued together and the steps then play them out.
    const Vector2 device = platform::ScreenOverlay::toDevice(screen);
    auto& in = driver->runtime().input();
    in.queuePointerDown(device);
    in.queuePointerUp(device);
    driver->step(3);
  }
  // Renders the current state without stepping, so reading a pixel does not advance a card or
  // toast.
  std::uint32_t pixel(Vector2 screen) {
    std::string error;
    EXPECT_TRUE(driver->renderFrame(error)) << error;
    return driver->screenshotPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
  }
  void saveShot(const std::string& name) {
    const auto file = std::filesystem::path(testing::TempDir()) / name;
    std::string error;
    ASSERT_TRUE(driver->saveScreenshot(file, error)) << error;
    std::printf("screenshot: %s\n", file.string().c_str());
  }

  ads::HouseAdsSettings house;
  std::shared_ptr<HouseBridge> bridge;
  std::unique_ptr<HeadlessDriver> driver;
  InputProbe* probe = nullptr;
  platform::Callback onGold;
  int goldEvents = 0;
};

TEST_F(HouseAdsTest, BannerStripIsDrawnAtTheBottomWhileShown) {
  const Vector2 badge = {HouseBridge::bannerRect().x + 405, HouseBridge::bannerRect().y + 33}; // the play badge
  // Taken before the banner is asked for, as the baseline for both the change and the return to
  // the bare menu.
  const std::uint32_t without = pixel(badge);
  ads().ShowBannerAdsBottom(true);
  driver->step(1);
  EXPECT_TRUE(bridge->bannerShown());
  const std::uint32_t with = pixel(badge);
  EXPECT_NE(with, without) << "expected the banner over the scene";
  // Red is in the top byte, then green, then blue. For example 0x20C040FF gives 32, 192 and 64,
  // which passes because green leads both others by more than 40.
  const int r = with >> 24, g = (with >> 16) & 0xff, b = (with >> 8) & 0xff;
  EXPECT_TRUE(g > r + 40 && g > b + 40) << "expected the banner's green play badge, got " << std::hex << with;
  saveShot("house_banner.png");

  ads().ShowBannerAdsBottom(false);
  driver->step(1);
  EXPECT_FALSE(bridge->bannerShown());
  EXPECT_FALSE(bridge->showing()) << "nothing left to draw or run";
  EXPECT_EQ(pixel(badge), without);
  EXPECT_EQ(probe->downs + probe->ups, 0);
}

TEST_F(HouseAdsTest, InterstitialClosesOnlyAfterItsDelayAndEatsEveryTapMeanwhile) {
  ads().ShowInterstitialAd();
  driver->step(1);
  ASSERT_EQ(bridge->card(), HouseBridge::Card::interstitial);
  EXPECT_TRUE(bridge->modal());

  // Before the delay the close button is not there: neither its tap nor the back key closes.
  seconds(1);
  EXPECT_FALSE(bridge->closeControl());
  tapAt(centre(HouseBridge::closeRect()));
  driver->pressKey(KeyCode::Escape);
  driver->step(2);
  tapAt({400, 240});
  EXPECT_EQ(bridge->card(), HouseBridge::Card::interstitial) << "closed at " << bridge->cardSeconds() << " s";

  // Waits only for what is left of the delay, since the taps and key above have already used up
  // frames. The extra 0.05 s is three frames of margin past the threshold.
  seconds(house.closeAfter - bridge->cardSeconds() + 0.05f);
  ASSERT_TRUE(bridge->closeControl());
  saveShot("house_interstitial.png");
  tapAt({400, 240}); // on the card, not its button
  EXPECT_EQ(bridge->card(), HouseBridge::Card::interstitial);
  tapAt(centre(*bridge->closeControl()));
  EXPECT_EQ(bridge->card(), HouseBridge::Card::none);
  EXPECT_GE(bridge->cardSeconds(), house.closeAfter);

  // These zeros cover the taps and the Escape press made so far, including the tap that closed the
  // card.
  EXPECT_EQ(probe->downs, 0);
  EXPECT_EQ(probe->ups, 0);
  EXPECT_EQ(probe->heldFrames, 0);
  EXPECT_EQ(probe->keys, 0);

  // With the card gone the scene has its input back.
  tapAt({400, 240});
  EXPECT_EQ(probe->downs, 1);
  EXPECT_EQ(probe->ups, 1);
}

TEST_F(HouseAdsTest, NextInterstitialWaitsItsGapAndAShowWhileACardIsUpIsIgnored) {
  ads().ShowInterstitialAd();
  driver->step(1);
  ASSERT_EQ(bridge->card(), HouseBridge::Card::interstitial);
  seconds(1);
  // About one second by now. A restarted card would be back near zero after the next step, so a
  // larger value proves that the same card kept running.
  const float shownFor = bridge->cardSeconds();
  ads().ShowInterstitialAd();
  ads().ShowVideoAds();
  driver->step(1);
  EXPECT_EQ(bridge->card(), HouseBridge::Card::interstitial);
  EXPECT_GT(bridge->cardSeconds(), shownFor) << "a second show started the card again";

  // Counted on top of the second already spent, so the close control is certainly due when the key
  // is pressed.
  seconds(house.closeAfter);
  driver->pressKey(KeyCode::Backspace); // the back key, once the close button shows
  driver->step(2);
  ASSERT_EQ(bridge->card(), HouseBridge::Card::none);

  ads().ShowInterstitialAd();
  driver->step(1);
  EXPECT_EQ(bridge->card(), HouseBridge::Card::none) << "an interstitial right after the last one";
  EXPECT_TRUE(bridge->toasts().empty()) << "no toast for an interstitial not ready";
  EXPECT_TRUE(ads().isVideoAvailabled()) << "a rewarded video stays ready";
  // Waiting the whole gap after the close is enough whether it is measured from the card's opening
  // or from its closing.
  seconds(house.interstitialGap);
  ads().ShowInterstitialAd();
  driver->step(1);
  EXPECT_EQ(bridge->card(), HouseBridge::Card::interstitial) << "once the gap has passed";
  EXPECT_EQ(probe->keys, 0);
}

TEST_F(HouseAdsTest, RewardedCardPaysTwentyGoldOnlyWhenItRanToTheEnd) {
  struct Case {
    const char* name;
    float closeAt; // seconds after the card opened
    int gold, events;
  };
  // The two times must lie on either side of rewardedSeconds, or the cases no longer differ. Only
  // the second is paid: 100 + 20 = 120, with one gold event.
  const Case cases[] = {
      {"closed early", 3.0f, 100, 0},
      {"watched to the end", 5.5f, 120, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Gold and event count start afresh for each case, so the first cannot affect the second.
    Data::saveData(Data::KEY_COIN, 100);
    goldEvents = 0;
    ASSERT_TRUE(ads().isVideoAvailabled());
    ads().ShowVideoAds();
    driver->step(1);
    ASSERT_EQ(bridge->card(), HouseBridge::Card::rewarded);
    // The table counts from the card's opening, so the time already run is subtracted.
    seconds(c.closeAt - bridge->cardSeconds());
    if (c.closeAt > house.rewardedSeconds) saveShot("house_rewarded_done.png");
    else saveShot("house_rewarded.png");
    EXPECT_EQ(Data::getData(Data::KEY_COIN), 100) << "paid before the card closed";
    tapAt(centre(*bridge->closeControl()));
    ASSERT_EQ(bridge->card(), HouseBridge::Card::none);
    EXPECT_EQ(Data::getData(Data::KEY_COIN), c.gold);
    EXPECT_EQ(goldEvents, c.events);
    const auto toasts = bridge->toasts();
    if (c.events) {
      ASSERT_EQ(toasts.size(), 1u);
      EXPECT_EQ(toasts.front(), "Congratulation! Earned 20 gold after watch ads!");
      seconds(1);
      saveShot("house_toast.png");
      // One second has passed for the screenshot, so only the rest of the toast's length is
      // waited, plus six frames of margin.
      seconds(house.longToast - 1 + 0.1f);
      EXPECT_TRUE(bridge->toasts().empty()) << "the long toast outlived " << house.longToast << " s";
    } else {
      EXPECT_TRUE(toasts.empty());
    }
  }
  EXPECT_EQ(probe->downs + probe->ups, 0);
}

TEST_F(HouseAdsTest, ToastsShowOneAfterAnotherForTheirLengthsAndFade) {
  ToastHelper::ShowToast("This is a Toast", false);
  ToastHelper::ShowToast("Ad is currently unavailable", true);
  driver->step(1);
  // The list holds waiting toasts as well as the visible one, in the order they were asked for.
  EXPECT_EQ(bridge->toasts(), (std::vector<std::string>{"This is a Toast", "Ad is currently unavailable"}));
  const Vector2 middle{400, 392};
  const std::uint32_t fadingIn = pixel(middle);
  seconds(1);
  EXPECT_NE(pixel(middle), fadingIn) << "expected the toast to fade in";
  // Together with the second above this just passes the short length, so the first toast is gone.
  // The second's full length is then waited from here, as its time starts when its turn comes.
  seconds(house.shortToast - 1 + 0.05f);
  EXPECT_EQ(bridge->toasts(), (std::vector<std::string>{"Ad is currently unavailable"}));
  seconds(house.longToast + 0.05f);
  EXPECT_TRUE(bridge->toasts().empty());
}

/// `--ads off`: the manager asks nothing and the bridge draws nothing.
class AdsOffTest : public HouseAdsTest {
protected:
  void SetUp() override {
    // Must precede the base SetUp, which reads the flag when it builds the bridge and decides
    // whether to install the overlay.
    AdsManager::adsOff = true;
    HouseAdsTest::SetUp();
  }
};

TEST_F(AdsOffTest, NothingIsAskedShownOrDrawn) {
  const Vector2 banner = centre(HouseBridge::bannerRect());
  const std::uint32_t before = pixel(banner);
  ads().ShowBannerAdsBottom(true);
  ads().ShowInterstitialAd();
  ads().ShowVideoAds();
  EXPECT_FALSE(ads().isVideoAvailabled());
  driver->step(1);
  // Zero after three show calls and an availability query means that the manager stops them before
  // they reach the bridge.
  EXPECT_EQ(bridge->questions(), 0);
  EXPECT_FALSE(bridge->bannerShown());
  EXPECT_EQ(bridge->card(), HouseBridge::Card::none);
  EXPECT_FALSE(bridge->showing());
  EXPECT_EQ(platform::ScreenOverlay::current(), nullptr);
  EXPECT_EQ(pixel(banner), before);
  tapAt({400, 240});
  EXPECT_EQ(probe->downs, 1) << "the scene keeps its input";
}

/// The race with the bot: it closes a card by tapping the close control once it shows.
class BotAndCard : public HouseAdsTest {
protected:
  const char* scene() const override { return "GameScene"; }
};

TEST_F(BotAndCard, BotTapsTheCloseControlOnceItShows) {
  auto* screen = driver->runtime().findObjectOfType<GamePlay::GameScreen>();
  ASSERT_NE(screen, nullptr);
  screen->gameObject().AddComponent<GamePlay::AutoPlayer>();
  driver->step(2);
  ads().ShowInterstitialAd();
  driver->step(1);
  ASSERT_EQ(bridge->card(), HouseBridge::Card::interstitial);
  // The loop gives up after 600 frames, so a bot that misses the button fails the test instead of
  // hanging it.
  int frames = 0;
  while (bridge->card() != HouseBridge::Card::none && frames < 10 * kFps) driver->step(1), ++frames;
  ASSERT_EQ(bridge->card(), HouseBridge::Card::none) << "the bot left the card up";
  // The extra frame is the step taken before the loop. With 299 counted frames the card was up for
  // 300 / 60 = 5 s.
  const float at = static_cast<float>(frames + 1) / kFps;
  EXPECT_GE(at, house.closeAfter);
  EXPECT_LT(at, house.closeAfter + 0.5f) << "expected the bot to close the card soon after its button showed";
}

} // namespace
