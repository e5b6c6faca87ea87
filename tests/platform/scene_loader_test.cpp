/*
 * Turns scene and prefab JSON into object trees and checks the fields, references, overrides and
 * error messages that come out, then does the same through a live Runtime, and last checks how
 * resource paths map to files. The builder tests get detached roots plus an error string and
 * inspect them by path; loadSceneNow and Instantiate go further and put objects into the active
 * scene, where Awake runs. Small registered components receive the data, and one of them counts
 * its instances and hook calls so that leaks and early hooks show up. Resource roots, the log sink
 * and those counters are shared by the whole process, so the fixture sets them up before each
 * test, and tests outside the fixture restore what they change.
 */
#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/json_util.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_loader.h"
#include "support/wav_bytes.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace platform {
// Readable failure messages for the math types (internal linkage: other test files may do the same).
[[maybe_unused]] static void PrintTo(const Vector2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
// GoogleTest finds PrintTo by argument-dependent lookup, so these overloads must sit in the
// namespace of the types they print. Moved into the unnamed namespace below, they would no longer
// be found.
[[maybe_unused]] static void PrintTo(const Vector3& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
[[maybe_unused]] static void PrintTo(const Color& c, std::ostream* os) {
  *os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
[[maybe_unused]] static void PrintTo(const Rect& r, std::ostream* os) {
  *os << "rect(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}
} // namespace platform

namespace {

using namespace platform;

// Scene files give an enum as a whole number (the text "gallop" is refused), so reordering the
// enumerators changes what a stored number means.
enum class LoaderGait { Walk, Trot, Gallop };

// Target for component references: the tag tells which object's marker a reference reached.
class LoaderMarker : public Component {
public:
  std::string tag;
};

/// One field of every kind a scene file can set.
class LoaderFields : public Component {
public:
  bool flag = false;
  int count = 0;
  float speed = 0;
  std::string label;
  Vector2 offset;
  // Starts at 9 on every axis so that a z of 0 after loading proves the loader wrote it; a zero
  // default would hide a skipped axis.
  Vector3 spot{9, 9, 9};
  // Alpha starts at 0, so reading back 1 shows that the loader filled in the alpha the file left
  // out.
  Color tint{0, 0, 0, 0};
  Color hexTint{0, 0, 0, 0};
  Rect area;
  LoaderGait gait = LoaderGait::Walk;
  std::vector<int> laps;
  // The size is part of the type, so the file must give exactly three numbers; the vector above
  // takes a list of whatever length.
  std::array<float, 3> splits{};
  // References inside a growing list are the delicate kind: binding has to write to the elements
  // where they finally live, not where they were before the vector reallocated.
  std::vector<Ref<GameObject>> waypoints;
  Ref<GameObject> target;
  Ref<LoaderMarker> marker;
  Ref<GameObject> nothing;
};

/// Counts instances and lifecycle calls, to see what a build leaves behind and when hooks run.
class LoaderProbe : public Component {
public:
  // Counting in constructor and destructor catches every probe that is made, including those on
  // trees that never reach a scene and so get no hook.
  LoaderProbe() { ++live; }
  ~LoaderProbe() override { --live; }

  float speed = 0;
  Ref<GameObject> target;
  Ref<LoaderMarker> marker;
  std::vector<Ref<GameObject>> targets;

  int awakeCalls = 0;
  // Both flags are snapshots taken during Awake. Looking at the reference after loading could not
  // tell a target bound in time from one bound too late.
  bool targetSetInAwake = false;
  bool inSceneInAwake = false;
  // The static counters span all probes. SetUp resets destroyCalls but only checks live, because
  // live has to return to zero by itself once the previous test's objects are gone.
  static inline int live = 0;
  static inline int destroyCalls = 0;

protected:
  void Awake() override {
    ++awakeCalls;
    targetSetInAwake = target.get() != nullptr;
    inSceneInAwake = gameObject().scene() != nullptr;
  }
  void OnDestroy() override { ++destroyCalls; }
};

// The strings are the names JSON has to use for the type and its fields. A name that is not
// registered is an error rather than ignored, as the "sped" and "LoaderNoSuch" cases below check.
CD_REGISTER_COMPONENT(LoaderMarker, "LoaderMarker", .field("tag", &LoaderMarker::tag));
CD_REGISTER_COMPONENT(LoaderFields, "LoaderFields",
                      .field("flag", &LoaderFields::flag)
                          .field("count", &LoaderFields::count)
                          .field("speed", &LoaderFields::speed)
                          .field("label", &LoaderFields::label)
                          .field("offset", &LoaderFields::offset)
                          .field("spot", &LoaderFields::spot)
                          .field("tint", &LoaderFields::tint)
                          .field("hexTint", &LoaderFields::hexTint)
                          .field("area", &LoaderFields::area)
                          .field("gait", &LoaderFields::gait)
                          .field("laps", &LoaderFields::laps)
                          .field("splits", &LoaderFields::splits)
                          .field("waypoints", &LoaderFields::waypoints)
                          .field("target", &LoaderFields::target)
                          .field("marker", &LoaderFields::marker)
                          .field("nothing", &LoaderFields::nothing));
// The call counter and the Awake flags are left out on purpose of the registered fields, so a
// scene file cannot set what the tests measure.
CD_REGISTER_COMPONENT(LoaderProbe, "LoaderProbe",
                      .field("speed", &LoaderProbe::speed)
                          .field("target", &LoaderProbe::target)
                          .field("marker", &LoaderProbe::marker)
                          .field("targets", &LoaderProbe::targets));

// A layer's number is its position in this list: "Player" loads as 2, and a name that is not
// listed, such as "Lava", is an error. Inserting a name in front shifts the numbers the tests
// expect.
ProjectSettings loaderSettings() {
  ProjectSettings s;
  s.layers = {"Default", "Ground", "Player"};
  return s;
}

/// Object at a path among detached roots ("Hero/Body/Eye").
GameObject* findIn(const std::vector<std::unique_ptr<GameObject>>& roots, std::string_view path) {
  // For "Hero/Body/Eye" the slash is at 4, so a root named "Hero" is asked for "Body/Eye". Without
  // a slash find gives npos, substr(0, npos) is the whole path, and the root itself is the answer.
  const auto slash = path.find('/');
  for (const auto& root : roots) {
    if (root->name() != path.substr(0, slash)) continue;
    // The first root with the right name decides the result, even when it lacks the child; a later
    // root of the same name is not tried.
    return slash == std::string_view::npos ? root.get() : root->findChild(path.substr(slash + 1));
  }
  return nullptr;
}

// Null means either no such object or no such component, so callers assert on the result before
// using it.
template <class T> T* componentAt(const std::vector<std::unique_ptr<GameObject>>& roots, std::string_view path) {
  GameObject* o = findIn(roots, path);
  return o ? o->GetComponent<T>() : nullptr;
}

// Collects error lines for as long as it lives. The sink holds a pointer to this object, so it
// must stay where it was constructed, and the destructor has to remove the sink before the vector
// goes. It puts back the empty sink and not the previous one, so captures are not to be nested.
struct LogCapture {
  LogCapture() {
    Log::setSink([this](LogLevel level, const std::string& line) {
      if (level == LogLevel::Error) errors.push_back(line);
    });
  }
  ~LogCapture() { Log::setSink({}); }
  std::vector<std::string> errors;
};

class LoaderTest : public testing::Test {
protected:
  void SetUp() override {
    Resources::setRoots({CD_TEST_DATA_DIR});
    // Some messages are logged once per key. Without forgetting the keys, a test that expects
    // exactly one error could get none because an earlier test had already used the key.
    Log::forgetOnceKeys();
    LoaderProbe::destroyCalls = 0;
    // The runtime is a fixture member, so the previous test's scene died with its fixture and no
    // probe should be left. Starting from zero is what lets later tests compare live with plain
    // numbers.
    ASSERT_EQ(LoaderProbe::live, 0) << "an earlier test leaked probes";
  }
  // Runs before the fixture's runtime is destroyed, so objects still in the scene go away with the
  // default roots and no sink in place.
  void TearDown() override {
    Resources::setRoots(Resources::defaultRoots());
    Log::setSink({});
  }

  // Builds only; nothing enters the scene. The result owns the roots, so the raw pointers that
  // findIn and componentAt hand out are good only while the BuildResult lives.
  BuildResult buildScene(std::string_view name) { return buildSceneFile(runtime, name); }

  // Made anew for each test. Instantiate takes no runtime argument, yet its objects are expected
  // in this one's active scene, so a second Runtime created inside a test would get in the way.
  Runtime runtime{loaderSettings()};
};

// --- field values and object keys ----------------------------------------------------------------

TEST_F(LoaderTest, ReadsEveryFieldKind) {
  BuildResult built = buildScene("LoaderFields");
  ASSERT_TRUE(built.ok()) << built.error;
  auto* f = componentAt<LoaderFields>(built.roots, "Everything");
  ASSERT_NE(f, nullptr);

  EXPECT_TRUE(f->flag);
  EXPECT_EQ(f->count, -7);
  // The exact comparison works because 2.5 has an exact binary form, as do 0.5, 0.25 and 1.5
  // further down. A value such as 0.1 would depend on how the text is rounded to float.
  EXPECT_EQ(f->speed, 2.5f);
  // The literal is split because a hex escape takes in all hex digits that follow: unsplit, the
  // "b" and "e" of "ber" would become part of \x9C.
  EXPECT_EQ(f->label, "\xC3\x9C" "ber \"quoted\"");
  EXPECT_EQ(f->offset, (Vector2{3, 4})) << "object form {x, y}";
  EXPECT_EQ(f->spot, (Vector3{5, 6, 0})) << "a left-out z reads 0";
  EXPECT_EQ(f->tint, (Color{0.5f, 0.25f, 1, 1})) << "array form, alpha left out";
  // The alpha byte 80 in hex is 128, which gives 128 / 255, about 0.502. The divisor must be a
  // float, since integer division would give 0.
  EXPECT_EQ(f->hexTint, (Color{1, 0, 0, 128 / 255.0f})) << "\"#rrggbbaa\" form, upper-case digits";
  EXPECT_EQ(f->area, (Rect{1, 2, 30, 40}));
  EXPECT_EQ(f->gait, LoaderGait::Gallop);
  EXPECT_EQ(f->laps, (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(f->splits, (std::array<float, 3>{0.5f, 1.5f, 2.5f}));
  EXPECT_EQ(f->nothing.get(), nullptr);
}

TEST_F(LoaderTest, ReferencesResolveAfterTheWholeTreeExists) {
  // Every reference of "Everything" names objects written after it in the file.
  BuildResult built = buildScene("LoaderFields");
  ASSERT_TRUE(built.ok()) << built.error;
  auto* f = componentAt<LoaderFields>(built.roots, "Everything");
  ASSERT_NE(f, nullptr);
  GameObject* later = findIn(built.roots, "Later");
  GameObject* inner = findIn(built.roots, "Later/Inner");
  // Asserted first because two null pointers would make the comparisons below pass without any
  // reference being bound.
  ASSERT_TRUE(later && inner);

  EXPECT_EQ(f->target.get(), inner);
  ASSERT_NE(f->marker.get(), nullptr);
  EXPECT_EQ(f->marker->tag, "inner") << "a component reference takes that object's component, not one on the referrer";
  // The size is asserted before indexing. The list mixes a root, a nested child and the referring
  // object itself, so each kind of path is resolved from within a list.
  ASSERT_EQ(f->waypoints.size(), 3u);
  EXPECT_EQ(f->waypoints[0].get(), later);
  EXPECT_EQ(f->waypoints[1].get(), inner);
  EXPECT_EQ(f->waypoints[2].get(), findIn(built.roots, "Everything"));
}

TEST_F(LoaderTest, ReadsTransformActiveLayerAndEnabled) {
  BuildResult built = buildScene("LoaderFields");
  ASSERT_TRUE(built.ok()) << built.error;
  GameObject* everything = findIn(built.roots, "Everything");
  GameObject* later = findIn(built.roots, "Later");
  GameObject* inner = findIn(built.roots, "Later/Inner");
  ASSERT_TRUE(everything && later && inner);

  EXPECT_FALSE(everything->activeSelf());
  EXPECT_EQ(everything->layer(), 2) << "\"Player\" is the third layer of the settings";
  EXPECT_TRUE(later->activeSelf());
  EXPECT_EQ(later->layer(), 0);
  // The marker sits on the same object as LoaderFields; disabling one component must leave the
  // other enabled, as the next two checks show.
  ASSERT_NE(everything->GetComponent<LoaderMarker>(), nullptr);
  EXPECT_FALSE(everything->GetComponent<LoaderMarker>()->enabled());
  EXPECT_TRUE(everything->GetComponent<LoaderFields>()->enabled());

  EXPECT_EQ(everything->transform().localPosition(), (Vector3{1.5f, -2, 3}));
  EXPECT_EQ(everything->transform().localEulerAngles(), (Vector3{0, 0, 45})) << "a number is the z angle";
  EXPECT_EQ(everything->transform().localScale(), (Vector3{2, 2, 2})) << "a number scales every axis";
  EXPECT_EQ(later->transform().localEulerAngles(), (Vector3{10, 20, 30}));
  // A left-out z means 1 for a scale but 0 for a Vector3 field such as spot. A scale of 0 would
  // flatten the object.
  EXPECT_EQ(later->transform().localScale(), (Vector3{2, 3, 1})) << "{x, y} scale keeps z at 1";
  EXPECT_EQ(inner->transform().localScale(), (Vector3{4, 5, 1})) << "[x, y] scale keeps z at 1";
}

// --- prefab instances --------------------------------------------------------------------------------

TEST_F(LoaderTest, PrefabInstancesTakeOverridesAndBindTheirOwnReferences) {
  BuildResult built = buildScene("LoaderNested");
  ASSERT_TRUE(built.ok()) << built.error;
  GameObject* hero = findIn(built.roots, "Hero");
  GameObject* rival = findIn(built.roots, "Rival");
  ASSERT_TRUE(hero && rival) << "instances are renamed by their \"name\"";
  // The prefab's own root name must not survive next to the new names, or paths that start with it
  // would still find something.
  EXPECT_EQ(findIn(built.roots, "Critter"), nullptr);

  EXPECT_EQ(hero->transform().localPosition(), (Vector3{10, 20, 0})) << "the instance's position replaces the prefab's";
  EXPECT_EQ(hero->transform().localScale(), (Vector3{0.5f, 0.5f, 0.5f})) << "keys the instance leaves out stay";
  EXPECT_EQ(rival->transform().localPosition(), (Vector3{1, 2, 0}));

  auto* heroProbe = hero->GetComponent<LoaderProbe>();
  auto* rivalProbe = rival->GetComponent<LoaderProbe>();
  ASSERT_TRUE(heroProbe && rivalProbe);
  EXPECT_EQ(heroProbe->target.get(), nullptr) << "an override to null clears the prefab's reference";
  // The marker and the null target are fields of the same component: an override replaces the
  // fields it names and leaves the others as the prefab set them.
  EXPECT_EQ(heroProbe->speed, 1.0f);
  EXPECT_EQ(rivalProbe->target.get(), findIn(built.roots, "Rival/Body")) << "each instance binds its own body";
  ASSERT_NE(heroProbe->marker.get(), nullptr);
  EXPECT_EQ(&heroProbe->marker->gameObject(), findIn(built.roots, "Hero/Body"));

  auto* heroEye = componentAt<LoaderProbe>(built.roots, "Hero/Body/Eye");
  auto* rivalEye = componentAt<LoaderProbe>(built.roots, "Rival/Body/Eye");
  ASSERT_TRUE(heroEye && rivalEye);
  // The two instances are compared side by side: the overridden eye reads 9 and the other still 5.
  // Writing overrides into the cached prefab document would give 9 in both, depending on build
  // order.
  EXPECT_EQ(heroEye->speed, 9.0f) << "override on a child path";
  EXPECT_EQ(rivalEye->speed, 5.0f) << "an override must not leak into the shared prefab";

  // The scene's own references into instances use the instances' new names.
  auto* spectator = componentAt<LoaderProbe>(built.roots, "Spectator");
  ASSERT_NE(spectator, nullptr);
  // The scene's path goes through the renamed root and down into the prefab's own children, so
  // scene references can bind only after the instances are built and renamed.
  EXPECT_EQ(spectator->target.get(), findIn(built.roots, "Hero/Body/Eye"));
  ASSERT_NE(spectator->marker.get(), nullptr);
  EXPECT_EQ(&spectator->marker->gameObject(), findIn(built.roots, "Rival/Body"));
}

TEST_F(LoaderTest, PrefabNestedInAPrefabResolvesInTheFileThatWroteIt) {
  BuildResult built = buildScene("LoaderNested");
  ASSERT_TRUE(built.ok()) << built.error;
  auto* leader = componentAt<LoaderProbe>(built.roots, "Team/Leader");
  ASSERT_NE(leader, nullptr);
  // One component carries references from two scopes: target is read against the root of the team
  // prefab, while marker finds the body inside the nested instance. Resolving both from the
  // outermost file would miss, as neither path is written from the scene's roots.
  EXPECT_EQ(leader->target.get(), findIn(built.roots, "Team")) << "the team prefab's override points at its own root";
  ASSERT_NE(leader->marker.get(), nullptr);
  EXPECT_EQ(&leader->marker->gameObject(), findIn(built.roots, "Team/Leader/Body"));
  EXPECT_NE(componentAt<LoaderProbe>(built.roots, "Team/Leader/Body/Eye"), nullptr);
}

TEST_F(LoaderTest, BuildRunsNoLifecycleHook) {
  BuildResult built = buildScene("LoaderNested");
  ASSERT_TRUE(built.ok()) << built.error;
  // Covers a plain scene object, a prefab root, a child deep in a prefab and a prefab inside a
  // prefab, as each could be built along a different route.
  for (const char* path : {"Spectator", "Hero", "Hero/Body/Eye", "Team/Leader"}) {
    auto* probe = componentAt<LoaderProbe>(built.roots, path);
    ASSERT_NE(probe, nullptr) << path;
    EXPECT_EQ(probe->awakeCalls, 0) << path << " was awoken while detached";
    EXPECT_EQ(probe->gameObject().scene(), nullptr) << path;
  }
  // The finished roots stay with the caller; adopting them into a scene is a separate step, which
  // is what lets a failed load leave the old scene alone.
  EXPECT_EQ(runtime.activeScene().rootCount(), 0u);
}

TEST_F(LoaderTest, FieldOverriddenTwiceTakesTheLastValue) {
  // The second list is longer: its references must bind into the final storage.
  SceneFile file;
  // The document comes from a string here, so the names a file load would supply are set by hand.
  // The second one is the file name that error messages begin with.
  file.resourcePath = "Scenes/LoaderTwice";
  file.file = "Scenes/LoaderTwice.json";
  std::string error;
  ASSERT_TRUE(parseJson(R"({"objects": [
      {"prefab": "Prefabs/LoaderCritter", "name": "Hero", "overrides": [
        {"component": "LoaderProbe", "fields": {"targets": ["Hero"], "speed": 2}},
        {"component": "LoaderProbe", "fields": {"targets": ["Hero/Body", "Hero", "Hero", "Hero", "Hero/Body/Eye"]}}
      ]}]})",
                        file.file, file.doc, error))
      << error;
  BuildResult built = buildObjectTree(runtime, file);
  ASSERT_TRUE(built.ok()) << built.error;
  auto* probe = componentAt<LoaderProbe>(built.roots, "Hero");
  ASSERT_NE(probe, nullptr);
  // Overrides merge field by field: the second entry does not mention speed, so the 2 from the
  // first one stays.
  EXPECT_EQ(probe->speed, 2.0f);
  // A repeated list is replaced, not appended to: one entry followed by five gives 5, not 6.
  // Growing from one to five also moves the elements, so a reference recorded against the first
  // storage would be bound into freed memory.
  ASSERT_EQ(probe->targets.size(), 5u);
  EXPECT_EQ(probe->targets[0].get(), findIn(built.roots, "Hero/Body"));
  EXPECT_EQ(probe->targets[3].get(), findIn(built.roots, "Hero"));
  EXPECT_EQ(probe->targets[4].get(), findIn(built.roots, "Hero/Body/Eye"));
}

// --- bad input -----------------------------------------------------------------------------------------

struct BadCase {
  // Becomes part of the generated test's name, so it must be unique and hold only letters, digits
  // and underscores.
  const char* name;
  std::string text;
  std::string at;     // JSON path (or line:column) the error must name
  std::string reason; // a fragment of the reason
};
// Prints just the name; the default output for a parameter would not show which case failed in
// readable form.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// Component 0 of "A" is a marker and component 1 takes the given fields, which is the position
// kFields spells out. "B" and "B/C" give reference cases something to find: "B/C" exists but has
// no marker, while "B/Nowhere" does not exist at all.
std::string withFields(const std::string& fields) {
  return R"({"objects": [{"name": "A", "components": [{"type": "LoaderMarker"},
            {"type": "LoaderFields", "fields": {)" +
         fields + "}}]}, {\"name\": \"B\", \"children\": [{\"name\": \"C\"}]}]}";
}
// "Before" takes index 0, so the instance is always /objects/1, and a failure there also has a
// finished root to throw away. The text after the prefab must start with a comma. The prefab is
// pasted in raw and has to be JSON-escaped already: "a\\\\b" in C++ is a\\b in JSON and a\b once
// parsed.
std::string instanceOf(const std::string& prefab, const std::string& extra = "") {
  return R"({"objects": [{"name": "Before"}, {"prefab": ")" + prefab + "\"" + extra + "}]}";
}
// Must stay above the table, whose entries are built from it at startup; within one source file
// such variables are initialized in order of definition.
const std::string kFields = "/objects/0/components/1/fields/";

// The numbers sit just past a limit: 4294967296 is 2^32 and would be cut to 0 in a 32-bit int,
// 18446744073709551615 is 2^64-1 and would wrap to -1 as a signed 64-bit value, and 1e999 exceeds
// a double, so parsing itself fails with a line number. For mistakes inside a prefab the expected
// place names the prefab's file, and for a cycle the file that closes the loop: A includes B, and
// the error points into B.
const BadCase kBadCases[] = {
    {"UnknownTopLevelKey", R"({"objects": [], "camera": {}})", "/camera", "unknown key"},
    {"ObjectsNotAnArray", R"({"objects": {"name": "A"}})", "/objects", "expected an array"},
    {"DocumentNotAnObject", R"([1, 2])", "/", "expected an object"},
    {"ObjectWithoutName", R"({"objects": [{"active": true}]})", "/objects/0", "missing \"name\""},
    {"UnknownObjectKey", R"({"objects": [{"name": "A", "colour": "red"}]})", "/objects/0/colour", "unknown key"},
    {"UnknownComponentType", R"({"objects": [{"name": "A", "components": [
        {"type": "LoaderMarker"}, {"type": "LoaderNoSuch"}]}]})",
     "/objects/0/components/1/type", "unknown component type \"LoaderNoSuch\""},
    {"UnknownField", withFields(R"("sped": 1)"), kFields + "sped", "unknown field \"sped\""},
    {"FloatGivenText", withFields(R"("speed": "fast")"), kFields + "speed", "expected a number, got string"},
    {"IntGivenFraction", withFields(R"("count": 2.5)"), kFields + "count", "whole number"},
    {"IntPastIntRange", withFields(R"("count": 4294967296)"), kFields + "count", "out of range"},
    {"IntPastInt64Range", withFields(R"("count": 18446744073709551615)"), kFields + "count", "out of range"},
    {"BoolGivenNumber", withFields(R"("flag": 1)"), kFields + "flag", "expected true or false"},
    {"ColourComponentAboveOne", withFields(R"("tint": [1.5, 0, 0])"), kFields + "tint", "between 0 and 1"},
    {"ColourBadHex", withFields(R"("hexTint": "#12345")"), kFields + "hexTint", "\"#12345\""},
    {"Vector2GivenThreeNumbers", withFields(R"("offset": [1, 2, 3])"), kFields + "offset", "got 3"},
    {"RectMissingHeight", withFields(R"("area": {"x": 0, "y": 0, "width": 1})"), kFields + "area",
     "missing \"height\""},
    {"EnumGivenText", withFields(R"("gait": "gallop")"), kFields + "gait", "whole number"},
    {"FixedArrayWrongSize", withFields(R"("splits": [1, 2])"), kFields + "splits", "array of 3"},
    {"VectorElementWrongType", withFields(R"("laps": [1, 2, "three"])"), kFields + "laps/2", "whole number"},
    {"NumberTooLargeForJson", "{\"objects\": [\n  {\"name\": \"A\", \"x\": 1e999}\n]}", "Scenes/LoaderBad.json:2:",
     "1e999"},
    {"UnresolvedReference", withFields(R"("target": "B/Nowhere")"), kFields + "target",
     "no object at path \"B/Nowhere\""},
    {"UnresolvedReferenceInList", withFields(R"("waypoints": ["B", "B/D"])"), kFields + "waypoints/1", "\"B/D\""},
    {"ReferenceToObjectWithoutTheComponent", withFields(R"("marker": "B/C")"), kFields + "marker",
     "\"B/C\" has no LoaderMarker component"},
    {"ReferenceGivenNumber", withFields(R"("target": 5)"), kFields + "target", "expected an object path or null"},
    {"UnknownLayer", R"({"objects": [{"name": "A", "layer": "Lava"}]})", "/objects/0/layer", "unknown layer \"Lava\""},
    {"UnknownTransformKey", R"({"objects": [{"name": "A", "transform": {"pos": [1, 2]}}]})",
     "/objects/0/transform/pos", "unknown transform key"},
    {"MissingPrefab", instanceOf("Prefabs/LoaderNoSuch"), "/objects/1/prefab", "\"Prefabs/LoaderNoSuch\""},
    {"PrefabWithTwoRoots", instanceOf("Prefabs/LoaderTwoRoots"), "/objects/1/prefab", "exactly one root"},
    {"PrefabIncludesItself", instanceOf("Prefabs/LoaderSelf"),
     "Prefabs/LoaderSelf.prefab.json: /objects/0/children/0/prefab", "contains itself"},
    {"PrefabCycleThroughAnother", instanceOf("Prefabs/LoaderLoopA"),
     "Prefabs/LoaderLoopB.prefab.json: /objects/0/children/0/prefab", "\"Prefabs/LoaderLoopA\" contains itself"},
    {"ErrorInsideAPrefab", instanceOf("Prefabs/LoaderBadField"),
     "Prefabs/LoaderBadField.prefab.json: /objects/0/components/0/fields/speed", "expected a number"},
    {"PrefabPathGoesUp", instanceOf("../x"), "/objects/1/prefab", "not a valid resource path"},
    {"PrefabPathAbsolute", instanceOf("/abs"), "/objects/1/prefab", "not a valid resource path"},
    {"PrefabPathEmptySegment", instanceOf("a//b"), "/objects/1/prefab", "not a valid resource path"},
    {"PrefabPathBackslash", instanceOf("a\\\\b"), "/objects/1/prefab", "not a valid resource path"},
    {"OverrideOfMissingChild", instanceOf("Prefabs/LoaderCritter", R"(, "overrides": [{"path": "Body/Nose",
        "component": "LoaderProbe", "fields": {}}])"),
     "/objects/1/overrides/0/path", "no object \"Body/Nose\""},
    {"OverrideOfMissingComponent", instanceOf("Prefabs/LoaderCritter", R"(, "overrides": [{"path": "Body",
        "component": "LoaderProbe", "fields": {"speed": 1}}])"),
     "/objects/1/overrides/0/component", "\"Body\" has no LoaderProbe component"},
    {"OverrideOfUnknownField", instanceOf("Prefabs/LoaderCritter", R"(, "overrides": [{"path": "Body/Eye",
        "component": "LoaderProbe", "fields": {"sped": 1}}])"),
     "/objects/1/overrides/0/fields/sped", "unknown field"},
};

