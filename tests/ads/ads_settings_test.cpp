/*
 * Runs AdsSettings::parse on one good JSON text and ten broken ones, then loads the settings the
 * program ships with. Most broken texts are made from kGood by replaced(). A failed parse gives an
 * empty result and fills the error argument, whose text must name the file and the JSON path or
 * line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_settings.h"
#include "platform/core/resources.h"

namespace {

using ads::AdsSettings;

// No two strings here are alike, so a value read into the wrong field shows up. The broken cases
// match parts of this text to the letter, spaces included.
const std::string kGood = R"({
  "adBridgeClass": "a.B", "functionsMember": "fns", "toastClass": "a.T", "callbackObject": "Ads",
  "gameId": "123", "testMode": true,
  "placements": { "banner": "b", "video": "v", "rewardedVideo": "r" }
})";

// Swaps the first match only. A missing match counts as a test failure, since the case would
// otherwise run on the good text. FAIL() can't be used here because it returns without a value.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  if (at == std::string::npos) ADD_FAILURE() << "fixture lacks " << from;
  else text.replace(at, from.size(), to);
  return text;
}

TEST(AdsSettingsTest, ReadsEveryValue) {
  std::string error;
  auto s = AdsSettings::parse(kGood, "Ads/AdsSettings.json", error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->adBridgeClass, "a.B");
  EXPECT_EQ(s->functionsMember, "fns");
  EXPECT_EQ(s->toastClass, "a.T");
  EXPECT_EQ(s->callbackObject, "Ads");
  EXPECT_EQ(s->gameId, "123");
  EXPECT_TRUE(s->testMode);
  EXPECT_EQ(s->bannerPlacement, "b");
  EXPECT_EQ(s->videoPlacement, "v");
  EXPECT_EQ(s->rewardVideoPlacement, "r");
}

TEST(AdsSettingsTest, BadFileNamesFileAndPlace) {
  struct Case {
    const char* name;
    std::string text;
    std::string error;
  };
  // A removed key goes with its comma, so the rest stays valid JSON and only the missing key is at
  // fault.
  const std::vector<Case> cases{
      {"missing key", replaced(kGood, R"("toastClass": "a.T",)", ""), "Ads/AdsSettings.json: /: missing key \"toastClass\""},
      {"missing placement", replaced(kGood, R"("video": "v",)", ""),
       "Ads/AdsSettings.json: /placements: missing key \"video\""},
      {"wrong type", replaced(kGood, R"("testMode": true)", R"("testMode": "yes")"),
       "Ads/AdsSettings.json: /testMode: expected true or false, got string"},
      {"numeric game id as number", replaced(kGood, R"("gameId": "123")", R"("gameId": 123)"),
       "Ads/AdsSettings.json: /gameId: expected a string, got number"},
      {"game id not digits", replaced(kGood, R"("gameId": "123")", R"("gameId": "12a")"),
       "Ads/AdsSettings.json: /gameId: expected digits only, got \"12a\""},
      {"placement wrong type", replaced(kGood, R"("rewardedVideo": "r")", R"("rewardedVideo": [1])"),
       "Ads/AdsSettings.json: /placements/rewardedVideo: expected a string, got array"},
      {"empty class", replaced(kGood, R"("adBridgeClass": "a.B")", R"("adBridgeClass": "")"),
       "Ads/AdsSettings.json: /adBridgeClass: must not be empty"},
      {"unknown key, escaped", replaced(kGood, R"("testMode": true,)", "\"testMode\": true, \"x\\n\": 1,"),
       "Ads/AdsSettings.json: /x\\n: unknown key \"x\\n\""},
      {"not an object", "[]", "Ads/AdsSettings.json: /: expected an object, got array"},
      {"syntax", "{", "Ads/AdsSettings.json:1:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(AdsSettings::parse(c.text, "Ads/AdsSettings.json", error));
    // Only the start is compared, so the syntax case checks file and line and leaves the rest of
    // the wording open.
    EXPECT_EQ(error.substr(0, c.error.size()), c.error) << "expected " << c.error << ", got " << error;
  }
}

TEST(AdsSettingsTest, ShippedSettingsLoad) {
  // load takes no path, so the resource roots are set before it is called.
  platform::Resources::setRoots(platform::Resources::defaultRoots());
  std::string error;
  auto s = AdsSettings::load(error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->functionsMember, "currentFrameworkFunctions");
  EXPECT_EQ(s->rewardVideoPlacement, "rewardedVideo");
  EXPECT_EQ(s->videoPlacement, "video");
  EXPECT_EQ(s->bannerPlacement, "banner_gg_android");
  EXPECT_FALSE(s->testMode);
}

} // namespace
