#pragma once
#include <memory>
#include <optional>

#include "platform/core/math.h"

namespace platform {

class InputState;

/// Something the platform shows over the whole scene (an ad card, a banner, a toast): drawn in
/// screen space after the scene's own GUI, and offered each frame's pointer and keys before the
/// scene sees them. One is installed at a time; a frame with nothing showing costs one call.
///
/// Screen space is the virtual screen in GUI units: origin top-left, y down.
class ScreenOverlay {
public:
  virtual ~ScreenOverlay() = default;

  /// Anything to draw or to run this frame.
  virtual bool showing() const = 0;
  /// Once a frame while showing, after the input was sampled and before any Start or Update:
  /// `seconds` of frame time have passed. True takes this frame's pointer and keys from the
  /// scene; a press taken so is kept from the scene until its release.
  virtual bool frame(const InputState& input, float seconds) = 0;
  /// Draws with GUI calls (unit matrix, no group), after the scene's GUI.
  virtual void draw() = 0;
  /// Something is up that takes all input (a card over the game).
  virtual bool modal() const { return false; }
  /// Where a tap would close what is shown now, in screen space; none while nothing can be
  /// closed yet.
  virtual std::optional<Rect> closeControl() const { return std::nullopt; }

  static ScreenOverlay* current() { return current_.get(); }
  static void install(std::shared_ptr<ScreenOverlay> overlay) { current_ = std::move(overlay); }

  /// The virtual screen's size (the current runtime's settings; 800 x 480 without one).
  static Vector2 screenSize();
  /// Device pixels (origin bottom-left, letterboxed) to screen space, and back.
  static Vector2 toScreen(Vector2 device);
  static Vector2 toDevice(Vector2 screen);

private:
  static inline std::shared_ptr<ScreenOverlay> current_;
};

} // namespace platform
