#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ads/ads_settings.h"
#include "platform/bridge/bridge.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

/// What the screens ask of the ads.
class AdsListener {
public:
  virtual ~AdsListener() = default;
  virtual void ShowBannerAdsBottom(bool visible) = 0;
  virtual void ShowVideoAds() = 0;
  virtual void ShowInterstitialAd() = 0;
  virtual bool isVideoAvailabled() = 0;
  virtual bool isInterstitialAvailabled() = 0;
};

/// The game's one door to advertising. It never talks to a network itself: every operation is a
/// call by name on the ad bridge, and for each kind of ad it takes the first network of its list
/// whose ad is ready. One manager lives for the whole run; screens reach it through `instance`.
class AdsManager : public platform::Component, public AdsListener {
public:
  enum class Type : std::int32_t { interstitialBanner = 0, rewardVideo = 1, OfferWall = 2, statistic = 3 };
  enum class Service : std::int32_t {
    none = 0,
    admob = 1,
    chartboost = 2,
    vungle = 3,
    flurry = 4,
    brightwave = 5,
    fyber = 6,
    deltadna = 7,
    ogury = 8,
    appodeal = 9,
    chartboostAdmob = 10,
    vantorAds = 11,
    facebook = 12,
    applovin = 13,
  };
  enum class Result : std::int32_t { Ok = 0, Fail = 1, Canceled = 2 };

  static inline platform::Ref<AdsManager> instance;

  /// Off (`--ads off`): every network reports not ready without being asked and no banner is
  /// shown. Set before the first screen asks.
  static inline bool adsOff = false;

  std::string CLASS_NAME;
  std::string functionsMember = "currentFrameworkFunctions";
  std::string gameId;
  bool testMode = false;
  std::string bannerPlacement = "banner_gg_android";
  std::string videoPlacement = "video";
  std::string rewardVideoPlacement = "rewardedVideo";
  std::map<Type, std::vector<Service>> _services;

  void ShowBannerAdsBottom(bool visible) override;
  void ShowVideoAds() override;
  void ShowInterstitialAd() override;
  bool isVideoAvailabled() override;
  bool isInterstitialAvailabled() override;

  /// The bridge's callback when a video has been watched to the end.
  void BonusGoldWhenWatchAds(const std::string& placement);
  void use(Type type, Service service);

  /// The object name the bridge calls back on (from the settings).
  const std::string& callbackObject() const { return callbackObject_; }

protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

private:
  void applySettings(const ads::AdsSettings& settings);
  bool call(const std::string& method, const std::vector<platform::BridgeArg>& args = {});
  bool askReady(const std::string& method, const std::vector<platform::BridgeArg>& args = {});

  void VantorAdsInitialize();
  bool VantorAdsIsReady(const std::string& zone_id);
  void VantorAdsShowVideoAds();
  void VantorAdsShowRewardBasedVideo();
  void vantorShow(const std::string& placement);
  bool AppLovinInterstitialIsReady();
  void AppLovinShowInterstitial();
  bool AppLovinRewardedVideoIsReady();
  void AppLovinShowRewardedVideo();
  bool FacebbokInterstitialIsReady();
  void FacebbokShowInterstitial();
  bool FacebbokRewardedVideoIsReady();
  void FacebbokShowRewardedVideo();

  std::string callbackObject_;
  bool listening_ = false;
};

/// What one entry point of the runtime's ad SDK was given.
struct RuntimeAdsSetUp {
  bool initialized = false;
  std::string gameId;
  bool testMode = false;
};

/// The runtime's own ad SDK: only its two entry points are used. The desktop build has no such
/// SDK, so they keep what they were given for anything that asks.
class RuntimeAds {
public:
  using SetUp = RuntimeAdsSetUp;
  static void MonetizationInitialize(const std::string& gameId, bool testMode);
  static void AdvertisementInitialize(const std::string& gameId, bool testMode);
  static inline SetUp monetization;
  static inline SetUp advertisement;
};
