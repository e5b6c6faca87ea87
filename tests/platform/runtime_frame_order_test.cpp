#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

using platform::Component;
using platform::GameObject;
using platform::Ref;
using platform::Runtime;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// Ids of the components whose hooks ran, in call order.
struct Trace {
  std::vector<int> update, late, gui;
};
Trace* trace = nullptr;

/// Overrides Start only: the frame hooks come from the classes below.
class Traced : public Component {
public:
  int id = 0;
  bool started = false;
  /// The hooks this class overrides, written out by hand.
  virtual std::uint8_t declaredHooks() const = 0;

protected:
  void Start() override { started = true; }
};

class Quiet final : public Traced {
public:
  std::uint8_t declaredHooks() const override { return 0; }
};

class UpdatingBase : public Traced {
protected:
  void Update() override { trace->update.push_back(id); }
};
/// Gets its Update from the class between it and Traced.
class InheritsUpdate final : public UpdatingBase {
public:
  std::uint8_t declaredHooks() const override { return Component::UpdateHook; }
};

class LateOnly final : public Traced {
public:
  std::uint8_t declaredHooks() const override { return Component::LateUpdateHook; }
  void LateUpdate() override { trace->late.push_back(id); } // public on purpose
};

class GUIOnly final : public Traced {
public:
  std::uint8_t declaredHooks() const override { return Component::GUIHook; }

private:
  void OnGUI() override { trace->gui.push_back(id); }
};

class AllHooks final : public Traced {
public:
  std::uint8_t declaredHooks() const override { return Component::AllFrameHooks; }

protected:
  void Update() override { trace->update.push_back(id); }
  void LateUpdate() override { trace->late.push_back(id); }
  void OnGUI() override { trace->gui.push_back(id); }
};
CD_REGISTER_COMPONENT(Quiet, "TestFrameOrderQuiet");
CD_REGISTER_COMPONENT(InheritsUpdate, "TestFrameOrderInheritsUpdate");
CD_REGISTER_COMPONENT(LateOnly, "TestFrameOrderLateOnly");
CD_REGISTER_COMPONENT(GUIOnly, "TestFrameOrderGUIOnly");
CD_REGISTER_COMPONENT(AllHooks, "TestFrameOrderAllHooks");

/// Ids of the started, running components of the tree with `hook`, in hierarchy order: who
/// should be called, and in which order.
void expectedIn(const GameObject& o, std::uint8_t hook, std::vector<int>& out) {
  if (o.isDestroyed() || !o.activeInHierarchy()) return;
  for (std::size_t i = 0; i < o.componentCount(); ++i) {
    const auto* t = dynamic_cast<const Traced*>(&o.componentAt(i));
    if (t && !t->isDestroyed() && t->enabled() && t->started && (t->declaredHooks() & hook)) out.push_back(t->id);
  }
  for (std::size_t i = 0; i < o.childCount(); ++i) expectedIn(o.child(i), hook, out);
}

std::vector<int> expected(Runtime& rt, std::uint8_t hook) {
  std::vector<int> out;
  for (platform::Scene* scene : {&rt.keptScene(), &rt.activeScene()})
    for (std::size_t i = 0; i < scene->rootCount(); ++i) expectedIn(scene->root(i), hook, out);
  return out;
}

TEST(FrameOrder, HooksAreFoundWhereverTheTypeOverridesThem) {
  Runtime rt;
  Trace t;
  trace = &t;
  struct Case {
    const char* typeName;
    std::uint8_t hooks;
  };
  const Case cases[] = {
      {"TestFrameOrderQuiet", 0},
      {"TestFrameOrderInheritsUpdate", Component::UpdateHook},
      {"TestFrameOrderLateOnly", Component::LateUpdateHook},
      {"TestFrameOrderGUIOnly", Component::GUIHook},
      {"TestFrameOrderAllHooks", Component::AllFrameHooks},
  };
  int id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typeName);
    GameObject* o = rt.createObject(c.typeName);
    auto* byName = dynamic_cast<Traced*>(o->AddComponent(c.typeName));
    ASSERT_NE(byName, nullptr);
    byName->id = ++id;
    EXPECT_EQ(byName->frameHooks(), c.hooks) << "made by its registered name";
    EXPECT_EQ(byName->declaredHooks(), c.hooks);
  }
  EXPECT_EQ(Component::frameHooksOf<Quiet>(), 0);
  EXPECT_EQ(Component::frameHooksOf<InheritsUpdate>(), Component::UpdateHook);
  EXPECT_EQ(Component::frameHooksOf<LateOnly>(), Component::LateUpdateHook);
  EXPECT_EQ(Component::frameHooksOf<GUIOnly>(), Component::GUIHook);
  EXPECT_EQ(Component::frameHooksOf<AllHooks>(), Component::AllFrameHooks);

  rt.frame(kFrame);
  rt.sendGUI();
  EXPECT_EQ(t.update, (std::vector<int>{2, 5}));
  EXPECT_EQ(t.late, (std::vector<int>{3, 5}));
  EXPECT_EQ(t.gui, (std::vector<int>{4, 5}));
  trace = nullptr;
}

