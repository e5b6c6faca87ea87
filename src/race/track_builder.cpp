// Track building: turns the level template's groups into working track objects.
#include <cstring>
#include <string>

#include "platform/core/component_registry.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_loader.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "race/game_screen.h"
#include "race/map_object_names.h"
#include "race/revival_object.h"
#include "race/skill_random.h"

using platform::BoxCollider2D;
using platform::GameObject;
using platform::Transform;
using platform::Vector2;
using platform::Vector3;

CD_REGISTER_COMPONENT(GamePlay::SkillRandom, "GamePlay.SkillRandom",
                      .field("skillType", &GamePlay::SkillRandom::skillType));
CD_REGISTER_COMPONENT(GamePlay::RevivalObject, "GamePlay.RevivalObject",
                      .field("revialIndex", &GamePlay::RevivalObject::revialIndex));

namespace GamePlay {
namespace {

/// Tall trigger strip that every animal passing the point crosses, whatever its height.
constexpr Vector2 kStripSize{20, 1000}; // template units

// Ends only when GetComponent finds no box, so it depends on a destroyed component no longer being
// found at once; otherwise it would loop forever.
void removeBoxes(GameObject& object) {
  while (auto* box = object.GetComponent<BoxCollider2D>()) platform::Destroy(box);
}

BoxCollider2D& addBox(GameObject& object, Vector2 size, bool trigger, Vector2 offset = {}) {
  auto* box = object.AddComponent<BoxCollider2D>();
  box->size = size;
  box->isTrigger = trigger;
  box->offset = offset;
  return *box;
}

// Turns a template object into a trigger in place. The template's own boxes go first, so the strip
// is the only box left on it.
void replaceWithStrip(GameObject& object, const char* name) {
  object.setName(name);
  removeBoxes(object);
  addBox(object, kStripSize, true);
}

/// An instance of `prefab` at the marker's world position, moved into `container`; null (with
/// the loader's log line, and `prefab` in `unmade` if that is still empty) when the prefab
/// cannot be made.
GameObject* placeItem(const char* prefab, const char* name, GameObject& marker, GameObject* container,
                      bool flattenScale, std::string& unmade) {
  if (!unmade.empty()) return nullptr; // the race is off already; one line about it is enough
  GameObject* item = platform::Instantiate(prefab);
  if (!item) {
    if (unmade.empty()) unmade = prefab;
    return nullptr;
  }
  item->setName(name);
  item->transform().setPosition(marker.transform().position());
  // Overwrites the prefab's whole scale: x and y become 1 and z becomes 0.
  if (flattenScale) item->transform().setLocalScale({1, 1, 0});
  if (container) item->SetParent(container, true);
  return item;
}

void shift(GameObject& object, Vector3 by) { object.transform().setPosition(object.transform().position() + by); }

} // namespace

// Walks the template's groups and hands each to the builder for its name; a group with any other
// name is left as it stands. The builders come in two kinds: some rework the template's children
// in place, others put a prefab at each child's position and destroy the child.
void GameScreen::setupMap(GameObject& mObject) {
  // Made before the walk because createGrounds needs it as the parent of its marks. With zero
  // position and unit scale, a ground's local position can be copied to its mark unchanged, and
  // the two coincide as long as the ground group itself is neither moved nor scaled.
  GameObject* markGrounds = gameObject().runtime().createObject(MapObjectNames::MarkGrounds, &mObject);
  markGrounds->transform().setLocalPosition({0, 0, 0});
  markGrounds->transform().setLocalScale({1, 1, 1});

  const std::size_t count = mObject.childCount();
  for (std::size_t i = 0; i < count; ++i) {
    GameObject& group = mObject.child(i);
    Transform& t = group.transform();
    const std::string& name = group.name();
    if (name == MapObjectNames::MarkObject) createMarkObjects(t);
    else if (name == MapObjectNames::BoostObject) createBoosterObjects(t);
    else if (name == MapObjectNames::SpringsObject) createSpringsObjects(t);
    else if (name == MapObjectNames::HoleObject) createHoles(t);
    else if (name == MapObjectNames::Coin) createCoins(t);
    else if (name == MapObjectNames::SkillObject) createSkillRandoms(t);
    else if (name == MapObjectNames::RevivalObject) createRevivalObjects(t);
    else if (name == MapObjectNames::GroundObject) createGrounds(t, markGrounds->transform());
    else if (name == MapObjectNames::FinishObject) createFinishObject(t);
  }
  // Does not depend on any group, so every level gets its lower boundary.
  createDeadLine();
}

void GameScreen::createMarkObjects(Transform& parent) {
  GameObject& group = parent.gameObject();
  const std::size_t count = group.childCount();
  for (std::size_t i = 0; i < count; ++i) replaceWithStrip(group.child(i), MapObjectNames::MarkObject);
}

void GameScreen::createBoosterObjects(Transform& parent) {
  GameObject& group = parent.gameObject();
  const std::size_t count = group.childCount();
  for (std::size_t i = 0; i < count; ++i) {
    GameObject& marker = group.child(i);
    if (GameObject* booster =
            placeItem("Booster", MapObjectNames::BoostObject, marker, boosterLayer.get(), true, unmadeItem_)) {
      addBox(*booster, {0.9f, 0.2f}, true);
      // The shift is half the box size, and the box is centred on the booster. The marker's point
      // thus becomes the box's top left corner: x runs from 0 to 0.9 and y from 0 to -0.2 relative
      // to it.
      shift(*booster, {0.45f, -0.1f, 0});
    }
    // Also done when no prefab could be made, so the marker does not stay in the track. The loop
    // counts by index up to a total taken beforehand, so it needs a destroyed child to keep its
    // place until the loop is over; if the children moved up at once, every second marker would be
    // skipped.
    platform::Destroy(&marker);
  }
}

void GameScreen::createSpringsObjects(Transform& parent) {
  GameObject& group = parent.gameObject();
  const std::size_t count = group.childCount();
  for (std::size_t i = 0; i < count; ++i) {
    GameObject& marker = group.child(i);
    // Unlike boosters and coins, springs get no box here and keep the prefab's own scale.
    if (GameObject* springs =
            placeItem("Springs", MapObjectNames::SpringsObject, marker, springsLayer.get(), false, unmadeItem_))
      shift(*springs, {0.2f, -0.3f, 0});
    platform::Destroy(&marker);
  }
}

// Holes stay the template's own objects and keep their shape. Only the first box found becomes a
// trigger, and a hole without a box is merely renamed.
void GameScreen::createHoles(Transform& parent) {
  GameObject& group = parent.gameObject();
  const std::size_t count = group.childCount();
  for (std::size_t i = 0; i < count; ++i) {
    GameObject& hole = group.child(i);
    hole.setName(MapObjectNames::HoleObject);
    if (auto* box = hole.GetComponent<BoxCollider2D>()) box->isTrigger = true;
  }
}

void GameScreen::createCoins(Transform& parent) {
  GameObject& group = parent.gameObject();
  const std::size_t count = group.childCount();
  for (std::size_t i = 0; i < count; ++i) {
    GameObject& marker = group.child(i);
    // No shift here: the coin's centre sits on the marker's point, with a trigger reaching 0.15 to
    // each side.
    if (GameObject* coin = placeItem("Coin", MapObjectNames::Coin, marker, coinLayer.get(), true, unmadeItem_))
      addBox(*coin, {0.3f, 0.3f}, true);
    platform::Destroy(&marker);
  }
}

void GameScreen::createSkillRandoms(Transform& parent) {
  GameObject& group = parent.gameObject();
  const std::size_t count = group.childCount();
  for (std::size_t i = 0; i < count; ++i) {
    GameObject& marker = group.child(i);
    if (GameObject* box =
            placeItem("SkillRandom", MapObjectNames::SkillObject, marker, skillRandomLayer.get(), false, unmadeItem_)) {
      shift(*box, {0.2f, -0.2f, 0});
      auto* skill = box->AddComponent<SkillRandom>();
      // The upper bound must be exclusive: a pool of four needs an index from 0 to 3. An empty
      // pool gives 0, which reads as LUA, as does any pool value outside 1 to 7. A kind listed
      // twice is more likely to be drawn.
      const int drawn = skills.empty() ? 0 : skills[platform::Random::Range(0, int(skills.size()))];
      skill->skillType = SkillRandom::getSkillType(drawn);
    }
    platform::Destroy(&marker);
  }
}

void GameScreen::createRevivalObjects(Transform& parent) {
  GameObject& group = parent.gameObject();
  const std::size_t count = group.childCount();
  for (std::size_t i = 0; i < count; ++i) {
    GameObject& point = group.child(i);
    replaceWithStrip(point, MapObjectNames::RevivalObject);
    // The index given to the point below is also its place in this list, which getRevivalPosition
    // looks up. That holds only if the list was empty when the group began. The stored position is
    // relative to the group.
    revivalPositions.push_back(point.transform().localPosition());
    point.AddComponent<RevivalObject>()->revialIndex = int(i);
  }
}

void GameScreen::createGrounds(Transform& parentTransform, Transform& markGounds) {
  GameObject& group = parentTransform.gameObject();
  const std::size_t count = group.childCount();
  for (std::size_t i = 0; i < count; ++i) {
    GameObject& ground = group.child(i);
    ground.setName(MapObjectNames::GroundObject);
    auto* body = ground.AddComponent<platform::Rigidbody2D>();
    // A kinematic body without gravity stays where the template put it and is not pushed by
    // whatever lands on it.
    body->setBodyType(platform::RigidbodyType2D::Kinematic);
    body->setGravityScale(0);
    const auto* box = ground.GetComponent<BoxCollider2D>();
    if (!box) {
      // A broken template; keep building the rest rather than reading a shape that is not there.
      platform::Log::error("level: ground piece ", platform::escapedForLog(ground.path(), platform::kLogPathChars),
                           " has no box shape");
      // Such a piece keeps its new name and its body but gets no mark.
      continue;
    }
    const float h = box->size.y;
    GameObject* mark = gameObject().runtime().createObject(MapObjectNames::MarkGround, &markGounds.gameObject());
    mark->transform().setLocalPosition(ground.transform().localPosition());
    // Template units become world units by dividing by 100. For h = 104 the box is 1 high and
    // centred at -0.52, so it runs from -0.02 to -1.02 and stops 0.02 short of both ends of the
    // 1.04 span below the mark. The height is positive only for h above 4.
    addBox(*mark, {0.1f, (h - 4) / 100}, false, {0, -h / 200});
  }
}

void GameScreen::createFinishObject(Transform& parent) {
  GameObject& group = parent.gameObject();
  const std::size_t count = group.childCount();
  for (std::size_t i = 0; i < count; ++i) replaceWithStrip(group.child(i), MapObjectNames::FinishObject);
}

void GameScreen::createDeadLine() {
  const auto mapLayer = gameObject().runtime().settings().layerIndex("Map");
  GameObject* line = gameObject().runtime().createObject(MapObjectNames::DeadLine);
  // With its box this covers x from -5 to 245 and y from -3.65 to -3.15. As a trigger it reports a
  // falling body without stopping it.
  line->transform().setPosition({120, -3.4f, 0});
  addBox(*line, {250, 0.5f}, true);
  deadLine = line;

  GameObject* hell = gameObject().runtime().createObject(MapObjectNames::HellObject);
  hell->transform().setPosition({120, -6, 0});
  // A solid floor under the trigger, with its top at -5.75, so a falling body crosses the line
  // first and is then held here.
  addBox(*hell, {250, 0.5f}, false);
  // If the settings have no "Map" layer, both objects stay on the layer they were created with.
  if (mapLayer) {
    line->setLayer(*mapLayer);
    hell->setLayer(*mapLayer);
  }
}

platform::Vector3 GameScreen::getRevivalPosition(int revivalIndex) const {
  if (revivalPositions.empty()) return {}; // a level without revival points: back to the start
  // With three points, index 1 gives the second; 3 or -1 falls through to the last one.
  if (revivalIndex >= 0 && std::size_t(revivalIndex) < revivalPositions.size()) return revivalPositions[revivalIndex];
  return revivalPositions.back();
}

} // namespace GamePlay
