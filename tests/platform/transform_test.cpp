/*
 * Checks how position, rotation and scale pass down a hierarchy of game objects, and what happens
 * when a parent moves or is swapped. The tests build objects in the fixture's runtime, set local
 * values on them and compare the world values read back with numbers worked out by hand. Two
 * table-driven suites send chains of parents and reparenting modes through one body each. The
 * plain tests cover the world setters, a refused cycle and a run of edits in which each step
 * builds on the state left by the one before.
 */
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using platform::GameObject;
using platform::Runtime;
using platform::Transform;
using platform::Vector3;

namespace {

// An absolute tolerance. Around 10, the size of the larger world coordinates here, neighbouring
// floats lie about 1e-6 apart, so rounding over a few matrix products still fits.
constexpr float kTolerance = 1e-4f;

std::string show(Vector3 v) {
  std::ostringstream out;
  out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return out.str();
}

// Compares axis by axis and returns an AssertionResult, so a failing EXPECT_TRUE prints both
// vectors instead of just "false". A NaN on any axis fails, because comparisons with NaN are
// false.
testing::AssertionResult near(Vector3 got, Vector3 expected) {
  if (std::abs(got.x - expected.x) <= kTolerance && std::abs(got.y - expected.y) <= kTolerance &&
      std::abs(got.z - expected.z) <= kTolerance)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "expected " << show(expected) << ", got " << show(got);
}

testing::AssertionResult nearAngle(float got, float expected) {
  // The remainder lies between -180 and 180, so angles a full turn apart count as equal: 315
  // against -45 differs by 360, which becomes 0.
  const float diff = std::remainder(got - expected, 360.0f);
  if (std::abs(diff) <= kTolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "expected " << expected << " degrees, got " << got;
}

// Rotation and scale default to no change, so a table row can stop early: {{1, 2, 0}} is a plain
// offset, unturned and at scale 1.
struct Local {
  Vector3 position;
  float rotationZ = 0;
  Vector3 scale{1, 1, 1};
};

// Overwrites all three local values. The turn is about z only; the x and y angles are set to 0.
void place(Transform& t, const Local& l) {
  t.setLocalPosition(l.position);
  t.setLocalEulerAngles({0, 0, l.rotationZ});
  t.setLocalScale(l.scale);
}

class Transforms : public testing::Test {
protected:
  // gtest builds a new fixture for every test and every table row, so objects made in one cannot
  // influence another.
  Runtime rt;
};

struct ChainCase {
  // Becomes the end of the generated test's name, so it must be unique within the table and use
  // only letters, digits and underscores.
  const char* name;
  std::vector<Local> chain; // root first; the last one is checked
  Vector3 position;
  float rotationZ;
  Vector3 lossyScale;
};

class TransformChain : public Transforms, public testing::WithParamInterface<ChainCase> {};

TEST_P(TransformChain, WorldValuesComposeThroughParents) {
  const ChainCase& c = GetParam();
  // Each pass hangs the new object under the previous one, so `obj` ends up as the deepest. A
  // chain needs at least one entry, or `obj` is still null when it is dereferenced after the loop.
  GameObject* obj = nullptr;
  for (const Local& l : c.chain) {
    obj = rt.createObject("Node", obj);
    place(obj->transform(), l);
  }
  const Transform& t = obj->transform();
  EXPECT_TRUE(near(t.position(), c.position)) << "world position";
  EXPECT_TRUE(nearAngle(t.rotationZ(), c.rotationZ)) << "world rotation";
  EXPECT_TRUE(near(t.lossyScale(), c.lossyScale)) << "lossy scale";
  // Holds for any chain: the inverse has to undo the offsets, turns and scales of all levels to
  // get back to the local origin.
  EXPECT_TRUE(near(t.InverseTransformPoint(t.position()), {0, 0, 0})) << "own origin seen from itself";
}

// A parent scales the child's offset first, then turns it, then adds its own position. In
// TurnedScaledParentWithOffset (1, 0) becomes (2, 0), then (0, 2), then (1, 3). In
// TemplateUnitsThreeLevels the middle object lands at 5 + 100 * 0.01 = 6, and the leaf's offset,
// turned to (0, 100) and scaled to (0, 1), gives (6, 1).
INSTANTIATE_TEST_SUITE_P(
    Cases, TransformChain,
    testing::Values(
        ChainCase{"RootIsItsOwnWorld", {{{1, 2, 3}, 30, {2, 2, 1}}}, {1, 2, 3}, 30, {2, 2, 1}},
        ChainCase{"ParentTranslates", {{{10, 5, 0}}, {{1, 2, 0}}}, {11, 7, 0}, 0, {1, 1, 1}},
        ChainCase{"ParentRotationTurnsOffsetAndAdds", {{{0, 0, 0}, 90}, {{1, 0, 0}, 45}}, {0, 1, 0}, 135, {1, 1, 1}},
        ChainCase{"ParentScaleStretchesOffsetAndScale",
                  {{{0, 0, 0}, 0, {2, 3, 1}}, {{1, 1, 0}, 0, {0.5f, 1, 1}}},
                  {2, 3, 0},
                  0,
                  {1, 3, 1}},
        ChainCase{"MirroredParentFlipsX", {{{0, 0, 0}, 0, {-1, 1, 1}}, {{2, 1, 0}}}, {-2, 1, 0}, 0, {-1, 1, 1}},
        ChainCase{"DepthAdds", {{{0, 0, -1}}, {{0, 0, 3}}}, {0, 0, 2}, 0, {1, 1, 1}},
        ChainCase{"TurnedScaledParentWithOffset",
                  {{{1, 1, 0}, 90, {2, 2, 1}}, {{1, 0, 0}, 30}},
                  {1, 3, 0},
                  120,
                  {2, 2, 1}},
        // The race scales its level template by 0.01: template units under a turned parent.
        ChainCase{"TemplateUnitsThreeLevels",
                  {{{5, 0, 0}, 0, {0.01f, 0.01f, 1}}, {{100, 0, 0}, 90}, {{100, 0, 0}}},
                  {6, 1, 0},
                  90,
                  {0.01f, 0.01f, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Transforms, SetPositionAndRotationOnAChildAreInWorldTerms) {
  GameObject* parent = rt.createObject("Parent");
  place(parent->transform(), {{1, 1, 0}, 90, {2, 2, 1}});
  GameObject* child = rt.createObject("Child", parent);
  Transform& t = child->transform();

  t.setPosition({5, 1, 0});
  EXPECT_TRUE(near(t.position(), {5, 1, 0}));
  EXPECT_TRUE(near(t.localPosition(), {0, -2, 0})) << "world offset (4, 0) turned back by 90 and halved";

  // The parent is already turned by 90, so the setter has to store 45 - 90 = -45 locally.
  t.setRotationZ(45);
  EXPECT_TRUE(nearAngle(t.rotationZ(), 45));
  EXPECT_TRUE(nearAngle(t.localEulerAngles().z, -45));

  // Only the parent is touched here. One unit to the right for the parent is one for the child,
  // although the parent's scale is 2, because that scale applies to the child's offset and not to
  // the parent's own position.
  parent->transform().setLocalPosition({2, 1, 0});
  EXPECT_TRUE(near(t.position(), {6, 1, 0})) << "the child moves with its parent";
}

struct ReparentCase {
  const char* name;
  // Passed on as the second argument of SetParent: true recomputes the local values so that the
  // object stays put, false carries them over so that the object jumps.
  bool keepWorld;
  Local local;      // expected local values under the new parent
  Local world;      // expected world position, rotation and lossy scale
};

class TransformReparent : public Transforms, public testing::WithParamInterface<ReparentCase> {};

TEST_P(TransformReparent, SetParentKeepsWorldOrLocalValues) {
  const ReparentCase& c = GetParam();
  GameObject* obj = rt.createObject("Obj");
  place(obj->transform(), {{3, 4, 0}, 30, {2, 2, 1}});
  GameObject* leaf = rt.createObject("Leaf", obj);
  leaf->transform().setLocalPosition({1, 0, 0});
  // Taken before the move, because the leaf is never touched itself and can only change through
  // `obj`.
  const Vector3 leafBefore = leaf->transform().position();
  GameObject* parent = rt.createObject("Parent");
  place(parent->transform(), {{1, 1, 0}, 90, {2, 2, 1}});

  obj->SetParent(parent, c.keepWorld);
  ASSERT_EQ(obj->parent(), parent);
  const Transform& t = obj->transform();
  EXPECT_TRUE(near(t.localPosition(), c.local.position)) << "local position";
  EXPECT_TRUE(nearAngle(t.localEulerAngles().z, c.local.rotationZ)) << "local rotation";
  EXPECT_TRUE(near(t.localScale(), c.local.scale)) << "local scale";
  EXPECT_TRUE(near(t.position(), c.world.position)) << "world position";
  EXPECT_TRUE(nearAngle(t.rotationZ(), c.world.rotationZ)) << "world rotation";
  EXPECT_TRUE(near(t.lossyScale(), c.world.scale)) << "lossy scale";
  if (c.keepWorld) {
    EXPECT_TRUE(near(leaf->transform().position(), leafBefore)) << "the subtree stays where it was";
  }

  // Detaching with the world kept must give the same result in both modes. Without a parent, local
  // and world values coincide, so the local ones are compared with the world column too.
  obj->SetParent(nullptr, true);
  EXPECT_EQ(obj->parent(), nullptr);
  EXPECT_TRUE(near(t.position(), c.world.position)) << "back at the root, world kept";
  EXPECT_TRUE(near(t.localPosition(), c.world.position));
  EXPECT_TRUE(nearAngle(t.rotationZ(), c.world.rotationZ));
  EXPECT_TRUE(near(t.localScale(), c.world.scale));
}

// KeepWorld: the offset from the parent is (2, 3), turned back by 90 it is (3, -2), halved (1.5,
// -1); the angle is 30 - 90 = -60. KeepLocal: (3, 4) doubled is (6, 8), turned (-8, 6), plus (1,
// 1) gives (-7, 7); the angles add up to 120 and the scales multiply to 4.
INSTANTIATE_TEST_SUITE_P(
    Modes, TransformReparent,
    testing::Values(ReparentCase{"KeepWorld", true, {{1.5f, -1, 0}, -60, {1, 1, 1}}, {{3, 4, 0}, 30, {2, 2, 1}}},
                    ReparentCase{"KeepLocal", false, {{3, 4, 0}, 30, {2, 2, 1}}, {{-7, 7, 0}, 120, {4, 4, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Transforms, SetParentUnderOwnDescendantIsRefused) {
  GameObject* top = rt.createObject("Top");
  GameObject* middle = rt.createObject("Middle", top);
  GameObject* bottom = rt.createObject("Bottom", middle);
  bottom->transform().setLocalPosition({1, 0, 0});

  // Accepting this would make Top its own ancestor. The refusal has to leave both ends of the
  // hierarchy as they were, which the parent, path and position checks confirm.
  top->SetParent(bottom);
  EXPECT_EQ(top->parent(), nullptr);
  EXPECT_EQ(bottom->parent(), middle);
  EXPECT_EQ(bottom->path(), "Top/Middle/Bottom");
  EXPECT_TRUE(near(bottom->transform().position(), {1, 0, 0}));
}

// Each step changes something above the leaf, then reads the leaf's world position: a stale
// cached matrix shows up as a wrong position.
TEST_F(Transforms, CachedWorldValuesFollowEveryAncestorChange) {
  GameObject* top = rt.createObject("Top");
  GameObject* middle = rt.createObject("Middle", top);
  GameObject* leaf = rt.createObject("Leaf", middle);
  GameObject* other = rt.createObject("Other");
  middle->transform().setLocalPosition({1, 0, 0});
  leaf->transform().setLocalPosition({1, 0, 0});
  ASSERT_TRUE(near(leaf->transform().position(), {2, 0, 0}));

  // The steps share one hierarchy and run in order, so every expected position depends on all
  // steps above it; inserting or moving one changes the numbers that follow.
  const struct {
    const char* name;
    std::function<void()> change;
    Vector3 leafWorld;
  } steps[] = {
      {"top moves", [&] { top->transform().setLocalPosition({10, 0, 0}); }, {12, 0, 0}},
      {"middle turns", [&] { middle->transform().setLocalEulerAngles({0, 0, 90}); }, {11, 1, 0}},
      {"top scales", [&] { top->transform().setLocalScale({2, 2, 1}); }, {12, 2, 0}},
      {"middle read alone, then top moves",
       [&] {
         (void)middle->transform().position();
         // The read just before refreshes the middle object but not the leaf. This move must still
         // reach the leaf, even though the two differ in how recently they were read.
         top->transform().setLocalPosition({0, 0, 0});
       },
       {2, 2, 0}},
      {"leaf and top change without a read between",
       [&] {
         // Two changes at different levels before one read. The middle object is at (1, 0) turned
         // by 90, so the leaf's offset (2, 0) points up and gives (1, 2).
         leaf->transform().setLocalPosition({2, 0, 0});
         top->transform().setLocalScale({1, 1, 1});
       },
       {1, 2, 0}},
      {"top moves again", [&] { top->transform().setLocalPosition({3, 0, 0}); }, {4, 2, 0}},
      {"middle leaves top", [&] { middle->SetParent(nullptr, false); }, {1, 2, 0}},
      {"middle joins a parent that was read before", [&] {
         other->transform().setLocalPosition({0, 5, 0});
         (void)other->transform().position();
         // The local values are kept, so the middle object's (1, 0) now counts from (0, 5): it
         // stands at (1, 5), with the leaf 2 above it.
         middle->SetParent(other, false);
       },
       {1, 7, 0}},
      {"new parent moves", [&] { other->transform().setPosition({0, -5, 0}); }, {1, -3, 0}},
      {"middle placed by world position", [&] { middle->transform().setPosition({0, 0, 0}); }, {0, 2, 0}},
  };
  for (const auto& s : steps) {
    s.change();
    EXPECT_TRUE(near(leaf->transform().position(), s.leafWorld)) << "after: " << s.name;
  }
}

} // namespace
