/*
 * Builds a race from small test data and checks the racers' setup, the player's place and what the
 * task bar draws. The fixtures stack: the first sets the static race choice and the stored
 * upgrade, then adds the component that creates the racers; the second stops those racers and
 * loads the bar. In the bar tests, racers are moved or values set by hand, a frame is stepped, and
 * then the markers, rank and labels are read. Without that frame they would still show the earlier
 * state.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/data.h"
#include "platform/core/scene_loader.h"
#include "platform/render/animator.h"
#include "platform/render/sprite_renderer.h"
#include "race/animal.h"
#include "race/animals.h"
#include "race/dots.h"
#include "race/task_bar.h"
#include "race_fixture.h"
#include "support/shown_text.h"

using GamePlay::Animal;
using GamePlay::Animals;
using GamePlay::Dots;
using GamePlay::TaskBar;
using platform::GameObject;
using testsupport::shownText;

namespace {

// An object stores its layer as an index. at() throws on one without a name, so a bad layer fails
// the test instead of reading past the end.
std::string layerName(const platform::Runtime& rt, const GameObject& o) {
  return rt.settings().layers.at(static_cast<std::size_t>(o.layer()));
}

} // namespace

/// Racers made from tests/race/data/start_line: level 0 of world 0 has 2 dogs, 3 sheep and 2 cats,
/// with kinds of count 0 between them. The player races the chicken with speed level 3.
class StartLineTest : public RaceViewFixture {
protected:
  // The choice and the upgrade must be in place before Animals is added, because a test may read
  // the racers straight afterwards with no frame stepped in between.
  void SetUp() override {
    setUpRace("start_line");
    Attr::currentWorld = 0;
    Attr::currentLevel = 0;
    Attr::currentAnimal = 3;
    platform::Prefs::SetInt(Data::upgradeKey(0, 3), 3);
    animals = runtime().createObject("Animals")->AddComponent<Animals>();
  }
  Animals* animals = nullptr;
};

TEST_F(StartLineTest, RacersStandOnTheStartLineWithTheirKindsLayersAndSpeeds) {
  // The rows follow the racer index: the player at 0, then the rivals in table order. Racer i
  // stands at -3.5 + 0.7 * i, so racer 5 is at 0, and its layer is Animal(i + 1). Sorting layers
  // run differently: the player gets Animal8 and rival i gets Animal(i).
  struct Expected {
    std::string prefab, animalName;
    float x;
    std::string sortingLayer, layer, animation;
    float speedX, speedY; // world units per second
  };
  // Rival speeds are the kinds' base values (entry position = roster index), never upgraded.
  const std::vector<Expected> expected{
      {"chicken", "chicken", -3.5f, "Animal8", "Animal1", "run", 200 / 50.0f, 280 / 50.0f},
      {"dog", "dog_blue", -2.8f, "Animal1", "Animal2", "run_blue", 150 / 50.0f, 250 / 50.0f},
      {"dog", "dog_blue", -2.1f, "Animal2", "Animal3", "run_blue", 150 / 50.0f, 250 / 50.0f},
      {"sheep", "sheep_blue", -1.4f, "Animal3", "Animal4", "run_blue", 170 / 50.0f, 270 / 50.0f},
      {"sheep", "sheep_blue", -0.7f, "Animal4", "Animal5", "run_blue", 170 / 50.0f, 270 / 50.0f},
      {"sheep", "sheep_blue", 0.0f, "Animal5", "Animal6", "run_blue", 170 / 50.0f, 270 / 50.0f},
      {"cat", "cat_blue", 0.7f, "Animal6", "Animal7", "run_blue", 190 / 50.0f, 290 / 50.0f},
      {"cat", "cat_blue", 1.4f, "Animal7", "Animal8", "run_blue", 190 / 50.0f, 290 / 50.0f},
  };
  ASSERT_EQ(animals->animals.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("racer " + std::to_string(i));
    const Expected& e = expected[i];
    GameObject* racer = animals->getAnimal(static_cast<int>(i));
    ASSERT_NE(racer, nullptr);
    // The object keeps the plain prefab name, while a rival's animal name and run animation carry
    // the colour suffix.
    EXPECT_EQ(racer->name(), e.prefab);
    EXPECT_EQ(racer->parent(), &animals->gameObject());
    EXPECT_NEAR(racer->transform().localPosition().x, e.x, 1e-5f);
    EXPECT_NEAR(racer->transform().localPosition().y, -0.9f, 1e-6f);
    EXPECT_EQ(layerName(runtime(), *racer), e.layer);
    for (auto* renderer : racer->GetComponentsInChildren<platform::SpriteRenderer>(true))
      EXPECT_EQ(renderer->sortingLayerName, e.sortingLayer) << "sprite on " << renderer->gameObject().path();
    auto* animal = racer->GetComponent<Animal>();
    ASSERT_NE(animal, nullptr);
    EXPECT_EQ(animal->animalIndex, static_cast<int>(i));
    EXPECT_EQ(animal->animalName(), e.animalName);
    EXPECT_FLOAT_EQ(animal->properties.speedX, e.speedX);
    EXPECT_FLOAT_EQ(animal->properties.speedY, e.speedY);
    auto* animator = racer->GetComponentInChildren<platform::Animator>(true);
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->currentState(), e.animation);
  }
  // Eight racers use indices 0 to 7; one step past either end gives null.
  EXPECT_EQ(animals->getAnimal(8), nullptr);
  EXPECT_EQ(animals->getAnimal(-1), nullptr);
}

TEST_F(StartLineTest, StoppingAndRunningReachesEveryRacer) {
  driver->step(2);
  animals->setRunning(false);
  for (const auto& racer : animals->animals) EXPECT_FALSE(racer->GetComponent<Animal>()->isRunning);
  animals->setRunning(true);
  for (const auto& racer : animals->animals) EXPECT_TRUE(racer->GetComponent<Animal>()->isRunning);
}

TEST_F(StartLineTest, SortingLayerReachesInactiveSpritesToo) {
  GameObject* root = runtime().createObject("Racer");
  root->AddComponent<platform::SpriteRenderer>();
  // The sprite's own object stays active and just its parent is switched off, two levels below the
  // root. A search limited to active objects or to direct children would miss it.
  GameObject* hidden = runtime().createObject("Hidden", root);
  hidden->SetActive(false);
  auto* hiddenSprite = runtime().createObject("Deep", hidden)->AddComponent<platform::SpriteRenderer>();
  Animals::setSortingLayer(root, "Animal3");
  EXPECT_EQ(root->GetComponent<platform::SpriteRenderer>()->sortingLayerName, "Animal3");
  EXPECT_EQ(hiddenSprite->sortingLayerName, "Animal3");
}

/// The start line above plus the shipped task bar; racers are frozen and placed by hand.
class RankTest : public StartLineTest {
protected:
  // The base must run first, as the markers and the rank depend on the racers. They are stopped so
  // that stepping a frame leaves them where place() puts them.
  void SetUp() override {
    StartLineTest::SetUp();
    animals->setRunning(false);
    GameObject* bar = platform::Instantiate("Race/TaskBar");
    ASSERT_NE(bar, nullptr);
    taskBar = bar->GetComponent<TaskBar>();
    dots = bar->GetComponentInChildren<Dots>(true);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use both
    // pointers unchecked.
    ASSERT_TRUE(taskBar && dots);
  }
  // Rival c takes rivalXs[c - 1], because index 0 belongs to the player. Height is kept and z is
  // reset to 0.
  void place(float playerX, const std::array<float, 7>& rivalXs) {
    auto at = [&](int i, float x) {
      GameObject* racer = animals->getAnimal(i);
      racer->transform().setLocalPosition({x, racer->transform().localPosition().y, 0});
    };
    at(0, playerX);
    for (int c = 1; c <= 7; ++c) at(c, rivalXs[c - 1]);
  }
  TaskBar* taskBar = nullptr;
  Dots* dots = nullptr;
};

// The place is 1 plus the number of rivals with a larger x. In the fourth case the player is at
// 10: 12 and 11.5 are ahead, 10 is level and 9.99 is behind, which gives 3.
TEST_F(RankTest, PlaceCountsOnlyRivalsStrictlyAhead) {
  struct Case {
    const char* what;
    float player;
    std::array<float, 7> rivals;
    int place;
  };
  const std::vector<Case> cases{
      {"all seven ahead", 0, {1, 2, 3, 4, 5, 6, 7}, 8},
      {"none ahead", 100, {1, 2, 3, 4, 5, 6, 7}, 1},
      {"level with every rival", 5, {5, 5, 5, 5, 5, 5, 5}, 1},
      {"two ahead, one level", 10, {12, 10, 3, 11.5f, 0, -2, 9.99f}, 3},
      // Past the bar's end every marker stands at its end; the place still comes from the racers.
      {"past the finish, one rival further on", 230, {260, 229, 0, 0, 0, 0, 0}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    place(c.player, c.rivals);
    driver->step();
    EXPECT_EQ(dots->getRankPlayer(), c.place);
    EXPECT_EQ(taskBar->getRankPlayer(), c.place);
    EXPECT_EQ(shownText(taskBar->rankLabel.get()), std::to_string(c.place));
  }
}

TEST_F(RankTest, MarkersRunAlongTheBarWithTheirRacers) {
  place(0, {225, 112.5f, 45, 0, 0, 0, 0});
  // Saved before the frame runs, because the update may change x alone; height and depth must come
  // through untouched.
  std::vector<platform::Vector3> before;
  for (const auto& d : dots->dots) before.push_back(d->transform().localPosition());
  driver->step();
  ASSERT_EQ(dots->dots.size(), 8u);
  // Race x from 0 to 225 maps linearly onto the bar from -2.9 to 1.3, a length of 4.2. So 112.5 is
  // half way and gives -2.9 + 2.1 = -0.8, and 45 gives -2.9 + 0.84 = -2.06.
  const std::array<float, 8> expectedX{-2.9f, 1.3f, -0.8f, -2.06f, -2.9f, -2.9f, -2.9f, -2.9f};
  for (std::size_t i = 0; i < 8; ++i) {
    const platform::Vector3 p = dots->dots[i]->transform().localPosition();
    EXPECT_NEAR(p.x, expectedX[i], 1e-4f) << "marker " << i;
    EXPECT_EQ(p.y, before[i].y) << "marker " << i << " keeps its height";
    EXPECT_EQ(p.z, before[i].z) << "marker " << i;
  }
}

TEST_F(RankTest, MarkersStopAtTheBarsEndsPastTheFinish) {
  // Rivals that finished run on past x = 225; their markers must not cover the rank badge.
  place(300, {225, 226, 1000, -4, -3.5f, 0, 100});
  driver->step();
  // Positions are clamped at both ends: 226, 300 and 1000 share 1.3 with 225, and the negative
  // ones share -2.9 with 0. The last rival is inside the range and follows the formula, ending
  // near -1.03.
  const std::array<float, 8> expectedX{1.3f, 1.3f, 1.3f, 1.3f, -2.9f, -2.9f, -2.9f, -2.9f + 100 * 4.2f / 225};
  for (std::size_t i = 0; i < 8; ++i) {
    const float x = dots->dots[i]->transform().localPosition().x;
    EXPECT_NEAR(x, expectedX[i], 1e-4f) << "marker " << i << ": expected x " << expectedX[i] << ", got " << x;
  }
  EXPECT_EQ(dots->getRankPlayer(), 2) << "the rival at 1000 is ahead even though both markers are at the end";
}

TEST_F(RankTest, TaskBarPrintsTimeGoldAndScoreOnTheGuiLayer) {
  // The arguments are gold, score and time, in that order, which differs from the order of the
  // labels.
  taskBar->setParams(12, 340, 9.999f);
  driver->step();
  EXPECT_EQ(shownText(taskBar->timeLabel.get()), "9.99");
  EXPECT_EQ(shownText(taskBar->goldLabel.get()), "12");
  EXPECT_EQ(shownText(taskBar->scoreLabel.get()), "340");
  const int gui = *runtime().settings().layerIndex("GUI");
  for (const auto& label : {taskBar->rankLabel, taskBar->timeLabel, taskBar->goldLabel, taskBar->scoreLabel})
    for (auto* glyph : label->GetComponentsInChildren<platform::SpriteRenderer>()) {
      EXPECT_EQ(glyph->gameObject().layer(), gui) << glyph->gameObject().path();
      EXPECT_EQ(glyph->sortingLayerName, "GUI") << glyph->gameObject().path();
    }

  // A second round with new values shows that the old characters are replaced, not added to.
  taskBar->setParams(13, 345, 12.5f);
  driver->step();
  EXPECT_EQ(shownText(taskBar->timeLabel.get()), "12.5");
  EXPECT_EQ(shownText(taskBar->goldLabel.get()), "13");
  EXPECT_EQ(shownText(taskBar->scoreLabel.get()), "345");
}

// Digits past the hundredths are cut: 9.999 gives 9.99, where rounding would show 10. Trailing
// zeros go too, so 3.0 gives 3. The float nearest to 0.29 lies slightly below it, and a plain cut
// would give 0.28, so that case guards against losing a hundredth to float error.
TEST(TaskBarTime, ShowsHundredthsTruncatedInShortestForm) {
  const std::vector<std::pair<float, std::string>> cases{
      {9.999f, "9.99"}, {12.5f, "12.5"}, {3.0f, "3"}, {0.0f, "0"}, {0.29f, "0.29"}, {59.996f, "59.99"}, {125.07f, "125.07"}};
  for (const auto& [seconds, shown] : cases)
    EXPECT_EQ(TaskBar::formatTime(seconds), shown) << "for " << seconds << " s";
}
