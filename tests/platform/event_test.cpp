/*
 * Tests how an event keeps and runs its listeners, and when two callbacks count as the same one.
 * Fixture callbacks append words to a shared list, which the invoke helper empties first, so a
 * test can compare who ran and in what order. The later tests bind callbacks to component methods
 * and count calls inside the component. Those need a runtime, because destroying a target silences
 * its bindings at once while a later frame releases the memory. Removal finds a registration by
 * callback equality, so the equality cases spell out the rule that the removal tests rest on.
 */
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::Callback;
using platform::Component;
using platform::Event;
using platform::Runtime;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class Events : public testing::Test {
protected:
  // Two calls with the same word give two different callbacks, so a test that wants to remove one
  // later has to keep it in a variable. The lambda stores the word's pointer, not its text: pass
  // literals or something that outlives the callback.
  Callback say(const char* word) {
    return Callback([this, word] { heard.push_back(word); });
  }
  // Returns a copy of what this single call heard. Listeners that write to the list themselves,
  // like changer below, show up in it too.
  std::vector<std::string> invoke(const Event& e) {
    heard.clear();
    e.Invoke();
    return heard;
  }
  std::vector<std::string> heard;
};

TEST_F(Events, ListenersRunInTheOrderAdded) {
  Event e;
  EXPECT_THAT(invoke(e), IsEmpty());
  e.AddListener(say("a"));
  e.AddListener(say("b"));
  e.AddListener(say("c"));
  EXPECT_THAT(invoke(e), ElementsAre("a", "b", "c"));
  EXPECT_THAT(invoke(e), ElementsAre("a", "b", "c")) << "invoking does not consume listeners";
}

TEST_F(Events, EachRegistrationCountsAndRemoveTakesTheLatest) {
  Event e;
  const Callback a = say("a");
  const Callback b = say("b");
  e.AddListener(a);
  e.AddListener(b);
  // A repeated callback gets its own entry. Removing a from a, b, a takes the third entry and
  // leaves a, b; taking the first would leave b, a.
  e.AddListener(a);
  EXPECT_THAT(invoke(e), ElementsAre("a", "b", "a"));

  e.RemoveListener(a);
  EXPECT_THAT(invoke(e), ElementsAre("a", "b")) << "only the latest registration of a goes";
  e.RemoveListener(say("b")); // does the same, but is another callback
  EXPECT_THAT(invoke(e), ElementsAre("a", "b"));
  const Callback copyOfB = b;
  e.RemoveListener(copyOfB);
  EXPECT_THAT(invoke(e), ElementsAre("a")) << "a copy is the same callback";
  // The first call takes the last entry, the second finds nothing and must leave the empty list as
  // it is.
  e.RemoveListener(a);
  e.RemoveListener(a);
  EXPECT_THAT(invoke(e), IsEmpty());
  EXPECT_EQ(e.listenerCount(), 0u);
}

TEST_F(Events, ChangesDuringInvokeApplyFromTheNextCall) {
  Event e;
  const Callback late = say("late");
  const Callback victim = say("victim");
  // Limits the changes to the first invoke; without it, each further one would register late
  // again.
  bool changed = false;
  const Callback changer([&] {
    heard.push_back("changer");
    if (changed) return;
    changed = true;
    // Both changes happen while the event is running its listeners: late must stay silent this
    // round, and victim, which comes after changer, must still be heard.
    e.AddListener(late);
    e.RemoveListener(victim);
  });
  e.AddListener(changer);
  e.AddListener(victim);

  EXPECT_THAT(invoke(e), ElementsAre("changer", "victim"));
  EXPECT_THAT(invoke(e), ElementsAre("changer", "late"));
}

TEST_F(Events, ListenerMayRemoveItselfWhileInvoked) {
  Event e;
  // Declared before it is assigned because the lambda has to name the callback it removes.
  // Capturing by reference lets it see the value assigned afterwards.
  Callback once;
  once = Callback([&] {
    heard.push_back("once");
    e.RemoveListener(once);
  });
  e.AddListener(once);
  e.AddListener(say("after"));
  EXPECT_THAT(invoke(e), ElementsAre("once", "after"));
  EXPECT_THAT(invoke(e), ElementsAre("after"));
}

// The count lives in the component's own memory, so a call after release would write to freed
// memory.
class EventCounter final : public Component {
public:
  int calls = 0;
  void bump() { ++calls; }
};

TEST_F(Events, BoundCallbackStopsOnceItsTargetsObjectIsDestroyed) {
  Runtime rt;
  auto* obj = rt.createObject("Listener");
  auto* counter = obj->AddComponent<EventCounter>();
  Event e;
  e.AddListener(Callback::bind(counter, &EventCounter::bump));

  e.Invoke();
  EXPECT_EQ(counter->calls, 1);
  obj->SetActive(false);
  e.Invoke();
  EXPECT_EQ(counter->calls, 2) << "an inactive target still lives";
  obj->SetActive(true);

  // The component's memory lasts until the frame below, so its count can still be read here. After
  // that frame counter dangles, and the last check asks the event instead.
  rt.destroy(*obj);
  e.Invoke();
  EXPECT_EQ(counter->calls, 2) << "a destroyed target is not called, even before its memory goes";
  rt.frame(1.0f / 60);
  e.Invoke(); // the memory is gone now: the sanitizer build proves nothing touches it
  // The dead binding is skipped but not taken out of the list, so the count stays at 1.
  EXPECT_EQ(e.listenerCount(), 1u);
}

