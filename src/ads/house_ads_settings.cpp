/*
 * Reads the behaviour of the house ads from JSON and refuses the whole file at the first fault.
 * load fetches the text and parse checks it in stages: unknown keys, then the network list, then
 * the times, and last the rule that ties the toast times to their fade. That order matters,
 * because the last stage compares values the earlier one has stored.
 */
#include "ads/house_ads_settings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/core/json_util.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"

using platform::Json;
using platform::JsonReader;
using platform::quotedForLog;

namespace ads {

namespace {
constexpr float kLongest = 3600; // seconds; anything longer is a typo
}

std::optional<HouseAdsSettings> HouseAdsSettings::parse(std::string_view source, const std::string& file,
                                                        std::string& error) {
  Json doc;
  if (!platform::parseJson(source, file, doc, error)) return std::nullopt;
  JsonReader r(file, error);
  if (!r.check(doc.is_object(), "", std::string("expected an object, got ") + platform::jsonTypeName(doc)))
    return std::nullopt;
  HouseAdsSettings s;
  // Each row ties a key to the field it fills, and both the unknown-key check and the reading loop
  // run over this table, so a new time needs just one more row. The pointers lead into the local
  // value, which must stay in place until the loop is done.
  const std::array<std::pair<const char*, float*>, 6> seconds{{{"closeAfter", &s.closeAfter},
                                                               {"rewardedSeconds", &s.rewardedSeconds},
                                                               {"interstitialGap", &s.interstitialGap},
                                                               {"shortToast", &s.shortToast},
                                                               {"longToast", &s.longToast},
                                                               {"toastFade", &s.toastFade}}};
  for (const auto& item : doc.items()) {
    const std::string& key = item.key(); // a name, not a structured binding: clang 14 cannot capture those
    const bool known = key == "networks" || std::any_of(seconds.begin(), seconds.end(),
                                                        [&](const auto& e) { return key == e.first; });
    // The comma runs fail for its message and then returns the empty optional; the other early
    // exits with fail work the same way.
    if (!known) return r.fail("/" + key, "unknown key " + quotedForLog(key)), std::nullopt;
  }
  auto it = doc.find("networks");
  if (it == doc.end()) return r.fail("", "missing key \"networks\""), std::nullopt;
  std::vector<std::string> names;
  if (!r.strings(*it, "/networks", names)) return std::nullopt;
  // The defaults must be cleared first. Facebook starts as true, so listing it would otherwise
  // count as a repeat, and leaving it out would not switch it off.
  s.facebook = s.vantorAds = s.applovin = false;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string at = "/networks/" + std::to_string(i);
    bool* flag = names[i] == "facebook" ? &s.facebook
                 : names[i] == "vantorAds" ? &s.vantorAds
                 : names[i] == "applovin" ? &s.applovin
                                          : nullptr;
    if (!flag)
      return r.fail(at, "expected \"facebook\", \"vantorAds\" or \"applovin\", got " + quotedForLog(names[i])),
             std::nullopt;
    // The flag doubles as the mark that a name was seen: ["applovin", "applovin"] fails at
    // /networks/1.
    if (*flag) return r.fail(at, quotedForLog(names[i]) + " is listed twice"), std::nullopt;
    *flag = true;
  }
  for (const auto& [key, out] : seconds) {
    const std::string at = std::string("/") + key;
    auto v = doc.find(key);
    if (v == doc.end()) return r.fail("", std::string("missing key \"") + key + "\""), std::nullopt;
    if (!r.number(*v, at, *out)) return std::nullopt;
    // Both ends are allowed: 0 and 3600 pass, -1 and 3601 fail. Code that divides by one of these
    // times must therefore expect zero.
    if (!r.check(std::isfinite(*out) && *out >= 0 && *out <= kLongest, at,
                 "expected seconds from 0 to 3600, got " + v->dump()))
      return std::nullopt;
  }
  // A toast must last longer than its fade in and out, or it never shows fully.
  for (auto [key, value] : {std::pair{"shortToast", s.shortToast}, std::pair{"longToast", s.longToast}})
    if (!r.check(value > 2 * s.toastFade, std::string("/") + key,
                 "a toast must last longer than twice \"toastFade\" (" + Json(s.toastFade).dump() + " s)"))
      return std::nullopt;
  // The toast rule is strict: with a fade of 0.5 a toast of 1 second is refused and one of 1.25
  // passes. Even with no fade, a toast of 0 seconds is refused.
  return s;
}

std::optional<HouseAdsSettings> HouseAdsSettings::load(std::string& error) {
  static constexpr std::array<std::string_view, 1> exts{".json"};
  auto file = platform::Resources::locate("Ads/HouseAds", exts);
  if (!file) {
    error = "Ads/HouseAds.json: missing from the asset folders";
    return std::nullopt;
  }
  std::string source;
  if (!platform::Resources::readText(*file, source)) {
    error = "cannot read " + platform::pathForLog(*file);
    return std::nullopt;
  }
  return parse(source, "Ads/HouseAds.json", error);
}

} // namespace ads
