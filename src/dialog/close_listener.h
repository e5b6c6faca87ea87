#pragma once
#include "input/input_adapter.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

/// The help pages' close button. Its parent is the help layer; a completed tap (or the back key)
/// in the "dialog" mode hides `blackScreen`, deactivates the layer and gives the pointer back
/// to the main menu.
class CloseListener : public InputAdapter {
public:
  platform::Ref<platform::GameObject> blackScreen; // scene

  void OnTouchDown() override; // smaller and grey
  bool reachable() const override;
  void OnCheckUp() override;   // normal size, white
  void OnTouchUp() override;   // the click, then close

  /// Closes the help pages without the click.
  void close();

protected:
  void Update() override; // the back key
};
