#include "race/background.h"

#include <string>

#include "core/attr.h"
#include "core/worlds.h"
#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "race/bg.h"

namespace GamePlay {

void Background::Start() {
  int world = Attr::currentWorld;
  if (!Worlds::valid(world)) {
    platform::Log::error("Background: world ", world, " is not 0 to 3; showing the jungle");
    world = 0;
  }
  const std::string base = std::string("Textures/Game/") + Worlds::name(world);
  // Heights are pixels; the integer halving centres each picture on its own lower edge line.
  if (BG* far = bg0.get()) far->setSprite(platform::Sprite::loadOrPlaceholder(base + "/bg"), 0);
  if (BG* middle = bg1.get())
    middle->setSprite(platform::Sprite::loadOrPlaceholder(base + "/bg1"), kMiddleHeights[world] / 2 - 240);
  if (BG* near = bg2.get())
    near->setSprite(platform::Sprite::loadOrPlaceholder(base + "/bg2"), kNearHeights[world] / 2 - 240);
}

void Background::setRuning(bool isRunning) {
  for (const auto& layer : {bg0, bg1, bg2})
    if (BG* bg = layer.get()) bg->setRunning(isRunning);
}

void Background::LateUpdate() {
  // Looked up once: searching the scene for the main camera every frame costs more than the
  // whole backdrop.
  if (!camera_) camera_ = platform::Camera::main();
  platform::Camera* camera = camera_.get();
  if (!camera) return;
  const platform::Vector3 c = camera->transform().localPosition();
  platform::Vector3 p = transform().localPosition();
  p.x = c.x;
  p.y = c.y;
  transform().setLocalPosition(p);
}

} // namespace GamePlay

CD_REGISTER_COMPONENT(GamePlay::Background, "GamePlay.Background",
                      .field("bg0", &GamePlay::Background::bg0)
                      .field("bg1", &GamePlay::Background::bg1)
                      .field("bg2", &GamePlay::Background::bg2));
