#pragma once
#include <array>
#include <cstdint>

#include "input/input_adapter.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/render/sprite.h"

namespace GamePlay {

class GameScreen;

/// The pause overlay: shown and hidden by the race controller as often as the player pauses.
/// Its music and sound switches show the two sound flags.
class PauseLayer : public platform::Component {
public:
  static constexpr int MUSIC = 0, SOUND = 1;

  platform::Ref<platform::GameObject> musicSprite, soundSprite; // the switches' pictures
  std::array<platform::SpritePtr, 2> onSprites, offSprites;     // [MUSIC], [SOUND]

  /// The music (0) or sound (1) switch shows its on or off picture; other items do nothing.
  void changeSprite(int item, bool isOn);

protected:
  void Start() override;
};

/// One of the pause overlay's six buttons, by `buttonIndex`: music, sound, guide, resume,
/// restart, quit. Shrinks while pressed; acts on a completed tap.
class PauseLayerClickListener : public InputAdapter {
public:
  enum Button : std::int32_t { MUSIC = 0, SOUND, GUIDE, RESUME, RESTART, QUIT };

  std::int32_t buttonIndex = 0;
  platform::Ref<GameScreen> gameScreen;
  platform::Ref<PauseLayer> pauseLayer;

  void OnTouchDown() override;
  bool reachable() const override;
  void OnCheckUp() override;
  void OnTouchUp() override;
};

/// The pause button shown during the race.
class PauseButtonClickListener : public InputAdapter {
public:
  platform::Ref<GameScreen> gameScreen;

  void OnTouchDown() override;
  bool reachable() const override;
  void OnCheckUp() override;
  void OnTouchUp() override;
};

} // namespace GamePlay
