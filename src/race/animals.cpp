/*
 * Builds the field of a race when the component wakes and keeps the racers in a list that other
 * code reads by index. The player's animal comes first, from the current roster choice and its
 * upgrade levels; the rivals follow from the current world's table and level. Both go through one
 * routine that places a template instance, sets its layers and hands its Animal component the
 * speeds and the game screen. A missing template, table or level fails the scene load and ends the
 * building there.
 */
#include "race/animals.h"

#include <string>

#include "core/attr.h"
#include "core/roster.h"
#include "core/upgrade_info.h"
#include "platform/core/component_registry.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_loader.h"
#include "platform/render/animator.h"
#include "platform/render/sprite_renderer.h"
#include "race/animal.h"
#include "race/game_screen.h"
#include "race/rival_table.h"

namespace GamePlay {

using platform::GameObject;
using platform::Log;

namespace {
// Start line, local to this container: the player behind the seven rivals, 0.7 apart.
constexpr float kStartX = -3.5f;
constexpr float kStartY = -0.9f;
constexpr float kRivalSpacing = 0.7f;
} // namespace

void Animals::Awake() { createAnimals(); }

GameObject* Animals::getAnimal(int animalIndex) const {
  if (animalIndex < 0 || animalIndex >= static_cast<int>(animals.size())) return nullptr;
  return animals[animalIndex].get();
}

// Slots that are empty, or whose object is gone, are skipped, so this also works on a field that
// was only partly built.
void Animals::setRunning(bool isRunning) {
  for (const auto& racer : animals)
    if (GameObject* o = racer.get())
      if (auto* animal = o->GetComponent<Animal>()) animal->setRunning(isRunning);
}

void Animals::setSortingLayer(GameObject* gObject, std::string_view sortingLayerName) {
  if (!gObject) return;
  for (auto* renderer : gObject->GetComponentsInChildren<platform::SpriteRenderer>(true))
    renderer->sortingLayerName = std::string(sortingLayerName);
}

GameObject* Animals::createRacer(const std::string& prefabName, const std::string& animalName, int animalIndex,
                                 float speedDecimal, float jumpDecimal) {
  GameObject* racer = platform::Instantiate("Animals/" + prefabName, &gameObject());
  if (!racer) {
    // A race short of a racer is not the race of this level (alone, the player always wins).
    gameObject().runtime().failSceneLoad("racer " + std::to_string(animalIndex) + " has no template " +
                                         platform::quotedForLog("Animals/" + prefabName));
    return nullptr;
  }
  // Rival 1 stands at -2.8 and rival 7 at 1.4, while the player starts at -3.5.
  const float x = animalIndex == 0 ? kStartX : kRivalSpacing * static_cast<float>(animalIndex) + kStartX;
  racer->transform().setLocalPosition({x, kStartY, 0});
  // The player draws above every rival; rival c draws on "Animal" + c.
  setSortingLayer(racer, animalIndex == 0 ? "Animal8" : "Animal" + std::to_string(animalIndex));

  Animal* animal = racer->GetComponent<Animal>();
  // A template may bring its own Animal component; one is added only when it has none, so a racer
  // doesn't get a second.
  if (!animal) animal = racer->AddComponent<Animal>();
  animal->setAnimalName(animalName);
  animal->animalIndex = animalIndex;
  animal->gameScreen = gameScreen;
  animal->setAnimalProperties(speedDecimal, jumpDecimal);

  // Racer c collides on "Animal" + (c + 1): the player is "Animal1".
  const std::string layerName = "Animal" + std::to_string(animalIndex + 1);
  if (auto layer = gameObject().runtime().settings().layerIndex(layerName))
    racer->setLayer(*layer);
  else
    Log::error("Animals: the project has no layer \"", layerName, "\" for racer ", animalIndex);

  // The position in the list must equal animalIndex, which holds because racers are made in index
  // order. A failed racer isn't appended here; the caller adds the empty slot.
  animals.emplace_back(racer);
  if (auto* animator = racer->GetComponentInChildren<platform::Animator>(true))
    animator->Play(animalIndex == 0 ? "run" : "run_blue");
  return racer;
}

void Animals::createAnimals() {
  if (created_) return;
  // Set before any work, so an attempt that failed halfway isn't repeated by a later call.
  created_ = true;
  // Has to be resolved before the first racer is made, since createRacer copies it into each
  // Animal.
  if (!gameScreen) gameScreen = platform::FindObjectOfType<GameScreen>();

  const UpgradeInfo upgradeInfo;
  int current = Attr::currentAnimal;
  // The index is checked before it is used on the roster array and for the upgrade lookups below.
  if (!Roster::valid(current)) {
    Log::error("Animals: animal ", current, " is not a roster index 0 to 9; racing the first");
    current = 0;
  }
  // The player's template: "Animals/" + its name.
  const std::string playerName = Roster::ANIMALS[static_cast<std::size_t>(current)].player;
  // A racer that cannot be made fails the scene (one line is enough); its slot stays empty.
  GameObject* player = createRacer(playerName, playerName, 0, static_cast<float>(upgradeInfo.getItem(current, 0, false)),
                                   static_cast<float>(upgradeInfo.getItem(current, 1, false)));
  if (!player) {
    animals.emplace_back(nullptr);
    return;
  }

  std::string error;
  const auto table = RivalTable::Load(Attr::currentWorld, error);
  if (!table) {
    gameObject().runtime().failSceneLoad("no rivals for this race: " + error);
    return;
  }
  const auto& entries = table->entries(Attr::currentLevel);
  if (entries.empty()) {
    gameObject().runtime().failSceneLoad(table->file + " has no level " + std::to_string(Attr::currentLevel));
    return;
  }
  int c = 1;
  for (const RivalEntry& entry : entries) {
    // Both counters advance together: n counts the copies of one entry, c the racer's index across
    // all entries. With counts 3 and 5, the first entry fills 1 to 3 and the second 4 to 7, its
    // fifth copy being dropped. Counts that add up to less than seven leave a shorter list.
    for (int n = 0; n < entry.count && c <= 7; ++n, ++c) {
      GameObject* rival =
          createRacer(entry.name, entry.name + "_blue", c, static_cast<float>(upgradeInfo.getSpeed(entry.rosterIndex)),
                      static_cast<float>(upgradeInfo.getJump(entry.rosterIndex)));
      if (!rival) {
        animals.emplace_back(nullptr);
        return;
      }
    }
  }
}

} // namespace GamePlay

CD_REGISTER_COMPONENT(GamePlay::Animals, "GamePlay.Animals", .field("gameScreen", &GamePlay::Animals::gameScreen));
