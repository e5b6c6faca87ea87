#pragma once
#include <array>
#include <memory>
#include <optional>

#include "input/input_adapter.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/render/sprite.h"
#include "toolkit/bitmap_font.h"

namespace GamePlay {

class GameScreen;

/// The start overlay's pulsing start button. A completed tap opens the guide the first time
/// (until it has been paged through once) and the countdown after that, and takes the whole
/// start overlay (the button's parent) away. The back key while it is up leaves for the world map.
class ButtonStartClickListener : public InputAdapter {
public:
  platform::Ref<GameScreen> gameScreen;

  void OnTouchDown() override;
  bool reachable() const override;
  void OnCheckUp() override;
  void OnTouchUp() override;

protected:
  void Start() override;
  void Update() override;
};

/// The three goals of every level under the start overlay's title, and the stars the level's
/// record has earned so far.
class PurposeLabel : public platform::Component {
public:
  platform::Ref<platform::GameObject> purposeLabel1, purposeLabel2, purposeLabel3;
  platform::SpritePtr starSprite; // an earned star
  std::array<platform::Ref<platform::GameObject>, 3> stars;

  /// The writers of the three goals, after Start.
  const BitmapFont* writer(int i) const;

protected:
  void Start() override;

private:
  std::array<std::unique_ptr<BitmapFont>, 3> writers_;
};

/// Writes "Level N" (the level's number across all worlds, from 1) into its own object.
class LevelText : public platform::Component {
public:
  const BitmapFont* writer() const { return writer_ ? &*writer_ : nullptr; }

protected:
  void Start() override;

private:
  std::optional<BitmapFont> writer_;
};

} // namespace GamePlay
