/*
 * Drives the combo, score and coin displays of an opened race through the screen's own calls and
 * checks what is drawn, counted and paid. Skill hits go to one Combo and items to another; a
 * paying step adds gold at once and queues coin pictures, which the flying-coin display launches
 * over later frames. The race itself stays frozen in all but the dropped-coin test, yet each
 * driver->step still runs the combo windows, pop-ups and coin flights. Tests therefore count
 * frames to land just before or just after a time limit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/attr.h"
#include "core/data.h"
#include "input/input_controller.h"
#include "platform/app/headless_driver.h"
#include "platform/audio/audio.h"
#include "platform/core/resources.h"
#include "platform/prefs/prefs.h"
#include "platform/render/sprite_renderer.h"
#include "race/combo.h"
#include "race/game_screen.h"
#include "race/gold.h"
#include "race/gold_addition.h"
#include "support/race_scene.h"
#include "toolkit/bezier.h"

namespace {

using namespace platform;
using GamePlay::Combo;
using GamePlay::GameScreen;
using GamePlay::GoldAddition;

constexpr float kFrame = 1.0f / 60;
// Rounds to the nearest frame, because a quotient that falls a hair under a whole number would
// lose a frame if it were cut off: 2.7 s gives 162.
int frames(float seconds) { return static_cast<int>(std::lround(seconds / kFrame)); }

/// The real race scene over the short flat fixture track (tests/race/data/Track), frozen at its
/// start unless a test resumes it; the combo calls are made the way the animals make them.
class ComboTest : public testsupport::RaceSceneTest {
protected:
  // One test also calls this by hand for a fresh race per case, so both Combo pointers are taken
  // again from the newly opened screen.
  void SetUp() override {
    resetForRace();
    ASSERT_NO_FATAL_FAILURE(openRace());
    ASSERT_TRUE(screen->combo1 && screen->combo2 && screen->goldAddition) << "the scene wires the combo displays";
    skill = screen->combo1.get();
    item = screen->combo2.get();
  }
  // The driver that runs the scene is dropped before the audio is shut down, so no frame can run
  // without audio; the base class cleans up last.
  void TearDown() override {
    driver.reset();
    Audio::shutdown();
    RaceSceneTest::TearDown();
  }

  /// The banner as drawn: the glyph names under the label, or "" while it is hidden.
  static std::string banner(const Combo& combo) {
    // A missing label, a hidden one and a missing font all read as no banner. The null checks come
    // first, so a display that has drawn nothing yet can be asked too.
    if (!combo.label || !combo.label->activeInHierarchy() || !combo.fontCombo) return "";
    const GameObject* text = combo.fontCombo->fontObject();
    if (!text) return "";
    std::string out;
    // Each glyph object is named after its character and the children stand in reading order, so
    // "ax2 COMBO" comes out as "ax2COMBO".
    for (std::size_t i = 0; i < text->childCount(); ++i) out += text->child(i).name();
    return out;
  }
  /// What `banner` reads for a text: a space leaves no glyph.
  static std::string glyphs(std::string text) {
    std::erase(text, ' ');
    return text;
  }
  // The x scale is the share of the window left, 1 when full and 0 when it has run out. Unlike
  // barShown this needs the task object to exist.
  static float barScale(const Combo& combo) { return combo.task->transform().localScale().x; }
  bool barShown(const Combo& combo) const { return combo.task && combo.task->activeInHierarchy(); }
  GoldAddition& coins() const { return *screen->goldAddition; }
  /// Coin pictures in flight (children of the flying-coin display).
  std::vector<GameObject*> flying() const {
    std::vector<GameObject*> out;
    GameObject& o = coins().gameObject();
    // Child order is launch order, which the queue test relies on to pick out single coins. A coin
    // already marked as destroyed can still be in the list and is left out.
    for (std::size_t i = 0; i < o.childCount(); ++i)
      if (!o.child(i).isDestroyed()) out.push_back(&o.child(i));
    return out;
  }

  Combo* skill = nullptr;
  Combo* item = nullptr;
};

TEST_F(ComboTest, ThreeFireHitsShowTheBannerFromTheSecondAndPayFivePerStep) {
  struct Step {
    int count;
    const char* banner;
    int gold, coinsQueued;
  };
  // Gold and coins are running totals: the second hit pays 5 x 2 = 10, the third 5 x 3 = 15, which
  // makes 25. The pictures do not follow the gold, 20 for either step.
  const Step steps[] = {{1, "", 0, 0}, {2, "ax2 COMBO", 10, 20}, {3, "ax3 COMBO", 25, 40}};
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE("hit " + std::to_string(i + 1));
    screen->setCombo(1, GamePlay::LUA);
    screen->addScore(10, {0, -1, 0});
    const Step& s = steps[i];
    EXPECT_EQ(screen->m_score, 10 * static_cast<int>(i + 1));
    EXPECT_EQ(skill->getNumberCombo(), s.count);
    EXPECT_EQ(banner(*skill), glyphs(s.banner));
    EXPECT_EQ(barShown(*skill), s.count >= 2);
    if (s.count >= 2) {
      EXPECT_FLOAT_EQ(barScale(*skill), 1) << "each step refills the time bar";
    }
    EXPECT_EQ(screen->m_gold, s.gold);
    // Waiting or already flying (they live 2 s, longer than this whole run).
    EXPECT_EQ(coins().numberCoins1 + static_cast<int>(flying().size()), s.coinsQueued)
        << "expected 20 coin pictures per paying step";
    EXPECT_EQ(coins().numberCoins2, 0) << "skill combos launch from their own spot";
    EXPECT_EQ(banner(*item), "") << "the item combo display stays hidden";
    // Half a second is well inside the 5 s window and long enough for a queue of 20 to empty at
    // one coin a frame, so the third hit is counted as 20 flying plus 20 waiting.
    driver->step(30);
  }
}

TEST_F(ComboTest, EachKindShowsItsBadgeAndABadSkillValueCountsAsFire) {
  struct Case {
    const char* what;
    int type; // 1: the skill combo's call with `kind` as the bullet; 0: the item combo's call
    int kind;
    const char* banner;
  };
  // The first letter of each banner is the glyph of the kind's badge. The values 12 and -3 match
  // no skill and must end up with the fire badge, "a".
  const Case cases[] = {
      {"fire", 1, GamePlay::LUA, "ax2 COMBO"},        {"ice", 1, GamePlay::DONGBANG, "sx2 COMBO"},
      {"shock", 1, GamePlay::THIENTHACH, "dx2 COMBO"}, {"thunder", 1, GamePlay::SET, "fx2 COMBO"},
      {"bomb", 1, GamePlay::BOM, "gx2 COMBO"},        {"swap", 1, GamePlay::DOICHO, "hx2 COMBO"},
      {"skill value 12", 1, 12, "ax2 COMBO"},          {"skill value -3", 1, -3, "ax2 COMBO"},
      {"booster", 0, GamePlay::BOOSTER, "jx2 COMBO"}, {"springs", 0, GamePlay::SPRINGS, "kx2 COMBO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int hit = 0; hit < 2; ++hit) {
      if (c.type == 1) screen->setCombo(1, static_cast<GamePlay::SkillType>(c.kind));
      else screen->setCombo(c.kind);
    }
    const Combo& shown = c.type == 1 ? *skill : *item;
    EXPECT_EQ(banner(shown), glyphs(c.banner));
    // The break takes the count back to 0 for the next row. Without it the rows for 12 and -3,
    // both counted as fire, would run on to "ax4".
    screen->setCombo(-1);
  }
}

TEST_F(ComboTest, StepsThatDoNotPay) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> calls; // (type, kind); type -1: the item call with `kind`
    bool skillCombo;                        // which display the calls go to
    int count, comboIndex;
  };
  // The expected index is the combo's own kind, not always the value passed in: a DONGBANG bullet
  // is kept as ICE. A change of kind starts at 1, which shows and pays nothing, and -1 means that
  // no kind is held.
  const Case cases[] = {
      {"fire then ice restarts the count for ice", {{1, GamePlay::LUA}, {1, GamePlay::DONGBANG}}, true, 1, GamePlay::ICE},
      {"a call of type 0 is not a skill combo", {{0, GamePlay::LUA}, {0, GamePlay::LUA}}, true, 0, -1},
      {"a call of type 2 neither", {{2, GamePlay::SET}, {2, GamePlay::SET}}, true, 0, -1},
      {"booster then springs", {{-1, GamePlay::BOOSTER}, {-1, GamePlay::SPRINGS}}, false, 1, GamePlay::SPRINGS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row gets a newly opened race, so counts, gold and coins start from nothing.
    SetUp();
    for (const auto& [type, kind] : c.calls) {
      // The -1 is the table's own mark for the one-argument call and never reaches the screen;
      // there, -1 would mean a break.
      if (type == -1) screen->setCombo(kind);
      else screen->setCombo(type, static_cast<GamePlay::SkillType>(kind));
      driver->step(10);
    }
    const Combo& combo = c.skillCombo ? *skill : *item;
    EXPECT_EQ(combo.getNumberCombo(), c.count);
    EXPECT_EQ(combo.comboIndex, c.comboIndex);
    EXPECT_EQ(banner(combo), "");
    EXPECT_FALSE(barShown(combo));
    EXPECT_EQ(screen->m_gold, 0);
    // Waiting and flying coins are both checked, since the ten frames after a call are enough for
    // a queue to begin launching.
    EXPECT_EQ(coins().numberCoins1 + coins().numberCoins2, 0);
    EXPECT_TRUE(flying().empty());
  }
}

TEST_F(ComboTest, BoostersEightSecondsApartComboAndAThirdAfterTheWindowStartsAgain) {
  screen->setCombo(GamePlay::BOOSTER);
  // Eight seconds is longer than the 5 s window, which shows that the window opens with the second
  // step and not with the first.
  driver->step(frames(8));
  screen->setCombo(GamePlay::BOOSTER);
  EXPECT_EQ(banner(*item), glyphs("jx2 COMBO")) << "there is no time limit before the second step";
  EXPECT_EQ(screen->m_gold, 10) << "booster combos pay into the race's gold";
  EXPECT_EQ(coins().numberCoins2, 20);
  EXPECT_EQ(coins().numberCoins1, 0);

  // 2.5 s of the 5 s window leave a scale of 0.5; the tolerance of 0.02 stands for 0.1 s.
  driver->step(frames(2.5f));
  EXPECT_NEAR(barScale(*item), 0.5f, 0.02f) << "half the window gone, half the bar";
  EXPECT_EQ(banner(*item), glyphs("jx2 COMBO"));
  // 2.5 + 2.7 = 5.2 s after the second step, just past the end of the window.
  driver->step(frames(2.7f));
  EXPECT_EQ(banner(*item), "") << "the banner goes when the 5 s window runs out";
  EXPECT_FALSE(barShown(*item));
  EXPECT_EQ(item->getNumberCombo(), 0);
  EXPECT_EQ(item->comboIndex, -1);
  EXPECT_FLOAT_EQ(barScale(*item), 0);

  screen->setCombo(GamePlay::BOOSTER);
  EXPECT_EQ(item->getNumberCombo(), 1) << "the third booster starts a new run";
  EXPECT_EQ(banner(*item), "");
  EXPECT_EQ(screen->m_gold, 10);
}

TEST_F(ComboTest, ABreakHidesBothBannersAndDropsBothCounts) {
  screen->setCombo(1, GamePlay::LUA);
  screen->setCombo(1, GamePlay::LUA);
  // The item run is made on top of the skill run, and both must reach x2: neither kind of call
  // disturbs the other's count.
  screen->setCombo(GamePlay::SPRINGS);
  screen->setCombo(GamePlay::SPRINGS);
  driver->step(5);
  ASSERT_EQ(banner(*skill), glyphs("ax2 COMBO"));
  ASSERT_EQ(banner(*item), glyphs("kx2 COMBO"));
  const int gold = screen->m_gold;

  screen->setCombo(-1); // the revival bar shown, or a rival's bullet hitting anyone
  for (const Combo* c : {skill, item}) {
    EXPECT_EQ(banner(*c), "");
    EXPECT_FALSE(barShown(*c));
    EXPECT_EQ(c->getNumberCombo(), 0);
  }
  EXPECT_EQ(screen->m_gold, gold) << "a break takes no gold back";
}

TEST_F(ComboTest, TheWindowsClockRunsOnAfterABreakAndClearsWhatFollowed) {
  screen->setCombo(1, GamePlay::LUA);
  screen->setCombo(1, GamePlay::LUA); // a 5 s window starts
  driver->step(frames(1));
  // A break zeroes the count but leaves the kind and the running window alone; the rest of the
  // test depends on both.
  screen->setCombo(-1);
  driver->step(frames(1));
  screen->setCombo(1, GamePlay::LUA);
  EXPECT_EQ(skill->getNumberCombo(), 1) << "the kind is kept through a break, so this counts on from 0";
  EXPECT_EQ(banner(*skill), "");

  // 1 + 1 + 3.2 = 5.2 s since the paying step. The hit after the break was a first one and opened
  // no window of its own.
  driver->step(frames(3.2f)); // the old window has run out
  EXPECT_EQ(skill->getNumberCombo(), 0) << "expected the expiry to clear the count made after the break";
  EXPECT_EQ(skill->comboIndex, -1);
  // Had the expiry left the count at 1, this hit would be the second one, with a banner and
  // another 10 gold.
  screen->setCombo(1, GamePlay::LUA);
  EXPECT_EQ(skill->getNumberCombo(), 1);
  EXPECT_EQ(banner(*skill), "");
  EXPECT_EQ(screen->m_gold, 10) << "only the step before the break paid";
}

TEST_F(ComboTest, ScorePopUpsForFiveAndTenRiseForOneAndAHalfSeconds) {
  struct Case {
    int score;
    const char* sprite; // null: no pop-up
  };
  const Case cases[] = {{10, "Textures/add10"}, {5, "Textures/add5"}, {7, nullptr}, {0, nullptr}, {1, nullptr}};
  int total = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("score " + std::to_string(c.score));
    GameObject& layer = *screen->scoreLayer;
    // The new pop-up is added behind the existing children, so the old count is also its index.
    const std::size_t before = layer.childCount();
    const Vector3 at{3, -0.5f, 0};
    screen->addScore(c.score, at);
    total += c.score;
    EXPECT_EQ(screen->m_score, total);
    if (!c.sprite) {
      EXPECT_EQ(layer.childCount(), before) << "expected no pop-up";
      continue;
    }
    ASSERT_EQ(layer.childCount(), before + 1);
    // A Ref turns false once its object is destroyed, so the pop-up can still be asked about after
    // it has gone.
    Ref<GameObject> popup(&layer.child(before));
    EXPECT_EQ(popup->name(), "Score");
    EXPECT_EQ(popup->layer(), *driver->runtime().settings().layerIndex("Map"));
    const Vector3 p = popup->transform().localPosition();
    EXPECT_FLOAT_EQ(p.x, 3);
    EXPECT_FLOAT_EQ(p.y, -0.5f);
    // The hit was given at z 0, but the pop-up is placed at z -1; x and y are kept.
    EXPECT_FLOAT_EQ(p.z, -1);
    auto* sprite = popup->GetComponent<SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->sortingLayerName, "MapObject");
    EXPECT_EQ(sprite->sprite, Sprite::loadOrPlaceholder(c.sprite));

    // Half of 1.5 s on the way from (3, -0.5) to (5, 1) is (4, 0.25).
    driver->step(frames(0.75f));
    const Vector3 half = popup->transform().localPosition();
    EXPECT_NEAR(half.x, 4, 0.03f) << "expected the rise halfway to (5, 1)";
    EXPECT_NEAR(half.y, 0.25f, 0.03f);
    // This makes 1.4 s, still alive; the 0.2 s after it make 1.6 s, past the end. The two steps
    // close in on the 1.5 s life from both sides.
    driver->step(frames(0.65f));
    EXPECT_TRUE(popup) << "gone before 1.5 s";
    driver->step(frames(0.2f));
    EXPECT_FALSE(popup) << "still there after 1.6 s";
  }
}

TEST_F(ComboTest, ATakenCoinCountsOneGoldAndLeavesACoinDriftingBackThatAPauseHolds) {
  ASSERT_GT(screen->coinLayer->childCount(), 0u);
  // Read before the race resumes, because the coin is taken during the run and can't be asked
  // afterwards.
  const Vector3 coinAt = screen->coinLayer->child(0).transform().position();
  screen->resumeGame();
  // Single steps stop in the very frame the first gold is counted, before a second coin can be
  // reached; after 5 s without one the assert below fails.
  for (int i = 0; i < frames(5) && screen->m_gold == 0; ++i) driver->step(1);
  ASSERT_EQ(screen->m_gold, 1) << "expected exactly one gold for the first coin";
  ASSERT_EQ(screen->goldLayer->childCount(), 1u);
  Ref<GameObject> gold(&screen->goldLayer->child(0));
  EXPECT_NE(gold->GetComponent<GamePlay::Gold>(), nullptr);
  auto* sprite = gold->GetComponent<SpriteRenderer>();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->sortingLayerName, "MapObject");
  const Vector3 dropped = gold->transform().position();
  // The dropped coin may already have drifted for a frame, 2 / 60 = 0.033 units, which the
  // tolerance in x leaves room for.
  EXPECT_NEAR(dropped.x, coinAt.x, 0.05f) << "dropped where the coin was";
  EXPECT_NEAR(dropped.y, coinAt.y, 1e-4f);

  const Vector3 p0 = gold->transform().position();
  driver->step(30);
  const Vector3 p1 = gold->transform().position();
  EXPECT_NEAR(p1.x - p0.x, -1, 1e-3f) << "expected 2 units a second towards the start";
  EXPECT_FLOAT_EQ(p1.y, p0.y);

  screen->pauseGame();
  driver->step(30);
  EXPECT_FLOAT_EQ(gold->transform().position().x, p1.x) << "a pause holds the dropped coin";
  screen->resumeGame();
  // Six frames are 0.1 s, so 0.2 units; the half second of pause is not caught up.
  driver->step(6);
  EXPECT_NEAR(gold->transform().position().x, p1.x - 0.2f, 1e-3f);

  // The race runs on and may drop more coins, so the test follows this one through its Ref instead
  // of counting the layer.
  driver->step(frames(4));
  EXPECT_FALSE(gold) << "the dropped coin removes itself once it has drifted off";
}

TEST_F(ComboTest, CoinQueuesWaitOnceThenLaunchOneAFrameFromTheirSpot) {
  // With frames of 0.02 s the wait of 0.05 s ends in the third frame, at 0.06 s.
  driver->setFrameTimes({0.02f});
  coins().addGold1(20);
  driver->step(2);
  EXPECT_TRUE(flying().empty()) << "nothing before 0.05 s has accumulated";
  driver->step(1);
  ASSERT_EQ(flying().size(), 1u);
  driver->step(19);
  EXPECT_EQ(flying().size(), 20u) << "one coin a frame";
  EXPECT_EQ(coins().numberCoins1, 0);
  // An empty queue must launch nothing more.
  driver->step(1);
  EXPECT_EQ(flying().size(), 20u);

  // The accumulated time is never reset: a later step's coins start in the next frame.
  coins().addGold1(1);
  // Each queue keeps its own waiting time. The first has long passed 0.05 s, while the second
  // starts from 0 here and launches in the third frame from now.
  coins().addGold2(1);
  driver->step(1);
  EXPECT_EQ(flying().size(), 21u) << "the skill queue launches at once, the item queue still waits";
  driver->step(2);
  ASSERT_EQ(flying().size(), 22u);

  struct Spot {
    GameObject* coin;
    Vector2 from;
  };
  // About half a second has passed since the first launch, so none of the 22 coins has expired:
  // index 20 is the late skill coin, 21 the item coin.
  const std::vector<GameObject*> now = flying();
  for (const Spot& s : {Spot{now[20], {1.2f, 1.2f}}, Spot{now[21], {1.2f, 0.6f}}}) {
    auto* path = s.coin->GetComponent<Bezier>();
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->vects.size(), 4u);
    const auto& v = path->vects;
    SCOPED_TRACE("from (" + std::to_string(s.from.x) + ", " + std::to_string(s.from.y) + ")");
    EXPECT_FLOAT_EQ(v[0].x, s.from.x);
    EXPECT_FLOAT_EQ(v[0].y, s.from.y);
    EXPECT_FLOAT_EQ(v[1].x, s.from.x);
    // The two inner points bend the path: a and c are heights measured from the start's y, not
    // from the target's, and b is the distance to the right of the target. Their exact values are
    // left open, so the checks cover sizes from 0.1 to 1.5 and a shared direction, with a little
    // room for float rounding.
    const float a = v[1].y - s.from.y, c = v[2].y - s.from.y, b = v[2].x - (-2);
    EXPECT_TRUE(std::fabs(a) >= 0.1f - 1e-5f && std::fabs(a) <= 1.5f + 1e-5f) << "a = " << a;
    EXPECT_TRUE(std::fabs(c) >= 0.1f - 1e-5f && std::fabs(c) <= 1.5f + 1e-5f) << "c = " << c;
    EXPECT_TRUE(b >= 0.1f - 1e-5f && b <= 1.5f + 1e-5f) << "b = " << b;
    EXPECT_EQ(a > 0, c > 0) << "both bends go the same way, up or down";
    EXPECT_FLOAT_EQ(v[3].x, -2);
    EXPECT_FLOAT_EQ(v[3].y, 1.7f);
  }

  // The last coin, launched in the last frame: it is at the gold counter when it goes, at 2 s.
  Ref<GameObject> last(now[21]);
  driver->step(99); // 1.98 s later
  ASSERT_TRUE(last);
  const Vector3 p = last->transform().localPosition();
  EXPECT_NEAR(p.x, -2, 0.15f);
  EXPECT_NEAR(p.y, 1.7f, 0.15f);
  // 102 frames of 0.02 s make 2.04 s, just past the coin's life.
  driver->step(3);
  EXPECT_FALSE(last) << "coin pictures live 2 s";
}

} // namespace
