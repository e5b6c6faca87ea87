#pragma once
#include "platform/core/game_object.h"

class BitmapFont;

namespace GamePlay {

/// Looks shared by the race overlays' buttons.
namespace OverlayButton {
/// Multiplies `grey` (alpha 1) into the object's sprite.
void tint(platform::GameObject& object, float grey);
/// Sets the object's x and y scale, keeping its z.
void scale(platform::GameObject& object, float s);
/// Forever: scale to `low` in 0.2 s, then back to `high` in 0.2 s, both "sine".
void pulse(platform::GameObject& object, float low, float high);
/// Draws the text `font` has laid out at `sortingOrder` of its drawing layer: the overlays'
/// texts sit above their panels.
void raiseText(const BitmapFont& font, int sortingOrder);
/// The drawing order of the overlays' texts.
inline constexpr int TEXT_ORDER = 30;
/// Escape or Backspace went down this frame.
bool backKeyDown();
} // namespace OverlayButton

} // namespace GamePlay
