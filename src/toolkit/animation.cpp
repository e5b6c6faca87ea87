/*
 * Steps through a list of sprites on a timer and writes the current one to the object's
 * SpriteRenderer. Start records the sprite count and shows the first sprite; Update adds up frame
 * time and, once a sprite has had its duration, moves to the next, wraps round or destroys the
 * object. Start has to run first, because Update and show check against the count it sets.
 */
#include "toolkit/animation.h"

#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/time.h"
#include "platform/render/sprite_renderer.h"

CD_REGISTER_COMPONENT(Animation, "Animation",
                      .field("sprites", &Animation::sprites)
                      .field("durationOneFrame", &Animation::durationOneFrame)
                      .field("repeat", &Animation::repeat)
                      .field("destroyWhenFinish", &Animation::destroyWhenFinish));

void Animation::Start() {
  currentIndex = 0;
  frame = static_cast<int>(sprites.size());
  isRunning = true;
  if (frame == 0)
    platform::Log::errorOnce("Animation:" + gameObject().path(),
                             "Animation on " + platform::quotedForLog(gameObject().path(), platform::kLogPathChars) +
                                 " has no sprites; it shows nothing");
  show();
}

void Animation::Update() {
  // With no frames there is nothing to step through (and no frame to index).
  if (!isRunning || frame == 0) return;
  stateTime += platform::Time::deltaTime();
  if (stateTime < durationOneFrame) return;
  // Tested before the step, so the last sprite keeps its full time: with three sprites at 0.1 s,
  // isFinish is set at about 0.2 s and the object goes at about 0.3 s.
  if (isFinish && destroyWhenFinish) {
    platform::Destroy(&gameObject());
    return;
  }
  ++currentIndex;
  if (currentIndex == frame - 1 && !repeat) isFinish = true;
  if (currentIndex == frame) currentIndex = 0;
  stateTime = 0; // time beyond the frame's duration is dropped
  show();
}

void Animation::show() {
  if (currentIndex < 0 || currentIndex >= frame) return;
  platform::SpriteRenderer* renderer = renderer_.get();
  if (!renderer) renderer_ = renderer = GetComponent<platform::SpriteRenderer>();
  if (renderer) renderer->sprite = sprites[currentIndex];
}
