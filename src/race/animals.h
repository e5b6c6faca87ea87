#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace GamePlay {

class GameScreen;

/// The eight racers of a race: the player's animal (index 0) and seven rivals from the world's
/// rival table. The racers are made as children of this object, which sits at the scene origin
/// so that a racer's local position is its world position.
class Animals : public platform::Component {
public:
  /// The racers' objects, index = `animalIndex` (0 = the player).
  std::vector<platform::Ref<platform::GameObject>> animals;
  platform::Ref<GameScreen> gameScreen;

  /// The racer's object; null for an index that has no racer (or whose racer is gone).
  platform::GameObject* getAnimal(int animalIndex) const;
  /// Runs or stops every racer (`Animal.setRunning`).
  void setRunning(bool isRunning);
  /// Sets the sorting layer of every sprite under `gObject`, inactive ones included.
  static void setSortingLayer(platform::GameObject* gObject, std::string_view sortingLayerName);

  /// Makes the racers from `Attr` and the stored upgrade levels. Runs once, from Awake, so
  /// that the racers start in the scene's first frame, before the race is frozen.
  void createAnimals();

protected:
  void Awake() override;

private:
  /// One racer under this object; null (logged) if its template cannot be made.
  platform::GameObject* createRacer(const std::string& prefabName, const std::string& animalName,
                                    int animalIndex, float speedDecimal, float jumpDecimal);
  bool created_ = false;
};

} // namespace GamePlay
