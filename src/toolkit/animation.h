#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/render/sprite.h"

namespace platform {
class SpriteRenderer;
}

/// Flip-book: shows `sprites` one after another on the object's SpriteRenderer, each for
/// `durationOneFrame` seconds, optionally destroying the object after one pass.
class Animation : public platform::Component {
public:
  std::vector<platform::SpritePtr> sprites; // the frames, in order
  float durationOneFrame = 0.1f;            // seconds each frame stays
  bool repeat = false;                      // loop the frames
  /// Destroy the object once a non-repeating pass has shown its last frame (for one more
  /// frame duration). Without it the frames start again after the last, whatever `repeat` says.
  bool destroyWhenFinish = false;

  int frame = 0;           // number of frames, set at start
  float stateTime = 0;     // seconds spent on the current frame
  int currentIndex = 0;    // the frame shown
  bool isFinish = false;   // a non-repeating pass has reached its last frame
  bool isRunning = false;  // stepping on or off; on from start

  /// Pauses or resumes the frames (the race pauses every effect while it is paused).
  void setRunning(bool running) { isRunning = running; }

protected:
  void Start() override;
  void Update() override;

private:
  void show();

  platform::Ref<platform::SpriteRenderer> renderer_; // looked up again only once it is gone
};
