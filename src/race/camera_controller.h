#pragma once
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace GamePlay {

class Animals;

/// Follows the player's animal horizontally once it has passed x = −1, keeping it one unit
/// left of the view's centre at a fixed height. Sits on the main camera's object.
class CameraController : public platform::Component {
public:
  platform::Ref<Animals> animals;             // found in the scene when not set
  platform::Ref<platform::GameObject> animalPlayer; // the player's object, found on the first update

protected:
  void Update() override;

private:
  bool firstUpdateDone_ = false;
};

} // namespace GamePlay