class SceneLoaderRejects : public LoaderTest, public testing::WithParamInterface<BadCase> {};

// Runs once per table entry; every check applies to each kind of failure, whether it arises in
// parsing, building or binding.
TEST_P(SceneLoaderRejects, WithFilePathAndReasonAndBuildsNothing) {
  const BadCase& c = GetParam();
  SceneFile file;
  file.resourcePath = "Scenes/LoaderBad";
  file.file = "Scenes/LoaderBad.json";
  std::string error;
  BuildResult built;
  // Both stages report into the same result: when parsing fails, its message is copied over and
  // the roots stay empty, so the checks below need not know which stage refused the text.
  if (parseJson(c.text, file.file, file.doc, error)) built = buildObjectTree(runtime, file);
  else built.error = error;

  EXPECT_FALSE(built.ok()) << "accepted:\n" << c.text;
  EXPECT_TRUE(built.roots.empty()) << built.roots.size() << " roots were handed back with the error";
  // Checked while the result is still in scope, so probes made before the mistake was met must
  // already be destroyed by the builder and not merely handed back for the caller to drop.
  EXPECT_EQ(LoaderProbe::live, 0) << "components of the failed build are still alive";
  EXPECT_EQ(runtime.activeScene().rootCount(), 0u);
  // The outermost file comes first even when the mistake is in a prefab; the prefab's own file and
  // place then follow further along, which is why the next check searches the whole text.
  EXPECT_TRUE(built.error.starts_with("Scenes/LoaderBad.json")) << built.error;
  EXPECT_NE(built.error.find(c.at), std::string::npos) << "expected the place \"" << c.at << "\" in: " << built.error;
  EXPECT_NE(built.error.find(c.reason), std::string::npos)
      << "expected the reason \"" << c.reason << "\" in: " << built.error;
  EXPECT_EQ(built.error.find('\n'), std::string::npos) << "one line: " << built.error;
}

