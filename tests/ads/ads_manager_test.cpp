/*
 * Checks the ads manager through a scripted bridge that records calls and answers readiness
 * questions as told. A typical test sets which networks are ready, calls the manager and compares
 * the recorded calls, toasts, coins or logged errors. Bridge, preferences, log sink and resource
 * roots are shared beyond a single test, so the fixture installs them before the scene loads and
 * resets them afterwards. Tests that go through several cases install a new bridge for each, so
 * readiness does not carry over.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "ads/scripted_bridge.h"
#include "ads/toast.h"
#include "core/data.h"
#include "core/event_manager.h"
#include "platform/app/headless_driver.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/prefs/prefs.h"

namespace {

using platform::BridgeArg;
using ads::ScriptedBridge;
using Strings = std::vector<std::string>;

// The class and member must match the settings in the test scene; the start test compares them.
constexpr const char* kAdClass = "test.ads.Bridge";
constexpr const char* kMember = "testFunctions";
constexpr const char* kToastClass = "test.ads.Toast";

std::string join(const Strings& s) {
  std::string out;
  for (const auto& x : s) out += (out.empty() ? "" : ", ") + x;
  return "[" + out + "]";
}

/// A started manager from the test scene (settings from the test asset folder) on a scripted
/// bridge, with a store holding 100 gold.
class AdsManagerTest : public testing::Test {
protected:
  // Roots, preferences, coins, bridge and log sink come before loadScene because the manager
  // starts during the load and already calls the bridge.
  void SetUp() override {
    platform::Resources::setRoots({CD_TEST_DATA_DIR});
    platform::Prefs::setBackend(platform::makeMemoryPrefs());
    Data::InitData();
    Data::saveData(Data::KEY_COIN, 100);
    bridge = std::make_shared<ScriptedBridge>(kAdClass, kMember, kToastClass);
    platform::Bridge::install(bridge);
    // The sink captures this fixture, so TearDown has to remove it before the fixture is
    // destroyed.
    platform::Log::setSink([this](platform::LogLevel level, const std::string& line) {
      if (level == platform::LogLevel::Error) errors.push_back(line);
    });
    ASSERT_TRUE(driver.loadScene("AdsScene"));
    ASSERT_NE(AdsManager::instance.get(), nullptr);
    startCalls = bridge->calls(); // checked on their own
    // Leaves each test with only the calls it causes itself.
    bridge->clear();
  }
  void TearDown() override {
    // A static flag, which would otherwise stay set for the tests after the one that turns it on.
    AdsManager::adsOff = false;
    platform::Log::setSink({});
    platform::Bridge::install(nullptr);
    platform::Prefs::setBackend(nullptr);
    platform::Resources::setRoots(platform::Resources::defaultRoots());
  }

  AdsManager& ads() { return *AdsManager::instance.get(); }

  /// Readiness by name: "fb", "vantor:<placement>", "al" (the rewarded or interstitial variant).
  void ready(const Strings& names, bool interstitial) {
    for (const auto& n : names) {
      // fb and al have one readiness method per kind of ad, while vantor has one method that takes
      // the placement; substr(7) cuts off the prefix, so "vantor:video" passes "video".
      if (n == "fb") bridge->setReady(interstitial ? "AdsIsReadyFb" : "VideoAdIsReadyFb", true);
      else if (n == "al") bridge->setReady(interstitial ? "InterstitialIsReadyAL" : "RewardedVideoIsReadyAL", true);
      else if (n.rfind("vantor:", 0) == 0) bridge->setReady("VantorAdsIsReady", true, n.substr(7));
      else FAIL() << "unknown network " << n;
    }
  }

  /// The recorded calls as "Method" or "Method(text)".
  Strings trace() const {
    Strings out;
    for (const auto& c : bridge->calls()) {
      std::string s = c.method;
      // Only a leading text argument is shown, so a placement or toast text appears and calls
      // without arguments keep the bare name.
      if (!c.args.empty())
        if (const auto* text = std::get_if<std::string>(&c.args.front())) s += "(" + *text + ")";
      out.push_back(s);
    }
    return out;
  }

  platform::HeadlessDriver driver;
  std::shared_ptr<ScriptedBridge> bridge;
  Strings errors;
  std::vector<ScriptedBridge::Call> startCalls;
};

TEST_F(AdsManagerTest, StartFillsBothWaterfallsAndInitialisesTheRuntimeNetworkFromTheSettings) {
  using S = AdsManager::Service;
  using T = AdsManager::Type;
  // This is also the order in which the networks are asked.
  const std::vector<S> order{S::facebook, S::vantorAds, S::applovin};
  EXPECT_EQ(ads()._services.at(T::interstitialBanner), order);
  EXPECT_EQ(ads()._services.at(T::rewardVideo), order);
  // at throws on a missing key, so these two kinds must be present with an empty list.
  EXPECT_TRUE(ads()._services.at(T::statistic).empty());
  EXPECT_TRUE(ads()._services.at(T::OfferWall).empty());
  EXPECT_EQ(ads().CLASS_NAME, kAdClass);
  EXPECT_EQ(ads().functionsMember, kMember);
  EXPECT_TRUE(RuntimeAds::monetization.initialized && RuntimeAds::advertisement.initialized);
  EXPECT_EQ(RuntimeAds::advertisement.gameId, "4242");
  EXPECT_TRUE(RuntimeAds::monetization.testMode);

  // The start's one bridge call: the runtime network's set-up.
  ASSERT_EQ(startCalls.size(), 1u);
  const auto& init = startCalls.front();
  EXPECT_EQ(init.method, "VantorAdsInitialize");
  EXPECT_EQ(init.className, kAdClass);
  EXPECT_EQ(init.member, kMember);
  EXPECT_EQ(init.args, (std::vector<BridgeArg>{std::string("4242"), true}));
}

// expected is the full call sequence in order, readiness questions included; toasts holds the
// texts shown.
struct WaterfallCase {
  const char* name;
  bool interstitial;
  Strings ready;
  Strings expected;
  Strings toasts;
};

TEST_F(AdsManagerTest, WaterfallsShowOnTheFirstReadyNetworkOnly) {
  // The second network is asked twice when it wins, once by the waterfall and once before showing.
  // For interstitials the waterfall asks about rewardedVideo but the show asks about video; with
  // only rewardedVideo ready the second network is chosen, the toast appears and applovin is not
  // asked.
  const std::vector<WaterfallCase> cases{
      {"video, none ready", false, {}, {"VideoAdIsReadyFb", "VantorAdsIsReady(rewardedVideo)", "RewardedVideoIsReadyAL"}, {}},
      {"video, facebook ready", false, {"fb", "al"}, {"VideoAdIsReadyFb", "ShowVideAdFb"}, {}},
      {"video, second network ready",
       false,
       {"vantor:rewardedVideo", "al"},
       {"VideoAdIsReadyFb", "VantorAdsIsReady(rewardedVideo)", "VantorAdsIsReady(rewardedVideo)", "VantorAdsShow(rewardedVideo)"},
       {}},
      {"video, applovin ready",
       false,
       {"al"},
       {"VideoAdIsReadyFb", "VantorAdsIsReady(rewardedVideo)", "RewardedVideoIsReadyAL", "ShowRewardedVideoAL"},
       {}},
      {"interstitial, none ready", true, {}, {"AdsIsReadyFb", "VantorAdsIsReady(rewardedVideo)", "InterstitialIsReadyAL"}, {}},
      {"interstitial, facebook ready", true, {"fb"}, {"AdsIsReadyFb", "ShowPreLoadedFullscreenAdFb"}, {}},
      {"interstitial, runtime network's video ready",
       true,
       {"vantor:rewardedVideo", "vantor:video"},
       {"AdsIsReadyFb", "VantorAdsIsReady(rewardedVideo)", "VantorAdsIsReady(video)", "VantorAdsShow(video)"},
       {}},
      {"interstitial, only the rewarded placement ready",
       true,
       {"vantor:rewardedVideo", "al"},
       {"AdsIsReadyFb", "VantorAdsIsReady(rewardedVideo)", "VantorAdsIsReady(video)", "showToast(Ad is currently unavailable)"},
       {"Ad is currently unavailable"}},
      {"interstitial, applovin ready",
       true,
       {"al"},
       {"AdsIsReadyFb", "VantorAdsIsReady(rewardedVideo)", "InterstitialIsReadyAL", "ShowInterstitialAL"},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bridge = std::make_shared<ScriptedBridge>(kAdClass, kMember, kToastClass);
    platform::Bridge::install(bridge);
    ready(c.ready, c.interstitial);
    if (c.interstitial) ads().ShowInterstitialAd();
    else ads().ShowVideoAds();
    // Comparing whole sequences makes a question too many or a network asked out of turn fail the
    // case.
    EXPECT_EQ(trace(), c.expected) << "expected " << join(c.expected) << ", got " << join(trace());
    Strings toasts;
    for (const auto& [text, isLong] : bridge->toasts()) {
      EXPECT_TRUE(isLong) << text;
      toasts.push_back(text);
    }
    EXPECT_EQ(toasts, c.toasts);
  }
  // The message is built only when the check fails, so front is not called on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(AdsManagerTest, VideoIsAvailableWhenAnyNetworkIsReadyAndAsksNoFurther) {
  struct Case {
    Strings ready;
    bool available;
    std::size_t questions;
  };
  // Counting questions proves that asking stops at the first ready network: fb needs 1, the
  // rewarded placement 2, al 3. vantor:video does not count as a rewarded video, so all 3 are
  // asked.
  const std::vector<Case> cases{
      {{}, false, 3}, {{"fb"}, true, 1}, {{"vantor:rewardedVideo"}, true, 2}, {{"vantor:video"}, false, 3}, {{"al"}, true, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(join(c.ready));
    bridge = std::make_shared<ScriptedBridge>(kAdClass, kMember, kToastClass);
    platform::Bridge::install(bridge);
    ready(c.ready, false);
    EXPECT_EQ(ads().isVideoAvailabled(), c.available);
    EXPECT_EQ(bridge->calls().size(), c.questions) << "expected " << c.questions << " questions, got " << join(trace());
  }
}

TEST_F(AdsManagerTest, InterstitialIsNeverAvailable) {
  // Both variants are made ready, so the false below cannot come from a lack of ads, and the empty
  // call list shows that the bridge was not asked.
  ready({"fb", "vantor:rewardedVideo", "vantor:video", "al"}, true);
  ready({"fb", "al"}, false);
  EXPECT_FALSE(ads().isInterstitialAvailabled());
  EXPECT_TRUE(bridge->calls().empty()) << join(trace());
}

TEST_F(AdsManagerTest, BannerCallsTakeNoArguments) {
  // The flag selects the method and is not passed on.
  ads().ShowBannerAdsBottom(true);
  ads().ShowBannerAdsBottom(false);
  EXPECT_EQ(trace(), (Strings{"ShowBannerFb", "HideBannerFb"}));
  for (const auto& c : bridge->calls()) EXPECT_TRUE(c.args.empty()) << c.method;
}

TEST_F(AdsManagerTest, WatchedRewardedVideoPaysTwentyGoldOnceWithToastAndGoldEvent) {
  int goldEvents = 0;
  // Counts into a local, so the listener is removed at the end of the test with the same callback
  // object.
  platform::Callback onGold([&] { ++goldEvents; });
  EventManager::StartListening(Events::UPDATE_GOLD, onGold);

  // The bridge calls back by object and method name, as the platform side does.
  ASSERT_TRUE(bridge->finishVideo("TestAds", "rewardedVideo"));
  EXPECT_EQ(Data::getData(Data::KEY_COIN), 120);
  EXPECT_EQ(goldEvents, 1);
  using Toasts = std::vector<std::pair<std::string, bool>>;
  EXPECT_EQ(bridge->toasts(), (Toasts{{"Congratulation! Earned 20 gold after watch ads!", true}}));

  bridge->clear();
  // The message is still delivered, as the assertion shows, but the placement name decides whether
  // gold is paid.
  ASSERT_TRUE(bridge->finishVideo("TestAds", "video"));
  EXPECT_EQ(Data::getData(Data::KEY_COIN), 120) << "a skippable video pays nothing";
  EXPECT_EQ(goldEvents, 1);
  EXPECT_TRUE(bridge->calls().empty()) << join(trace());

  // Only the bonus method is reachable by name.
  EXPECT_FALSE(platform::Messages::send("TestAds", "addCoin", "rewardedVideo"));
  // Here the method is right and the object name is not: the manager sits on TestAds.
  EXPECT_FALSE(platform::Messages::send("Ads", "BonusGoldWhenWatchAds", "rewardedVideo"));
  EXPECT_EQ(Data::getData(Data::KEY_COIN), 120);
  EventManager::StopListening(Events::UPDATE_GOLD, onGold);
}

TEST_F(AdsManagerTest, FirstManagerStaysTheInstanceAndALaterOneRemovesItself) {
  AdsManager* first = AdsManager::instance.get();
  ASSERT_TRUE(driver.loadScene("LaterAdsScene"));
  driver.step();
  EXPECT_EQ(AdsManager::instance.get(), first);
  EXPECT_EQ(driver.find("LaterAds"), nullptr) << "the later manager's object should be gone";
  // Shows that the second scene did load, so LaterAds is absent because it was removed.
  EXPECT_NE(driver.find("Sample"), nullptr);
  // The first manager's object lives in the kept scene, which is how it outlasts the scene change.
  EXPECT_EQ(&first->gameObject().runtime().keptScene(), first->gameObject().scene());
  EXPECT_TRUE(bridge->calls().empty()) << "the later manager must not start: " << join(trace());
  // The survivor still answers the bridge's callback.
  ASSERT_TRUE(bridge->finishVideo("TestAds", "rewardedVideo"));
  EXPECT_EQ(Data::getData(Data::KEY_COIN), 120);
}

TEST_F(AdsManagerTest, SampleToastIsShort) {
  ASSERT_TRUE(driver.loadScene("LaterAdsScene"));
  auto* sample = driver.find("Sample")->GetComponent<ToastExample>();
  ASSERT_NE(sample, nullptr);
  bridge->clear();
  sample->Toast();
  using Toasts = std::vector<std::pair<std::string, bool>>;
  EXPECT_EQ(bridge->toasts(), (Toasts{{"This is a Toast", false}}));
  ASSERT_EQ(bridge->calls().size(), 1u);
  EXPECT_EQ(bridge->calls()[0].className, kToastClass);
  EXPECT_EQ(bridge->calls()[0].args.at(1), BridgeArg(platform::CurrentActivity{}));
}

TEST_F(AdsManagerTest, FailingBridgeCallIsLoggedWithItsMethodAndCountsAsNotReady) {
  struct Case {
    const char* name;
    void (*script)(ScriptedBridge&);
  };
  // The last two cases have no script; they are set up by name inside the loop.
  const std::vector<Case> cases{
      {"throws", [](ScriptedBridge& b) { b.throwOn("VideoAdIsReadyFb"); }},
      {"reports an error", [](ScriptedBridge& b) { b.failOn("VideoAdIsReadyFb", "network gone"); }},
      {"unknown class", nullptr},
      {"unknown method", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    errors.clear();
    // A string, so that == compares the text and not pointers.
    const std::string name = c.name;
    const char* adClass = name == "unknown class" ? "other.Bridge" : kAdClass;
    bridge = std::make_shared<ScriptedBridge>(adClass, kMember, kToastClass);
    platform::Bridge::install(bridge);
    if (c.script) c.script(*bridge);
    // The failing question is also scripted as ready, so moving on to applovin shows that the
    // failure outweighs the answer.
    bridge->setReady("VideoAdIsReadyFb", true);
    bridge->setReady("RewardedVideoIsReadyAL", true);
    if (name == "unknown method") {
      // A bridge without this network's show method: logged, and the screen goes on.
      bridge->failOn("ShowVideAdFb", "no method ShowVideAdFb");
      // Here the question succeeds and the show fails, so the waterfall has already chosen and
      // does not try another network.
      ads().ShowVideoAds();
      EXPECT_EQ(trace(), (Strings{"VideoAdIsReadyFb", "ShowVideAdFb"}));
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find("\"ShowVideAdFb\""), std::string::npos) << errors[0];
      continue;
    }
    ads().ShowVideoAds();
    if (name == "unknown class") {
      // Each network's question fails on the wrong class, giving one error per network and no show
      // call.
      EXPECT_EQ(trace(), (Strings{"VideoAdIsReadyFb", "VantorAdsIsReady(rewardedVideo)", "RewardedVideoIsReadyAL"}));
      EXPECT_EQ(errors.size(), 3u);
    } else {
      // The failed question counts as "not ready": the waterfall goes on to the next network.
      EXPECT_EQ(trace(), (Strings{"VideoAdIsReadyFb", "VantorAdsIsReady(rewardedVideo)", "RewardedVideoIsReadyAL",
                                  "ShowRewardedVideoAL"}));
      ASSERT_EQ(errors.size(), 1u);
    }
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("\"VideoAdIsReadyFb\""), std::string::npos) << errors[0];
    // Applovin is still ready in the other cases, so a video is available there.
    EXPECT_EQ(ads().isVideoAvailabled(), name != "unknown class");
  }
}

TEST_F(AdsManagerTest, NoBridgeMeansNoAdsAndNoCrash) {
  platform::Bridge::install(nullptr);
  ads().ShowVideoAds();
  ads().ShowInterstitialAd();
  EXPECT_FALSE(ads().isVideoAvailabled());
  EXPECT_FALSE(errors.empty());
}

TEST_F(AdsManagerTest, AdsOffMakesEveryNetworkNotReadyWithoutAsking) {
  AdsManager::adsOff = true;
  // Every network is made ready, so the silence below comes from adsOff alone.
  ready({"fb", "vantor:rewardedVideo", "vantor:video", "al"}, false);
  ready({"fb", "al"}, true);
  ads().ShowVideoAds();
  ads().ShowInterstitialAd();
  EXPECT_FALSE(ads().isVideoAvailabled());
  // Showing a banner is dropped, but hiding still goes through, so one already on screen can be
  // removed.
  ads().ShowBannerAdsBottom(true);
  ads().ShowBannerAdsBottom(false);
  EXPECT_EQ(trace(), (Strings{"HideBannerFb"}));
}

} // namespace
