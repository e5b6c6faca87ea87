/*
 * Keeps one ads manager alive across scenes and turns the game's ad requests into bridge calls by
 * method name. Awake claims the shared instance and copies the settings in; Start then fills the
 * per-type service lists and listens for the reward message, so it relies on the names Awake set.
 * A show request walks its list in order and stops at the first service that reports ready. The
 * coins are paid later, when the bonus message comes back, not by the show call.
 */
#include "ads/ads_manager.h"

#include "ads/toast.h"
#include "core/data.h"
#include "core/event_manager.h"
#include "platform/core/component_registry.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"

using platform::Log;
using platform::quotedForLog;

CD_REGISTER_COMPONENT(AdsManager, "AdsManager");

namespace {
constexpr const char* kUnavailable = "Ad is currently unavailable";
constexpr const char* kBonusMethod = "BonusGoldWhenWatchAds";
} // namespace

void AdsManager::Awake() {
  if (!instance) {
    instance = this;
    platform::DontDestroyOnLoad(&gameObject());
    std::string error;
    if (auto settings = ads::AdsSettings::load(error)) {
      applySettings(*settings);
    } else {
      // Without its settings every call names no class and fails: no ads, the screens go on.
      Log::error("ads: ", error);
    }
  } else if (instance.get() != this) {
    platform::Destroy(&gameObject());
  }
}

void AdsManager::applySettings(const ads::AdsSettings& s) {
  CLASS_NAME = s.adBridgeClass;
  functionsMember = s.functionsMember;
  gameId = s.gameId;
  testMode = s.testMode;
  bannerPlacement = s.bannerPlacement;
  videoPlacement = s.videoPlacement;
  rewardVideoPlacement = s.rewardVideoPlacement;
  callbackObject_ = s.callbackObject;
  // Toasts reach the bridge by a class name shared by all of ToastHelper, so it is set here along
  // with the manager's own names.
  ToastHelper::className = s.toastClass;
}

void AdsManager::Start() {
  if (instance.get() != this) return; // a later manager on its way out
  RuntimeAds::MonetizationInitialize(gameId, testMode);
  RuntimeAds::AdvertisementInitialize(gameId, testMode);
  // Emptied first because use() appends: filling the lists twice would ask each service twice.
  _services.clear();
  // Indexing alone creates an empty list, so the statistic and OfferWall types exist with no
  // service in them.
  for (Type t : {Type::interstitialBanner, Type::rewardVideo, Type::statistic, Type::OfferWall}) _services[t];
  // The order of these calls is the order of preference: facebook is asked first, applovin last.
  for (Type t : {Type::interstitialBanner, Type::rewardVideo}) {
    use(t, Service::facebook);
    use(t, Service::vantorAds);
    use(t, Service::applovin);
  }
  if (!callbackObject_.empty()) {
    // The handler can outlive this object, so it holds a Ref and tests it before use instead of
    // capturing a bare this.
    platform::Ref<AdsManager> self(this);
    platform::Messages::listen(callbackObject_, [self](const std::string& method, const std::string& arg) {
      if (method != kBonusMethod || !self) return false;
      self->BonusGoldWhenWatchAds(arg);
      return true;
    });
    listening_ = true;
  }
  VantorAdsInitialize();
}

void AdsManager::OnDestroy() {
  // Only the manager that registered the handler removes it. A duplicate destroyed from Awake
  // never set listening_, so its end leaves the kept manager's handler in place.
  if (listening_) platform::Messages::forget(callbackObject_);
  listening_ = false;
}

void AdsManager::use(Type type, Service service) { _services[type].push_back(service); }

bool AdsManager::call(const std::string& method, const std::vector<platform::BridgeArg>& args) {
  return platform::Bridge::call(CLASS_NAME, functionsMember, method, args).ok;
}

bool AdsManager::askReady(const std::string& method, const std::vector<platform::BridgeArg>& args) {
  // With ads off every readiness question answers no without touching the bridge, so the show
  // methods fall through their lists and show nothing.
  if (adsOff) return false;
  const platform::BridgeResult r = platform::Bridge::call(CLASS_NAME, functionsMember, method, args);
  // A call that failed counts as not ready, whatever value it carries.
  return r.ok && r.value;
}

void AdsManager::ShowBannerAdsBottom(bool visible) {
  // Hiding ignores adsOff, so a banner already on screen can still be taken down after ads are
  // switched off.
  if (!visible) {
    call("HideBannerFb");
  } else if (!adsOff) {
    call("ShowBannerFb");
  }
}

