#pragma once
#include <array>

#include "input/input_adapter.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/render/sprite.h"

namespace GamePlay {

class GameScreen;

/// The how-to-play guide, made from the "GuideLayer" template by the race controller.
class GuideLayer : public platform::Component {
public:
  GameScreen* getGameScreen() const { return gameScreen.get(); }
  void setGameScreen(GameScreen* screen) { gameScreen = screen; }
  /// Asks for the countdown (or, when it has run, the pause overlay again), remembers that the
  /// guide was paged through and takes the guide away.
  void hideGuide();

  platform::Ref<GameScreen> gameScreen;
};

/// The guide's pulsing next button: each completed tap shows the next of the four pages; the
/// tap on the last page ends the guide.
class NextGuideClickListener : public InputAdapter {
public:
  static constexpr int PAGES = 4;

  platform::Ref<platform::GameObject> guideObject; // shows the page; the template's picture is the first
  std::array<platform::SpritePtr, PAGES> guides;   // pages 2 to 4 are guides[1] to guides[3]
  int guideIndex = 0;                               // the page shown

  void OnTouchDown() override;
  bool reachable() const override;
  void OnCheckUp() override;
  void OnTouchUp() override;

protected:
  void Start() override;
};

} // namespace GamePlay
