#pragma once
#include <string>

/// Process-wide touch state. Static, so it outlives every scene load; each screen sets its own
/// mode when it starts.
struct InputController {
  /// The current screen mode (an InputNames value), or empty while nothing may react.
  static inline std::string Name;
  /// True while the current press has landed on no listener's rectangle.
  static inline bool IsScreen = true;
  /// While false, no InputProcessor does anything.
  static inline bool Enabled = true;

  InputController() = delete;
};
