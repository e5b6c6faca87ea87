#pragma once
#include <array>
#include <functional>
#include <vector>

#include "platform/core/math.h"

namespace platform {

enum class KeyCode { Escape, Backspace, Space, Count };

/// One frame's pointer and key state. Backends (SDL events, a scripted timeline) report
/// events into it; `beginFrame` clears the went-down and went-up flags.
///
/// A frame shows at most one change of the pointer and of each key. A second change in the same
/// frame (a quick click whose press and release arrive together, a release and a new press) is
/// held over, in order, to the following frames, so every reader sees the press and then the
/// release instead of a press that never ends.
class InputState {
public:
  /// Clears this frame's flags, then applies the changes held over from the last frame.
  void beginFrame();
  /// Pointer events; positions in device pixels, origin bottom-left.
  void pointerDown(Vector2 position);
  void pointerMove(Vector2 position);
  void pointerUp(Vector2 position);
  void keyDown(KeyCode key);
  void keyUp(KeyCode key);
  /// A press or release made by game code during a frame (a bot's tap): it waits for the start
  /// of the next frame, so that every reader of a frame sees the same pointer whatever its place
  /// in the update order. Device pixels, origin bottom-left.
  void queuePointerDown(Vector2 position);
  void queuePointerUp(Vector2 position);
  /// A move of a held pointer, queued the same way (a bot's drag).
  void queuePointerMove(Vector2 position);

  bool pointerWentDown() const { return wentDown_ && !pointerHidden_; }
  bool pointerWentUp() const { return wentUp_ && !pointerHidden_; }
  bool pointerHeld() const { return held_ && !pointerHidden_; }
  Vector2 pointerPosition() const { return position_; }
  bool keyWentDown(KeyCode key) const { return keys_[index(key)].wentDown && !keysHidden_; }
  bool keyWentUp(KeyCode key) const { return keys_[index(key)].wentUp && !keysHidden_; }
  bool keyHeld(KeyCode key) const { return keys_[index(key)].held && !keysHidden_; }

  /// What reached the state from outside (pointer and key events, not the held-over replays of
  /// them nor queued presses of game code), as it arrives: a recording of a session listens here.
  enum class Change { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };
  using Observer = std::function<void(Change, Vector2 devicePosition, KeyCode)>;
  void setObserver(Observer observer) { observer_ = std::move(observer); }

  /// Until the next beginFrame every reader sees the pointer (or the keys) idle: something over
  /// the scene took them this frame.
  void hideFromGame(bool pointer, bool keys) {
    pointerHidden_ = pointerHidden_ || pointer;
    keysHidden_ = keysHidden_ || keys;
  }

private:
  struct KeyFlags {
    bool wentDown = false, wentUp = false, held = false;
    int heldOver = 0; // events of this key waiting in heldOver_
  };
  /// An event that waits for a later frame.
  struct HeldOver {
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp } kind;
    Vector2 position;
    KeyCode key = KeyCode::Escape;
  };
  static std::size_t index(KeyCode key) { return static_cast<std::size_t>(key); }
  void apply(const HeldOver& event);
  void note(Change change, Vector2 position, KeyCode key = KeyCode::Escape) {
    if (observer_) observer_(change, position, key);
  }
  void pointerDownNow(Vector2 position);
  void pointerMoveNow(Vector2 position);
  void pointerUpNow(Vector2 position);
  void keyDownNow(KeyCode key);
  void keyUpNow(KeyCode key);

  Observer observer_;

  bool wentDown_ = false, wentUp_ = false, held_ = false;
  bool pointerHidden_ = false, keysHidden_ = false;
  Vector2 position_;
  int pointerHeldOver_ = 0; // pointer events waiting in heldOver_
  std::array<KeyFlags, static_cast<std::size_t>(KeyCode::Count)> keys_{};
  std::vector<HeldOver> heldOver_; // in arrival order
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
