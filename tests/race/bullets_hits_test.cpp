// Bullets in flight, what they do to the racers they reach, shields, effects and the waiting bar.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/core/scene_loader.h"
#include "race/auto_player.h"
#include "race/combo.h"
#include "race/skill_random.h"
#include "skill_race_fixture.h"

namespace {

using namespace platform;
using namespace GamePlay;

// The array is indexed by the numeric value of the kind, so its order has to follow the enum's
// numbering. The range check turns a value outside 0 to 7 into "?" rather than reading past the
// array.
const char* kindName(SkillType kind) {
  static const char* names[] = {"LUA", "DONGBANG", "THIENTHACH", "SET", "BOM", "DOICHO", "BAOVE", "TANGTOC"};
  return kind >= 0 && kind < 8 ? names[kind] : "?";
}

// The separator goes in front of an entry once something has been written, so two names give "{a,
// b}" and an empty list gives "{}". It serves failure messages alone; the checks themselves
// compare the vectors.
std::string join(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& x : v) s += (s.empty() ? "" : ", ") + x;
  return "{" + s + "}";
}

// Each row starts a fresh race, so one flight cannot disturb the next. The lifetime is pinned by
// counting running frames on both sides of the limit: 3 s is 180 frames at 60 a second, and the
// bullet must be there after 178 and gone after 182.
TEST_F(SkillRaceTest, StraightBulletsFlyTenUnitsASecondForThreeSecondsOfRunningTime) {
  struct Case {
    SkillType kind;
    // Where the bullet appears relative to the shooter's position at the moment of the call. No
    // frame is stepped between reading that position and checking the bullet, so the comparison
    // needs almost no tolerance.
    float dx, dy; // from the shooter
  };
  const Case cases[] = {{LUA, 0, 0.2f}, {DONGBANG, 0, 0.2f}, {SET, 0.2f, 0.2f}, {DOICHO, 0.3f, 0.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(kindName(c.kind));
    start();
    race();
    parkRivalsExcept({});
    const Vector3 u = at(0);
    // Taken before the shot so that the count at the end of the flight shows whether the bullet
    // picked up coins on its way.
    const std::size_t coins = screen->coinLayer->childCount();
    screen->addSkill(c.kind, 0);
    ASSERT_EQ(bullets().size(), 1u);
    Bullet* bullet = bullets()[0];
    GameObject& o = bullet->gameObject();
    // The reference turns false once the object is destroyed, while `o` and `bullet` would dangle.
    // It has to be tested before either of them is used late in the flight.
    Ref<GameObject> held(&o);
    EXPECT_EQ(o.name(), "Bullet");
    EXPECT_EQ(o.layer(), layer("Animal1")) << "a bullet flies on its shooter's layer";
    EXPECT_EQ(bullet->animalIndex, 0);
    EXPECT_EQ(bullet->skillType, c.kind);
    const Vector3 p0 = o.transform().localPosition();
    EXPECT_NEAR(p0.x, u.x + c.dx, 1e-5f);
    EXPECT_NEAR(p0.y, u.y + c.dy, 1e-5f);
    EXPECT_FLOAT_EQ(p0.z, -0.1f) << "the template's own depth";

    driver->step(61); // its first frame sets the speed, the next sixty move it
    Vector3 p = o.transform().localPosition();
    EXPECT_NEAR(p.x - p0.x, 10, 0.05f);
    EXPECT_NEAR(p.y, p0.y, 1e-4f) << "no fall";
    screen->pauseGame();
    // The 150 paused frames are long enough to matter: together with the 61 before them they make
    // 211, more than the 180 of a whole life. A lifetime that ran on through the pause would end
    // the bullet here.
    driver->step(150);
    EXPECT_EQ(o.transform().localPosition(), p) << "a paused bullet holds still";
    screen->resumeGame();
    parkRivalsExcept({});
    driver->step(1);
    EXPECT_NEAR(o.transform().localPosition().x - p.x, 10.0f / 60, 1e-3f) << "it goes on at its speed";
    // It crossed coins, a revival point, a jump mark and a booster on its way and lives on.
    driver->step(116);
    // Running frames so far are 61 + 1 + 116 = 178, about 2.97 s. This asserts rather than expects
    // because the next line reads the object's position. The first frame only sets the speed, so
    // 177 moving frames carry it about 29.5 units.
    ASSERT_TRUE(held) << "gone before 3 s of running time";
    EXPECT_GT(o.transform().localPosition().x, 20.5f);
    EXPECT_EQ(screen->coinLayer->childCount(), coins) << "bullets take no coins";
    // Four more frames make 182, just over 3 s, so the bullet must be gone by now.
    driver->step(4);
    EXPECT_FALSE(held) << "still flying after 3 s of running time";
  }
}

// The meteors are followed through one throw: no body before the first frame, a velocity after it,
// then the rise, a pause in mid-air, the fall and a long wait. The three are taken from one call
// of `addSkill` and share a starting point, so only their speeds tell them apart.
TEST_F(SkillRaceTest, MeteorsAreThrownInAnArcEachAtItsOwnSpeedAndLastUntilTheyHit) {
  start();
  race();
  parkRivalsExcept({});
  const Vector3 u = at(0);
  screen->addSkill(THIENTHACH, 0);
  const auto thrown = bullets();
  ASSERT_EQ(thrown.size(), 3u);
  std::vector<Ref<GameObject>> held;
  for (Bullet* b : thrown) {
    EXPECT_EQ(b->gameObject().transform().localPosition(), (Vector3{u.x + 0.2f, u.y + 0.4f, -0.1f}));
    EXPECT_EQ(b->GetComponent<Rigidbody2D>(), nullptr) << "no body until it is thrown";
    // References are kept next to the raw pointers because the last check, hundreds of frames
    // later, asks whether the objects still exist.
    held.emplace_back(&b->gameObject());
  }
  driver->step(1);
  // A set drops equal values, so three entries at the end mean that no two meteors drew the same
  // horizontal speed. The vertical speed is the same 4 for each, which is why it is left out.
  std::set<float> speeds;
  for (Bullet* b : thrown) {
    auto* body = b->GetComponent<Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(b->isParabol);
    const Vector2 v = body->velocity();
    EXPECT_GE(v.x, 8);
    EXPECT_LE(v.x, 10);
    EXPECT_FLOAT_EQ(v.y, 4);
    speeds.insert(v.x);
  }
  EXPECT_EQ(speeds.size(), 3u) << "each meteor draws its own speed";

  driver->step(20);
  const float rising = thrown[0]->gameObject().transform().localPosition().y;
  EXPECT_GT(rising, u.y + 0.4f + 0.5f) << "thrown upwards";
  screen->pauseGame();
  // Read after the pause is set and before any frame is stepped, so the exact comparison below
  // catches even one frame of drift. The same height then serves as the mark the meteor must fall
  // below after the race resumes.
  const Vector3 hold = thrown[0]->gameObject().transform().localPosition();
  driver->step(60);
  EXPECT_EQ(thrown[0]->gameObject().transform().localPosition(), hold) << "a paused meteor hangs in the air";
  screen->resumeGame();
  parkRivalsExcept({});
  driver->step(20);
  EXPECT_LT(thrown[0]->gameObject().transform().localPosition().y, hold.y) << "and comes down";
  // With the frames before it this makes 1 + 20 + 20 + 300 = 341 running frames, about 5.7 s, well
  // beyond the 3 s after which a straight bullet disappears.
  driver->step(300);
  for (const auto& h : held) EXPECT_TRUE(h) << "a meteor has no time limit";
}

TEST_F(SkillRaceTest, ABombDropsOntoTheTrackWhereItWasLeftAndStays) {
  start();
  race();
  parkRivalsExcept({});
  const Vector3 u = at(0);
  screen->addSkill(BOM, 0);
  ASSERT_EQ(bullets().size(), 1u);
  GameObject& bomb = bullets()[0]->gameObject();
  Ref<GameObject> held(&bomb);
  EXPECT_EQ(bomb.transform().localPosition(), (Vector3{u.x, u.y + 0.5f, -0.1f}));
  // Five seconds, again longer than a straight bullet lives. In that time the bomb must fall and
  // settle, and the player, who starts on top of it, must run on without setting it off.
  driver->step(300);
  ASSERT_TRUE(held) << "a bomb has no time limit";
  const Vector3 p = bomb.transform().localPosition();
  EXPECT_NEAR(p.x, u.x, 0.05f) << "it stays where it was dropped";
  // The sum is -1.31, and the tolerance accepts a resting height from -1.34 to -1.28.
  EXPECT_NEAR(p.y, -1.5f + 0.16f + 0.03f, 0.03f) << "resting on the ground";
  EXPECT_GT(at(0).x, u.x + 10) << "its shooter ran on through it";
}

TEST_F(SkillRaceTest, AnyBulletDiesOnTheDeadLineOrTheFinish) {
  struct Case {
    const char* what;
    SkillType kind;
    Vector2 put;
    // The limits are short enough that time cannot be the cause of the disappearance: 15 frames
    // are 0.25 s against the 3 s life of a straight bullet. At 10 units a second, fire put at x =
    // 53 covers under 2.5 units in that time, so the finish must lie within that reach.
    int frames; // within which it must be gone
  };
  const Case cases[] = {
      {"fire reaching the finish", LUA, {53, -1.2f}, 15},
      {"thunder reaching the finish", SET, {53, -1.2f}, 15},
      {"a meteor falling to the dead line", THIENTHACH, {5, -3.0f}, 40},
      {"a bomb falling to the dead line", BOM, {5, -2.9f}, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start();
    race();
    parkRivalsExcept({});
    screen->addSkill(c.kind, 0);
    std::vector<Ref<GameObject>> held;
    for (Bullet* b : bullets()) {
      // The bullets are moved before their first frame, so their flight begins at the row's
      // position and not beside the shooter. A throw of meteors puts all three at the same point,
      // and each of them has to go.
      b->gameObject().transform().setLocalPosition({c.put.x, c.put.y, -0.1f});
      held.emplace_back(&b->gameObject());
    }
    driver->step(c.frames);
    for (const auto& h : held) EXPECT_FALSE(h);
  }
}

/// What a hit does by the bullet's kind, applied straight to a racer in the air, so that the
/// push shows in its fall.
TEST_F(SkillRaceTest, EachKindOfHitStunsMarksPushesAndShowsTheBarAsItsRowSays) {
  const std::string fire = "Textures/effects/fire_0", ice = "Textures/effects/ice_0",
                    shock = "Textures/effects/shock_0", dizzy = "Textures/effects/dizzy_0",
                    thunder = "Textures/effects/thunder_0";
  // One row is one hit and everything it should leave behind. `effects` is compared as an ordered
  // list, so a meteor's dizzy picture must come before its shock. `alreadyStunned` stands last
  // with a default so that only the rows that need it have to name it.
  struct Case {
    const char* what;
    SkillType kind;
    int shooter, target;
    std::vector<std::string> effects;
    bool bulletGone;
    const char* look; // the hit racer's animation; "" = as it was
    bool pushed;
    int icon; // of the waiting bar; -1 = no bar
    bool alreadyStunned = false;
  };
  const Case cases[] = {
      {"fire on a rival", LUA, 0, 2, {fire}, true, "run_black", true, -1},
      {"fire on the player", LUA, 3, 0, {fire}, true, "run_black", true, CUOIDEU},
      {"ice on a rival", DONGBANG, 0, 2, {ice}, true, "run_blue", true, -1},
      {"ice on the player", DONGBANG, 3, 0, {ice}, true, "run", true, HOAMAT},
      {"meteor on a rival", THIENTHACH, 0, 2, {dizzy, shock}, true, "run_choang_blue", true, -1},
      {"meteor on the player", THIENTHACH, 3, 0, {dizzy, shock}, true, "run_choang", true, HOAMAT},
      {"thunder on a rival", SET, 0, 2, {thunder}, false, "run_black", true, -1},
      {"thunder on the player", SET, 3, 0, {thunder}, false, "run_black", true, HOAMAT},
      {"bomb on a rival", BOM, 0, 2, {fire}, true, "run_black", true, -1},
      {"bomb on the player", BOM, 3, 0, {fire}, true, "run_black", true, -1},
      {"a shield's value", BAOVE, 0, 2, {}, false, "", false, -1},
      {"a speed-up's value", TANGTOC, 3, 0, {}, false, "", false, -1},
      {"fire on a stunned rival", LUA, 0, 2, {}, false, "run_choang_blue", false, -1, true},
      {"ice on the stunned player", DONGBANG, 3, 0, {}, false, "run_choang", false, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start();
    race();
    parkRivalsExcept({c.shooter, c.target});
    put(c.shooter, -3);
    put(c.target, 0, 1.0f);
    Animal* target = animal(c.target);
    // Clearing the velocity leaves the downward speed after one frame to come from the hit's push
    // and a single step of gravity, which is what the check on `vy` relies on.
    target->animalBody->setVelocity({0, 0});
    if (c.alreadyStunned) target->setStand(true, 2, Animal::STATE_SHOCK);
    // The look and the remaining stun are read after the optional first stun and before the hit,
    // so they are the values a hit without effect must leave alone.
    const std::string lookBefore = look(c.target);
    const float standBefore = target->standTime;
    // Bullets exist for the six kinds only; a hit with another value comes from a changed one.
    screen->addSkill(c.kind <= DOICHO ? c.kind : LUA, c.shooter);
    ASSERT_FALSE(bullets().empty());
    // A throw of meteors yields three bullets, and the hit is made with the first one only. The
    // effects, the stun and the push are therefore those of a single hit.
    Bullet* bullet = bullets()[0];
    bullet->skillType = c.kind;
    Ref<GameObject> held(&bullet->gameObject());

    // The hit is called directly, without waiting for the physics to bring the two together. No
    // frame runs before the checks below, so the stun must still be its full 2 s, and a used-up
    // bullet must already be gone when the call returns.
    screen->AnimalcollisionWithBullet(&object(c.target), &bullet->gameObject());
    EXPECT_EQ(effectPictures(object(c.target)), c.effects)
        << "expected " << join(c.effects) << ", got " << join(effectPictures(object(c.target)));
    EXPECT_EQ(!held, c.bulletGone);
    // An empty `look` in the row means the animation must be the one read before the hit;
    // otherwise the row names the expected one.
    EXPECT_EQ(look(c.target), *c.look ? c.look : lookBefore);
    if (c.alreadyStunned) {
      EXPECT_FLOAT_EQ(target->standTime, standBefore) << "a second hit does not restart the stun";
    } else if (!c.effects.empty()) {
      EXPECT_TRUE(target->isStanding);
      EXPECT_FLOAT_EQ(target->standTime, 2);
      EXPECT_EQ(object(c.target).layer(), layer("AnimalStand"));
    } else {
      EXPECT_FALSE(target->isStanding);
    }
    EXPECT_EQ(screen->revivalTask->isVisible, c.icon >= 0);
    EXPECT_EQ(screen->revivalTask->gameObject().activeSelf(), c.icon >= 0);
    if (c.icon >= 0) {
      EXPECT_EQ(pictureOf(screen->revivalTask->Icon.get()), "Textures/revival/icon_" + std::to_string(c.icon));
      EXPECT_FLOAT_EQ(screen->revivalTask->duration, 2);
    }

    driver->step(1);
    const float vy = target->animalBody->velocity().y;
    // The limit of -4.5 leaves some room around the push's 5 units a second. Without a push, one
    // frame of gravity changes the speed far less than 1, so the two outcomes cannot be confused.
    if (c.pushed) EXPECT_LT(vy, -4.5f) << "pushed down: 300 N on 1 kg for one step is 5 units a second";
    else EXPECT_GT(vy, -1.0f) << "not pushed";
    for (Effect* e : effectsOn(object(c.target))) {
      const Vector3 p = e->gameObject().transform().localPosition();
      EXPECT_NEAR(p.x, at(c.target).x + e->offsetX, 1e-4f) << "an effect sits on its racer";
      EXPECT_NEAR(p.y, at(c.target).y + e->offsetY, 1e-4f);
    }
  }
}

// The positions are set in full so that the two depths differ, 0.3 and -0.4. A swap that exchanged
// whole positions would carry the depth along and fail here. The player must end at {4, 0.5, 0.3}
// and the rival at {-1, the running height, -0.4}.
TEST_F(SkillRaceTest, ASwapExchangesXAndYKeepsEachDepthAndPuffsSmokeOnBoth) {
  start();
  race();
  parkRivalsExcept({1});
  const auto& player = object(0);
  object(0).transform().setLocalPosition({-1, kStandY, 0.3f});
  object(1).transform().setLocalPosition({4, 0.5f, -0.4f});
  screen->addSkill(DOICHO, 0);
  ASSERT_EQ(bullets().size(), 1u);
  Ref<GameObject> held(&bullets()[0]->gameObject());
  screen->AnimalcollisionWithBullet(&object(1), &bullets()[0]->gameObject());
  EXPECT_EQ(at(0), (Vector3{4, 0.5f, 0.3f}));
  EXPECT_EQ(at(1), (Vector3{-1, kStandY, -0.4f}));
  EXPECT_FALSE(held);
  EXPECT_EQ(effectPictures(player), std::vector<std::string>{"Textures/effects/smoke_0"});
  EXPECT_EQ(effectPictures(object(1)), std::vector<std::string>{"Textures/effects/smoke_0"});
  EXPECT_FALSE(animal(0)->isStanding);
  EXPECT_FALSE(animal(1)->isStanding) << "a swap does not stun";
  EXPECT_FALSE(screen->revivalTask->isVisible);
}

// A racer that has fallen waits below the dead line for its revival. A swap with it would bury
// the other racer there for good (nothing brings a racer up that never touched the dead line),
// so the swap only puffs its smoke.
TEST_F(SkillRaceTest, ASwapWithAFallenRacerLeavesBothWhereTheyAre) {
  struct Case {
    const char* what;
    int fallen; // the racer waiting for its revival
  };
  const Case cases[] = {{"the shooter has fallen", 0}, {"the racer hit has fallen", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start();
    race();
    parkRivalsExcept({1});
    object(0).transform().setLocalPosition({-1, kStandY, 0.3f});
    object(1).transform().setLocalPosition({4, 0.5f, -0.4f});
    screen->addSkill(DOICHO, 0);
    ASSERT_EQ(bullets().size(), 1u);
    // Only the height changes; the two conditionals repeat the x and depth the racer already had.
    // This comes after the shot has been made, so the bullet was created while both racers were
    // still on the track. No frame runs between here and the hit, so any movement seen below is
    // the swap's doing.
    object(c.fallen).transform().setLocalPosition({c.fallen == 0 ? -1.0f : 4.0f, -5.7f, c.fallen == 0 ? 0.3f : -0.4f});
    animal(c.fallen)->isRevival = true;
    const Vector3 before0 = at(0), before1 = at(1);
    Ref<GameObject> held(&bullets()[0]->gameObject());
    screen->AnimalcollisionWithBullet(&object(1), &bullets()[0]->gameObject());
    EXPECT_EQ(at(0), before0) << "expected the player to stay put";
    EXPECT_EQ(at(1), before1) << "expected the rival to stay put";
    EXPECT_FALSE(held) << "the swap is used up";
    EXPECT_EQ(effectPictures(object(1)), std::vector<std::string>{"Textures/effects/smoke_0"});
  }
}

/// Bullets reach racers through the physics: straight ones through their triggers, meteors
/// and bombs by being run into; the shooter never.
TEST_F(SkillRaceTest, BulletsReachTheOtherRacersButNeverTheirShooter) {
  struct Case {
    const char* what;
    SkillType kind;
    int shooter, target;
    // A positive gap puts the target ahead, where a shot or a thrown meteor comes to it. A bomb
    // stays where it is dropped, so its rows use -1.5: the target starts behind and runs onto it.
    float gap; // target x minus shooter x
    int score; // the player's gain
    bool bar;
    int combo; // steps of the player's skill combo after the hit; it had two of fire
  };
  const Case cases[] = {
      {"the player's fire catches a rival ahead", LUA, 0, 1, 1.5f, 10, false, 3},
      {"a rival's ice catches the player", DONGBANG, 4, 0, 1.5f, 0, true, 0},
      {"a rival's thunder catches another rival", SET, 6, 2, 1.5f, 0, false, 0},
      {"the player's meteor comes down on a rival ahead", THIENTHACH, 0, 1, 1.5f, 10, false, 1},
      {"a rival runs into the player's bomb", BOM, 0, 3, -1.5f, 10, false, 1},
      {"the player runs into a rival's bomb", BOM, 5, 0, -1.5f, 0, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start();
    race();
    parkRivalsExcept({c.shooter, c.target});
    put(c.shooter, 0);
    put(c.target, c.gap);
    Animal* target = animal(c.target);
    // Set by hand so that there is a booster for the hit to end; the last check of the loop looks
    // at it for the straight kinds.
    target->isBooster = true;
    // Two steps of fire give the combo a value from which each outcome differs: another fire hit
    // makes 3, a hit with a different kind starts again at 1, a broken combo reads 0, and an
    // untouched one stays at 2.
    screen->setCombo(1, LUA);
    screen->setCombo(1, LUA);
    ASSERT_EQ(screen->combo1->getNumberCombo(), 2);
    const int score = screen->m_score;
    screen->addSkill(c.kind, c.shooter);
    // A timeout returns -1, which the assertion below rejects. The 360 frames, 6 s, leave time for
    // a meteor to come down or a racer to reach a bomb.
    const int frames = stepUntil([&] { return target->isStanding; }, 360);
    ASSERT_GT(frames, 0) << "never hit";
    EXPECT_FALSE(animal(c.shooter)->isStanding) << "its own bullet reached the shooter";
    EXPECT_EQ(screen->m_score - score, c.score);
    EXPECT_EQ(screen->revivalTask->isVisible, c.bar);
    EXPECT_EQ(screen->combo1->getNumberCombo(), c.combo);
    EXPECT_FALSE(effectsOn(object(c.target)).empty());
    if (c.kind != THIENTHACH && c.kind != BOM) {
      EXPECT_FALSE(target->isBooster) << "a hit ends the booster";
    }
  }
}

TEST_F(SkillRaceTest, ARacersOwnBulletsPassThroughIt) {
  for (SkillType kind : {LUA, SET, BOM}) {
    SCOPED_TRACE(kindName(kind));
    start();
    race();
    parkRivalsExcept({2});
    // At 10 units a second a straight bullet covers about 10 units in the 60 frames of this test,
    // so it cannot reach a player who starts at 15 and be used up there.
    put(0, 15); // the player out of the way
    put(2, 0);
    screen->addSkill(kind, 2);
    // Straight bullets overtake their shooter put in front; a bomb is run into from behind.
    put(2, kind == BOM ? -1.5f : 1.5f);
    // Taken after the shooter is moved but before any frame runs, so the bullet is still where it
    // was made, near x = 0, and contact can only come during the 60 frames that follow.
    Ref<GameObject> held(&bullets()[0]->gameObject());
    driver->step(60);
    EXPECT_FALSE(animal(2)->isStanding);
    EXPECT_TRUE(held) << "the bullet was used up on its shooter";
    // The bomb lies at x = 0 and its shooter starts at -1.5, so a position beyond 0.5 shows that
    // it ran right over the bomb and was not stopped by it.
    EXPECT_GT(at(2).x, 0.5f) << "the shooter is past its bullet";
  }
}

TEST_F(SkillRaceTest, ThunderFliesOnThroughEveryRacerItStuns) {
  start();
  race();
  parkRivalsExcept({1, 2});
  put(0, 0);
  put(1, 1.5f);
  put(2, 3);
  const int score = screen->m_score;
  screen->addSkill(SET, 0);
  Ref<GameObject> held(&bullets()[0]->gameObject());
  // Both rivals must be standing in the same frame. A stun lasts 2 s and the wait is at most 1 s,
  // so the first is still stunned when the second is hit. Each hit is worth 10 to the player,
  // which makes the 20 checked below.
  ASSERT_GT(stepUntil([&] { return animal(1)->isStanding && animal(2)->isStanding; }, 60), 0);
  EXPECT_TRUE(held);
  EXPECT_EQ(effectPictures(object(1)), std::vector<std::string>{"Textures/effects/thunder_0"});
  EXPECT_EQ(effectPictures(object(2)), std::vector<std::string>{"Textures/effects/thunder_0"});
  EXPECT_EQ(screen->m_score - score, 20);
  driver->step(20);
  EXPECT_GT(held->transform().localPosition().x, at(2).x + 0.5f) << "it flies on";
}

TEST_F(SkillRaceTest, ThePlayersSwapShotJumpsItToTheRivalAhead) {
  start();
  race();
  parkRivalsExcept({1});
  object(0).transform().setLocalPosition({0, kStandY, 0.3f});
  object(1).transform().setLocalPosition({2, kStandY, -0.4f});
  const int score = screen->m_score;
  screen->addSkill(DOICHO, 0);
  Ref<GameObject> held(&bullets()[0]->gameObject());
  // The bullet's disappearance marks the moment of the swap, as the swap uses it up. It goes no
  // further than 60 frames, far less than a straight bullet's 3 s life, so running out of time
  // cannot be mistaken for a hit.
  ASSERT_GT(stepUntil([&] { return !held; }, 60), 0) << "the swap never reached the rival";
  EXPECT_GT(at(0).x, at(1).x + 1) << "the player is now in front";
  EXPECT_FLOAT_EQ(at(0).z, 0.3f);
  EXPECT_FLOAT_EQ(at(1).z, -0.4f);
  EXPECT_EQ(effectsOn(object(0)).size(), 1u);
  EXPECT_EQ(effectsOn(object(1)).size(), 1u);
  EXPECT_EQ(screen->m_score - score, 10);
}

// The rival is shielded before the shot is made and watched frame by frame, so even a short stun
// is caught. Beyond the stun, the test also looks for a score, a swap of places, a loss of speed
// and a used-up meteor or bomb.
TEST_F(SkillRaceTest, AShieldedRacerIsUntouchedByEveryKindOfBullet) {
  for (SkillType kind : {LUA, DONGBANG, THIENTHACH, SET, BOM, DOICHO}) {
    SCOPED_TRACE(kindName(kind));
    start();
    race();
    parkRivalsExcept({1});
    put(0, 0);
    put(1, kind == BOM ? -1.5f : 1.5f);
    screen->addSkill(BAOVE, 1);
    ASSERT_TRUE(animal(1)->IsProtected);
    const float startX = at(1).x;
    const int score = screen->m_score;
    screen->addSkill(kind, 0);
    std::vector<Ref<GameObject>> held;
    for (Bullet* b : bullets()) held.emplace_back(&b->gameObject());
    // The 240 frames are 4 s, inside the 5 s a shield lasts. Running longer would let the
    // protection end with a bomb or meteor possibly still about.
    for (int f = 0; f < 240; ++f) {
      driver->step(1);
      ASSERT_FALSE(animal(1)->isStanding) << "hit through the shield after " << f << " frames";
    }
    EXPECT_EQ(effectPictures(object(1)), std::vector<std::string>{"Textures/effects/shield_0"});
    EXPECT_EQ(screen->m_score, score);
    if (kind == DOICHO) {
      // The rival started 1.5 ahead, so being behind now would mean that the two changed places.
      EXPECT_GT(at(1).x, at(0).x) << "swapped through the shield";
    }
    EXPECT_GT(at(1).x - startX, 10) << "a bullet held the shielded racer back";
    // Straight bullets are past their 3 s by now and gone for that reason, so their absence says
    // nothing about the shield. Meteors and bombs have no time limit, so for them a missing object
    // would mean it was used up.
    if (kind != THIENTHACH && kind != BOM) continue;
    for (const auto& h : held) EXPECT_TRUE(h) << "a shielded racer uses up no meteor or bomb";
  }
}

TEST_F(SkillRaceTest, AStraightBulletFliesOnPastAShieldedRacer) {
  start();
  race();
  parkRivalsExcept({1});
  put(0, 0);
  put(1, 1.5f);
  screen->addSkill(BAOVE, 1);
  screen->addSkill(LUA, 0);
  Ref<GameObject> held(&bullets()[0]->gameObject());
  // Within 40 frames the bullet has flown about 6.5 units, enough to pass the rival, and is still
  // well short of its time limit.
  driver->step(40);
  ASSERT_TRUE(held);
  EXPECT_GT(held->transform().localPosition().x, at(1).x + 2);
}

TEST_F(SkillRaceTest, AShieldUsedAgainStartsItsTimeOverWithoutASecondPicture) {
  start();
  race();
  parkRivalsExcept({});
  screen->addSkill(BAOVE, 0);
  auto shields = effectsOn(object(0));
  ASSERT_EQ(shields.size(), 1u);
  Effect* shield = shields[0];
  EXPECT_EQ(animal(0)->protectedEffect.get(), shield);
  EXPECT_TRUE(shield->isFollowing);
  EXPECT_FLOAT_EQ(shield->stateTime, 5);
  // The shield is renewed part-way through: 120 frames bring both clocks from 5 s to 3 s, and the
  // second use must put both back to 5. The same `Effect` object has to carry on, which is why its
  // pointer is kept and read again.
  driver->step(120);
  EXPECT_NEAR(shield->stateTime, 3, 1e-3f);
  EXPECT_NEAR(animal(0)->ProtectedTime, 3, 1e-3f);
  screen->addSkill(BAOVE, 0);
  EXPECT_EQ(effectsOn(object(0)).size(), 1u);
  EXPECT_FLOAT_EQ(shield->stateTime, 5);
  EXPECT_FLOAT_EQ(animal(0)->ProtectedTime, 5);
  Ref<GameObject> held(&shield->gameObject());
  // Counted from the renewal, 295 frames are about 4.92 s, so picture and protection must both
  // remain. Ten more make 305, just past 5 s, and both must be gone.
  driver->step(295);
  EXPECT_TRUE(held);
  EXPECT_TRUE(animal(0)->IsProtected);
  driver->step(10);
  EXPECT_FALSE(held) << "the picture outlived the shield";
  EXPECT_FALSE(animal(0)->IsProtected);
}

TEST_F(SkillRaceTest, EachSpeedUpAddsItsStreaksForFiveSeconds) {
  start();
  race();
  parkRivalsExcept({});
  screen->addSkill(TANGTOC, 3);
  driver->step(60);
  screen->addSkill(TANGTOC, 3);
  EXPECT_TRUE(animal(3)->IsSpeedUp);
  EXPECT_EQ(effectPictures(object(3)),
            (std::vector<std::string>{"Textures/effects/speedup_0", "Textures/effects/speedup_0"}));
  // The first streaks are now 60 + 250 = 310 frames old, past their 300, while the second are at
  // 250. One effect left shows that each keeps its own time and that the second use did not extend
  // the first. After 60 more frames the second reach 310 as well.
  driver->step(250);
  EXPECT_EQ(effectsOn(object(3)).size(), 1u) << "the first streaks last 5 s";
  driver->step(60);
  EXPECT_TRUE(effectsOn(object(3)).empty());
}

TEST_F(SkillRaceTest, EffectsFollowTheirRacerCountOnlyRunningTimeAndGoWhenItFalls) {
  start();
  race();
  parkRivalsExcept({2, 3});
  screen->addSkill(LUA, 0);
  screen->AnimalcollisionWithBullet(&object(2), &bullets()[0]->gameObject());
  auto effects = effectsOn(object(2));
  ASSERT_EQ(effects.size(), 1u);
  Effect* flames = effects[0];
  Ref<GameObject> held(&flames->gameObject());
  EXPECT_FLOAT_EQ(flames->stateTime, 2);
  // The effect's time runs 2 s, then 1.5 after these 30 frames, still 1.5 after 90 paused ones,
  // and 1 after 30 more. That leaves 60 frames, so the 61 stepped at the end take it just past
  // zero.
  driver->step(30);
  EXPECT_NEAR(flames->stateTime, 1.5f, 1e-3f);
  screen->pauseGame();
  // The effect's countdown and its frame animation are separate components with their own
  // `isRunning`, so a pause has to stop both and a resume has to start both.
  auto* frames = flames->GetComponent<Animation>();
  EXPECT_FALSE(flames->isRunning);
  EXPECT_FALSE(frames->isRunning) << "a paused effect's frames stand still";
  driver->step(90);
  EXPECT_NEAR(flames->stateTime, 1.5f, 1e-3f);
  screen->resumeGame();
  parkRivalsExcept({2, 3});
  EXPECT_TRUE(frames->isRunning);
  driver->step(30);
  EXPECT_NEAR(flames->stateTime, 1, 1e-3f);
  const Vector3 p = flames->gameObject().transform().localPosition();
  EXPECT_NEAR(p.x, at(2).x + flames->offsetX, 1e-4f);
  EXPECT_NEAR(p.y, at(2).y + flames->offsetY, 1e-4f);
  driver->step(61);
  EXPECT_FALSE(held) << "an effect ends with its time";

  // A shield on a racer that falls off the track goes with the fall.
  screen->addSkill(BAOVE, 3);
  Ref<GameObject> shield(&effectsOn(object(3))[0]->gameObject());
  put(3, 5, -3.0f); // under the ground: it falls to the dead line
  ASSERT_GT(stepUntil([&] { return animal(3)->IsRevival(); }, 60), 0);
  EXPECT_FALSE(animal(3)->IsProtected);
  // The protection must be off as soon as the fall is noticed, but the picture is allowed one
  // further frame to disappear.
  driver->step(1);
  EXPECT_FALSE(shield) << "the shield's picture stays on a racer waiting to revive";
}

// Three things are checked on one bar: it is scaled by the share of time left, a new call during a
// countdown replaces both icon and time, and a pause stops it. After the restart, 30 of 120 frames
// leave a length of 0.75.
TEST_F(SkillRaceTest, TheWaitingBarShrinksRestartsWithTheNewIconAndFreezesInAPause) {
  start();
  RevivalTask* bar = screen->revivalTask.get();
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->gameObject().activeSelf()) << "hidden until first shown";
  EXPECT_FALSE(bar->isRunning) << "stopped by the race's start-up freeze";
  race();
  GameObject* task = bar->Task.get();
  screen->showRevivalTask(2, HOAMAT);
  EXPECT_TRUE(bar->gameObject().activeSelf());
  EXPECT_TRUE(bar->isRunning);
  EXPECT_EQ(pictureOf(bar->Icon.get()), "Textures/revival/icon_4");
  EXPECT_FLOAT_EQ(task->transform().localScale().x, 1);
  driver->step(60);
  EXPECT_NEAR(bar->scaleX, 0.5f, 1e-3f);
  EXPECT_NEAR(task->transform().localScale().x, 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(task->transform().localScale().y, 1);

  screen->showRevivalTask(2, BUON);
  EXPECT_EQ(pictureOf(bar->Icon.get()), "Textures/revival/icon_0");
  EXPECT_FLOAT_EQ(bar->stateTime, 2);
  EXPECT_FLOAT_EQ(task->transform().localScale().x, 1) << "a new countdown starts at full length";
  driver->step(30);
  screen->pauseGame();
  const float length = task->transform().localScale().x;
  EXPECT_NEAR(length, 0.75f, 1e-3f);
  // Only 90 frames of the countdown remain, so a bar that kept counting through these 200 would
  // have run out and hidden itself.
  driver->step(200);
  EXPECT_FLOAT_EQ(task->transform().localScale().x, length) << "the bar shrank during the pause";
  EXPECT_TRUE(bar->gameObject().activeSelf());
  screen->resumeGame();
  // With the 30 frames before the pause this makes 119 of the 120, so the bar must still show. Two
  // more take it to 121, when it must be hidden with its length at exactly 0, not below.
  driver->step(89);
  EXPECT_TRUE(bar->isVisible);
  driver->step(2);
  EXPECT_FALSE(bar->isVisible);
  EXPECT_FALSE(bar->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(task->transform().localScale().x, 0);
}

TEST_F(SkillRaceTest, ThePlayerFallingOffTheTrackShowsTheSadBar) {
  start();
  race();
  parkRivalsExcept({});
  // Starting at -3, under the ground, nothing holds the player up, so it falls to the dead line
  // through the race's own handling and the bar comes up without being called for here.
  put(0, 5, -3.0f);
  ASSERT_GT(stepUntil([&] { return animal(0)->IsRevival(); }, 60), 0);
  EXPECT_TRUE(screen->revivalTask->isVisible);
  EXPECT_EQ(pictureOf(screen->revivalTask->Icon.get()), "Textures/revival/icon_0");
}

/// Templates a race cannot use are reported and make nothing; a kind out of range in a template
/// reads as fire.
TEST_F(SkillRaceTest, BrokenSkillTemplatesAreReportedAndNothingBreaks) {
  start({.folder = "broken_skills"});
  race();
  parkRivalsExcept({2});
  put(0, 0);
  put(2, 1.5f);
  screen->addSkill(DONGBANG, 0); // its template has no bullet behaviour
  EXPECT_TRUE(bullets().empty());
  EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(), [](const std::string& l) {
    return l.find("Bullets/DONGBANG") != std::string::npos && l.find("has no GamePlay.Bullet") != std::string::npos;
  }));
  screen->addSkill(LUA, 0); // its template carries kind 42
  ASSERT_EQ(bullets().size(), 1u);
  EXPECT_EQ(bullets()[0]->skillType, LUA);
  // The stun must not depend on the picture: the effect's template is unusable, yet the rival
  // still has to be stopped by the hit.
  ASSERT_GT(stepUntil([&] { return animal(2)->isStanding; }, 60), 0) << "the fire never hit";
  EXPECT_TRUE(effectsOn(object(2)).empty()) << "the fire effect's template has no Effect";
  EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(), [](const std::string& l) {
    return l.find("Effects/LUA") != std::string::npos && l.find("has no GamePlay.Effect") != std::string::npos;
  }));
}

} // namespace

namespace {

/// A whole race on the game's first level with every racer using every skill in turn, four
/// times a second, while the bot drives the player: it runs to the finish.
TEST_F(SkillRaceTest, ARaceInANonStopFightStillReachesTheFinish) {
  start({.folder = ""});
  screen->gameObject().AddComponent<AutoPlayer>();
  int used = 0, stuns = 0;
  // Whether each racer was standing in the previous frame, so that a stun is counted when it
  // begins and not again in every frame it lasts.
  std::vector<bool> stood(kRacers, false);
  // The limit of 12000 frames is 200 s at 60 a second. It turns a race that gets stuck into a
  // failed check instead of an endless loop.
  for (int frame = 0; frame < 12000 && !screen->isFinished(); ++frame) {
    if (screen->isRunning && frame % 15 == 0) {
      const int who = used % kRacers;
      // The racers take turns, and the kind moves on by one with each racer and each round. In the
      // first round racer 0 uses kind 0 and racer 1 kind 1; in the second, racer 0 uses kind 1 and
      // racer 1 kind 2. After eight rounds a racer has gone through all eight kinds.
      screen->addSkill(SkillType((used / kRacers + who) % 8), who);
      ++used;
    }
    driver->step(1);
    for (int i = 0; i < kRacers; ++i) {
      const bool standing = animal(i)->isStanding;
      stuns += standing && !stood[std::size_t(i)];
      stood[std::size_t(i)] = standing;
    }
  }
  EXPECT_TRUE(screen->isFinished()) << "the race did not end; " << used << " skills used";
  // A race could also reach the finish because the skills did nothing. Asking for more than 20
  // stuns makes sure that the fight really took place.
  EXPECT_GT(stuns, 20) << "hardly anyone was hit";
}

} // namespace
