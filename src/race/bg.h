#pragma once
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/sprite.h"

namespace GamePlay {

/// One backdrop layer: two tiles 8 world units wide that scroll left at `speedX` and take
/// turns to jump ahead of each other, so the layer loops endlessly.
class BG : public platform::Component {
public:
  static constexpr float kTileWidth = 8; // world units

  platform::Ref<platform::GameObject> bg1, bg2; // the two tiles, each with a SpriteRenderer
  float speedX = 0;                             // world units per second, set per layer
  platform::Vector3 speed;                      // (speedX, 0, 0) from start
  platform::Vector3 dis;                        // this frame's move, world units
  bool isRunning = true;

  /// Puts `sprite` on both tiles and their local y at heightSprite / 100 (pixels to units).
  void setSprite(platform::SpritePtr sprite, int heightSprite);
  void setRunning(bool running) { isRunning = running; }

protected:
  void Start() override;
  void Update() override;
};

} // namespace GamePlay
