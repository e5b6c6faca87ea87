/*
 * Checks the result overlay shown after a race: its rules, its texts, what it saves, its star and
 * button animation, and the ways out of it. The fixture opens a race scene, and finish() makes an
 * overlay from the scene's own template and hands it chosen figures, so a test need not run a
 * race. The display starts with the overlay's first frame, and the tests then step the driver to a
 * given moment and look at sprites, scales and stored values. Times are turned into frames at 60 a
 * second. The last test takes the race's own finish path instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/attr.h"
#include "core/data.h"
#include "core/sound_manager.h"
#include "input/input_controller.h"
#include "platform/app/headless_driver.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/scene_loader.h"
#include "platform/prefs/prefs.h"
#include "platform/render/sprite_renderer.h"
#include "race/game_screen.h"
#include "race/result_layer.h"
#include "support/race_scene.h"
#include "toolkit/bezier.h"

namespace {

using namespace platform;
using GamePlay::GameScreen;
using GamePlay::ResultLayer;

constexpr int kFps = 60;

/// The race scene over the short fixture track, frozen at its start, with the result overlay
/// made from the game's own template and handed a race by each test.
class ResultLayerTest : public testsupport::RaceSceneTest {
protected:
  void SetUp() override {
    resetForRace();
    ASSERT_NO_FATAL_FAILURE(openRace());
    // Pins the template name, since finish() below makes its overlays from it.
    ASSERT_EQ(screen->resultLayerTemplate, "Race/ResultLayer");
  }
  /// A fresh overlay handed the race, as the race controller does at the finish.
  ResultLayer* finish(int place, int gold = 37, float time = 45.678f, int score = 35) {
    GameObject* made = Instantiate(screen->resultLayerTemplate);
    EXPECT_NE(made, nullptr);
    // The expectation above does not leave the function, so null is returned here and each caller
    // asserts on the result before using it.
    if (!made) return nullptr;
    overlay = made;
    InputController::Name = "dialog";
    auto* result = made->GetComponent<ResultLayer>();
    EXPECT_NE(result, nullptr);
    // Handed over before any frame is stepped, because the overlay's first frame already starts
    // the display.
    if (result) result->setParams(score, place, gold, time);
    return result;
  }
  /// The text written on `host`, spaces left out (they make no glyph).
  static std::string text(const GameObject* host) {
    std::string out;
    if (!host) return out;
    for (std::size_t i = 0; i < host->childCount(); ++i) {
      const GameObject& font = host->child(i);
      // Destroyed fonts and glyphs are skipped, so a text written anew is not read together with
      // the one it replaced.
      if (font.name() != "BitmapFont" || font.isDestroyed()) continue;
      for (std::size_t g = 0; g < font.childCount(); ++g)
        if (!font.child(g).isDestroyed()) out += font.child(g).name();
    }
    return out;
  }
  int popped(const ResultLayer& r) const {
    int n = 0;
    // A slot counts once it shows the earned picture; it is the same sprite object that is
    // compared, so a slot still empty does not count.
    for (const auto& slot : r.stars)
      if (slot && slot->GetComponent<SpriteRenderer>()->sprite == r.starSprite) ++n;
    return n;
  }
  int flyingStars() const {
    int n = 0;
    if (overlay)
      for (std::size_t i = 0; i < overlay->childCount(); ++i)
        n += overlay->child(i).name() == "StarFly" && !overlay->child(i).isDestroyed();
    return n;
  }
  void tapButton(const ResultLayer& r, const char* name) {
    // The name is not checked for null, so it must be a button the overlay has. The position is
    // read at the moment of the tap.
    const Vector3 at = r.button(name)->transform().position();
    // The fixed GUI camera shows 8 x 4.8 units centred on the origin, 100 virtual units each.
    driver->tap({(at.x + 4) * 100, (at.y + 2.4f) * 100});
    driver->step(3);
  }
  // Looks through the events since the last clearEvents(), whether a play was silent or not.
  static bool played(const char* clip) {
    return std::any_of(Audio::events().begin(), Audio::events().end(),
                       [&](const AudioEvent& e) { return e.kind == AudioEvent::Kind::Play && e.clip == clip; });
  }
  std::map<std::string, int> store(const std::vector<std::string>& keys) const {
    std::map<std::string, int> m;
    for (const auto& k : keys) m[k] = Data::getData(k);
    return m;
  }

  // The overlay made last by finish(); tests with several cases destroy it before the next one.
  Ref<GameObject> overlay;
};

// The rules are static functions, so no scene is needed. Places outside 1 to 8, such as 0, 9 and
// -1, must earn as little as places 6 to 8.
TEST(ResultRulesTest, StarsAndBonusComeFromThePlaceAlone) {
  struct Case {
    int place, stars, bonus;
  };
  const Case cases[] = {{1, 3, 200}, {2, 2, 100}, {3, 2, 100}, {4, 1, 50}, {5, 1, 50},
                        {6, 0, 0},   {7, 0, 0},   {8, 0, 0},   {0, 0, 0},  {9, 0, 0}, {-1, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(ResultLayer::starsOf(c.place), c.stars) << "place " << c.place;
    EXPECT_EQ(ResultLayer::getBonus(c.place), c.bonus) << "place " << c.place;
  }
}

// Cut and not rounded: 59.999 reads 59.99, where rounding would give 60. Trailing zeros go, so
// 12.0 reads 12 and 7.5 stays 7.5. The delicate case is 0.29, whose nearest float lies just below
// it and must still not drop to 0.28.
TEST(ResultRulesTest, TimeIsCutToHundredthsInItsShortestForm) {
  const std::pair<float, const char*> cases[] = {
      {45.678f, "TIME: 45.67"}, {12.0f, "TIME: 12"}, {0.29f, "TIME: 0.29"}, {59.999f, "TIME: 59.99"}, {7.5f, "TIME: 7.5"}};
  for (const auto& [t, expected] : cases) EXPECT_EQ(ResultLayer::timeText(t), expected) << "time " << t;
}

TEST_F(ResultLayerTest, WritesTheFourLinesAndCentresTheScore) {
  ResultLayer* r = finish(1, 37, 45.678f, 135);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->getStar(), 3);
  // The 37 gold of the race plus the bonus of 200 for first place.
  EXPECT_EQ(r->m_gold, 237);
  EXPECT_EQ(text(r->labels[0].get()), "BONUS:200");
  EXPECT_EQ(text(r->labels[1].get()), "TIME:45.67");
  EXPECT_EQ(text(r->labels[2].get()), "PLACE:1");
  EXPECT_EQ(text(r->labels[3].get()), "GOLD:37") << "the gold line shows the race's gold, without the bonus";
  EXPECT_EQ(text(r->scoreLabel.get()), "135");
  // The score label moved left by half the written width: the number is centred on x = 0.
  const GameObject* font = r->scoreLabel->child(0).name() == "BitmapFont" ? &r->scoreLabel->child(0) : nullptr;
  ASSERT_NE(font, nullptr);
  const float left = r->scoreLabel->transform().localPosition().x;
  EXPECT_LT(left, -0.3f);
  // Adds the last glyph's offset to the label's own position. A label left of the centre with its
  // last glyph right of it means the number spans x = 0.
  const float right = left + font->child(font->childCount() - 1).transform().localPosition().x;
  EXPECT_GT(right, 0) << "expected the score to straddle the centre, its label at " << left;
}

/// What one result banks, over many frames: the save runs once, only with a star, and opens
/// only from the frontier.
TEST_F(ResultLayerTest, SavesTheRecordGoldAndWhatItOpensOnce) {
  struct Case {
    const char* what;
    int world, level;
    std::map<std::string, int> before; // on top of the first-run values
    int place, gold;
    std::map<std::string, int> after;   // the keys that must read so afterwards
  };
  // A first-run store holds 1000 coins, so first place with 37 gold ends at 1000 + 37 + 200 =
  // 1237, and third with 20 at 1000 + 20 + 100 = 1120. Star records are kept by the level's number
  // through all worlds: world 1, level 5 is key_star20. A record is only ever raised: third place
  // earns two stars and leaves a stored 3 alone.
  const Case cases[] = {
      {"first place on a new frontier level", 0, 0, {}, 1, 37,
       {{"key_coin", 1237}, {"key_star0", 3}, {"key_level0", 2}, {"key_world_map", 1}}},
      {"a record behind the frontier opens nothing", 0, 2, {{"key_level0", 7}}, 1, 37,
       {{"key_coin", 1237}, {"key_star2", 3}, {"key_level0", 7}}},
      {"third place on a 3-star level: gold only", 0, 4, {{"key_star4", 3}, {"key_level0", 5}}, 3, 20,
       {{"key_coin", 1120}, {"key_star4", 3}, {"key_level0", 5}}},
      {"a better record on a frontier level", 1, 5, {{"key_star20", 1}, {"key_level1", 6}}, 2, 10,
       {{"key_coin", 1110}, {"key_star20", 2}, {"key_level1", 7}}},
      {"sixth place saves nothing", 0, 0, {}, 6, 37, {{"key_coin", 1000}, {"key_star0", 0}, {"key_level0", 1}}},
      {"a place outside 1 to 8 saves nothing", 0, 0, {}, 9, 37, {{"key_coin", 1000}, {"key_star0", 0}}},
      {"place 0 saves nothing", 0, 0, {}, 0, 37, {{"key_coin", 1000}, {"key_star0", 0}}},
      {"world 0's last level opens the second world", 0, 14, {{"key_level0", 15}}, 1, 0,
       {{"key_coin", 1200}, {"key_star14", 3}, {"key_world_map", 2}, {"key_level0", 15}, {"key_level1", 1}}},
      {"a last level whose next world is open opens nothing", 1, 14, {{"key_world_map", 3}, {"key_level1", 15}}, 4, 0,
       {{"key_coin", 1050}, {"key_star29", 1}, {"key_world_map", 3}, {"key_level1", 15}}},
      {"the last world's last level never opens a fifth", 3, 14, {{"key_world_map", 4}, {"key_level3", 15}}, 1, 5,
       {{"key_coin", 1205}, {"key_star59", 3}, {"key_world_map", 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a new store, so coins and records banked by the case before do not add
    // up.
    Prefs::setBackend(platform::makeMemoryPrefs());
    Data::InitData();
    for (const auto& [k, v] : c.before) Data::saveData(k, v);
    Attr::currentWorld = c.world;
    Attr::currentLevel = c.level;
    ResultLayer* r = finish(c.place, c.gold);
    ASSERT_NE(r, nullptr);
    // 180 frames, so a save that ran on more than one of them would show as too many coins.
    driver->step(3 * kFps);
    for (const auto& [k, v] : c.after) EXPECT_EQ(Data::getData(k), v) << k << ": expected " << v << ", got " << Data::getData(k);
    Destroy(overlay.get());
    // One frame lets the destroyed overlay go before the next case makes its own.
    driver->step(1);
  }
}

TEST_F(ResultLayerTest, StarsPopOneAfterAnotherAndTheButtonsFollowTheLast) {
  struct Sample {
    float at;        // seconds after the display started
    int popped;      // stars showing the earned picture
    bool menuShown;  // Bt_Menu has begun to grow
    bool nextActive; // Bt_Next is active
    bool nextShown;  // ... and has begun to grow
  };
  struct Case {
    int place;
    std::vector<Sample> samples;
  };
  // The samples sit on both sides of each pop: the first comes between 0.3 and 0.5 s, the second
  // between 0.95 and 1.1, the third between 1.55 and 1.7. In first place all three buttons wait
  // for the last star, with Bt_Next active from the start. In the other places Bt_Menu and
  // Bt_Replay grow at once; Bt_Next comes with the last star, or not at all when no star is
  // earned.
  const Case cases[] = {
      {1, {{0.3f, 0, false, true, false}, {0.5f, 1, false, true, false}, {0.95f, 1, false, true, false},
           {1.1f, 2, false, true, false}, {1.55f, 2, false, true, false}, {1.7f, 3, true, true, true}}},
      {2, {{0.1f, 0, true, false, false}, {0.5f, 1, true, false, false}, {0.95f, 1, true, false, false},
           {1.1f, 2, true, true, true}, {2.5f, 2, true, true, true}}},
      {5, {{0.1f, 0, true, false, false}, {0.5f, 1, true, true, true}, {2.5f, 1, true, true, true}}},
      {7, {{0.1f, 0, true, false, false}, {1.0f, 0, true, false, false}, {3.0f, 0, true, false, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("place " + std::to_string(c.place));
    ResultLayer* r = finish(c.place);
    ASSERT_NE(r, nullptr);
    driver->step(1); // the overlay's first frame starts the display
    float now = 1.0f / kFps;
    for (const Sample& s : c.samples) {
      // Steps only the difference to the previous sample. Adding 0.5 rounds to the nearest frame:
      // from 1/60 s to 0.3 s is 17 frames, which a plain cut could turn into 16.
      driver->step(int((s.at - now) * kFps + 0.5f));
      now = s.at;
      SCOPED_TRACE("at " + std::to_string(s.at) + " s");
      EXPECT_EQ(popped(*r), s.popped);
      EXPECT_EQ(r->buttons[0]->transform().localScale().x > 0, s.menuShown);
      EXPECT_EQ(r->buttons[1]->transform().localScale().x > 0, s.menuShown);
      EXPECT_EQ(r->buttons[2]->activeSelf(), s.nextActive);
      EXPECT_EQ(r->buttons[2]->activeSelf() && r->buttons[2]->transform().localScale().x > 0, s.nextShown);
    }
    // Half a second after the last pop every shown button is at its full size.
    driver->step(int(0.6f * kFps));
    EXPECT_TRUE(r->settled());
    for (const auto& b : r->buttons) {
      // Without a star Bt_Next stays inactive, so its scale says nothing.
      if (!b->activeSelf()) continue;
      EXPECT_EQ(b->transform().localScale().x, 1.0f) << b->name();
    }
    Destroy(overlay.get());
    driver->step(1);
  }
}

TEST_F(ResultLayerTest, EachPopBurstsTwentyFlyingStarsThatGoAfterTwoSeconds) {
  ResultLayer* r = finish(1);
  ASSERT_NE(r, nullptr);
  driver->step(1 + int(0.45f * kFps)); // the first star has popped
  ASSERT_EQ(popped(*r), 1);
  EXPECT_EQ(flyingStars(), 20);
  // The burst starts where the star popped, so the path's points are checked against this slot and
  // not against fixed numbers.
  const Vector3 slot = r->stars[0]->transform().localPosition();
  for (std::size_t i = 0; i < overlay->childCount(); ++i) {
    GameObject& fly = overlay->child(i);
    if (fly.name() != "StarFly") continue;
    const auto* path = fly.GetComponent<Bezier>();
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->vects.size(), 4u);
    EXPECT_EQ(path->dDuration, -1);
    // The four points lead from the slot straight up to a height of 1 to 2, then 2 to 3 units to
    // the left, and end 2 to 5.5 units left of the slot at a height of -1 to -2.
    const auto& p = path->vects;
    EXPECT_EQ(p[0].x, slot.x);
    EXPECT_EQ(p[0].y, slot.y);
    EXPECT_EQ(p[1].x, slot.x);
    EXPECT_TRUE(p[1].y >= 1 && p[1].y <= 2) << p[1].y;
    EXPECT_TRUE(slot.x - p[2].x >= 2 && slot.x - p[2].x <= 3) << p[2].x;
    EXPECT_TRUE(slot.x - p[3].x >= 2 && slot.x - p[3].x <= 5.5f) << p[3].x;
    EXPECT_TRUE(p[3].y >= -2 && p[3].y <= -1) << p[3].y;
    EXPECT_EQ(fly.GetComponent<SpriteRenderer>()->sprite, r->starSprite);
    EXPECT_EQ(fly.transform().localPosition().z, -3);
  }
  driver->step(int(0.7f * kFps)); // the second pop adds its own twenty
  EXPECT_EQ(flyingStars(), 40);
  driver->step(int(1.4f * kFps)); // 2.1 s after the first pop: its burst is gone
  EXPECT_EQ(flyingStars(), 40) << "expected the second and third bursts only";
  // About four seconds in, the third burst, from the pop before 1.7 s, has had its two seconds as
  // well.
  driver->step(int(1.5f * kFps));
  EXPECT_EQ(flyingStars(), 0);
}

/// Each way out of the result, through a real tap on the button (or the back key), once the
/// buttons have popped in.
TEST_F(ResultLayerTest, ButtonsAndTheBackKeyLeaveForTheirScenes) {
  struct Case {
    const char* what;
    int level, place;
    const char* button; // null: the back key
    const char* scene;
    int levelAfter;
    bool menuMusic;
  };
  // Bt_Next raises the level by one and opens the shop, 3 to 4. On level 14, the last of a world,
  // there is no next one: it opens the map, leaves the level as it is and starts no menu music.
  const Case cases[] = {
      {"menu", 3, 1, "Bt_Menu", "MapScene", 3, true},
      {"replay", 3, 1, "Bt_Replay", "GameScene", 3, false},
      {"next on level 3", 3, 2, "Bt_Next", "ShopScene", 4, true},
      {"next on a world's last level", 14, 1, "Bt_Next", "MapScene", 14, false},
      {"back key", 3, 7, nullptr, "MapScene", 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before left the race scene, so each one builds its own. The framework's SetUp and
    // TearDown still run around the loop, so both must bear being run twice in a row.
    SetUp();
    Attr::currentLevel = c.level;
    ResultLayer* r = finish(c.place);
    ASSERT_NE(r, nullptr);
    driver->step(3 * kFps);
    // Guards the tap below: a button that has not popped in ignores it, and the case would fail
    // for the wrong reason.
    ASSERT_TRUE(r->settled());
    // Drops the sounds of the stars popping in, so only what the button or key causes is examined.
    Audio::clearEvents();
    if (c.button) {
      tapButton(*r, c.button);
    } else {
      driver->pressKey(KeyCode::Escape);
      driver->step(3);
    }
    EXPECT_EQ(driver->runtime().activeScene().name(), c.scene);
    EXPECT_EQ(Attr::currentLevel, c.levelAfter);
    EXPECT_EQ(played("Sounds/menu"), c.menuMusic);
    EXPECT_TRUE(played("Sounds/click") || !c.button) << "a button press clicks";
    TearDown();
  }
}

TEST_F(ResultLayerTest, AButtonThatHasNotPoppedInTakesNoTap) {
  ResultLayer* r = finish(1);
  ASSERT_NE(r, nullptr);
  // In first place Bt_Menu waits for the third star, more than 1.5 s away, so two frames in it is
  // still at scale 0, and it stays so through the three frames of the tap.
  driver->step(2);
  ASSERT_EQ(r->button("Bt_Menu")->transform().localScale().x, 0);
  tapButton(*r, "Bt_Menu");
  EXPECT_EQ(driver->runtime().activeScene().name(), "GameScene");
  EXPECT_EQ(r->button("Bt_Menu")->transform().localScale().x, 0) << "the release must not show it early";
}

TEST_F(ResultLayerTest, TheRaceFinishHandsItsFiguresToTheOverlay) {
  // Goes through the race's own finish, with a score of 35, 4 gold and 12.5 s, instead of the
  // fixture's finish(); the place is left to the race.
  finishRaceWith(35, 4, 12.5f);
  ASSERT_TRUE(screen->resultLayer);
  auto* r = screen->resultLayer->GetComponent<ResultLayer>();
  ASSERT_NE(r, nullptr);
  // The fixture's player starts behind all seven rivals: last place, no star, the losing tune.
  EXPECT_EQ(r->getStar(), 0);
  EXPECT_EQ(text(r->labels[2].get()), "PLACE:8");
  EXPECT_EQ(text(r->labels[1].get()), "TIME:12.5");
  EXPECT_EQ(text(r->labels[3].get()), "GOLD:4");
  EXPECT_EQ(text(r->scoreLabel.get()), "35");
  EXPECT_EQ(InputController::Name, "dialog");
  EXPECT_TRUE(played("Sounds/thua"));
  EXPECT_FALSE(played("Sounds/votay"));
  driver->step(2 * kFps);
  // 1000 is the first-run amount: without a star not even the 4 gold collected in the race are
  // added.
  EXPECT_EQ(Data::getData(Data::KEY_COIN), 1000) << "a race without a star banks nothing";
  EXPECT_FALSE(r->buttons[2]->activeSelf());
}

} // namespace
