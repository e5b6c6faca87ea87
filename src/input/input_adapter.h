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

  /// Whether a tap here would be acted on now (its screen mode is the current one). A game
  /// controller's highlight walks only the buttons that are.
  virtual bool reachable() const { return true; }
  /// 1 to 3: the key (1, 2, 3) and the controller button that tap this button; 0 for none.
  virtual int shortcut() const { return 0; }
};
