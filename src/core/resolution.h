#pragma once
#include "platform/core/component.h"

/// Screen set-up when the game starts, on the first scene's camera: 5:3 aspect, 800 x 480,
/// the screen never sleeps, landscape only. On the desktop this is a 5:3 letterboxed window
/// with the screen saver off; on a phone, the orientation lock.
class Resolution : public platform::Component {
public:
  static constexpr float ASPECT = 800.0f / 480.0f;

protected:
  void Start() override;
};
