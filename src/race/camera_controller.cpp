#include "race/camera_controller.h"

#include "platform/core/component_registry.h"
#include "platform/core/runtime.h"
#include "race/animals.h"

namespace GamePlay {

void CameraController::Update() {
  if (!firstUpdateDone_) {
    // The racers are made when the scene starts; the first update only picks up the player.
    firstUpdateDone_ = true;
    if (!animals) animals = platform::FindObjectOfType<Animals>();
    if (animals) animalPlayer = animals->getAnimal(0);
    return;
  }
  platform::GameObject* player = animalPlayer.get();
  if (!player) return;
  const float x = player->transform().localPosition().x;
  if (x < -1) return;
  platform::Vector3 p = transform().localPosition();
  transform().setLocalPosition({x + 1, 0, p.z});
}

} // namespace GamePlay

CD_REGISTER_COMPONENT(GamePlay::CameraController, "GamePlay.CameraController",
                      .field("animals", &GamePlay::CameraController::animals));