INSTANTIATE_TEST_SUITE_P(BadInput, SceneLoaderRejects, testing::ValuesIn(kBadCases),
                         [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST_F(LoaderTest, SyntaxErrorNamesFileLineAndColumn) {
  BuildResult built = buildScene("LoaderSyntaxError");
  EXPECT_FALSE(built.ok());
  EXPECT_TRUE(built.roots.empty());
  // The second object on line 4 lacks the comma before it.
  EXPECT_TRUE(built.error.starts_with("Scenes/LoaderSyntaxError.json:4:5: ")) << built.error;
}

TEST_F(LoaderTest, DeeplyNestedChildrenAreRefusedNotOverflowed) {
  std::string text = R"({"objects": [)";
  // Each level adds an object and an array, so the document nests about 100000 deep. Recursion
  // with one stack frame per level would be likely to run out of stack, so the builder needs a
  // depth limit.
  constexpr int kDepth = 50000;
  for (int i = 0; i < kDepth; ++i) text += R"({"name": "n", "children": [)";
  for (int i = 0; i < kDepth; ++i) text += "]}";
  text += "]}";
  SceneFile file;
  file.resourcePath = "Scenes/LoaderDeep";
  file.file = "Scenes/LoaderDeep.json";
  std::string error;
  // Parsing has to succeed here: the refusal under test is the tree builder's, and a parser that
  // gave up first would hide it.
  ASSERT_TRUE(parseJson(text, file.file, file.doc, error)) << error;
  BuildResult built = buildObjectTree(runtime, file);
  EXPECT_FALSE(built.ok());
  EXPECT_TRUE(built.roots.empty());
  EXPECT_TRUE(built.error.starts_with("Scenes/LoaderDeep.json: /objects/0/children/0/children/0/")) << built.error;
  EXPECT_NE(built.error.find("deep"), std::string::npos) << built.error;
}

TEST_F(LoaderTest, SceneNamesThatAreNotPlainNamesAreRefused) {
  // A scene is asked for by bare name, with the folder and extension supplied by the loader. The
  // second and third entries lead to a scene that does exist, so they can fail only because of how
  // the name is written.
  for (const char* name : {"", "../Scenes/LoaderFields", "Scenes/LoaderFields", "Loader Fields", "LoaderFields.json"}) {
    BuildResult built = buildScene(name);
    EXPECT_FALSE(built.ok()) << "\"" << name << "\" was accepted";
    EXPECT_TRUE(built.roots.empty()) << name;
  }
  // A well-formed name without a file fails too, and the message has to give the full resource
  // path and not just the name.
  BuildResult missing = buildScene("LoaderNoSuchScene");
  EXPECT_FALSE(missing.ok());
  EXPECT_NE(missing.error.find("Scenes/LoaderNoSuchScene"), std::string::npos) << missing.error;
}

// --- through the runtime ---------------------------------------------------------------------------------

TEST_F(LoaderTest, BrokenSceneKeepsTheOldScene) {
  ASSERT_TRUE(runtime.loadSceneNow("LoaderNested"));
  GameObject* hero = runtime.find("Hero");
  ASSERT_NE(hero, nullptr);
  // Taken after the good load and compared after the bad one: a higher count would mean leftovers
  // of the broken scene, a lower one that part of the old scene was destroyed.
  const int liveBefore = LoaderProbe::live;
  const std::size_t rootsBefore = runtime.activeScene().rootCount();

  // Created only now, so the single error expected below can come from the broken load alone.
  LogCapture log;
  EXPECT_FALSE(runtime.loadSceneNow("LoaderBroken"));
  EXPECT_TRUE(runtime.sceneLoadFailed());
  EXPECT_EQ(runtime.activeScene().name(), "LoaderNested");
  EXPECT_EQ(runtime.activeScene().rootCount(), rootsBefore);
  // Compares addresses, not names: a scene torn down and loaded again would also have a "Hero",
  // but with awakeCalls started afresh.
  EXPECT_EQ(runtime.find("Hero"), hero);
  EXPECT_EQ(runtime.find("Fine"), nullptr) << "the broken scene's first object was kept";
  EXPECT_EQ(LoaderProbe::live, liveBefore);
  EXPECT_EQ(LoaderProbe::destroyCalls, 0) << "the old scene was torn down";
  EXPECT_EQ(hero->GetComponent<LoaderProbe>()->awakeCalls, 1);
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("Scenes/LoaderBroken.json: /objects/1/components/0/type"), std::string::npos)
      << log.errors[0];
}

TEST_F(LoaderTest, LoadedSceneAwakesWithReferencesBound) {
  ASSERT_TRUE(runtime.loadSceneNow("LoaderNested"));
  // "Hero" is left out because its target is overridden to null, so its flag would be false even
  // with correct binding.
  for (const char* path : {"Spectator", "Rival", "Team/Leader"}) {
    GameObject* o = runtime.find(path);
    ASSERT_NE(o, nullptr) << path;
    auto* probe = o->GetComponent<LoaderProbe>();
    EXPECT_EQ(probe->awakeCalls, 1) << path;
    EXPECT_TRUE(probe->targetSetInAwake) << path << " saw an unbound reference in Awake";
  }
}

TEST_F(LoaderTest, InstantiateAdoptsIntoTheSceneAndRunsAwake) {
  ASSERT_TRUE(runtime.loadSceneNow("LoaderNested"));
  const std::size_t rootsBefore = runtime.activeScene().rootCount();

  GameObject* critter = Instantiate("Prefabs/LoaderCritter");
  ASSERT_NE(critter, nullptr);
  EXPECT_EQ(critter->scene(), &runtime.activeScene());
  // The prefab has a body and an eye as well, but only its root counts as a scene root.
  EXPECT_EQ(runtime.activeScene().rootCount(), rootsBefore + 1);
  EXPECT_EQ(runtime.find("Critter"), critter);
  EXPECT_TRUE(critter->activeInHierarchy());
  auto* probe = critter->GetComponent<LoaderProbe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->awakeCalls, 1);
  EXPECT_TRUE(probe->inSceneInAwake);
  // Fixes the order inside Instantiate: bind references, adopt into the scene, then run Awake.
  // Running Awake any earlier would clear one of these two flags.
  EXPECT_TRUE(probe->targetSetInAwake);
  EXPECT_EQ(probe->target.get(), runtime.find("Critter/Body"));
  EXPECT_EQ(runtime.find("Critter/Body/Eye")->GetComponent<LoaderProbe>()->awakeCalls, 1);

  // The parent lies inside another instance that already has a "Body" above it, so a reference
  // looked up by name from the scene or from the parent would find the wrong one.
  GameObject* parent = runtime.find("Hero/Body");
  GameObject* child = Instantiate("Prefabs/LoaderCritter", parent);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->parent(), parent);
  EXPECT_EQ(runtime.find("Hero/Body/Critter"), child);
  EXPECT_EQ(child->GetComponent<LoaderProbe>()->target.get(), runtime.find("Hero/Body/Critter/Body"))
      << "a second instance binds to its own body, not the first one's";
}

