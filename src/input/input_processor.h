#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"

/// Hit-tests the pointer against its object's sprite every frame and tells the object's
/// InputAdapter about presses and releases. Needs a SpriteRenderer with a sprite on the same
/// object (for the size); without a listener, presses are still tracked.
/// Positions are in virtual-screen units: 800 x 480, origin bottom-left.
class InputProcessor : public platform::Component {
public:
  platform::Rect rect;          // hit rectangle; x, y is its bottom-left corner
  platform::Vector2 position;   // the object's centre
  bool isTouchedDown = false;   // the current press began inside `rect`
  float width = 0, height = 0;  // hit size, the sprite's rectangle in pixels, taken once

  /// Device pixels (origin bottom-left) to virtual-screen units.
  static platform::Vector2 convertTo800x480(platform::Vector2 devicePixels);
  /// All four edges count as inside.
  static bool checkBounds(const platform::Rect& rect, platform::Vector2 point);

protected:
  void Start() override;
  void Update() override;

private:
  /// `position` and `rect` from the object's current world position.
  void place();
};
