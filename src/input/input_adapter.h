#pragma once
#include "platform/core/component.h"

/// Base of the touch listeners. The object's InputProcessor calls these; each listener checks
/// the screen mode itself. All do nothing by default.
class InputAdapter : public platform::Component {
public:
  /// The pointer went down inside this object's rectangle.
  virtual void OnTouchDown() {}
  /// The pointer came up inside the rectangle after going down inside it: a completed tap.
  virtual void OnTouchUp() {}
  /// The pointer came up anywhere, pressed here or not; drop any pressed look.
  virtual void OnCheckUp() {}
};