void AdsManager::ShowVideoAds() {
  auto list = _services.find(Type::rewardVideo);
  // The lists are filled in Start; a request before that finds no entry and does nothing.
  if (list == _services.end()) return;
  for (Service s : list->second) {
    if (s == Service::facebook) {
      if (FacebbokRewardedVideoIsReady()) return FacebbokShowRewardedVideo();
    } else if (s == Service::vantorAds) {
      if (VantorAdsIsReady(rewardVideoPlacement)) return VantorAdsShowRewardBasedVideo();
    } else if (s == Service::applovin) {
      if (AppLovinRewardedVideoIsReady()) return AppLovinShowRewardedVideo();
    }
  }
}

void AdsManager::ShowInterstitialAd() {
  auto list = _services.find(Type::interstitialBanner);
  if (list == _services.end()) return;
  for (Service s : list->second) {
    if (s == Service::facebook) {
      if (FacebbokInterstitialIsReady()) return FacebbokShowInterstitial();
    } else if (s == Service::vantorAds) {
      if (VantorAdsIsReady(rewardVideoPlacement)) return VantorAdsShowVideoAds();
    } else if (s == Service::applovin) {
      if (AppLovinInterstitialIsReady()) return AppLovinShowInterstitial();
    }
  }
}

bool AdsManager::isVideoAvailabled() {
  auto list = _services.find(Type::rewardVideo);
  if (list == _services.end()) return false;
  bool available = false;
  for (Service s : list->second) {
    // Stops asking once one service is ready: if facebook says no and vantorAds yes, applovin is
    // never called.
    if (available) break;
    if (s == Service::facebook) available = FacebbokRewardedVideoIsReady();
    else if (s == Service::vantorAds) available = VantorAdsIsReady(rewardVideoPlacement);
    else if (s == Service::applovin) available = AppLovinRewardedVideoIsReady();
  }
  return available;
}

bool AdsManager::isInterstitialAvailabled() { return false; }

void AdsManager::BonusGoldWhenWatchAds(const std::string& placement) {
  if (placement != rewardVideoPlacement) return; // only the rewarded placement pays
  ToastHelper::ShowToast("Congratulation! Earned " + std::to_string(Data::COIN_AFTER_WATCH_AD) + " gold after watch ads!",
                         true);
  // The coins are added before the event goes out, so a listener that reads the balance sees the
  // new amount.
  Data::addCoin(Data::COIN_AFTER_WATCH_AD);
  EventManager::TriggerEvent(Events::UPDATE_GOLD);
}

void AdsManager::VantorAdsInitialize() { call("VantorAdsInitialize", {gameId, testMode}); }

// Always asks about the rewarded placement, whatever zone the caller names: the waterfalls
// check the placement they show again inside the show.
bool AdsManager::VantorAdsIsReady(const std::string& zone_id) {
  (void)zone_id;
  return askReady("VantorAdsIsReady", {rewardVideoPlacement});
}

void AdsManager::vantorShow(const std::string& placement) {
  // Asks about the exact placement to be shown; when it isn't ready, or ads are off, the player
  // gets a toast instead of an ad.
  if (askReady("VantorAdsIsReady", {placement})) call("VantorAdsShow", {placement});
  else ToastHelper::ShowToast(kUnavailable, true);
}

void AdsManager::VantorAdsShowVideoAds() { vantorShow(videoPlacement); }
void AdsManager::VantorAdsShowRewardBasedVideo() { vantorShow(rewardVideoPlacement); }

bool AdsManager::AppLovinInterstitialIsReady() { return askReady("InterstitialIsReadyAL"); }
void AdsManager::AppLovinShowInterstitial() { call("ShowInterstitialAL"); }
bool AdsManager::AppLovinRewardedVideoIsReady() { return askReady("RewardedVideoIsReadyAL"); }
void AdsManager::AppLovinShowRewardedVideo() { call("ShowRewardedVideoAL"); }
bool AdsManager::FacebbokInterstitialIsReady() { return askReady("AdsIsReadyFb"); }
void AdsManager::FacebbokShowInterstitial() { call("ShowPreLoadedFullscreenAdFb"); }
bool AdsManager::FacebbokRewardedVideoIsReady() { return askReady("VideoAdIsReadyFb"); }
void AdsManager::FacebbokShowRewardedVideo() { call("ShowVideAdFb"); }

void RuntimeAds::MonetizationInitialize(const std::string& gameId, bool testMode) {
  // Only records the values; no bridge call is made here.
  monetization = {true, gameId, testMode};
}
void RuntimeAds::AdvertisementInitialize(const std::string& gameId, bool testMode) {
  advertisement = {true, gameId, testMode};
}
