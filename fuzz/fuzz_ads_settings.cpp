#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "ads/ads_settings.h"
#include "fuzz_common.h"

// Ads/AdsSettings.json, through the same AdsSettings::parse that AdsSettings::load hands the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string file = "Ads/AdsSettings.json";
  std::string error;
  auto s = ads::AdsSettings::parse(quietInput(data, size), file, error);
  if (!s) {
    requireJsonRefusal(error, file);
    return 0;
  }
  // What the bridge calls are made with: names present, the game id all digits.
  for (const std::string* name : {&s->adBridgeClass, &s->functionsMember, &s->toastClass, &s->callbackObject,
                                  &s->gameId, &s->bannerPlacement, &s->videoPlacement, &s->rewardVideoPlacement})
    if (name->empty()) std::abort();
  if (!std::all_of(s->gameId.begin(), s->gameId.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
    std::abort();
  return 0;
}
