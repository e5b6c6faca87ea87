#pragma once
#include <memory>
#include <string_view>

#include "input/input_adapter.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

class BitmapFont;

namespace Dialog {

/// What a dialog button runs: no arguments, no result. `DialogButton::bind(component,
/// &T::method)` does nothing once the component is gone.
using DialogButton = platform::Callback;

/// Touch listener of one dialog button. Its object's parent carries the Buttons, whose parent
/// is the panel with the DialogVantor. Reacts only in the "dialog" screen mode.
class Button : public InputAdapter {
public:
  DialogButton dialogButton; // run when a tap on the button completes

  void addClickListener(DialogButton dialogButton);

  void OnTouchDown() override; // pressed look and the click
  bool reachable() const override;
  void OnCheckUp() override;   // back to the normal look
  /// Runs the callback, then hides the dialog two levels up.
  void OnTouchUp() override;
};

/// The three possible buttons of a dialog panel (children of the panel).
class Buttons : public platform::Component {
public:
  platform::Ref<platform::GameObject> buttonOk, buttonClose, buttonX; // scene, each with a Button

  /// 2: ok and close shown, X hidden; 1: ok and close hidden, X shown; any other number
  /// changes nothing.
  void setButtonNumber(int numberButton);
};

} // namespace Dialog

/// The game's one dialog: a panel with one or two lines of bitmap-font text and either confirm
/// and close buttons or a single X button, sliding down from above the screen. Configure it
/// once (texts, callbacks), then only `showDialog()`; a button runs its callback and hides it.
class DialogVantor : public platform::Component {
public:
  DialogVantor();
  ~DialogVantor() override;

  platform::Ref<Dialog::Buttons> buttons;           // scene
  std::unique_ptr<BitmapFont> bitmapFont;           // the font of the last first line written
  platform::Ref<platform::GameObject> label1, label2; // scene: hosts of the two text lines

  /// Confirm and close buttons: ok runs `dialogOK`, close runs `dialogClose`; X hidden.
  void setDialogTwo(Dialog::DialogButton dialogOK, Dialog::DialogButton dialogClose);
  /// The X button alone, running `dialogOK`; ok and close hidden.
  void setDialogOne(Dialog::DialogButton dialogOK);
  /// One line on `label1`; `label2` is left as it is.
  void setText(std::string_view oneline);
  void setText(std::string_view line1, std::string_view line2);

  /// Activates the panel above the screen and slides it down to (0, 0) with an overshoot; a
  /// slide still running starts over.
  void showDialog();
  /// Deactivates the panel and parks it above the screen.
  void hideDialog();

  /// Where the panel waits, above the top edge (local y).
  static constexpr float kParkedY = 4.8f;
  /// How long the slide in takes, seconds.
  static constexpr float kSlideSeconds = 0.5f;

protected:
  void Start() override;

private:
  std::unique_ptr<BitmapFont> secondFont_; // line 2, sharing `bitmapFont`'s glyphs
  bool shown_ = false; // showDialog ran before Start: the panel stays up
};
