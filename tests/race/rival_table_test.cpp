/*
 * Checks how a world's rival table is read from XML, expanded into racers and refused when it is
 * malformed. There are two ways in: Load takes a world index and finds the file through the
 * resource roots, while parse takes the text directly, so a fault can be built in a string with a
 * known line number. Both return a table, or null with the reason left in the error string. From a
 * table, entries gives the rows in roster order and racers repeats a kind by its count. The
 * resource roots are shared static state, so the fixture puts the defaults back after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/upgrade_info.h"
#include "platform/core/resources.h"
#include "race/rival_table.h"

namespace {

using GamePlay::RivalTable;
using platform::Resources;

const char* const kKinds[10] = {"dog", "hedgehog", "sheep", "chicken", "cat",
                                "rabbit", "horse", "crocodile", "hippo", "lion"};

// A valid level on one line: two dogs, five sheep (the hedgehog entry holds its place with 0).
const std::string kGoodLevel =
    R"(<Level><Rival count="2" name="dog"/><Rival count="0" name="hedgehog"/><Rival count="5" name="sheep"/></Level>)";

// A world table with one level per line, so level index i sits on line 3 + i.
std::string tableText(const std::map<int, std::string>& replaced = {}, int levelCount = 15) {
  std::string text = "<?xml version=\"1.0\"?>\n<WorldMap>\n";
  for (int i = 0; i < levelCount; ++i) {
    const auto it = replaced.find(i);
    text += (it != replaced.end() ? it->second : kGoodLevel) + "\n";
  }
  return text + "</WorldMap>\n";
}

// Speeds come from a default-constructed UpgradeInfo by roster index, so the mean reflects the
// kinds alone. The divisor is the fixed rival count, so a level one rival short would score lower.
double meanRivalSpeed(const RivalTable& table, int level) {
  const UpgradeInfo info;
  double sum = 0;
  for (const auto& r : table.racers(level)) sum += info.getSpeed(r.rosterIndex);
  return sum / RivalTable::RIVALS_PER_LEVEL;
}

class RivalTableTest : public testing::Test {
protected:
  // Runs after a failed assertion too, so a test that points the roots at broken data cannot pass
  // them on to the next one.
  void TearDown() override { Resources::setRoots(Resources::defaultRoots()); }
};

TEST_F(RivalTableTest, ShippedTablesGiveSevenKnownRivalsPerLevel) {
  Resources::setRoots(Resources::defaultRoots());
  for (int w = 0; w < 4; ++w) {
    std::string error;
    const auto table = RivalTable::Load(w, error);
    ASSERT_NE(table, nullptr) << "world " << w << ": " << error;
    ASSERT_EQ(table->levels.size(), 15u) << "world " << w;
    for (int l = 0; l < 15; ++l) {
      int sum = 0;
      for (const auto& e : table->entries(l)) {
        EXPECT_EQ(e.name, kKinds[e.rosterIndex]) << "world " << w << " level " << l;
        // A negative count adds nothing, the same as 0; added as it stands it would hide a surplus
        // rival.
        sum += e.count > 0 ? e.count : 0;
      }
      EXPECT_EQ(sum, 7) << "world " << w << " level " << l;
      EXPECT_EQ(table->racers(l).size(), 7u) << "world " << w << " level " << l;
    }
  }
}

TEST_F(RivalTableTest, ShippedTablesGetHarderAlongAndAcrossWorlds) {
  Resources::setRoots(Resources::defaultRoots());
  std::vector<std::shared_ptr<const RivalTable>> worlds;
  for (int w = 0; w < 4; ++w) {
    std::string error;
    worlds.push_back(RivalTable::Load(w, error));
    ASSERT_NE(worlds.back(), nullptr) << error;
  }
  // The increase must be strict for each of the 14 neighbouring pairs in a world, so equal means
  // fail.
  for (int w = 0; w < 4; ++w)
    for (int l = 1; l < 15; ++l)
      EXPECT_GT(meanRivalSpeed(*worlds[w], l), meanRivalSpeed(*worlds[w], l - 1))
          << "world " << w << ": level " << l << " should be harder than level " << l - 1;
  // Across worlds just the first and last levels are compared, so the middle levels may overlap
  // with those of the world before.
  for (int w = 1; w < 4; ++w)
    for (int l : {0, 14})
      EXPECT_GT(meanRivalSpeed(*worlds[w], l), meanRivalSpeed(*worlds[w - 1], l))
          << "level " << l << " of world " << w << " should be harder than in world " << w - 1;
  // Roster indices 0 and 1 are dog and hedgehog. The comparison adds 1 for each such rival, and
  // four of seven is the smallest majority.
  int slow = 0;
  for (const auto& r : worlds[0]->racers(0)) slow += r.rosterIndex <= 1;
  EXPECT_GE(slow, 4) << "the first level should be mostly dogs and hedgehogs";
}

TEST_F(RivalTableTest, EntriesAreReadByPosition) {
  // Attribute names mean nothing: the first is the count, the second the name. Counts of 0 or
  // less make no rival but keep the roster positions of the kinds after them.
  const std::string level =
      R"(<L><Rival name="2" count="DOG"/><x a="0" b="hedgehog"/><x a="-1" b="Sheep"/><x a=" 4 " b="chicken"/>)"
      R"(<x a="0" b="cat"/><x a="1" b="rabbit"/></L>)";
  std::string error;
  // The positive counts are 2, 4 and 1, which make the required 7. If the -1 were added in, the
  // sum would be 6 and the table refused.
  const auto table = RivalTable::parse(tableText({{3, level}}), 1, "WorldMap2.xml", error);
  ASSERT_NE(table, nullptr) << error;

  const auto& entries = table->entries(3);
  ASSERT_EQ(entries.size(), 6u);
  const int counts[] = {2, 0, -1, 4, 0, 1};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(entries[k].rosterIndex, k);
    EXPECT_EQ(entries[k].count, counts[k]) << "entry " << k;
    EXPECT_EQ(entries[k].name, kKinds[k]) << "names are lower-cased";
  }
  // Copied into pairs so that one comparison covers the number of racers, their order and their
  // names. The gaps at 1, 2 and 4 show that a skipped kind still uses up its index.
  std::vector<std::pair<int, std::string>> racers;
  for (const auto& r : table->racers(3)) racers.emplace_back(r.rosterIndex, r.name);
  const std::vector<std::pair<int, std::string>> expected{{0, "dog"},     {0, "dog"},     {3, "chicken"}, {3, "chicken"},
                                                          {3, "chicken"}, {3, "chicken"}, {5, "rabbit"}};
  EXPECT_EQ(racers, expected);
  // A level one past the end or below zero gives an empty list instead of failing.
  EXPECT_TRUE(table->entries(15).empty());
  EXPECT_TRUE(table->racers(-1).empty());
}

TEST_F(RivalTableTest, BrokenTablesAreRejectedNamingWorldLevelAndPlace) {
  auto levelWith = [](const std::string& entries) { return "<Level>" + entries + "</Level>"; };
  struct Case {
    const char* fault;
    std::string text;
    std::string where;  // file:line and level
    std::string reason; // part of the message
  } cases[] = {
      {"six rivals", tableText({{3, levelWith(R"(<Rival count="6" name="dog"/>)")}}), "t.xml:6: world 2 \"southpole\" level 4:",
       "add up to 6 rivals, expected exactly 7"},
      {"eight rivals",
       tableText({{14, levelWith(R"(<Rival count="7" name="dog"/><Rival count="1" name="hedgehog"/>)")}}),
       "t.xml:17: world 2 \"southpole\" level 15:", "add up to 8 rivals"},
      {"a count that is a word", tableText({{0, levelWith(R"(<Rival count="seven" name="dog"/>)")}}),
       "t.xml:3: world 2 \"southpole\" level 1:", "entry 1 <Rival>: count (attribute 1, \"count\") is not a decimal integer: \"seven\""},
      {"a count with a fraction", tableText({{1, levelWith(R"(<Rival count="2.5" name="dog"/>)")}}), "level 2:",
       "not a decimal integer: \"2.5\""},
      {"an empty count", tableText({{2, levelWith(R"(<Rival count="" name="dog"/>)")}}), "t.xml:5: world 2 \"southpole\" level 3:",
       "not a decimal integer: \"\""},
      {"a count too large for an integer", tableText({{2, levelWith(R"(<Rival count="99999999999" name="dog"/>)")}}),
       "level 3:", "not a decimal integer"},
      {"a missing name", tableText({{5, levelWith(R"(<Rival count="7"/>)")}}), "t.xml:8: world 2 \"southpole\" level 6:",
       "entry 1 <Rival>: expected 2 attributes (count, name), got 1"},
      {"a kind out of roster order",
       tableText({{6, levelWith(R"(<Rival count="3" name="dog"/><Rival count="4" name="cat"/>)")}}),
       "t.xml:9: world 2 \"southpole\" level 7:", "entry 2 <Rival>: name (attribute 2) \"cat\" is not \"hedgehog\""},
      {"a name that leaves the animals' folder", tableText({{6, levelWith(R"(<Rival count="7" name="../dog"/>)")}}),
       "level 7:", "is not \"dog\""},
      {"an eleventh entry",
       tableText({{7, levelWith(R"(<R count="7" name="dog"/><R count="0" name="hedgehog"/><R count="0" name="sheep"/>)"
                                R"(<R count="0" name="chicken"/><R count="0" name="cat"/><R count="0" name="rabbit"/>)"
                                R"(<R count="0" name="horse"/><R count="0" name="crocodile"/><R count="0" name="hippo"/>)"
                                R"(<R count="0" name="lion"/><R count="0" name="lion"/>)")}}),
       "level 8:", "entry 11 <R>: there are only 10 rival kinds"},
      {"an empty level", tableText({{4, "<Level/>"}}), "t.xml:7: world 2 \"southpole\" level 5:", "no rival entries"},
      {"text inside a level", tableText({{4, levelWith(R"(<Rival count="7" name="dog"/>seven)")}}), "level 5:",
       "entry 2 of <Level>: expected a rival entry, found text"},
      {"a comment between levels", tableText({{9, "<!-- level ten -->"}}), "t.xml:12: world 2 \"southpole\" level 10:",
       "expected a level element, found a comment"},
      {"a missing level node", tableText({}, 14), "t.xml:2: world 2 \"southpole\" level 15:", "holds 14 of 15 levels"},
      {"no levels at all", "<WorldMap/>", "t.xml:1: world 2 \"southpole\" level 1:", "holds 0 of 15 levels"},
      {"a sixteenth level", tableText({}, 16), "t.xml:18: world 2 \"southpole\" level 16:", "a world has 15 levels"},
      {"unclosed XML", "<WorldMap>\n<Level>\n", "t.xml:", "(world 2 \"southpole\")"},
      {"no XML at all", "", "t.xml:1:1: no root element", "(world 2 \"southpole\")"},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto table = RivalTable::parse(c.text, 1, "t.xml", error);
    EXPECT_EQ(table, nullptr) << c.fault << ": expected a rejection";
    // Place and cause are searched as substrings, which leaves the rest of the wording free to
    // change.
    EXPECT_NE(error.find(c.where), std::string::npos) << c.fault << ": expected \"" << c.where << "\" in: " << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.fault << ": expected \"" << c.reason << "\" in: " << error;
  }
}

TEST_F(RivalTableTest, LoadNamesTheResourceAndWorldOfAFailure) {
  // Replaces the whole list of roots, so the default folders cannot supply a good table for one
  // that should fail here.
  Resources::setRoots({std::filesystem::path(CD_TEST_DATA_DIR) / "broken_rivals"});
  struct Case {
    int world;
    std::string expected;
  } cases[] = {
      {2, "Levels/WorldMap3.xml:3: world 3 \"desert\" level 1: <Level>: the counts add up to 6 rivals"},
      {0, "Levels/WorldMap1: world 1 \"jungle\": the rival table cannot be loaded"},
      {4, "world index 4 is not 0 to 3"},
      {-1, "world index -1 is not 0 to 3"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(RivalTable::Load(c.world, error), nullptr) << "world " << c.world;
    EXPECT_NE(error.find(c.expected), std::string::npos) << "expected \"" << c.expected << "\" in: " << error;
  }
  // The path counts from 1 and carries no extension, so index 3 gives 4.
  EXPECT_EQ(RivalTable::resourcePath(3), "Levels/WorldMap4");
}

} // namespace
