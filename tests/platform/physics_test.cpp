/*
 * Runs small 2D scenes through whole runtime frames and checks where bodies end up and which
 * contact messages their objects get. Boxes and bodies come from makeBox and makeBody; a
 * ContactLog on an object writes down its messages, and can act from inside a trigger message.
 * Most tests advance by frames exactly one physics step long, so a count of frames is also a count
 * of steps and expected positions follow from speed times time. Changes to fields, transforms or
 * parents are made between frames and must show from the next step. The interpolation tests use
 * shorter frames on purpose.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/app/headless_driver.h"
#include "platform/core/runtime.h"
#include "platform/core/time.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"

namespace {

using namespace platform;

// Serves both as the fixed time step and as the usual frame length. If the two drift apart, one
// frame no longer runs one step and the numbers in these tests stop adding up.
constexpr float kStep = 0.02f;

ProjectSettings physicsSettings() {
  ProjectSettings s;
  // The position in the list is the layer's number, used as such below: Ground is 1, Racer1 is 2
  // and Racer2 is 3.
  s.layers = {"Default", "Ground", "Racer1", "Racer2"};
  s.gravity = {0, -10};
  s.fixedTimeStep = kStep;
  s.physicsMaterials["Slippery"] = {0, 0};
  // Racers pass through each other; the ground stops everyone.
  s.collisionMatrix[2] &= ~(1u << 3);
  // The other half of the same pair: row 2 lost bit 3, so row 3 loses bit 2 and the two rows
  // agree. All other bits stay set as they were.
  s.collisionMatrix[3] &= ~(1u << 2);
  return s;
}

/// Records the contact messages its object receives.
class ContactLog : public Component {
public:
  // Kept in the order of arrival, as a sign for begin or end and the other object's name, such as
  // "trigger+ Runner". Tests compare these texts exactly.
  std::vector<std::string> lines;
  std::function<void(Collider2D&)> onTrigger;

protected:
  void OnTriggerEnter2D(Collider2D& other) override {
    lines.push_back("trigger+ " + other.gameObject().name());
    // Runs after the line is written, since the hook may destroy the other object or move this
    // one.
    if (onTrigger) onTrigger(other);
  }
  void OnTriggerExit2D(Collider2D& other) override { lines.push_back("trigger- " + other.gameObject().name()); }
  void OnCollisionEnter2D(const Collision2D& c) override { lines.push_back("hit+ " + c.gameObject->name()); }
  void OnCollisionExit2D(const Collision2D& c) override { lines.push_back("hit- " + c.gameObject->name()); }
};

/// Moves its object to `target` in the update of frame `atFrame`.
class Teleporter : public Component {
public:
  // No frame has the number -1, so nothing moves until a test sets a frame.
  int atFrame = -1;
  Vector3 target;

protected:
  void Update() override {
    if (Time::frameCount() == atFrame) transform().setPosition(target);
  }
};

// The position is the box's centre, and the size is in the object's own units, so a scaled parent
// changes it. The fields are set after the collider is added; the world has to pick them up by the
// next step.
GameObject* makeBox(Runtime& rt, const char* name, Vector3 pos, Vector2 size, bool trigger = false) {
  GameObject* o = rt.createObject(name);
  o->transform().setLocalPosition(pos);
  auto* c = o->AddComponent<BoxCollider2D>();
  c->size = size;
  c->isTrigger = trigger;
  return o;
}

Rigidbody2D* makeBody(GameObject* o, RigidbodyType2D type = RigidbodyType2D::Dynamic, float gravity = 1) {
  auto* rb = o->AddComponent<Rigidbody2D>();
  rb->bodyType = type;
  rb->gravityScale = gravity;
  // Without rotation the boxes stay upright, so a resting height is simply the top of the ground
  // plus half the box's height.
  rb->freezeRotation = true;
  return rb;
}

// GoogleTest builds a new fixture for each test, so each one starts with an empty world of its
// own.
class PhysicsTest : public testing::Test {
protected:
  PhysicsTest() : rt(physicsSettings()) {}

  GameObject* box(const char* name, Vector3 pos, Vector2 size, bool trigger = false) {
    return makeBox(rt, name, pos, size, trigger);
  }
  Rigidbody2D* body(GameObject* o, RigidbodyType2D type = RigidbodyType2D::Dynamic, float gravity = 1) {
    return makeBody(o, type, gravity);
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) rt.frame(kStep);
  }

  Runtime rt;
};

TEST_F(PhysicsTest, FallingBoxComesToRestOnTheGround) {
  box("Ground", {0, -1, 0}, {10, 1});
  GameObject* crate = box("Crate", {0, 2, 0}, {1, 1});
  body(crate);
  // Three seconds, while the fall of two units at gravity 10 takes about 0.63; the rest is time to
  // settle.
  steps(150);
  EXPECT_NEAR(crate->transform().position().y, 0.0f, 0.03f) << "half a unit above the ground's top at -0.5";
  EXPECT_NEAR(crate->GetComponent<Rigidbody2D>()->velocity().y, 0.0f, 0.05f);
}

TEST_F(PhysicsTest, TriggerReportsEnterAndExitOnceToBothSides) {
  GameObject* gate = box("Gate", {0, 0, 0}, {0.2f, 5}, true);
  auto* gateLog = gate->AddComponent<ContactLog>();
  GameObject* runner = box("Runner", {-2, 0, 0}, {0.5f, 0.5f});
  auto* runnerLog = runner->AddComponent<ContactLog>();
  // Without gravity the runner keeps its height and speed. Gate and runner overlap while the
  // centre is between -0.35 and 0.35, which at 5 units per second is from about step 17 to step
  // 24, so both messages fit well within the 60 steps.
  body(runner, RigidbodyType2D::Dynamic, 0)->setVelocity({5, 0});
  steps(60);
  EXPECT_EQ(gateLog->lines, (std::vector<std::string>{"trigger+ Runner", "trigger- Runner"}));
  EXPECT_EQ(runnerLog->lines, (std::vector<std::string>{"trigger+ Gate", "trigger- Gate"}));
}

TEST_F(PhysicsTest, LayerMatrixLetsRacersPassThroughEachOtherButNotTheGround) {
  box("Ground", {0, -1, 0}, {20, 1})->setLayer(1);
  GameObject* a = box("A", {-1, 0, 0}, {0.5f, 0.5f});
  GameObject* b = box("B", {1, 0, 0}, {0.5f, 0.5f});
  a->setLayer(2);
  b->setLayer(3);
  auto* logA = a->AddComponent<ContactLog>();
  body(a)->setVelocity({4, 0});
  body(b)->setVelocity({-4, 0});
  steps(50);
  // Names follow a space in the log, so " B" finds any message about B, begin or end.
  for (const auto& line : logA->lines) EXPECT_EQ(line.find(" B"), std::string::npos) << line;
  // Had they collided head on at equal speeds, A would have stopped with its centre near -0.25,
  // left of the middle.
  EXPECT_GT(a->transform().position().x, 0.5f) << "A went through B";
  EXPECT_NEAR(a->transform().position().y, -0.25f, 0.05f) << "and stands on the ground";
}

TEST_F(PhysicsTest, SameCollisionGroupPassesThroughOnAnyLayers) {
  box("Ground", {0, -1, 0}, {20, 1});
  GameObject* a = box("A", {-1, 0, 0}, {0.5f, 0.5f});
  GameObject* b = box("B", {1, 0, 0}, {0.5f, 0.5f});
  GameObject* shot = box("Shot", {3, 0, 0}, {0.3f, 0.3f});
  // All objects here stay on the default layer, so the shared group is the only thing that lets A
  // and B through each other. The shot keeps its own setting and must still collide.
  a->GetComponent<BoxCollider2D>()->collisionGroup = 1;
  b->GetComponent<BoxCollider2D>()->collisionGroup = 1;
  auto* logB = b->AddComponent<ContactLog>();
  body(a)->setVelocity({4, 0});
  body(b)->setVelocity({-1, 0});
  // The shot flies at y = 0 and reaches down to -0.15. B rests with its top at 0, so the two still
  // meet after B has landed.
  body(shot, RigidbodyType2D::Dynamic, 0)->setVelocity({-6, 0});
  steps(40);
  EXPECT_GT(a->transform().position().x, b->transform().position().x) << "A ran through B";
  EXPECT_NE(std::find(logB->lines.begin(), logB->lines.end(), "hit+ Shot"), logB->lines.end())
      << "a collider outside the group still hits";
}

TEST_F(PhysicsTest, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
  GameObject* o = box("Mover", {0, 0, 0}, {0.5f, 0.5f});
  Rigidbody2D* rb = body(o, RigidbodyType2D::Dynamic, 0);
  rb->setVelocity({1, 0});
  // The first step puts the body in motion, so the teleport below moves a body already at work and
  // not one about to be made.
  steps(1);
  o->transform().setPosition({10, 3, 0});
  steps(1);
  // The step after the teleport starts from 10 and adds 1 unit per second times 0.02, giving
  // 10.02. The jump itself must not turn into speed.
  EXPECT_NEAR(o->transform().position().x, 10 + kStep, 1e-4f);
  EXPECT_NEAR(o->transform().position().y, 3, 1e-4f);
  EXPECT_NEAR(rb->velocity().x, 1, 1e-5f);
}

TEST_F(PhysicsTest, InterpolationShowsInBetweenPosesWithoutChangingTheMotion) {
  // Frames of 0.75 of a step: the transform shows a pose between the last two steps, and the
  // body moves exactly as without interpolation.
  PhysicsWorld::of(rt).setInterpolation(true);
  GameObject* o = box("Glider", {0, 0, 0}, {0.5f, 0.5f});
  Rigidbody2D* rb = body(o, RigidbodyType2D::Dynamic, 0);
  rb->setVelocity({1, 0});
  float previous = 0;
  int between = 0;
  for (int frame = 1; frame <= 40; ++frame) {
    rt.frame(kStep * 0.75f);
    const float x = o->transform().position().x;
    // The body starts at 0 with speed 1, so its true position is the number of steps times the
    // step length.
    const float bodyX = PhysicsWorld::of(rt).stepCount() * kStep;
    // The margins leave out frames that show exactly a step's pose, so only real in-between poses
    // are counted.
    if (x > bodyX - kStep + 1e-4f && x < bodyX - 1e-4f) ++between;
    EXPECT_GE(x, previous - 1e-6f) << "frame " << frame << ": the shown pose never goes back";
    EXPECT_LE(x, PhysicsWorld::of(rt).stepCount() * kStep + 1e-4f) << "never ahead of the body";
    previous = x;
  }
  EXPECT_GT(between, 10) << "most frames show a pose strictly between two steps";
  // Forty frames of 0.015 seconds are 0.6 seconds, which is 30 steps of 0.02, the same number as
  // without interpolation.
  EXPECT_EQ(PhysicsWorld::of(rt).stepCount(), 30);
  o->transform().setPosition({5, 0, 0}); // a teleport still lands exactly
  // If the shown pose were blended from the old place near 0.6 to the new one, x would come out
  // below 5.
  rt.frame(kStep);
  EXPECT_NEAR(rb->velocity().x, 1, 1e-5f);
  EXPECT_GE(o->transform().position().x, 5 - 1e-4f);
}

TEST_F(PhysicsTest, ReactivatingABodyLeavesOneShapeOnIt) {
  // The collider comes before the body on the object, as the animals build themselves.
  box("Ground", {0, -1, 0}, {10, 1});
  GameObject* o = box("Racer", {0, 1, 0}, {0.5f, 0.5f});
  body(o);
  steps(60);
  // Off and on again with no frame in between, after the body has come to rest, so the old shape
  // must be gone without the help of a step.
  o->SetActive(false);
  o->SetActive(true);
  steps(60);
  const Vector3 rested = o->transform().position();
  // The top of the ground is at -0.5 and half the racer's height is 0.25, so it must stand where
  // it stood before.
  EXPECT_NEAR(rested.y, -0.25f, 0.03f);
  // A shape left behind reports every contact twice: count them at a trigger the racer crosses.
  GameObject* gate = box("Gate", {2, 0, 0}, {0.2f, 5}, true);
  auto* gateLog = gate->AddComponent<ContactLog>();
  o->GetComponent<Rigidbody2D>()->setVelocity({4, 0});
  steps(60);
  EXPECT_EQ(std::count(gateLog->lines.begin(), gateLog->lines.end(), "trigger+ Racer"), 1);
}

TEST_F(PhysicsTest, ForceActsForOneStep) {
  GameObject* o = box("Pushed", {0, 0, 0}, {1, 1});
  Rigidbody2D* rb = body(o, RigidbodyType2D::Dynamic, 0);
  // Changed after the body was added but before any step, so the mass must already count when the
  // force acts.
  rb->mass = 2;
  steps(1);
  rb->AddForce({100, 0});
  // Two steps tell a single push from a lasting one: 100 * 0.02 / 2 gives a speed of 1 after the
  // first, and a force still acting in the second would make it 2.
  steps(2);
  EXPECT_NEAR(rb->velocity().x, 100 * kStep / 2, 1e-4f) << "dv = F dt / m, once";
}

TEST_F(PhysicsTest, ColliderSizeFollowsTheLossyScale) {
  // A level template is authored in hundredths of world units and scaled by 0.01.
  GameObject* level = rt.createObject("Level");
  level->transform().setLocalScale({0.01f, 0.01f, 1});
  GameObject* ground = box("Ground", {0, -100, 0}, {1000, 100});
  // With false the local numbers stay as they are and the parent's scale shrinks them: y = -100
  // becomes -1, and 1000 by 100 becomes 10 by 1.
  ground->SetParent(level, false);
  GameObject* crate = box("Crate", {0, 1, 0}, {0.5f, 0.5f});
  body(crate);
  steps(120);
  EXPECT_NEAR(crate->transform().position().y, -0.25f, 0.03f) << "the ground's top is at -0.5 world units";
}

TEST_F(PhysicsTest, DynamicBulletWithoutGravityReportsAgainstAStaticTrigger) {
  GameObject* line = box("DeadLine", {3, 0, 0}, {0.5f, 10}, true);
  auto* lineLog = line->AddComponent<ContactLog>();
  // Both objects are triggers, and the pair must still report. The bullet touches the line at x =
  // 2.65, about step 14.
  GameObject* bullet = box("Bullet", {0, 0, 0}, {0.2f, 0.2f}, true);
  body(bullet, RigidbodyType2D::Dynamic, 0)->setVelocity({10, 0});
  steps(30);
  ASSERT_FALSE(lineLog->lines.empty());
  // Only the first line is compared, because the bullet flies on and leaves the line within the 30
  // steps.
  EXPECT_EQ(lineLog->lines.front(), "trigger+ Bullet");
}

TEST_F(PhysicsTest, DestroyingFromAContactCallbackIsSafe) {
  GameObject* coin = box("Coin", {1, 0, 0}, {0.3f, 0.3f}, true);
  GameObject* runner = box("Runner", {0, 0, 0}, {0.5f, 0.5f});
  auto* log = runner->AddComponent<ContactLog>();
  // The hook captures local variables by reference, which holds because the frames that call it
  // all run inside this test. Both actions come while the contact is still being reported.
  log->onTrigger = [&](Collider2D& other) {
    Destroy(&other.gameObject());
    runner->transform().setPosition({5, 0, 0}); // and teleport, from inside the callback
  };
  body(runner, RigidbodyType2D::Dynamic, 0)->setVelocity({5, 0});
  // Tells whether the coin is still alive. The plain pointer must not be used once the coin is
  // destroyed.
  Ref<GameObject> coinRef(coin);
  steps(30);
  EXPECT_FALSE(coinRef);
  EXPECT_EQ(log->lines, (std::vector<std::string>{"trigger+ Coin"})) << "no exit from a destroyed coin";
  // The teleport went to exactly 5, so anything beyond it shows that the body moved there and kept
  // its speed.
  EXPECT_GT(runner->transform().position().x, 5.0f);
}

TEST_F(PhysicsTest, ChangedFieldsRebuildTheShapeBeforeTheNextStep) {
  // As the track builder does: take away a marker's box, then give it a trigger strip.
  GameObject* mark = box("Mark", {2, 0, 0}, {0.1f, 0.1f});
  auto* markLog = mark->AddComponent<ContactLog>();
  // Removed before any step has run, with the new box added at once, so for a moment the object
  // changes colliders with nothing simulated. Only the strip may take part in contacts.
  Destroy(mark->GetComponent<BoxCollider2D>());
  auto* strip = mark->AddComponent<BoxCollider2D>();
  strip->isTrigger = true;
  strip->size = {0.2f, 10};
  GameObject* runner = box("Runner", {0, 3, 0}, {0.5f, 0.5f});
  body(runner, RigidbodyType2D::Dynamic, 0)->setVelocity({5, 0});
  // The runner passes the strip between x = 1.65 and 2.35, from about step 17 to step 24. At y = 3
  // it would miss the small first box by far.
  steps(40);
  EXPECT_EQ(markLog->lines, (std::vector<std::string>{"trigger+ Runner", "trigger- Runner"}))
      << "the 10-unit strip reaches the runner at y = 3";
}

TEST_F(PhysicsTest, AddingABodyMovesAStaticColliderOntoIt) {
  // Ground pieces get a kinematic body after their box was made.
  GameObject* ground = box("Ground", {0, -1, 0}, {4, 1});
  // A kinematic body moves by its velocity alone, so the weight of the crate does not slow it: 50
  // steps at 1 unit per second make exactly one unit.
  Rigidbody2D* rb = body(ground, RigidbodyType2D::Kinematic, 0);
  rb->setVelocity({1, 0});
  GameObject* crate = box("Crate", {0, 0, 0}, {0.5f, 0.5f});
  body(crate);
  steps(50);
  EXPECT_NEAR(ground->transform().position().x, 1.0f, 0.01f);
  EXPECT_NEAR(crate->transform().position().y, -0.25f, 0.05f) << "the crate stands on the moving ground";
}

TEST_F(PhysicsTest, ChangesLongAfterTheBuildTakeEffectAtTheNextStep) {
  // A crate rests on a static ground (top at -0.5, so the crate's centre at -0.25); half a
  // second later one thing changes, and half a second after that the crate shows it.
  struct Case {
    const char* change;
    std::function<void(GameObject& track, GameObject& ground, GameObject& crate)> apply;
    float crateY; // where the crate ends up; below -2 means it fell through
  };
  // The heights follow from the ground's top plus half the crate. Size 3 puts the top at -1 + 1.5
  // = 0.5, so the crate is lifted to 0.75. An offset of -1 lowers the top to -1.5, giving -1.25. A
  // parent scaled by 2 moves the centre to -2 and doubles the height, so the top is at -1 and the
  // crate at -0.75. The value -100 only marks a fall and is not compared itself.
  const Case cases[] = {
      {"ground size", [](GameObject&, GameObject& g, GameObject&) { g.GetComponent<BoxCollider2D>()->size = {10, 3}; }, 0.75f},
      {"ground offset", [](GameObject&, GameObject& g, GameObject&) { g.GetComponent<BoxCollider2D>()->offset = {0, -1}; }, -1.25f},
      {"ground made a trigger", [](GameObject&, GameObject& g, GameObject&) { g.GetComponent<BoxCollider2D>()->isTrigger = true; }, -100},
      {"ground's parent moved", [](GameObject& t, GameObject&, GameObject&) { t.transform().setLocalPosition({0, -1, 0}); }, -1.25f},
      {"ground's parent scaled", [](GameObject& t, GameObject&, GameObject&) { t.transform().setLocalScale({1, 2, 1}); }, -0.75f},
      {"ground on a layer racers pass", [](GameObject&, GameObject& g, GameObject&) { g.setLayer(3); }, -100},
      {"ground and crate in one group",
       [](GameObject&, GameObject& g, GameObject& c) {
         g.GetComponent<BoxCollider2D>()->collisionGroup = 2;
         c.GetComponent<BoxCollider2D>()->collisionGroup = 2;
       },
       -100},
      {"crate size", [](GameObject&, GameObject&, GameObject& c) { c.GetComponent<BoxCollider2D>()->size = {1, 1}; }, 0.0f},
  };
  for (const Case& c : cases) {
    // A fresh world for each case, since a change made by one would otherwise spoil the start of
    // the next.
    Runtime world(physicsSettings());
    GameObject* track = world.createObject("Track");
    GameObject* ground = makeBox(world, "Ground", {0, -1, 0}, {10, 1});
    ground->SetParent(track, false);
    GameObject* crate = makeBox(world, "Crate", {0, 0, 0}, {0.5f, 0.5f});
    // The crate is on layer 2 from the start, so moving the ground to layer 3 is enough to make
    // the pair pass. Before that the ground's layer still stops it.
    crate->setLayer(2);
    makeBody(crate);
    for (int i = 0; i < 25; ++i) world.frame(kStep);
    // Stops here if the crate is not at rest, as a later height would then say nothing about the
    // change.
    ASSERT_NEAR(crate->transform().position().y, -0.25f, 0.03f) << c.change << ": resting before the change";
    c.apply(*track, *ground, *crate);
    // Sixty frames are 1.2 seconds, in which a free fall covers about 7 units, so a crate that
    // lost its ground is far below -2.
    for (int i = 0; i < 60; ++i) world.frame(kStep);
    const float y = crate->transform().position().y;
    if (c.crateY < -2) EXPECT_LT(y, -2) << c.change << ": expected the crate to fall through, got y = " << y;
    else EXPECT_NEAR(y, c.crateY, 0.03f) << c.change;
  }
}

TEST_F(PhysicsTest, ReparentingAStaticColliderUnderABodyMovesItWithTheBody) {
  GameObject* lift = box("Lift", {0, 0, 0}, {1, 0.2f});
  body(lift, RigidbodyType2D::Kinematic, 0)->setVelocity({0, 1});
  GameObject* sign = box("Sign", {3, 0, 0}, {0.5f, 0.5f});
  steps(5);
  // With true the sign keeps its place in the world, three units beside the lift, and only its
  // parent changes.
  sign->SetParent(lift, true);
  // The lift has risen for five steps while the sign stood still. This gap must stay the same once
  // the two move together.
  const float below = lift->transform().position().y - sign->transform().position().y;
  ASSERT_EQ(sign->GetComponent<BoxCollider2D>()->attachedRigidbody(), nullptr) << "rebuilt at the next step, not now";
  steps(50);
  EXPECT_EQ(sign->GetComponent<BoxCollider2D>()->attachedRigidbody(), lift->GetComponent<Rigidbody2D>());
  EXPECT_NEAR(lift->transform().position().y - sign->transform().position().y, below, 1e-4f) << "rides with the lift";
  EXPECT_GT(sign->transform().position().y, 0.9f) << "one second at 1 unit per second";
  // Both go together, the sign's shape with the lift's body.
  Destroy(lift);
  // Nothing is compared after this; the step has to get through with the body and the shape that
  // hung on it both gone.
  steps(1);
}

TEST_F(PhysicsTest, FrozenBodyHoldsStillWhateverTouchesItThenGoesOn) {
  GameObject* crate = box("Crate", {0, 2, 0}, {0.5f, 0.5f});
  Rigidbody2D* rb = body(crate);
  rb->setVelocity({1, 0});
  steps(5);
  // Read before freezing, to compare with what the body reports while frozen and with how it goes
  // on afterwards.
  const Vector2 v = rb->velocity();
  rb->setFrozen(true);
  GameObject* mover = box("Mover", {-2, 2, 0}, {0.5f, 0.5f});
  // At 4 units per second the mover covers 4.8 in the 60 steps, right across the crate near x =
  // 0.1, and ends near 2.8 if nothing stops it.
  body(mover, RigidbodyType2D::Dynamic, 0)->setVelocity({4, 0});
  const Vector2 at = rb->position();
  steps(60);
  // Compared exactly, without a tolerance: even a tiny drift would count as movement.
  EXPECT_EQ(rb->position(), at) << "neither gravity nor the mover running into it moves a frozen body";
  EXPECT_EQ(crate->transform().position().x, at.x);
  EXPECT_GT(mover->transform().position().x, 1.0f) << "the mover passes through";
  EXPECT_EQ(rb->velocity(), v) << "velocity() tells the velocity it will go on with";
  rb->setFrozen(false);
  steps(1);
  EXPECT_GT(rb->position().x, at.x);
  EXPECT_LT(rb->velocity().y, v.y) << "falling again";
}

TEST_F(PhysicsTest, FreezingKeepsContactsSoTheRunEndsAsWithoutTheFreeze) {
  // The same run twice, once frozen for a second while standing on the ground inside a gate:
  // no contact begins or ends again, and the runner ends where the unfrozen one does, exactly.
  struct Run {
    std::vector<std::string> lines;
    Vector2 position, velocity;
  };
  auto run = [](bool freeze) {
    Runtime world(physicsSettings());
    makeBox(world, "Ground", {0, -1, 0}, {20, 1});
    makeBox(world, "Gate", {1, 0, 0}, {1.5f, 3}, true);
    GameObject* runner = makeBox(world, "Runner", {-2, -0.2f, 0}, {0.5f, 0.5f});
    auto* log = runner->AddComponent<ContactLog>();
    Rigidbody2D* rb = makeBody(runner);
    for (int i = 0; i < 150; ++i) {
      // Only the sideways speed is renewed, against friction; the vertical one is passed back so
      // that falling and landing stay the world's business. After frame 120 the runner is left to
      // itself, so the end also shows how it slows down.
      if (i < 120) rb->setVelocity({2, rb->velocity().y});
      // By now the runner is near x = 0.4, inside the gate, which it overlaps from about 0 to 2.
      // The 50 frozen frames come on top of the loop's own, so both runs make the same 150 moving
      // frames.
      if (freeze && i == 60) {
        rb->setFrozen(true);
        for (int k = 0; k < 50; ++k) world.frame(kStep);
        rb->setFrozen(false);
      }
      world.frame(kStep);
    }
    return Run{log->lines, rb->position(), rb->velocity()};
  };
  const Run straight = run(false), frozen = run(true);
  EXPECT_EQ(straight.lines, (std::vector<std::string>{"hit+ Ground", "trigger+ Gate", "trigger- Gate"}));
  EXPECT_EQ(frozen.lines, straight.lines);
  // Exact equality is meant: after the freeze the steps must go on from the very same state, with
  // no contact rebuilt on the way.
  EXPECT_EQ(frozen.position, straight.position) << "expected x " << straight.position.x << ", got " << frozen.position.x;
  EXPECT_EQ(frozen.velocity, straight.velocity);
}

TEST(PhysicsInterpolationTest, TeleportLandsEvenWhenTheFrameAfterItRunsNoStep) {
  // With interpolation, a frame that runs no physics step still shows an in-between pose; a
  // teleport made just before must survive it and move the body at the next step.
  struct Case {
    const char* when;
    bool fromCallback;
  };
  for (const Case& c : {Case{"moved in an update, then a frame shorter than a step", false},
                        Case{"moved in a contact callback during the frame's last step", true}}) {
    HeadlessDriver driver(physicsSettings());
    driver.setInterpolation(true);
    Runtime& rt = driver.runtime();
    const PhysicsWorld& world = PhysicsWorld::of(rt);
    GameObject* runner = makeBox(rt, "Runner", {0, 0, 0}, {0.5f, 0.5f});
    Rigidbody2D* rb = makeBody(runner, RigidbodyType2D::Dynamic, 0);
    rb->setVelocity({5, 0});
    const Vector3 target{10, 3, 0};
    if (c.fromCallback) {
      // One step a frame: the step that touches the gate is its frame's last.
      driver.setFrameTimes({kStep});
      makeBox(rt, "Gate", {1, 0, 0}, {0.2f, 5}, true);
      // The runner touches the gate at x = 0.65, in about the seventh step, which leaves some of
      // the 20 frames for it to travel on from the target.
      runner->AddComponent<ContactLog>()->onTrigger = [&](Collider2D&) { runner->transform().setPosition(target); };
      driver.step(20);
    } else {
      // Frames of one step and of a quarter step: frame 4 runs one, frame 5 none.
      driver.setFrameTimes({kStep, kStep / 4});
      auto* mover = runner->AddComponent<Teleporter>();
      mover->atFrame = 4;
      mover->target = target;
      // Five frames are numbers 0 to 4, so the mover's update in frame 4 has just run.
      driver.step(5);
      const int steps = world.stepCount();
      driver.step(1);
      ASSERT_EQ(world.stepCount(), steps) << "frame 5 must run no step";
      EXPECT_EQ(runner->transform().position(), target) << c.when << ": the frame without a step shows the teleport";
      // Lets a few more steps run, so that the body itself must have taken over the target and
      // moved on from it.
      driver.step(4);
    }
    EXPECT_GT(rb->position().x, target.x) << c.when << ": expected the body past x = 10, got " << rb->position().x;
    EXPECT_NEAR(rb->position().y, target.y, 1e-4f) << c.when;
    // At speed 5 one step covers 0.1 units, the most the shown pose may lag behind; the factor
    // leaves one percent for rounding.
    EXPECT_NEAR(runner->transform().position().x, rb->position().x, 5 * kStep * 1.01f)
        << c.when << ": shown at most one step behind the body";
  }
}

} // namespace
