#pragma once
#include "input/input_adapter.h"

namespace GamePlay {

/// The touch handling of the result overlay's buttons, in the "dialog" mode: pressed look and
/// click sound, then by the object's name: "Bt_Menu" the world map, "Bt_Replay" the race
/// again, "Bt_Next" the next level's shop (the world map after a world's last level). A button
/// still scaled to nothing has not popped in yet and takes no touch.
class ResultClickListener : public InputAdapter {
public:
  static constexpr const char* MENU = "Bt_Menu";
  static constexpr const char* REPLAY = "Bt_Replay";
  static constexpr const char* NEXT = "Bt_Next";

  void OnTouchDown() override;
  bool reachable() const override;
  void OnCheckUp() override;
  void OnTouchUp() override;

private:
  bool live() const;
  void scale(float s);
};

} // namespace GamePlay
