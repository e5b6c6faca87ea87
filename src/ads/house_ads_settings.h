#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace ads {

/// How the desktop's house ads behave. Read from Ads/HouseAds.json.
struct HouseAdsSettings {
  bool facebook = true, vantorAds = false, applovin = false; // the networks whose calls it fills
  float closeAfter = 2;         // seconds before a card's close button shows
  float rewardedSeconds = 5;    // a rewarded card's run to its reward
  float interstitialGap = 150;  // seconds from an interstitial's close until the next is ready
  float shortToast = 2, longToast = 3.5f, toastFade = 0.3f;

  /// Every key is required and none other is allowed; on a fault `error` reads
  /// "<file>: <json path>: <reason>".
  static std::optional<HouseAdsSettings> parse(std::string_view text, const std::string& file, std::string& error);
  static std::optional<HouseAdsSettings> load(std::string& error);
};

} // namespace ads
