#include <cmath>
#include <cstdlib>

#include "ads/house_ads_settings.h"
#include "fuzz_common.h"

// Ads/HouseAds.json, through the same HouseAdsSettings::parse that HouseAdsSettings::load uses.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string file = "Ads/HouseAds.json";
  std::string error;
  auto s = ads::HouseAdsSettings::parse(quietInput(data, size), file, error);
  if (!s) {
    requireJsonRefusal(error, file);
    return 0;
  }
  // The timers the house bridge and the toasts run on: finite, in range, a toast outlasting its fades.
  for (float v : {s->closeAfter, s->rewardedSeconds, s->interstitialGap, s->shortToast, s->longToast, s->toastFade})
    if (!std::isfinite(v) || v < 0 || v > 3600) std::abort();
  if (s->shortToast <= 2 * s->toastFade || s->longToast <= 2 * s->toastFade) std::abort();
  return 0;
}
