#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace ads {

/// The configured side of the ads: which platform classes the calls go to, the runtime
/// network's game id and the placement names. Read from Ads/AdsSettings.json.
struct AdsSettings {
  std::string adBridgeClass;    // the ad bridge class
  std::string functionsMember;  // its static member holding the bridge object
  std::string toastClass;       // the toast bridge class
  std::string callbackObject;   // the object name the bridge calls back on
  std::string gameId;           // numeric, kept as text
  bool testMode = false;
  std::string bannerPlacement;
  std::string videoPlacement;
  std::string rewardVideoPlacement;

  /// Every key is required and none other is allowed; on a fault `error` reads
  /// "<file>: <json path>: <reason>".
  static std::optional<AdsSettings> parse(std::string_view text, const std::string& file, std::string& error);
  /// Reads "Ads/AdsSettings.json" from the asset folders.
  static std::optional<AdsSettings> load(std::string& error);
};

} // namespace ads