TEST(FrameOrder, QuietFramesDoNotWalkTheTree) {
  Runtime rt;
  Trace t;
  trace = &t;
  rt.hooks().render = [&] { rt.sendGUI(); };
  GameObject* parent = rt.createObject("Parent");
  for (int i = 0; i < 20; ++i) rt.createObject("Child", parent)->AddComponent<AllHooks>()->id = i;
  rt.frame(kFrame);
  const std::uint64_t builds = rt.orderBuildCount();
  for (int frame = 0; frame < 10; ++frame) {
    rt.frame(kFrame);
    rt.sendGUI(); // outside the frame too
  }
  EXPECT_EQ(rt.orderBuildCount(), builds) << "expected no walk of the tree on frames where nothing came or went";

  // An effect that comes and goes: slotted in and taken out without a walk either.
  GameObject* effect = rt.createObject("Effect", parent);
  effect->AddComponent<AllHooks>()->id = 100;
  t = {};
  rt.frame(kFrame);
  EXPECT_EQ(t.update.back(), 100);
  rt.destroy(*effect);
  rt.frame(kFrame);
  rt.frame(kFrame);
  EXPECT_EQ(rt.orderBuildCount(), builds) << "expected one joining and one leaving component to be slotted, not walked";

  parent->child(3).SetParent(nullptr);
  rt.frame(kFrame);
  EXPECT_EQ(rt.orderBuildCount(), builds + 1) << "expected a reparenting to walk the tree once";
  trace = nullptr;
}

