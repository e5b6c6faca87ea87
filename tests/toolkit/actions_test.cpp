/*
 * Steps the toolkit's actions by hand with chosen time slices and checks what they do to one
 * object's position, angle, scale and sprite colour. A recording action stands in wherever a test
 * needs the hooks and percentages an action received, while the real ones are judged by the
 * transform they leave behind. Most tests hand an action to the actor and call Act on it; a few
 * bind an action with setActor and step it directly, to read the completion flag Act returns. The
 * later tests run whole runtime frames, where starting, pausing and destruction come into play.
 */
#include "toolkit/actions.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/render/sprite_renderer.h"

using platform::Color;
using platform::GameObject;
using platform::Runtime;
using platform::Vector3;

namespace {

/// What a temporal action saw of its own stepping.
struct StepLog {
  int begins = 0;
  int ends = 0;
  // One entry per UpdateAction call, so the size also tells how many updates ran.
  std::vector<float> percents;
};

/// A temporal action that only records its hooks.
class Probe final : public TemporalAction {
public:
  // Without a curve SetInterpolation is not called, which leaves the action on its default; the
  // linear cases rely on that.
  Probe(StepLog& log, float duration, std::optional<Interpolation> curve = {}) : log_(&log) {
    SetDuration(duration);
    if (curve) SetInterpolation(*curve);
  }

protected:
  void begin() override { ++log_->begins; }
  void end() override { ++log_->ends; }
  void UpdateAction(float percent) override { log_->percents.push_back(percent); }

private:
  StepLog* log_; // outlives the stepping in every test
};

std::unique_ptr<Action> probe(StepLog& log, float duration) { return std::make_unique<Probe>(log, duration); }
// Wraps a callable as an action that completes in the step that calls it. Callables that capture
// locals by reference must not be stepped after those locals are gone.
std::unique_ptr<Action> run(std::function<void()> fn) {
  return std::make_unique<ActionRunnable>(Runnable(std::move(fn)));
}
std::unique_ptr<Action> moveTo(float x, float y, float duration) {
  return std::make_unique<ActionMoveTo>(x, y, duration);
}
// Children come by value and are moved on, because a unique_ptr cannot be copied; their order in
// the call is their order in the container.
template <class... Children> std::unique_ptr<Action> sequence(Children... children) {
  return std::make_unique<ActionSequence>(actionList(std::move(children)...));
}
template <class... Children> std::unique_ptr<Action> parallel(Children... children) {
  return std::make_unique<ActionParallel>(actionList(std::move(children)...));
}
std::unique_ptr<Action> repeat(int count, std::unique_ptr<Action> inner) {
  return std::make_unique<ActionRepeat>(count, std::move(inner));
}

std::string str(Vector3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

/// One object with an actor, stepped by hand through Actor::Act unless a test runs frames.
class ActionTest : public testing::Test {
protected:
  Vector3 position() const { return object->transform().localPosition(); }
  void placeAt(float x, float y) { object->transform().setLocalPosition({x, y, position().z}); }
  // The angle is compared as stored, without wrapping to one turn: RotateBy tests expect 720, not
  // 0.
  float angle() const { return object->transform().localEulerAngles().z; }

  // The runtime must stay declared before the two pointers: members initialise in declaration
  // order, and both initialisers need it. The pointers do not own anything, so a test that
  // destroys the object or actor must not use them afterwards.
  Runtime rt;
  GameObject* object = rt.createObject("Panel");
  Actor* actor = object->AddComponent<Actor>();
};

// --- timed actions ---------------------------------------------------------------------------

TEST_F(ActionTest, TimedActionLandsExactlyOnItsTargetBeginningAndEndingOnce) {
  struct Case {
    const char* name;
    float duration;
    std::optional<Interpolation> curve;
    std::vector<float> steps;
    std::vector<float> percents; // what UpdateAction gets at each step
  };
  const Case cases[] = {
      {"linear quarters", 1, {}, {0.25f, 0.25f, 0.25f, 0.25f}, {0.25f, 0.5f, 0.75f, 1}},
      {"sine quarters", 1, Interpolation::sine, {0.25f, 0.25f, 0.25f, 0.25f}, {0.1464f, 0.5f, 0.8536f, 1}},
      // bounceOut gives 0.9808 at 1; the last step must not ask the curve.
      {"bounceOut quarters", 1, Interpolation::bounceOut, {0.25f, 0.25f, 0.25f, 0.25f}, {0.5407f, 0.7409f, 0.8999f, 1}},
      {"one step past the end", 1, {}, {1.5f}, {1}},
      {"zero duration", 0, Interpolation::swingOut, {0}, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case moves from x = 1 to x = 5, so the start has to be put back. The z of 5 is not part
    // of the move and must still be there at the end.
    object->transform().setLocalPosition({1, 2, 5});
    StepLog log;
    Probe action(log, c.duration, c.curve);
    ActionMoveTo move(5, -2, c.duration);
    if (c.curve) move.SetInterpolation(*c.curve);
    // No actor list holds this move, so the test binds it itself. The probe needs no actor because
    // it only writes to its log.
    move.setActor(actor);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const bool last = i + 1 == c.steps.size();
      EXPECT_EQ(action.Act(c.steps[i]), last) << "step " << i;
      EXPECT_EQ(move.Act(c.steps[i]), last) << "step " << i;
      EXPECT_EQ(log.begins, 1) << "begin runs once, before the first update";
      EXPECT_EQ(log.ends, last ? 1 : 0) << "step " << i;
      // The move covers 4 units from 1, and the probe, stepped just before with the same time and
      // curve, supplies the percentage. The first sine step gives 0.1464, so x is expected at
      // about 1.5856.
      EXPECT_NEAR(position().x, 1 + 4 * log.percents.back(), 1e-5f) << "step " << i << ": the move follows the curve";
    }
    ASSERT_EQ(log.percents.size(), c.percents.size());
    for (std::size_t i = 0; i < c.percents.size(); ++i)
      EXPECT_NEAR(log.percents[i], c.percents[i], 1e-4f) << "step " << i;
    EXPECT_EQ(log.percents.back(), 1.0f) << "the last step passes exactly 1";
    // Compared without tolerance: a final position computed from a rounded percentage could miss
    // the target slightly.
    EXPECT_EQ(position(), (Vector3{5, -2, 5})) << "expected exactly the target, got " << str(position());

    EXPECT_TRUE(action.Act(0.25f)) << "a complete action stays complete";
    EXPECT_EQ(log.ends, 1);
    EXPECT_EQ(log.percents.size(), c.percents.size()) << "a complete action does nothing more";
  }
}

TEST_F(ActionTest, RestartAndFinishControlTheNextStep) {
  StepLog log;
  Probe action(log, 1);
  action.Act(0.25f);
  // Only 0.26 of the second has passed after the next step, so a percentage of 1 there can only
  // come from finish.
  action.finish();
  EXPECT_TRUE(action.Act(0.01f)) << "finish makes the next step the last";
  EXPECT_EQ(log.percents.back(), 1.0f);

  // The action is complete here and would ignore further steps; restart clears both that state and
  // the 0.25 and 0.01 already counted.
  action.restart();
  action.Act(0.5f);
  EXPECT_EQ(log.begins, 2) << "a restarted action begins again";
  EXPECT_FLOAT_EQ(log.percents.back(), 0.5f) << "and its time starts from 0";
}

TEST_F(ActionTest, ScaleToKeepsTheZScale) {
  // A z scale of 3 differs from the usual 1, so an action that wrote a fixed z would be noticed.
  object->transform().setLocalScale({1, 1, 3});
  actor->addAction(std::make_unique<ActionScaleTo>(0.5f, 2.0f, 0.5f, Interpolation::sine));
  actor->Act(0.25f);
  EXPECT_NEAR(object->transform().localScale().x, 0.75f, 1e-5f);
  EXPECT_NEAR(object->transform().localScale().y, 1.5f, 1e-5f);
  actor->Act(0.25f);
  EXPECT_EQ(object->transform().localScale(), (Vector3{0.5f, 2.0f, 3}));
}

TEST_F(ActionTest, RotateToTurnsStraightFromTheCurrentAngleLeavingXAndY) {
  object->transform().setLocalEulerAngles({10, 20, 30});
  actor->addAction(std::make_unique<ActionRotateTo>(0.0f, 1.0f));
  // 30 degrees over one second is 7.5 per quarter step, counting down to 0.
  for (float expected : {22.5f, 15.0f, 7.5f, 0.0f}) {
    actor->Act(0.25f);
    EXPECT_FLOAT_EQ(angle(), expected);
  }
  EXPECT_EQ(object->transform().localEulerAngles(), (Vector3{10, 20, 0}));
}

TEST_F(ActionTest, RotateByTurnsByExactlyItsAngle) {
  for (float start : {0.0f, 30.0f, -45.5f}) {
    object->transform().setLocalEulerAngles({5, 6, start});
    actor->addAction(std::make_unique<ActionRotateBy>(720.0f, 1.0f, Interpolation::sine));
    // Sixty steps of 1/60 may add up to slightly less than 1 in float arithmetic; the 61st makes
    // sure the action completes, and changes nothing if it already has.
    for (int frame = 0; frame < 61; ++frame) actor->Act(1.0f / 60);
    ASSERT_EQ(actor->getActionCounter(), 0);
    // An exact comparison, so small errors from adding up sixty partial turns must not remain:
    // from -45.5 the result has to be 674.5.
    EXPECT_EQ(angle(), start + 720.0f) << "from " << start << ": expected exactly two turns";
    EXPECT_EQ(object->transform().localEulerAngles().x, 5.0f);
    EXPECT_EQ(object->transform().localEulerAngles().y, 6.0f);
  }
}

TEST_F(ActionTest, RotateByAddsToOtherTurning) {
  actor->addAction(parallel(std::make_unique<ActionRotateBy>(90.0f, 1.0f, Interpolation::swingOut),
                            std::make_unique<ActionRotateBy>(-30.0f, 0.5f)));
  actor->Act(0.25f);
  // The extra 100 degrees survive only if each action adds its change since the last step. Writing
  // start plus progress would wipe them out, and the two actions would also overwrite each other.
  // The sum at the end is 90 - 30 + 100 = 160.
  object->transform().setLocalEulerAngles({0, 0, angle() + 100}); // something else turns it
  for (int i = 0; i < 3; ++i) actor->Act(0.25f);
  EXPECT_NEAR(angle(), 90 - 30 + 100, 1e-3f);
}

TEST_F(ActionTest, ColorToFadesTheSpriteColourFromItsCurrentOne) {
  auto* sprite = object->AddComponent<platform::SpriteRenderer>();
  struct Case {
    const char* name;
    // A factory rather than an action, since the actor takes ownership of what it is given and the
    // case table is const.
    std::function<std::unique_ptr<Action>()> make;
    Color target;
  };
  const Case cases[] = {
      {"colour", [] { return std::make_unique<ActionColorTo>(Color{0.2f, 0.4f, 0.6f, 0.8f}, 1.0f); }, {0.2f, 0.4f, 0.6f, 0.8f}},
      {"rgb, opaque", [] { return std::make_unique<ActionColorTo>(0.2f, 0.4f, 0.6f, 1.0f); }, {0.2f, 0.4f, 0.6f, 1}},
      {"rgba, sine", [] { return std::make_unique<ActionColorTo>(0.2f, 0.4f, 0.6f, 0.0f, 1.0f, Interpolation::sine); },
       {0.2f, 0.4f, 0.6f, 0}},
      {"rgb, sine", [] { return std::make_unique<ActionColorTo>(0.2f, 0.4f, 0.6f, 1.0f, Interpolation::sine); },
       {0.2f, 0.4f, 0.6f, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Half alpha at the start makes the constructors without an alpha testable: they fade towards
    // 1, so the half-way value is 0.75.
    const Color start{0.8f, 0.5f, 0, 0.5f};
    sprite->color = start;
    actor->addAction(c.make());
    actor->Act(0.5f); // sine(0.5) is 0.5 as well
    EXPECT_NEAR(sprite->color.r, (start.r + c.target.r) / 2, 1e-5f);
    EXPECT_NEAR(sprite->color.g, (start.g + c.target.g) / 2, 1e-5f);
    EXPECT_NEAR(sprite->color.b, (start.b + c.target.b) / 2, 1e-5f);
    EXPECT_NEAR(sprite->color.a, (start.a + c.target.a) / 2, 1e-5f);
    actor->Act(0.5f);
    EXPECT_EQ(sprite->color, c.target);
  }
}

TEST_F(ActionTest, ColorToWithoutASpriteIsReportedAndHarmless) {
  std::vector<std::string> errors;
  // The sink refers to the local vector, so it has to be taken off again before the test returns.
  platform::Log::setSink([&](platform::LogLevel level, const std::string& line) {
    if (level == platform::LogLevel::Error) errors.push_back(line);
  });
  // With four numbers the last is the duration, not an alpha: two steps of 0.25 complete it. The
  // missing sprite is reported once over both steps, and the action still leaves the list.
  actor->addAction(std::make_unique<ActionColorTo>(0, 0, 0, 0.5f));
  actor->Act(0.25f);
  actor->Act(0.25f);
  platform::Log::setSink({});
  EXPECT_EQ(actor->getActionCounter(), 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Panel"), std::string::npos) << "the error names the object: " << errors[0];
}

// --- containers ------------------------------------------------------------------------------

TEST_F(ActionTest, SequenceStartsItsNextChildInTheFollowingFrame) {
  StepLog second;
  actor->addAction(sequence(moveTo(10, 0, 1), probe(second, 1)));
  actor->Act(1.5f);
  EXPECT_EQ(position().x, 10.0f);
  EXPECT_EQ(second.begins, 0) << "the left-over 0.5 s does not start the next child";
  actor->Act(0.25f);
  ASSERT_EQ(second.percents.size(), 1u);
  EXPECT_FLOAT_EQ(second.percents[0], 0.25f) << "the next child gets only its own frame's time";
  // The counter counts the actor's own list, so a sequence is one entry however many children
  // remain.
  EXPECT_EQ(actor->getActionCounter(), 1);
}

TEST_F(ActionTest, SequenceOfInstantChildrenTakesAFramePerChild) {
  std::vector<int> ran;
  actor->addAction(sequence(run([&] { ran.push_back(1); }), run([&] { ran.push_back(2); }),
                            run([&] { ran.push_back(3); })));
  // The size is checked after each step, so two children running in one frame would fail at once,
  // not just a wrong final order.
  for (std::size_t frame = 1; frame <= 3; ++frame) {
    actor->Act(0.1f);
    EXPECT_EQ(ran.size(), frame);
  }
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(actor->getActionCounter(), 0);
}

TEST_F(ActionTest, EmptyContainersAndZeroRepeatCompleteOnTheirFirstStep) {
  StepLog inner;
  const std::vector<std::pair<const char*, std::function<std::unique_ptr<Action>()>>> cases = {
      {"empty sequence", [] { return std::make_unique<ActionSequence>(); }},
      {"empty parallel", [] { return std::make_unique<ActionParallel>(); }},
      {"repeat 0", [&] { return repeat(0, probe(inner, 1)); }},
      {"default repeat", [] { return std::make_unique<ActionRepeat>(); }},
  };
  for (const auto& [name, make] : cases) {
    actor->addAction(make());
    actor->Act(0.01f);
    EXPECT_EQ(actor->getActionCounter(), 0) << name << " should be gone after one step";
  }
  EXPECT_EQ(inner.begins, 0) << "repeat 0 never runs its inner action";
}

TEST_F(ActionTest, ParallelCompletesWhenItsSlowestChildDoesAndLeavesFinishedChildrenAlone) {
  StepLog slow;
  actor->addAction(parallel(moveTo(5, 0, 0.25f), probe(slow, 1)));
  actor->Act(0.25f);
  EXPECT_EQ(position().x, 5.0f);
  // Moving the object away exposes a finished move that is still stepped: it would write x = 5
  // again.
  placeAt(100, 0); // a finished child must not pull the object back
  for (int i = 0; i < 2; ++i) {
    actor->Act(0.25f);
    EXPECT_EQ(position().x, 100.0f);
    EXPECT_EQ(actor->getActionCounter(), 1);
  }
  actor->Act(0.25f);
  EXPECT_EQ(position().x, 100.0f);
  EXPECT_EQ(slow.ends, 1);
  EXPECT_EQ(actor->getActionCounter(), 0) << "complete in the frame its last child completes";
}

TEST_F(ActionTest, ChildAddedToABoundParallelIsBoundAtOnce) {
  // The reference stays valid after the move below, because only the pointer changes hands and the
  // action stays where it is on the heap.
  auto owned = std::make_unique<ActionParallel>();
  ActionParallel& group = *owned;
  actor->addAction(std::move(owned));
  group.addAction(moveTo(4, 0, 0.5f)); // the actor still owns `group`: it has not run yet
  actor->Act(0.25f);
  // Half of the 0.5 s move to 4 has passed. The child can only reach the object's transform if
  // joining the group gave it the group's actor.
  EXPECT_FLOAT_EQ(position().x, 2.0f);
}

TEST_F(ActionTest, RepeatRunsItsCountOfPassesOnePerFrame) {
  struct Case {
    const char* name;
    int count;
    bool nested; // the repeat sits inside a repeat of 2, so it is restarted between runs
    int expectedRuns;
  };
  const Case cases[] = {{"once", 1, false, 1}, {"three times", 3, false, 3}, {"2 x 3 nested", 3, true, 6}};
  for (const Case& c : cases) {
    int runs = 0;
    auto inner = repeat(c.count, run([&] { ++runs; }));
    // The inner repeat sits in a sequence, so the outer repeat's restart has to pass through the
    // sequence to reset the inner count. If it did not, the second outer pass would add no three
    // further runs and the total would not be 2 x 3 = 6.
    actor->addAction(c.nested ? repeat(2, sequence(std::move(inner))) : std::move(inner));
    // Twenty steps are more than any case needs; the surplus shows that no run happens beyond the
    // count.
    for (int frame = 0; frame < 20; ++frame) actor->Act(0.1f);
    EXPECT_EQ(runs, c.expectedRuns) << c.name;
    EXPECT_EQ(actor->getActionCounter(), 0) << c.name;
  }

  int runs = 0;
  actor->addAction(repeat(3, run([&] { ++runs; })));
  actor->Act(0.1f);
  EXPECT_EQ(runs, 1) << "one pass per frame";
}

TEST_F(ActionTest, RepeatForeverRestartsEveryPassFromWhereTheObjectIs) {
  // The attention pulse: out and back, for ever.
  actor->addAction(repeat(ActionRepeat::FOREVER, sequence(moveTo(10, 0, 0.5f), moveTo(0, 0, 0.5f))));
  actor->Act(0.5f);
  EXPECT_EQ(position().x, 10.0f);
  actor->Act(0.5f);
  EXPECT_EQ(position().x, 0.0f);
  // Had the first pass's start of 0 been kept, the move to 10 would be at 5 after half its time;
  // beginning again from -10 gives 0.
  placeAt(-10, 0);
  actor->Act(0.25f);
  EXPECT_FLOAT_EQ(position().x, 0.0f) << "the second pass moves from -10 to 10, half way now";
  for (int frame = 0; frame < 100; ++frame) actor->Act(0.25f);
  EXPECT_EQ(actor->getActionCounter(), 1) << "a repeat for ever never leaves the list";
}

TEST_F(ActionTest, FinishedRepeatEndsWhenItsCurrentPassDoes) {
  int runs = 0;
  // Stepped without the actor's list, so the result of each Act can be read. The pass takes three
  // steps: two for the move and one for the runnable, since a sequence starts its next child a
  // step later.
  ActionRepeat pulse(ActionRepeat::FOREVER, sequence(moveTo(10, 0, 0.5f), run([&] { ++runs; })));
  pulse.setActor(actor);
  EXPECT_FALSE(pulse.Act(0.25f));
  pulse.finish();
  EXPECT_FALSE(pulse.Act(0.25f)) << "the move is done, the pass is not";
  EXPECT_TRUE(pulse.Act(0.25f));
  EXPECT_EQ(runs, 1);
  // An unfinished repeat for ever would start another pass here and report false.
  EXPECT_TRUE(pulse.Act(0.25f));
  EXPECT_EQ(runs, 1) << "a finished repeat stays finished";
}

// --- the actor -------------------------------------------------------------------------------

TEST_F(ActionTest, ActionsAddedDuringTheStepRunInTheSameFrame) {
  // The list grows while the actor is stepping through it. Both additions still get this step's
  // 0.25 s: x goes a quarter of the way to 10, and the scale from 1 a quarter of the way to 3.
  actor->addAction(run([this] {
    actor->addAction(moveTo(10, 0, 1));
    actor->addAction(std::make_unique<ActionScaleTo>(3.0f, 3.0f, 1.0f));
  }));
  actor->Act(0.25f);
  EXPECT_FLOAT_EQ(position().x, 2.5f);
  EXPECT_FLOAT_EQ(object->transform().localScale().x, 1.5f);
  EXPECT_EQ(actor->getActionCounter(), 2) << "the runnable is gone, the two it added run on";
}

TEST_F(ActionTest, ActorIsRegisteredForSceneFiles) {
  // Creates the component by its name as a string, which yields a base pointer; the cast shows
  // that the name leads to this type.
  platform::Component* added = rt.createObject("FromFile")->AddComponent("Actor");
  EXPECT_NE(dynamic_cast<Actor*>(added), nullptr);
}

TEST_F(ActionTest, StepsEveryFrameOnceStartedAndFreezesWhilePaused) {
  actor->addAction(moveTo(10, 0, 1));
  rt.frame(0.25f);
  EXPECT_FLOAT_EQ(position().x, 2.5f) << "the actor starts with its object and steps that frame";
  actor->setRunning(false);
  // These three frames would be enough to finish the move, so time passing during the pause would
  // show up as x = 10.
  for (int i = 0; i < 3; ++i) rt.frame(0.25f);
  EXPECT_FLOAT_EQ(position().x, 2.5f) << "nothing moves while paused";
  actor->setRunning(true);
  for (float expected : {5.0f, 7.5f, 10.0f}) {
    rt.frame(0.25f);
    EXPECT_FLOAT_EQ(position().x, expected) << "resumes where it stopped";
  }
  EXPECT_EQ(actor->getActionCounter(), 0);
}

TEST_F(ActionTest, DestroyingTheObjectMidSequenceStopsItsActions) {
  // A second object with its own actor shows that the destruction reaches no further than its
  // target.
  GameObject* other = rt.createObject("Other");
  other->AddComponent<Actor>()->addAction(moveTo(0, 8, 1));
  bool ranAfter = false;
  actor->addAction(sequence(moveTo(10, 0, 0.5f), run([this] { rt.destroy(*object); }),
                            run([&] { ranAfter = true; }), moveTo(0, 0, 0.5f)));
  // Eight frames are two seconds: the object is destroyed in the third, and the other move is over
  // after four.
  for (int frame = 0; frame < 8; ++frame) rt.frame(0.25f);
  EXPECT_FALSE(ranAfter) << "nothing of the sequence runs once its object is destroyed";
  EXPECT_EQ(rt.find("Panel"), nullptr);
  EXPECT_EQ(other->transform().localPosition().y, 8.0f) << "other actors run on";
}

TEST_F(ActionTest, ContainersReportCompleteOnceTheirActorIsGone) {
  struct Case {
    const char* name;
    // Takes the destroying callback and the flag from the loop, since each case needs a victim of
    // its own.
    std::function<std::unique_ptr<Action>(std::function<void()> destroy, bool& ranAfter)> make;
  };
  const Case cases[] = {
      {"sequence", [](auto destroy, bool& after) { return sequence(run(destroy), run([&] { after = true; })); }},
      {"parallel", [](auto destroy, bool& after) { return parallel(run(destroy), run([&] { after = true; })); }},
      // The destroying child itself is not finished: the parallel still reports complete.
      {"parallel, unfinished child",
       [](auto destroy, bool& after) {
         return parallel(repeat(ActionRepeat::FOREVER, run(destroy)), run([&] { after = true; }));
       }},
  };
  for (const Case& c : cases) {
    GameObject* victim = rt.createObject("Victim");
    auto* victimActor = victim->AddComponent<Actor>();
    bool ranAfter = false;
    // The test owns this action, not the victim's actor, so it can still be stepped and questioned
    // after the victim is destroyed.
    auto action = c.make([&] { rt.destroy(*victim); }, ranAfter);
    action->setActor(victimActor);
    EXPECT_TRUE(action->Act(0.1f)) << c.name << ": expected complete once the actor is gone";
    EXPECT_TRUE(action->Act(0.1f)) << c.name;
    EXPECT_FALSE(ranAfter) << c.name << ": no child runs after the actor is gone";
    EXPECT_EQ(action->getActor(), nullptr) << c.name;
    rt.frame(0.1f);
  }
}

TEST_F(ActionTest, DestroyingTheObjectStopsTheRestOfItsActorsStep) {
  bool ranAfter = false;
  actor->addAction(run([this] { rt.destroy(*object); }));
  // A separate entry in the actor's list, not a sibling in a container: here the actor's own loop
  // has to stop.
  actor->addAction(run([&] { ranAfter = true; }));
  actor->Act(0.1f);
  EXPECT_FALSE(ranAfter) << "the action after the one that destroyed the object still ran";
}

TEST_F(ActionTest, DestroyingTheActorDropsItsActionsUnfinished) {
  actor->addAction(moveTo(10, 0, 1));
  rt.frame(0.25f);
  // Only the component goes; the object stays and can take a new actor, which is the one used from
  // here on.
  rt.destroy(*actor);
  auto* fresh = object->AddComponent<Actor>();
  fresh->addAction(moveTo(-4, 0, 0.5f));
  // The fresh move needs two frames, and the old one would have needed three more to reach 10.
  // Running four lets a surviving old move pull x away from -4.
  for (int i = 0; i < 4; ++i) rt.frame(0.25f);
  EXPECT_EQ(position().x, -4.0f) << "only the fresh actor's move ran";
}

} // namespace