TEST_F(Events, BoundCallbackStopsOnceItsComponentAloneIsDestroyed) {
  Runtime rt;
  auto* obj = rt.createObject("Listener");
  auto* counter = obj->AddComponent<EventCounter>();
  const Callback bound = Callback::bind(counter, &EventCounter::bump);
  bound();
  // The object lives on and just the component goes, so a binding has to follow the component
  // itself, not its object.
  rt.destroy(*counter);
  bound();
  EXPECT_EQ(counter->calls, 1);
  rt.frame(1.0f / 60);
  bound();
  EXPECT_EQ(obj->componentCount(), 0u);
}

// Two methods of the same signature let bindings differ by method alone.
class Greeter final : public Component {
public:
  int hellos = 0, byes = 0;
  void hello() { ++hellos; }
  void bye() { ++byes; }
};

TEST_F(Events, BoundMembersAreEqualByTargetAndMethod) {
  Runtime rt;
  auto* first = rt.createObject("First")->AddComponent<Greeter>();
  auto* second = rt.createObject("Second")->AddComponent<Greeter>();
  const Callback lambda = say("a");
  struct Case {
    const char* name;
    Callback a, b;
    bool equal;
  };
  const std::vector<Case> cases{
      {"same target and method, bound twice", Callback::bind(first, &Greeter::hello),
       Callback::bind(first, &Greeter::hello), true},
      {"same target, other method", Callback::bind(first, &Greeter::hello), Callback::bind(first, &Greeter::bye), false},
      {"other target, same method", Callback::bind(first, &Greeter::hello), Callback::bind(second, &Greeter::hello),
       false},
      {"a lambda and its copy", lambda, Callback(lambda), true},
      {"two lambdas doing the same", say("a"), say("a"), false},
      {"a binding and a lambda calling the same", Callback::bind(first, &Greeter::hello),
       Callback([first] { first->hello(); }), false},
      {"two empty callbacks", Callback(), Callback(), true},
      {"empty and bound", Callback(), Callback::bind(first, &Greeter::hello), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.name << ": expected " << (c.equal ? "equal" : "different");
    // The two sides can be of different kinds, such as empty and bound, so equality is checked in
    // both directions.
    EXPECT_EQ(c.b == c.a, c.equal) << c.name << " (reversed)";
  }
}

TEST_F(Events, FreshBindingRemovesItsTargetsLatestRegistrationOnly) {
  Runtime rt;
  auto* first = rt.createObject("First")->AddComponent<Greeter>();
  auto* second = rt.createObject("Second")->AddComponent<Greeter>();
  Event e;
  e.AddListener(Callback::bind(first, &Greeter::hello));
  e.AddListener(Callback::bind(second, &Greeter::hello));
  e.AddListener(Callback::bind(first, &Greeter::bye));
  e.AddListener(Callback::bind(first, &Greeter::hello));

  // This newly built binding equals two of the four entries by target and method. One of them
  // goes, which leaves three listeners and one call for each counter.
  e.RemoveListener(Callback::bind(first, &Greeter::hello));
  e.Invoke();
  EXPECT_EQ(first->hellos, 1) << "one of first's two hello registrations should remain";
  EXPECT_EQ(first->byes, 1);
  EXPECT_EQ(second->hellos, 1) << "another object's binding of the same method is not removed";
  EXPECT_EQ(e.listenerCount(), 3u);

  e.RemoveListener(Callback::bind(first, &Greeter::hello));
  e.RemoveListener(Callback::bind(first, &Greeter::bye));
  e.RemoveListener(Callback::bind(first, &Greeter::hello)); // nothing left of first's: no effect
  ASSERT_EQ(e.listenerCount(), 1u);
  e.Invoke();
  EXPECT_EQ(second->hellos, 2);
  EXPECT_EQ(first->hellos, 1);
}

TEST_F(Events, BindingsOfTwoDestroyedTargetsStayDifferent) {
  Runtime rt;
  auto* first = rt.createObject("First")->AddComponent<Greeter>();
  auto* second = rt.createObject("Second")->AddComponent<Greeter>();
  const Callback a = Callback::bind(first, &Greeter::hello);
  const Callback b = Callback::bind(second, &Greeter::hello);
  const Callback againA = Callback::bind(first, &Greeter::hello);
  rt.destroy(first->gameObject());
  rt.destroy(second->gameObject());
  // Releases both targets, so the comparisons below have to work without reading them.
  rt.frame(1.0f / 60);
  EXPECT_FALSE(a == b) << "two dead targets are still two objects";
  EXPECT_TRUE(a == againA);
}

} // namespace
