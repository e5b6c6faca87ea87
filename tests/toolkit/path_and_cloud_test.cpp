/*
 * Checks two components that move their object over time: one follows a Bezier curve through given
 * control points, the other drifts left and wraps round to the right. The path is tested both by
 * handing it seconds directly and by letting the driver run frames, which has to arrive at the
 * same curve. A fresh HeadlessDriver in each test, or in each case of a table, keeps objects and
 * elapsed time from leaking between them. Expected positions come from formulas that can be worked
 * out by hand.
 */
#include "toolkit/bezier.h"
#include "toolkit/cloud.h"

#include "platform/app/headless_driver.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using platform::GameObject;
using platform::HeadlessDriver;
using platform::Vector2;
using platform::Vector3;

// The time that one driver step stands for in these tests, so step(60) is one second.
constexpr float kFrame = 1.0f / 60.0f;

// An S-bend whose points are easy to work out by hand: x(t) = 3t^2 - 2t^3, y(t) = 3t(1 - t).
const std::vector<Vector2> kCubic = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
// x(t) = 2t, y(t) = 4t(1 - t).
const std::vector<Vector2> kQuadratic = {{0, 0}, {1, 2}, {2, 0}};

// The curve parameter is the summed seconds divided by the duration, held at 1 once the end is
// reached. With a duration of -1 it is the seconds themselves and has no end: after 1.5 the cubic
// gives x = 6.75 - 6.75 = 0 and y = 4.5 * -0.5 = -2.25.
TEST(BezierPath, PointsAlongTheCurveAndAtItsEnd) {
  struct Case {
    const char* name;
    std::vector<Vector2> points;
    float duration;
    std::vector<float> steps; // seconds handed to bezier() one after another
    Vector2 expected;
  };
  const Case cases[] = {
      {"cubic halfway", kCubic, 2, {0.5f, 0.5f}, {0.5f, 0.75f}},
      {"cubic reaches its last point at its duration", kCubic, 2, {0.5f, 0.5f, 0.5f, 0.5f}, {1, 0}},
      {"cubic stays at its last point afterwards", kCubic, 2, {1.5f, 0.5f, 3}, {1, 0}},
      {"quadratic halfway", kQuadratic, 1, {0.5f}, {1, 1}},
      {"quadratic a quarter of the way", kQuadratic, 4, {1}, {0.5f, 0.75f}},
      {"endless path passes its last point after one second", kCubic, -1, {0.5f, 0.5f}, {1, 0}},
      {"endless path keeps following the curve", kCubic, -1, {1, 0.5f}, {0, -2.25f}},
      {"two points are no curve: it stays at the first", {{3, 4}, {5, 6}}, 1, {0.5f}, {3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessDriver driver;
    auto* path = driver.runtime().createObject("Star")->AddComponent<Bezier>();
    path->setBezier(c.duration, c.points);
    // Setting a path puts its position on the first point before any time has passed.
    EXPECT_EQ(path->position, c.points.front());
    Vector2 got;
    for (float s : c.steps) got = path->bezier(s);
    EXPECT_NEAR(got.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(got.y, c.expected.y, 1e-5f);
  }
}

TEST(BezierPath, ObjectFollowsThePathEachFrameKeepingItsDepth) {
  HeadlessDriver driver;
  GameObject* coin = driver.runtime().createObject("Coin");
  coin->transform().setLocalPosition({9, 9, -3});
  auto* path = coin->AddComponent<Bezier>();
  path->setBezier(kQuadratic); // one second, with an end

  // Half of the one-second path, so t = 0.5 gives x = 1 and y = 4 * 0.5 * 0.5 = 1. The object's
  // own x and y of 9 are replaced and only its z survives.
  driver.step(30);
  Vector3 p = coin->transform().localPosition();
  EXPECT_NEAR(p.x, 1, 1e-4f);
  EXPECT_NEAR(p.y, 1, 1e-4f);
  EXPECT_EQ(p.z, -3);

  path->setRunning(false);
  driver.step(10);
  // Ten more frames on a running path would have brought x to 2 * 40 / 60, about 1.33.
  EXPECT_NEAR(coin->transform().localPosition().x, 1, 1e-4f) << "a stopped path must not move its object";

  path->setRunning(true);
  // Twice the time that is left, so the object also has to stay on the last point, which it hits
  // exactly.
  driver.step(60);
  EXPECT_EQ(coin->transform().localPosition(), (Vector3{2, 0, -3}));
}

// Fills the fields directly without calling setBezier, so the component has to find its start by
// itself when the frames begin.
TEST(BezierPath, PathWrittenInSceneDataStartsAtItsFirstPoint) {
  HeadlessDriver driver;
  GameObject* star = driver.runtime().createObject("Star");
  auto* path = star->AddComponent<Bezier>();
  path->vects = kCubic;
  path->dDuration = 2;
  driver.step(60); // one second of a two-second path
  const Vector3 p = star->transform().localPosition();
  EXPECT_NEAR(p.x, 0.5f, 1e-4f);
  EXPECT_NEAR(p.y, 0.75f, 1e-4f);
}

TEST(BezierPath, ObjectWithoutControlPointsStaysWhereItIs) {
  HeadlessDriver driver;
  GameObject* o = driver.runtime().createObject("Idle");
  o->transform().setLocalPosition({2, 3, 0});
  o->AddComponent<Bezier>();
  driver.step(10);
  EXPECT_EQ(o->transform().localPosition(), (Vector3{2, 3, 0}));
}

TEST(CloudDrift, MovesLeftOneUnitPerSecond) {
  HeadlessDriver driver;
  GameObject* cloud = driver.runtime().createObject("Cloud");
  cloud->transform().setLocalPosition({2, 1.5f, 4});
  cloud->AddComponent<Cloud>();
  driver.step(60);
  const Vector3 p = cloud->transform().localPosition();
  EXPECT_NEAR(p.x, 1, 1e-4f);
  EXPECT_EQ(p.y, 1.5f);
  EXPECT_EQ(p.z, 4);
}

TEST(CloudDrift, WrapsToTheRightEdgeInTheFrameItReachesTheLeftOne) {
  HeadlessDriver driver;
  GameObject* cloud = driver.runtime().createObject("Cloud");
  cloud->AddComponent<Cloud>();
  cloud->transform().setLocalPosition({-5.99f, 0.5f, 4});
  driver.step(1); // -5.99 - 1/60 is past -6
  const Vector3 p = cloud->transform().localPosition();
  EXPECT_EQ(p.x, 8);
  EXPECT_EQ(p.z, 4);
  // The cloud started at 0.5, which is no whole number, so a height left unchanged would fail
  // here.
  EXPECT_EQ(p.y, std::floor(p.y)) << "the new height is a whole number";

  cloud->transform().setLocalPosition({-5.98f, 0.5f, 4});
  driver.step(1); // -5.9967: not there yet
  EXPECT_NEAR(cloud->transform().localPosition().x, -5.98f - kFrame, 1e-4f);
}

// Comparing whole sets shows both that no height is missing and that none lies outside the four.
// The fixed seed makes the 200 draws repeatable.
TEST(CloudDrift, ReentryHeightsAreEachWholeNumberFromMinusTwoToOne) {
  HeadlessDriver driver;
  platform::Random::InitState(7);
  GameObject* cloud = driver.runtime().createObject("Cloud");
  cloud->AddComponent<Cloud>();
  std::set<float> heights;
  for (int i = 0; i < 200; ++i) {
    // Puts the cloud back on the edge, so that each single step wraps it and draws a new height.
    cloud->transform().setLocalPosition({-6, 0, 0});
    driver.step(1);
    heights.insert(cloud->transform().localPosition().y);
  }
  EXPECT_EQ(heights, (std::set<float>{-2, -1, 0, 1}));
}

} // namespace