TEST_F(LoaderTest, InstantiateOfABrokenOrMissingPrefabGivesNullAndLogs) {
  ASSERT_TRUE(runtime.loadSceneNow("LoaderNested"));
  const std::size_t rootsBefore = runtime.activeScene().rootCount();
  const int liveBefore = LoaderProbe::live;
  LogCapture log;

  EXPECT_EQ(Instantiate("Prefabs/LoaderBadField"), nullptr);
  // Asserted before the line is read, since indexing an empty vector is undefined. The capture is
  // not cleared between the two calls, so the second failure is expected at index 1.
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("Prefabs/LoaderBadField.prefab.json: /objects/0/components/0/fields/speed"),
            std::string::npos)
      << log.errors[0];

  EXPECT_EQ(Instantiate("Prefabs/LoaderNoSuch"), nullptr);
  ASSERT_EQ(log.errors.size(), 2u);
  EXPECT_NE(log.errors[1].find("Prefabs/LoaderNoSuch"), std::string::npos) << log.errors[1];

  EXPECT_EQ(runtime.activeScene().rootCount(), rootsBefore);
  EXPECT_EQ(LoaderProbe::live, liveBefore);
}

// --- resources --------------------------------------------------------------------------------------------

TEST(ResourcePaths, OnlyPathsInsideTheAssetFoldersAreValid) {
  struct Case {
    std::string path;
    bool valid;
  };
  // Only whole segments "." and ".." are refused, so "..a/b.." passes. Colons and backslashes are
  // refused on every platform, since Windows reads them as drive and separator. The last entry
  // needs its length of 3: built from a plain literal, the string would end at the zero byte and
  // be the valid path "a".
  const Case cases[] = {
      {"Booster", true},       {"Maps/jungle1", true},  {"Fonts/shop_font_xml", true},
      {"Prefabs/a.b", true},   {"..a/b..", true},       {"", false},
      {"/abs", false},         {"../x", false},         {"a/../b", false},
      {"a/..", false},         {"./a", false},          {"a/./b", false},
      {"a//b", false},         {"a/", false},           {"a\\b", false},
      {"C:/x", false},         {"a:b", false},          {std::string("a\0b", 3), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Resources::isValidPath(c.path), c.valid) << "\"" << c.path << "\"";
}

// An installed game looks only beside itself; a build tree's folders are for a program that has
// no installed folder beside it (the build tree's own, and Android's, where there is no program dir).
TEST(ResourceRoots, InstalledAssetsBesideTheProgramWinAlone) {
  namespace fs = std::filesystem;
  testsupport::TempDir tmp("roots");
  const fs::path prefix = tmp.path() / "moved", installed = prefix / "share/critterdash/assets";
  const fs::path built = tmp.path() / "build/assets", sources = tmp.path() / "src/assets";
  // The folders must really exist, because the lookup depends on it: the "gone" folder in the last
  // case is never created and has to drop out of the result.
  for (const fs::path& dir : {prefix / "bin", installed, built, sources}) fs::create_directories(dir);
  // From moved/bin this leads to the installed folder. From build it leads to a share folder
  // directly under the temporary one, which is not created, so those cases fall back to the
  // configured folders.
  const fs::path rel = "../share/critterdash/assets";
  struct Case {
    const char* what;
    fs::path programDir;
    // Paths compare by spelling, not by what they lead to, so a result still containing "bin/.."
    // would not equal the expected folder. That also makes the trailing-slash case worth having.
    std::vector<fs::path> configured, expected;
  };
  const Case cases[] = {
      {"installed", prefix / "bin", {built, sources}, {installed}},
      {"installed, base path with a trailing slash", prefix / "bin/", {built, sources}, {installed}},
      {"build tree", tmp.path() / "build", {built, sources}, {built, sources}},
      {"no program folder", {}, {built, sources}, {built, sources}},
      {"a configured folder that is gone", tmp.path() / "build", {built, tmp.path() / "gone"}, {built}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Resources::rootsFor(c.programDir, rel, c.configured), c.expected) << c.what;
  // The install can be moved: the build gives the folder relative to the program's.
  EXPECT_TRUE(Resources::installedAssets().is_relative()) << Resources::installedAssets();
}

// Android's single asset root is the empty path: a resource is then the bare relative path
// SDL_RWFromFile looks up in the APK, and the path check still keeps it inside.
TEST(ResourceRoots, AnEmptyRootGivesTheBareRelativePath) {
  namespace fs = std::filesystem;
  testsupport::TempDir tmp("empty_root");
  fs::create_directories(tmp.path() / "Tables/Booster.xml"); // a folder by a resource's name is skipped
  { std::ofstream(tmp.path() / "Tables/Booster.txt") << "boost\n"; }
  // The current directory belongs to the whole process, and an empty root resolves against it, so
  // it is saved here and put back below.
  const fs::path before = fs::current_path();
  fs::current_path(tmp.path());
  Resources::setRoots({fs::path()});
  const auto found = Resources::locate("Tables/Booster", TextAsset::extensions());
  const auto booster = Resources::Load<TextAsset>("Tables/Booster");
  // This leaves the folder and comes straight back to the same existing file, and the next path
  // names that file in full. Both can fail only through the path check, not because nothing is
  // there.
  const auto upward = Resources::locate("../" + tmp.path().filename().string() + "/Tables/Booster", TextAsset::extensions());
  const auto absolute = Resources::locate((tmp.path() / "Tables/Booster").string(), TextAsset::extensions());
  // Restored before the first assertion, because a failing ASSERT returns at once and would leave
  // later tests in this directory, which is removed with the TempDir.
  fs::current_path(before);
  Resources::setRoots(Resources::defaultRoots());

  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->string(), "Tables/Booster.txt");
  ASSERT_NE(booster, nullptr);
  EXPECT_EQ(booster->text, "boost\n");
  EXPECT_FALSE(upward.has_value()) << *upward;
  EXPECT_FALSE(absolute.has_value()) << *absolute;
}

TEST_F(LoaderTest, LoadSharesOneCopyPerPath) {
  auto text = Resources::Load<TextAsset>("LoaderText");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "shared text\n");
  // Compares the results themselves, not their text: a second read of the file would give equal
  // contents in another object.
  EXPECT_EQ(Resources::Load<TextAsset>("LoaderText"), text);

  auto prefab = Resources::Load<Prefab>("Prefabs/LoaderCritter");
  ASSERT_NE(prefab, nullptr);
  EXPECT_EQ(Resources::Load<Prefab>("Prefabs/LoaderCritter"), prefab);
}

