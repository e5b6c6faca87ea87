/*
 * Feeds JSON text to ProjectSettings::parse and checks both outcomes. A refused text gives an
 * empty optional and an error string with the file name, the JSON path and the reason, while an
 * accepted one gives settings that answer for layer pairs and the virtual size. The last test goes
 * through loadProjectSettings instead, which depends on the shared resource roots, so it swaps
 * them for one call.
 */
#include "platform/core/project_settings.h"
#include "platform/core/resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using platform::ProjectSettings;

// 33 layers named L0..L32, the last one also named in an ignored pair.
std::string thirtyThreeLayers(bool ignoreLast) {
  std::string s = "{\"layers\": [";
  // The comma goes in front of each name but the first, so the list is valid JSON: i = 0 adds
  // "L0", i = 1 adds ,"L1".
  for (int i = 0; i < 33; ++i) s += (i ? ",\"L" : "\"L") + std::to_string(i) + "\"";
  s += "]";
  if (ignoreLast) s += ", \"ignoreCollisions\": [[\"L32\", \"L0\"]]";
  return s + "}";
}

struct BadSettings {
  const char* name;
  std::string text;
  std::string expectedError;
};

TEST(ProjectSettings, BadValuesAreReportedWithFileAndPlace) {
  const std::vector<BadSettings> cases = {
      // A 33rd layer in an ignored pair once indexed past the matrix and shifted by 32.
      {"33 layers with an ignored pair", thirtyThreeLayers(true), "ProjectSettings.json: /layers: needs 1 to 32 layers, got 33"},
      {"33 layers", thirtyThreeLayers(false), "ProjectSettings.json: /layers: needs 1 to 32 layers, got 33"},
      {"no layers with an ignored pair", R"({"layers": [], "ignoreCollisions": [["Default", "Default"]]})",
       "ProjectSettings.json: /layers: needs 1 to 32 layers, got 0"},
      // Past int's range: the value must be refused before it is converted.
      {"resolution past int", R"({"virtualResolution": [0, 4888888888]})",
       "ProjectSettings.json: /virtualResolution: must be from 1 x 1 to 16384 x 16384"},
      {"resolution far past int", R"({"virtualResolution": [1e30, 480]})",
       "ProjectSettings.json: /virtualResolution: must be from 1 x 1 to 16384 x 16384"},
      {"negative resolution", R"({"virtualResolution": [-3e9, 480]})",
       "ProjectSettings.json: /virtualResolution: must be from 1 x 1 to 16384 x 16384"},
      {"resolution past float", R"({"virtualResolution": [800, 1e300]})",
       "ProjectSettings.json: /virtualResolution/1: number out of range"},
      {"unknown layer in a pair", R"({"ignoreCollisions": [["Default", "Water"]]})",
       "ProjectSettings.json: /ignoreCollisions/0/1: unknown layer \"Water\""},
      {"no sorting layers", R"({"sortingLayers": []})", "ProjectSettings.json: /sortingLayers: needs at least one sorting layer"},
  };
  for (const auto& c : cases) {
    std::string error;
    auto s = ProjectSettings::parse(c.text, "ProjectSettings.json", error);
    // EXPECT rather than ASSERT, so one bad row does not hide the rows after it.
    EXPECT_FALSE(s.has_value()) << c.name << ": expected a failure, got settings";
    EXPECT_EQ(error, c.expectedError) << c.name;
  }
}

// Takes the limits from the accepted side: 32 layers, the highest index 31, and a resolution with
// its largest width and smallest height.
TEST(ProjectSettings, ThirtyTwoLayersKeepEveryIgnoredPair) {
  std::string text = "{\"layers\": [";
  for (int i = 0; i < 32; ++i) text += (i ? ",\"L" : "\"L") + std::to_string(i) + "\"";
  text += "], \"ignoreCollisions\": [[\"L31\", \"L0\"]], \"virtualResolution\": [16384, 1]}";
  std::string error;
  auto s = ProjectSettings::parse(text, "ProjectSettings.json", error);
  ASSERT_TRUE(s.has_value()) << error;
  // The pair is written once, as L31 with L0, and must hold in both orders without touching L31
  // against itself.
  EXPECT_FALSE(s->layersCollide(31, 0));
  EXPECT_FALSE(s->layersCollide(0, 31));
  EXPECT_TRUE(s->layersCollide(31, 31));
  EXPECT_EQ(s->virtualWidth, 16384);
  EXPECT_EQ(s->virtualHeight, 1);
}

TEST(ProjectSettings, MissingFileSaysItIsMissing) {
  const auto saved = platform::Resources::roots();
  const auto empty = std::filesystem::temp_directory_path() / "cd_no_settings_here";
  std::filesystem::create_directories(empty);
  platform::Resources::setRoots({empty});
  std::string error;
  auto s = platform::loadProjectSettings(error);
  // The roots are shared by the whole process, so they go back before anything is checked and
  // later tests find their own folders.
  platform::Resources::setRoots(saved);
  EXPECT_FALSE(s.has_value()) << "expected a failure, got default settings";
  EXPECT_EQ(error, "ProjectSettings.json: missing from the asset folders (" + empty.string() + ")");
}

} // namespace
