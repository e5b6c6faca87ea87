// The race's skill list, the skill buttons, picking skills up and firing them by touch.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "input/input_processor.h"
#include "platform/core/random.h"
#include "race/skill_click_listener.h"
#include "race/skill_random.h"
#include "skill_race_fixture.h"

namespace {

using namespace platform;
using namespace GamePlay;

std::string listText(const std::vector<int>& v) {
  std::string s;
  for (int x : v) s += (s.empty() ? "" : ",") + std::to_string(x);
  return "{" + s + "}";
}

// A slot of -1 is empty. One filled slot is enough to make the loadout the whole skill list; with
// three empty slots the star total decides. Thresholds are inclusive: 14 stars give two skills and
// 15 give three. The list keeps a fixed order, not that of unlocking, so THIENTHACH, gained at 35
// stars, stands before BOM, gained at 15.
TEST_F(SkillRaceTest, SkillListComesFromTheLoadoutOrElseFromTheStarTotal) {
  struct Case {
    std::array<int, 3> loadout;
    int stars;
    std::vector<int> skills;
    bool useSkills;
  };
  const Case cases[] = {
      {{0, 1, 2}, 0, {0, 1, 2}, true},
      {{-1, BAOVE, -1}, 500, {BAOVE}, true}, // a loadout wins over any star total
      {{-1, -1, SET}, 0, {SET}, true},
      {{-1, -1, -1}, 0, {LUA, DONGBANG}, false},
      {{-1, -1, -1}, 14, {LUA, DONGBANG}, false},
      {{-1, -1, -1}, 15, {LUA, DONGBANG, BOM}, false},
      {{-1, -1, -1}, 34, {LUA, DONGBANG, BOM}, false},
      {{-1, -1, -1}, 35, {LUA, DONGBANG, THIENTHACH, BOM}, false},
      {{-1, -1, -1}, 134, {LUA, DONGBANG, THIENTHACH, BOM, DOICHO, BAOVE, TANGTOC}, false},
      {{-1, -1, -1}, 135, {LUA, DONGBANG, THIENTHACH, SET, BOM, DOICHO, BAOVE, TANGTOC}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(listText({c.loadout.begin(), c.loadout.end()}) + ", " + std::to_string(c.stars) + " stars");
    start({.loadout = c.loadout, .stars = c.stars});
    EXPECT_EQ(screen->skills, c.skills) << "expected " << listText(c.skills) << ", got " << listText(screen->skills);
    EXPECT_EQ(screen->useSkills, c.useSkills);
    // Buttons follow the filled slots and not the skill list, so a race whose skills come from
    // stars has a list but no active button.
    const auto filled = std::count_if(c.loadout.begin(), c.loadout.end(), [](int v) { return v >= 0; });
    EXPECT_EQ(bar->skillNumber, int(filled)) << "active buttons";
  }
}

TEST_F(SkillRaceTest, EveryPickUpCarriesAKindOfTheRacesList) {
  struct Case {
    std::array<int, 3> loadout;
    std::set<int> kinds; // what the pick-ups may carry
  };
  const Case cases[] = {
      {{-1, BAOVE, -1}, {BAOVE}},
      {{-1, -1, -1}, {LUA, DONGBANG}}, // no loadout, no stars
      {{9, -1, -1}, {LUA}},            // a kind out of range reads as fire
      {{-7, 3, -1}, {LUA, SET}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(listText({c.loadout.begin(), c.loadout.end()}));
    start({.loadout = c.loadout, .folder = ""}); // the game's own first level, with its pick-ups
    // Without this check a level with no pick-ups would pass, as the loops below would have
    // nothing to look at.
    ASSERT_GT(screen->skillRandomLayer->childCount(), 0u);
    std::set<int> seen;
    for (std::size_t i = 0; i < screen->skillRandomLayer->childCount(); ++i) {
      const auto* box = screen->skillRandomLayer->child(i).GetComponent<SkillRandom>();
      ASSERT_NE(box, nullptr);
      seen.insert(box->skillType);
    }
    // The kinds seen must be a subset of the allowed ones. An allowed kind may be absent, so the
    // test does not depend on how the draws fall.
    for (int kind : seen) EXPECT_TRUE(c.kinds.count(kind)) << "a pick-up carries " << kind;
  }
}

TEST_F(SkillRaceTest, ActiveButtonsArePackedFromTheRightWithTheirBoardsAndCounts) {
  // Empty slots close up: {BOM, -1, DOICHO} puts BOM on button 0 and DOICHO on button 1, and
  // button 2 stays bare. Kind 12 is out of range and shows as LUA.
  struct Case {
    std::array<int, 3> loadout;
    std::vector<int> kinds; // of buttons 0, 1, 2 in turn
  };
  const Case cases[] = {
      {{-1, BAOVE, -1}, {BAOVE}}, {{0, 1, 2}, {0, 1, 2}},   {{BOM, -1, DOICHO}, {BOM, DOICHO}},
      {{-1, -1, SET}, {SET}},     {{12, -1, -1}, {LUA}},    {{-1, -1, -1}, {}},
  };
  const float xs[] = {3.55f, 2.65f, 1.75f};
  for (const Case& c : cases) {
    SCOPED_TRACE(listText({c.loadout.begin(), c.loadout.end()}));
    start({.loadout = c.loadout});
    ASSERT_EQ(bar->skillNumber, int(c.kinds.size()));
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE("button " + std::to_string(k));
      GameObject* button = bar->buttonSkills[std::size_t(k)].get();
      GameObject* board = bar->boardObjects[std::size_t(k)].get();
      ASSERT_TRUE(button && board);
      const Vector3 b = button->transform().localPosition();
      EXPECT_FLOAT_EQ(b.y, -1.9f) << "a button keeps its own height";
      EXPECT_FLOAT_EQ(b.z, 0);
      // The button and board objects exist even for an unfilled slot, so emptiness has to be read
      // from the missing listener, pictures and label.
      if (k >= int(c.kinds.size())) {
        EXPECT_EQ(button->GetComponent<SkillClickListener>(), nullptr) << "an empty slot answers no touch";
        EXPECT_EQ(pictureOf(button), "") << "an empty slot shows nothing";
        EXPECT_EQ(pictureOf(board), "");
        EXPECT_EQ(bar->labels[std::size_t(k)].get(), nullptr);
        continue;
      }
      const int kind = c.kinds[std::size_t(k)];
      EXPECT_FLOAT_EQ(b.x, xs[k]);
      const auto* skill = button->GetComponent<SkillRandom>();
      ASSERT_NE(skill, nullptr);
      EXPECT_EQ(skill->skillType, kind);
      const auto* listener = button->GetComponent<SkillClickListener>();
      ASSERT_NE(listener, nullptr);
      ASSERT_NE(button->GetComponent<InputProcessor>(), nullptr);
      // The listener is attached from the start but switched off, and the picture ending in _off
      // goes with it; the first charge changes both.
      EXPECT_FALSE(listener->enabled) << "no charge at the start";
      EXPECT_EQ(pictureOf(button), "Textures/skills/skill_" + std::to_string(kind) + "_off");
      EXPECT_EQ(pictureOf(board), "Textures/skills/count_board");
      // Board and count sit at fixed offsets from the button. For button 1 at (2.65, -1.9) the
      // board is at (2.85, -2.15) and the label at (2.75, -2.25).
      const Vector3 o = board->transform().localPosition();
      EXPECT_NEAR(o.x, xs[k] + 0.2f, 1e-5f);
      EXPECT_NEAR(o.y, -1.9f - 0.25f, 1e-5f);
      EXPECT_FLOAT_EQ(o.z, -1);
      GameObject* label = bar->labels[std::size_t(k)].get();
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->name(), "SkillNumber");
      EXPECT_EQ(label->parent(), &bar->gameObject());
      const Vector3 l = label->transform().localPosition();
      EXPECT_NEAR(l.x, xs[k] + 0.1f, 1e-5f);
      EXPECT_NEAR(l.y, -1.9f - 0.35f, 1e-5f);
      EXPECT_FLOAT_EQ(l.z, -1);
      EXPECT_EQ(labelText(k), "0");
    }
  }
}

TEST_F(SkillRaceTest, ChargesCountUpAndDownAndEnableTheirButton) {
  start({.loadout = {LUA, -1, BAOVE}});
  race();
  // The empty middle slot closes up, so BAOVE from the third slot sits on button 1.
  GameObject* shield = bar->buttonSkills[1].get();
  const auto* listener = shield->GetComponent<SkillClickListener>();
  for (int n = 1; n <= 3; ++n) {
    bar->eateSkill(BAOVE);
    EXPECT_EQ(labelText(1), std::to_string(n));
  }
  EXPECT_TRUE(listener->enabled);
  EXPECT_EQ(pictureOf(shield), "Textures/skills/skill_6");
  bar->eateSkill(DONGBANG); // no button holds ice: dropped
  EXPECT_EQ(labelText(0), "0");
  EXPECT_EQ(labelText(1), "3");
  EXPECT_EQ(bar->numberSkills[0] + bar->numberSkills[1] + bar->numberSkills[2], 3);
  // Shots go through the screen, and the bar's count must follow. From 3 charges the counts are 2,
  // 1 and 0, and the button stays enabled until the last one is gone.
  for (int n = 2; n >= 0; --n) {
    screen->shot(BAOVE);
    EXPECT_EQ(labelText(1), std::to_string(n));
    EXPECT_EQ(listener->enabled, n > 0);
  }
  EXPECT_EQ(pictureOf(shield), "Textures/skills/skill_6_off");
  // The count must stop at 0; a negative one would swallow the next charge.
  screen->shot(BAOVE);
  EXPECT_EQ(labelText(1), "0") << "a shot without a charge leaves none";
}

TEST_F(SkillRaceTest, ThePlayersPickUpFliesOffGivesAChargeAndFiveScore) {
  struct Case {
    const char* what;
    std::array<int, 3> loadout;
    bool charged;
  };
  for (const Case& c : {Case{"with a loadout", {-1, DONGBANG, -1}, true}, Case{"without", {-1, -1, -1}, false}}) {
    SCOPED_TRACE(c.what);
    start({.loadout = c.loadout});
    race();
    const int score = screen->m_score;
    // Searches anew on each call and skips destroyed objects, which may still be in the child
    // list.
    auto icons = [&] {
      std::vector<GameObject*> out;
      for (std::size_t i = 0; i < screen->scoreLayer->childCount(); ++i)
        if (GameObject& o = screen->scoreLayer->child(i); o.name() == "SkilRand" && !o.isDestroyed()) out.push_back(&o);
      return out;
    };
    // The last argument is the racer's index, 0 for the player. Without a loadout no button can
    // hold the charge, so neither an icon nor score is given.
    screen->eatSkillRandom(DONGBANG, {2, -1, 0}, 0);
    EXPECT_EQ(screen->m_score, score + (c.charged ? 5 : 0));
    ASSERT_EQ(icons().size(), c.charged ? 1u : 0u);
    if (!c.charged) {
      EXPECT_EQ(bar->skillNumber, 0);
      continue;
    }
    EXPECT_EQ(labelText(0), "1");
    GameObject& icon = *icons()[0];
    EXPECT_EQ(icon.layer(), layer("Map"));
    EXPECT_EQ(pictureOf(&icon), "Textures/skills/skill_1");
    EXPECT_EQ(icon.GetComponent<SpriteRenderer>()->sortingLayerName, "MapObject");
    EXPECT_EQ(icon.transform().localPosition(), (Vector3{2, -1, -1}));
    EXPECT_FLOAT_EQ(icon.transform().localScale().x, 0.5f);
    EXPECT_FLOAT_EQ(icon.transform().localScale().y, 0.5f);
    // This reference turns false once the object is destroyed, so it can be tested when the plain
    // reference can no longer be used.
    Ref<GameObject> held(&icon);
    // The icon flies in a straight line from (2, -1) to (5, 0.5) in 90 frames, so after 45 it is
    // near (3.5, -0.25).
    driver->step(45); // half of its 1.5 s
    EXPECT_NEAR(icon.transform().localPosition().x, 3.5f, 0.03f);
    EXPECT_NEAR(icon.transform().localPosition().y, -0.25f, 0.03f);
    screen->pauseGame();
    // Sixty frames are more than the 45 left of the flight, so an icon that ignored the pause
    // would have arrived by now.
    driver->step(60);
    EXPECT_NEAR(icon.transform().localPosition().x, 3.5f, 0.03f) << "the icon keeps still in a pause";
    screen->resumeGame();
    driver->step(45);
    ASSERT_TRUE(held);
    EXPECT_NEAR(icon.transform().localPosition().x, 5, 1e-4f);
    EXPECT_NEAR(icon.transform().localPosition().y, 0.5f, 1e-4f);
    driver->step(2);
    EXPECT_FALSE(held) << "the icon goes once it has arrived";
  }
}

TEST_F(SkillRaceTest, RivalsUseAPickedUpSkillByTheLevelsChance) {
  struct Case {
    int level;
    int chance; // draws from 1 to 99 at or below it use the skill
  };
  for (const Case& c : {Case{0, 30}, Case{5, 40}, Case{9, 55}, Case{14, 70}}) {
    SCOPED_TRACE("level index " + std::to_string(c.level));
    start({.level = c.level});
    race();
    parkRivalsExcept({});
    EXPECT_EQ(screen->perSkills[std::size_t(c.level)], c.chance);
    // Seeds whose first draw lands right on the chance and just above it, and a few others.
    std::vector<std::uint64_t> seeds;
    std::vector<int> draws;
    bool onIt = false, above = false;
    // Takes the first ten seeds as they come, then just those whose draw fills a missing boundary
    // value. For a chance of 30 these values are 30, which uses the skill, and 31, which does not.
    for (std::uint64_t seed = 1; seed < 20000 && (!onIt || !above || seeds.size() < 12); ++seed) {
      // Setting the same seed again below repeats this draw. That predicts the outcome as long as
      // eatSkillRandom decides by the first number it draws.
      Random::InitState(seed);
      const int r = Random::Range(1, 100);
      const bool wanted = (r == c.chance && !onIt) || (r == c.chance + 1 && !above) || seeds.size() < 10;
      if (!wanted) continue;
      onIt |= r == c.chance;
      above |= r == c.chance + 1;
      seeds.push_back(seed);
      draws.push_back(r);
    }
    // If a boundary value was not found, the loop below would pass without testing the limit
    // itself.
    ASSERT_TRUE(onIt && above);
    for (std::size_t i = 0; i < seeds.size(); ++i) {
      Random::InitState(seeds[i]);
      // Counted anew for each seed, as bullets from earlier rounds may still be in the race.
      const std::size_t before = bullets().size();
      screen->eatSkillRandom(LUA, {0, 0, 0}, 3);
      const bool used = bullets().size() == before + 1;
      EXPECT_EQ(used, draws[i] <= c.chance) << "draw " << draws[i];
      if (used) {
        EXPECT_EQ(bullets().back()->animalIndex, 3);
      }
    }
    const int score = screen->m_score;
    screen->eatSkillRandom(LUA, {0, 0, 0}, 5);
    EXPECT_EQ(screen->m_score, score) << "a rival's pick-up scores nothing";
  }
}

/// Presses and releases on the rightmost button (virtual (755, 50): GUI world (3.55, -1.9)).
TEST_F(SkillRaceTest, ATapFiresOnlyWhenPressAndReleaseAreOnAnEnabledButtonOfAFreePlayer) {
  // One world unit is 100 virtual pixels around the centre (400, 240): (755 - 400) / 100 = 3.55
  // and (50 - 240) / 100 = -1.9. The edge point lies 35 pixels further along both axes and still
  // belongs to the button.
  const Vector2 onButton{755, 50}, edge{790, 85}, away{400, 240};
  enum class State { Free, Empty, Stunned, Reviving, Paused };
  // Taken and fires are separate because a finger that slides off before the release gives sound
  // and tint but no shot.
  struct Case {
    const char* what;
    State state;
    Vector2 release;
    bool taken; // sound and pressed tint
    bool fires;
  };
  const Case cases[] = {
      {"tap on the button", State::Free, onButton, true, true},
      {"released on its edge", State::Free, edge, true, true},
      {"released outside it", State::Free, away, true, false},
      {"button without a charge", State::Empty, onButton, false, false},
      {"player stunned", State::Stunned, onButton, false, false},
      {"player waiting to revive", State::Reviving, onButton, false, false},
      {"race paused", State::Paused, onButton, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start({.loadout = {LUA, -1, -1}});
    race();
    parkRivalsExcept({});
    // Each state but Empty gets one charge, so a refusal in the other rows comes from the player
    // or the pause, not from a lack of charges.
    if (c.state != State::Empty) bar->eateSkill(LUA);
    Animal* player = animal(0);
    if (c.state == State::Stunned) player->setStand(true, 2, Animal::STATE_RUN);
    if (c.state == State::Reviving) {
      player->isRevival = true;
      player->revivalTime = 2;
    }
    if (c.state == State::Paused) screen->pauseGame();
    const int jumps = player->stepJump;
    ASSERT_EQ(jumps, 2) << "the player should be running on the ground";
    auto* renderer = bar->buttonSkills[0]->GetComponent<SpriteRenderer>();
    // Drops sounds made during the setup, so the count below covers this press alone.
    Audio::clearEvents();

    // The event is put on the frame about to run and one frame is stepped, so press and release
    // fall on successive frames.
    driver->timeline().add({driver->frame(), TimelineEvent::Kind::Press, onButton, KeyCode::Escape});
    driver->step(1);
    EXPECT_FLOAT_EQ(renderer->color.r, c.taken ? 0.5f : 1) << "pressed tint";
    EXPECT_EQ(plays("Sounds/shot"), c.taken ? 1 : 0);
    driver->timeline().add({driver->frame(), TimelineEvent::Kind::Release, c.release, KeyCode::Escape});
    driver->step(1);
    EXPECT_FLOAT_EQ(renderer->color.r, 1) << "the tint is back after the release";
    EXPECT_EQ(bullets().size(), c.fires ? 1u : 0u);
    if (c.fires) {
      EXPECT_EQ(bullets()[0]->animalIndex, 0);
      EXPECT_EQ(bullets()[0]->skillType, LUA);
    }
    EXPECT_EQ(bar->numberSkills[0], c.state == State::Empty ? 0 : c.fires ? 0 : 1);
    // Enabled follows the charge count alone. The button stays enabled while the player is stunned
    // or reviving or the race is paused, so the refusal has to come from a check made at the
    // press.
    EXPECT_EQ(bar->buttonSkills[0]->GetComponent<SkillClickListener>()->enabled, c.state != State::Empty && !c.fires);
    EXPECT_EQ(player->stepJump, jumps) << "a press on a skill button is not a jump";
  }
}

TEST_F(SkillRaceTest, OutOfRangeSkillValuesNeverCrashAndMakeNothingAboveSeven) {
  start();
  race();
  parkRivalsExcept({});
  // Kinds run from 0 to 7, so 8 is the first value beyond them. Both the player and a rival are
  // tried.
  for (int value : {8, 42, 1000}) {
    screen->addSkill(SkillType(value), 0);
    screen->addSkill(SkillType(value), 4);
  }
  EXPECT_TRUE(bullets().empty());
  EXPECT_TRUE(effectsOn(object(0)).empty());
  // Below zero addSkill follows another rule: the value becomes LUA and makes one bullet.
  screen->addSkill(SkillType(-3), 0);
  ASSERT_EQ(bullets().size(), 1u) << "a negative kind reads as fire";
  EXPECT_EQ(bullets()[0]->skillType, LUA);
  screen->addSkill(LUA, 42); // no such racer
  screen->addSkill(BAOVE, -1);
  EXPECT_EQ(bullets().size(), 1u);
  // Each of these calls has one argument that is null or the wrong sort of object. They must
  // neither stun racer 2 nor use up the bullet.
  screen->AnimalcollisionWithBullet(nullptr, &bullets()[0]->gameObject());
  screen->AnimalcollisionWithBullet(&object(2), nullptr);
  screen->AnimalcollisionWithBullet(&bar->gameObject(), &bullets()[0]->gameObject()); // not an animal
  screen->AnimalcollisionWithBullet(&object(2), &object(3));                          // not a bullet
  EXPECT_FALSE(animal(2)->isStanding);
  EXPECT_EQ(bullets().size(), 1u);
  // Kinds out of range read as fire on the buttons too.
  bar->eateSkill(SkillType(-1));
  EXPECT_EQ(labelText(0), "1");
  // The bar treats large values differently from addSkill: 99 counts as LUA and spends the charge
  // just given, where 8 made nothing above.
  bar->shot(SkillType(99));
  EXPECT_EQ(labelText(0), "0");
  screen->eatSkillRandom(SkillType(77), {0, 0, 0}, 0);
  EXPECT_EQ(labelText(0), "1");
  // The -1 added one LUA charge, 99 took it and 77 added one again, so the first button ends at 1
  // and the others at 0.
  EXPECT_EQ(bar->numberSkills, (std::array<int, 3>{1, 0, 0}));
}

} // namespace