TEST_F(LoaderTest, MissingOrRefusedResourceIsLoggedOnce) {
  LogCapture log;
  EXPECT_EQ(Resources::Load<TextAsset>("LoaderMissing"), nullptr);
  EXPECT_EQ(Resources::Load<TextAsset>("LoaderMissing"), nullptr);
  // Two failing calls, one line: code that asks for a missing asset every frame must not flood the
  // log.
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("\"LoaderMissing\""), std::string::npos) << log.errors[0];

  // The file exists just above the root; the path must still be refused.
  log.errors.clear();
  EXPECT_EQ(Resources::Load<TextAsset>("../data/LoaderText"), nullptr);
  EXPECT_EQ(Resources::Load<TextAsset>("../data/LoaderText"), nullptr);
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("not a valid resource path"), std::string::npos) << log.errors[0];
}

TEST_F(LoaderTest, LocateRefusesPathsThatLeaveTheRoots) {
  // The control for the two refusals below: the file is there and is found by its plain path, so
  // they are not just reports of a missing file.
  EXPECT_TRUE(Resources::locate("LoaderText", TextAsset::extensions()).has_value());
  EXPECT_FALSE(Resources::locate("../data/LoaderText", TextAsset::extensions()).has_value());
  EXPECT_FALSE(Resources::locate(std::string(CD_TEST_DATA_DIR) + "/LoaderText", TextAsset::extensions()).has_value());
}

} // namespace
