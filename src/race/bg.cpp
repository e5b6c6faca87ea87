/*
 * Moves a backdrop layer by shifting both tiles left each frame and re-placing whichever has gone
 * a full width past the origin. Scrolling starts from a velocity copied once at start, while the
 * pictures and their height can be set independently of it.
 */
#include "race/bg.h"

#include "platform/core/component_registry.h"
#include "platform/core/time.h"
#include "platform/render/sprite_renderer.h"

namespace GamePlay {

using platform::GameObject;
using platform::Vector3;

void BG::Start() {
  // Copied once, so a later change to speedX does not alter the scroll; the next line likewise
  // overrides an isRunning value loaded from the scene.
  speed = {speedX, 0, 0};
  isRunning = true;
}

void BG::setSprite(platform::SpritePtr sprite, int heightSprite) {
  for (const auto& tile : {bg1, bg2}) {
    GameObject* t = tile.get();
    if (!t) continue;
    if (auto* renderer = t->GetComponent<platform::SpriteRenderer>()) renderer->sprite = sprite;
    Vector3 p = t->transform().localPosition();
    p.y = static_cast<float>(heightSprite) / 100.0f;
    t->transform().setLocalPosition(p);
  }
}

void BG::Update() {
  if (!isRunning) return;
  GameObject* first = bg1.get();
  GameObject* second = bg2.get();
  if (!first || !second) return;
  dis = speed * platform::Time::deltaTime();
  first->transform().setLocalPosition(first->transform().localPosition() - dis);
  second->transform().setLocalPosition(second->transform().localPosition() - dis);
  // The tile that has left the view on the left goes to the right of the other one.
  if (Vector3 p = second->transform().localPosition(); p.x <= -kTileWidth) {
    // Placing it relative to the other tile keeps the overshoot: with the other at -0.05, this one
    // goes from -8.05 to 7.95, leaving no seam.
    p.x = first->transform().localPosition().x + kTileWidth;
    second->transform().setLocalPosition(p);
  }
  if (Vector3 p = first->transform().localPosition(); p.x <= -kTileWidth) {
    p.x = second->transform().localPosition().x + kTileWidth;
    first->transform().setLocalPosition(p);
  }
}

} // namespace GamePlay

CD_REGISTER_COMPONENT(GamePlay::BG, "GamePlay.BG",
                      .field("bg1", &GamePlay::BG::bg1)
                      .field("bg2", &GamePlay::BG::bg2)
                      .field("speedX", &GamePlay::BG::speedX)
                      .field("isRunning", &GamePlay::BG::isRunning));
