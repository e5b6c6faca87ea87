/*
 * Turns the JSON text of the ad settings into a filled value, or into nothing plus an error
 * message. load finds and reads the asset and hands its text to parse, which runs members over the
 * root object and again over the nested placements. members settles the key names first and then
 * calls back for each value. The first fault ends the read, because every step passes its false
 * straight up.
 */
#include "ads/ads_settings.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/core/json_util.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"

using platform::Json;
using platform::JsonReader;
using platform::quotedForLog;

namespace ads {

namespace {

// The type is checked before the length, so a number in place of text is reported as a wrong type
// and not as empty.
bool text(JsonReader& r, const Json& v, const std::string& at, std::string& out) {
  return r.string(v, at, out) && r.check(!out.empty(), at, "must not be empty");
}

/// Reads the members of `object` listed in `keys`, each once; a missing or unknown key fails.
template <class Read>
bool members(JsonReader& r, const Json& object, const std::string& at, std::initializer_list<const char*> keys,
             Read read) {
  if (!r.check(object.is_object(), at, std::string("expected an object, got ") + platform::jsonTypeName(object)))
    return false;
  // Unknown keys are looked for before missing ones, so "gameID" written for "gameId" is reported
  // under the misspelt name the file really holds.
  for (const auto& item : object.items()) {
    const std::string& key = item.key(); // a name, not a structured binding: clang 14 cannot capture those
    if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; }))
      return r.fail(at + "/" + key, "unknown key " + quotedForLog(key));
  }
  for (const char* key : keys) {
    auto it = object.find(key);
    if (it == object.end()) return r.fail(at, std::string("missing key \"") + key + "\"");
    // Values are read in the order of the key list, not of the file, and the first refused value
    // ends the loop.
    if (!read(std::string(key), *it, at + "/" + key)) return false;
  }
  return true;
}

} // namespace

std::optional<AdsSettings> AdsSettings::parse(std::string_view source, const std::string& file, std::string& error) {
  Json doc;
  if (!platform::parseJson(source, file, doc, error)) return std::nullopt;
  JsonReader r(file, error);
  AdsSettings s;
  bool ok = members(r, doc, "",
                    {"adBridgeClass", "functionsMember", "toastClass", "callbackObject", "gameId", "testMode", "placements"},
                    [&](const std::string& key, const Json& v, const std::string& at) {
                      if (key == "adBridgeClass") return text(r, v, at, s.adBridgeClass);
                      if (key == "functionsMember") return text(r, v, at, s.functionsMember);
                      if (key == "toastClass") return text(r, v, at, s.toastClass);
                      if (key == "callbackObject") return text(r, v, at, s.callbackObject);
                      if (key == "testMode") return r.boolean(v, at, s.testMode);
                      // text must refuse the empty string first, since all_of is true for an empty
                      // range. "0123" passes and keeps its zero; "-5" and "12a" fail.
                      if (key == "gameId") {
                        // The runtime network wants its numeric id as text.
                        return text(r, v, at, s.gameId) &&
                               r.check(std::all_of(s.gameId.begin(), s.gameId.end(),
                                                   [](unsigned char c) { return std::isdigit(c) != 0; }),
                                       at, "expected digits only, got " + quotedForLog(s.gameId));
                      }
                      // Only "placements" is left here, because members passes on no key outside
                      // its list. A key added to that list needs its own branch above this line.
                      return members(r, v, at, {"banner", "video", "rewardedVideo"},
                                     [&](const std::string& name, const Json& p, const std::string& pat) {
                                       if (name == "banner") return text(r, p, pat, s.bannerPlacement);
                                       if (name == "video") return text(r, p, pat, s.videoPlacement);
                                       return text(r, p, pat, s.rewardVideoPlacement);
                                     });
                    });
  // A fault may leave the value half filled, so it is dropped whole.
  if (!ok) return std::nullopt;
  return s;
}

std::optional<AdsSettings> AdsSettings::load(std::string& error) {
  static constexpr std::array<std::string_view, 1> exts{".json"};
  auto file = platform::Resources::locate("Ads/AdsSettings", exts);
  if (!file) {
    error = "Ads/AdsSettings.json: missing from the asset folders";
    return std::nullopt;
  }
  std::string source;
  if (!platform::Resources::readText(*file, source)) {
    error = "cannot read " + platform::pathForLog(*file);
    return std::nullopt;
  }
  // The fixed name, not the located path, goes into parse's messages, matching the one used above
  // for a missing file.
  return parse(source, "Ads/AdsSettings.json", error);
}

} // namespace ads
