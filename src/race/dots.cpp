/*
 * Turns the racers' x positions into progress markers and the player's place. Update reads the
 * player first, because each rival is compared with that x, then moves the markers and counts;
 * with no player it leaves the last place standing.
 */
#include "race/dots.h"

#include "platform/core/component_registry.h"
#include "platform/core/runtime.h"
#include "race/animals.h"

namespace GamePlay {

namespace {
void placeMarker(const std::vector<platform::Ref<platform::GameObject>>& dots, int index, float animalX) {
  if (index >= static_cast<int>(dots.size())) return;
  platform::GameObject* marker = dots[index].get();
  if (!marker) return;
  platform::Vector3 p = marker->transform().localPosition();
  p.x = Dots::markerX(animalX);
  marker->transform().setLocalPosition(p);
}
} // namespace

void Dots::Start() {
  if (!animals) animals = platform::FindObjectOfType<Animals>();
}

void Dots::Update() {
  if (!animals) return;
  platform::GameObject* player = animals->getAnimal(0);
  if (!player) return;
  animalX = player->transform().localPosition().x;
  placeMarker(dots, 0, animalX);
  // Starts from last and gains one place per rival not ahead: with two rivals ahead, five steps
  // take 8 down to 3.
  rankTemp = 8;
  for (int c = 1; c <= 7; ++c) {
    platform::GameObject* rival = animals->getAnimal(c);
    // A racer that is missing cannot be ahead of the player.
    const float x = rival ? rival->transform().localPosition().x : animalX;
    if (rival) placeMarker(dots, c, x);
    if (animalX >= x) --rankTemp;
  }
  rankPlayer = rankTemp;
}

} // namespace GamePlay

CD_REGISTER_COMPONENT(GamePlay::Dots, "GamePlay.Dots",
                      .field("animals", &GamePlay::Dots::animals)
                      .field("dots", &GamePlay::Dots::dots));
