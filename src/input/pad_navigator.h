#pragma once
#include <memory>
#include <optional>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/input/gamepad.h"

class InputProcessor;
namespace platform {
class Texture;
}

/// Turns a game controller (and the keys 1, 2, 3) into the input the touch handling already
/// reads, so every screen mode and listener works as with a finger:
/// - in a race, Confirm (A) is Space, a jump;
/// - on menus and overlays a highlight walks the buttons that would act on a tap now (active
///   InputProcessors whose listener is reachable; the ad card's close control while a card is
///   up), and Confirm presses the highlighted one at its screen point;
/// - Back (B) is Escape; Skill1..3 press the button whose shortcut is 1..3 at its screen point.
/// The highlight is drawn, a pulsing ring, only while a controller was the last device used.
/// One lives in the kept scene; the window's input sampling calls `navigate`.
class PadNavigator : public platform::Component {
public:
  static inline platform::Ref<PadNavigator> instance;

  /// One controller event, while the frame's input is being sampled.
  void navigate(const platform::PadEvent& event);
  /// Where the highlight is, in virtual-screen units (origin bottom-left); none when off.
  std::optional<platform::Vector2> highlight() const;
  /// Whether the current screen mode walks buttons (not racing).
  static bool highlighting();

protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void OnGUI() override;

private:
  struct Target {
    platform::Ref<InputProcessor> processor; // or, with none, the ad card's close control
    bool closeControl = false;
  };
  /// Where `target` shows now, in virtual-screen units, if it may still be tapped.
  std::optional<platform::Vector2> pointOf(const Target& target) const;
  void move(platform::Vector2 direction);
  /// The first tappable button in hierarchy order, or the card's close control.
  std::optional<Target> firstTarget() const;
  void press(platform::PadAction by, platform::Vector2 virtualPoint);
  /// The ring around a `width` x `height` box centred on `centre` (virtual units, y up).
  void drawRing(platform::Vector2 centre, float width, float height, platform::Color tint) const;
  void release(platform::PadAction by);

  Target target_;
  bool hasTarget_ = false;
  std::optional<platform::PadAction> pressedBy_; // the action whose press the pointer holds
  platform::Vector2 pressedAt_;                   // device pixels
  bool spaceHeld_ = false, escapeHeld_ = false;
  std::shared_ptr<platform::Texture> ring_;
};