TEST(FrameOrder, JoinerFarFromItsNeighbourStillLandsInOrder) {
  // Hundreds of objects without frame hooks between a new component and the one before it.
  Runtime rt;
  Trace t;
  trace = &t;
  rt.createObject("First")->AddComponent<AllHooks>()->id = 1;
  GameObject* at = nullptr;
  for (int i = 0; i < 600; ++i) at = rt.createObject("Plain", i % 2 ? at : nullptr);
  rt.createObject("Last")->AddComponent<AllHooks>()->id = 3;
  rt.frame(kFrame);
  at->AddComponent<LateOnly>()->id = 2;
  t = {};
  rt.frame(kFrame);
  EXPECT_EQ(t.late, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(t.update, (std::vector<int>{1, 3}));
  trace = nullptr;
}

TEST(FrameOrder, ObjectAndItsComponentFreedInOneBatch) {
  // The object's delayed destruction and its component's own come due at the same end of frame.
  Runtime rt;
  Trace t;
  trace = &t;
  GameObject* parent = rt.createObject("Parent");
  parent->AddComponent<AllHooks>()->id = 1;
  GameObject* doomed = rt.createObject("Doomed", parent);
  auto* first = doomed->AddComponent<AllHooks>();
  first->id = 2;
  doomed->AddComponent<InheritsUpdate>()->id = 3;
  rt.createObject("After", parent)->AddComponent<AllHooks>()->id = 4;
  rt.frame(kFrame);
  rt.destroy(*doomed, 0.001f);
  rt.destroy(*first);
  t = {};
  rt.frame(kFrame);
  EXPECT_EQ(t.update, (std::vector<int>{1, 3, 4}));
  t = {};
  rt.frame(kFrame);
  EXPECT_EQ(t.update, (std::vector<int>{1, 4}));
  EXPECT_EQ(parent->childCount(), 1u);
  trace = nullptr;
}

/// Random trees changed between and during frames; every frame's Update, LateUpdate and
/// OnGUI calls must follow the tree as a fresh walk sees it, and the tree is walked again only
/// after something moved.
TEST(FrameOrder, RandomChangesKeepTheHierarchyOrder) {
  Runtime rt;
  Trace t;
  trace = &t;
  std::mt19937 rng(20240611);
  auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(rng) < percent; };
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };

  std::vector<Ref<GameObject>> objects;
  std::vector<Ref<Traced>> components;
  int nextId = 0;
  auto liveObject = [&]() -> GameObject* {
    std::erase_if(objects, [](const Ref<GameObject>& o) { return !o; });
    return objects.empty() ? nullptr : objects[pick(objects.size())].get();
  };
  auto addTraced = [&](GameObject& o) {
    Traced* c = nullptr;
    switch (pick(5)) {
    case 0: c = o.AddComponent<Quiet>(); break;
    case 1: c = o.AddComponent<InheritsUpdate>(); break;
    case 2: c = o.AddComponent<LateOnly>(); break;
    case 3: c = o.AddComponent<GUIOnly>(); break;
    default: c = static_cast<Traced*>(o.AddComponent("TestFrameOrderAllHooks")); break;
    }
    c->id = ++nextId;
    components.emplace_back(c);
  };
  auto makeObject = [&](GameObject* parent) {
    GameObject* o = rt.createObject("o", parent);
    objects.emplace_back(o);
    for (std::size_t n = pick(4); n > 0; --n) addTraced(*o);
    return o;
  };
  bool moved = true; // something moved since the last frame (or nothing was walked yet)

  /// One change at a random place; `inFrame` changes are made from a component's Update.
  auto change = [&](bool inFrame) {
    GameObject* target = liveObject();
    const int kind = static_cast<int>(pick(inFrame ? 3 : 11));
    if (!target || kind == 0) {
      makeObject(chance(50) ? target : nullptr);
    } else if (kind == 1) {
      addTraced(*target);
    } else if (kind == 2) {
      GameObject* parent = liveObject();
      bool cycle = false;
      for (GameObject* p = parent; p; p = p->parent()) cycle = cycle || p == target;
      // From an Update, only moves that keep the object's activity: the expected order of the
      // frame was taken before them.
      auto activeUnder = [](const GameObject* p) { return !p || p->activeInHierarchy(); };
      if (inFrame && activeUnder(parent) != activeUnder(target->parent())) cycle = true;
      if (!cycle && parent != target->parent()) {
        target->SetParent(parent);
        moved = true;
      }
    } else if (kind == 3 || kind == 4) {
      rt.destroy(*target, chance(30) ? 0.05f : 0.0f);
    } else if (kind == 5) {
      std::erase_if(components, [](const Ref<Traced>& c) { return !c; });
      if (!components.empty()) rt.destroy(*components[pick(components.size())], chance(30) ? 0.05f : 0.0f);
    } else if (kind == 6) {
      target->SetActive(!target->activeSelf());
    } else if (kind == 7) {
      std::erase_if(components, [](const Ref<Traced>& c) { return !c; });
      if (!components.empty()) {
        Traced& c = *components[pick(components.size())];
        c.setEnabled(!c.enabled());
      }
    } else if (kind == 8) {
      // A prefab-like tree built outside the scene, then adopted in one piece.
      auto root = rt.createDetached("prefab");
      addTraced(*root);
      auto child = rt.createDetached("part");
      addTraced(*child);
      root->appendDetachedChild(std::move(child));
      objects.emplace_back(rt.adopt(std::move(root), chance(50) ? target : nullptr));
    } else if (kind == 9 && chance(20)) {
      rt.dontDestroyOnLoad(*target);
      moved = true;
    } else if (kind == 10 && chance(10)) {
      // More joining at once than is worth slotting in one by one.
      for (int i = 0; i < 40; ++i) makeObject(target);
      moved = true;
    }
  };

  /// First in hierarchy order: takes the frame's expected order, then changes the tree.
  class Probe final : public Component {
  public:
    std::function<void()> onUpdate;

  protected:
    void Update() override { onUpdate(); }
  };
  GameObject* probeObject = rt.createObject("Probe");
  rt.dontDestroyOnLoad(*probeObject);
  std::vector<int> wantUpdate, wantLate, wantGUI;
  int inFrameChanges = 0;
  probeObject->AddComponent<Probe>()->onUpdate = [&] {
    wantUpdate = expected(rt, Component::UpdateHook);
    wantLate = expected(rt, Component::LateUpdateHook);
    for (int i = 0; i < inFrameChanges; ++i) change(true);
  };
  rt.hooks().render = [&] {
    wantGUI = expected(rt, Component::GUIHook);
    rt.sendGUI();
  };
  for (int i = 0; i < 30; ++i) makeObject(chance(60) ? liveObject() : nullptr);

  int walkedQuietly = 0, slottedFrames = 0;
  for (int frame = 0; frame < 2000; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    const std::uint64_t version = rt.structureVersion();
    for (std::size_t n = pick(5); n > 0; --n) change(false);
    std::erase_if(objects, [](const Ref<GameObject>& o) { return !o; });
    if (objects.size() > 120)
      for (int i = 0; i < 20; ++i) rt.destroy(*liveObject());
    if (chance(20)) {
      t.gui.clear();
      const std::vector<int> want = expected(rt, Component::GUIHook);
      rt.sendGUI();
      EXPECT_EQ(t.gui, want) << "OnGUI between frames";
    }
    inFrameChanges = chance(40) ? static_cast<int>(pick(3)) + 1 : 0;
    const bool movedBefore = moved;
    moved = false;
    const std::uint64_t builds = rt.orderBuildCount();
    t = {};
    rt.frame(kFrame);
    EXPECT_EQ(t.update, wantUpdate) << "Update order";
    EXPECT_EQ(t.late, wantLate) << "LateUpdate order";
    EXPECT_EQ(t.gui, wantGUI) << "OnGUI order";
    // A move during this frame's updates costs one walk for its GUI; before it, one for the frame.
    const std::uint64_t allowed = (movedBefore ? 1 : 0) + (moved ? 1 : 0);
    if (rt.orderBuildCount() - builds > allowed) ++walkedQuietly;
    if (rt.orderBuildCount() == builds && rt.structureVersion() != version) ++slottedFrames;
    if (HasFailure()) break;
  }
  EXPECT_EQ(walkedQuietly, 0) << "frames that walked the tree though nothing had moved";
  EXPECT_GT(nextId, 3000) << "the run should have made many components";
  EXPECT_GT(slottedFrames, 500) << "frames whose changes were slotted in without a walk";
  trace = nullptr;
}

} // namespace
