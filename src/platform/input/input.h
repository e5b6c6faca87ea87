#pragma once
#include <array>

#include "platform/core/math.h"

namespace platform {

enum class KeyCode { Escape, Backspace, Space, Count };

/// One frame's pointer and key state. Backends (SDL events, a scripted timeline) report
/// events into it; `beginFrame` clears the went-down and went-up flags.
class InputState {
public:
  void beginFrame();
  /// Pointer events; positions in device pixels, origin bottom-left.
  void pointerDown(Vector2 position);
  void pointerMove(Vector2 position);
  void pointerUp(Vector2 position);
  void keyDown(KeyCode key);
  void keyUp(KeyCode key);

  bool pointerWentDown() const { return wentDown_; }
  bool pointerWentUp() const { return wentUp_; }
  bool pointerHeld() const { return held_; }
  Vector2 pointerPosition() const { return position_; }
  bool keyWentDown(KeyCode key) const { return keys_[index(key)].wentDown; }
  bool keyWentUp(KeyCode key) const { return keys_[index(key)].wentUp; }
  bool keyHeld(KeyCode key) const { return keys_[index(key)].held; }

private:
  struct KeyFlags {
    bool wentDown = false, wentUp = false, held = false;
  };
  static std::size_t index(KeyCode key) { return static_cast<std::size_t>(key); }
  bool wentDown_ = false, wentUp_ = false, held_ = false;
  Vector2 position_;
  std::array<KeyFlags, static_cast<std::size_t>(KeyCode::Count)> keys_{};
};

/// Game-facing reads of the current frame's input (the runtime's snapshot).
/// Button 0 is the pointer: the first finger or the left mouse button.
class Input {
public:
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static bool GetMouseButton(int button);
  /// Device pixels, origin bottom-left.
  static Vector2 mousePosition();
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool GetKey(KeyCode key);
};

} // namespace platform
