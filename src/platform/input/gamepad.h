#pragma once
#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace platform {

/// What a game controller (or one of the keys 1, 2, 3) asks for. The game turns these into
/// the input it already reads: presses at a button's screen point and the keys Space and Escape.
enum class PadAction { Confirm, Back, Skill1, Skill2, Skill3, Up, Down, Left, Right };

struct PadEvent {
  PadAction action = PadAction::Confirm;
  bool down = true;
  bool fromPad = true; // false for the keys 1, 2, 3
};

/// Game controllers through SDL's game-controller API, plugged in and out at any time.
/// Mapping: A confirms (a jump in the race), B and Back are the back key, X and LB fire the
/// first skill button, Y the second, RB the third; the d-pad and the left stick move.
class Gamepads {
public:
  Gamepads() = default;
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;
  ~Gamepads();

  /// Opens the controllers already plugged in (SDL's game-controller system must be started).
  void openAll();
  /// Takes controller events (devices coming and going, buttons, the left stick) and the keys
  /// 1-3 into `out`; true if `event` was one of them. Other pointer and key events only note
  /// that the controller is no longer the last device used.
  bool handle(const SDL_Event& event, std::vector<PadEvent>& out);
  int connected() const { return static_cast<int>(open_.size()); }

  /// Whether a game controller was the last device used (the highlight shows only then).
  static bool lastUsed() { return lastUsed_; }
  static void setLastUsed(bool pad) { lastUsed_ = pad; }

  /// The stick leaves the centre past this and comes back under the second (of 32767).
  static constexpr int kStickPress = 16000, kStickRelease = 8000;

private:
  void open(int deviceIndex);
  void stick(int axis, int value, std::vector<PadEvent>& out);

  std::vector<_SDL_GameController*> open_;
  int stickX_ = 0, stickY_ = 0; // -1, 0 or 1: the direction the stick holds on each axis
  static inline bool lastUsed_ = false;
};

} // namespace platform
