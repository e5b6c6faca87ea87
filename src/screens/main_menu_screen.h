#pragma once
#include <string>

#include "platform/core/component.h"

/// Controller of the main menu, the first screen: the landscape lock, the first-run progress and
/// the hidden banner on start, and the back key, which quits from the menu itself.
class MainMenuScreen : public platform::Component {
protected:
  void Start() override;
  void Update() override;
  void LateUpdate() override;

private:
  // The mode as the previous frame left it. A back key that closes a layer this frame (the
  // layer's own handler runs in any order with this one) finds "dialog" here and does not quit.
  std::string modeAtLastFrameEnd_;
};
