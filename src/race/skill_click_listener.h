#pragma once

#include "input/input_adapter.h"
#include "platform/render/sprite.h"

namespace GamePlay {

class ButtonSkills;

/// The touch handling of one skill button: grey while pressed, the shot sound, and the skill
/// fired when the tap completes over the button. Ignored while the button is empty, while the
/// player's animal is stunned or waits to revive, and outside the racing mode.
class SkillClickListener : public InputAdapter {
public:
  bool enabled = false;
  platform::SpritePtr enableSprite, disableSprite;
  bool accept = false; // the current press was taken and shows the pressed tint

  void setDrawables(platform::SpritePtr enableSprite, platform::SpritePtr disableSprite);
  /// Shows the enabled or the disabled face.
  void setEnabled(bool enabled);

  void OnTouchDown() override;
  bool reachable() const override;
  /// Keys 1, 2, 3 (and the controller's X or LB, Y, RB) tap the buttons from the left.
  int shortcut() const override;
  void OnCheckUp() override;
  void OnTouchUp() override;

private:
  /// The bar this button belongs to: its parent's.
  ButtonSkills* bar() const;
  void tint(float grey);
};

} // namespace GamePlay
