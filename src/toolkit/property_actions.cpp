/*
 * Runs timed changes of a target's position, scale, z rotation and sprite colour. Each begin reads
 * the starting value, and each update works out the value for the current percent and writes it,
 * so begin must run before the first update. Updates look their target up again and do nothing
 * when there is none. ActionRotateBy also tracks what it last wrote, because it shares the angle
 * with other turning.
 */
#include "toolkit/property_actions.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/sprite_renderer.h"

using platform::Vector3;

// Blends use std::lerp, which gives the end value itself at 1 (start + (end - start) * 1 can miss
// it by rounding): an action's last step must land exactly on its target.

// --- move ------------------------------------------------------------------------------------

ActionMoveTo::ActionMoveTo(float x, float y, float duration) : endX(x), endY(y) { SetDuration(duration); }

ActionMoveTo::ActionMoveTo(float x, float y, float duration, Interpolation interpolation)
    : ActionMoveTo(x, y, duration) {
  SetInterpolation(interpolation);
}

// Takes effect at the next update without touching the start: halfway from 0 to 10, a new x of 20
// makes x jump from 5 to 10.
void ActionMoveTo::SetMoveTo(float x, float y) {
  endX = x;
  endY = y;
}

void ActionMoveTo::begin() {
  if (platform::Transform* t = targetTransform()) {
    const Vector3 p = t->localPosition();
    startX = p.x;
    startY = p.y;
  }
}

void ActionMoveTo::UpdateAction(float percent) {
  platform::Transform* t = targetTransform();
  if (!t) return;
  // Read at each step, so a change of z made elsewhere during the move is kept, while x and y are
  // overwritten.
  const float z = t->localPosition().z;
  t->setLocalPosition({std::lerp(startX, endX, percent), std::lerp(startY, endY, percent), z});
}

// --- scale -----------------------------------------------------------------------------------

ActionScaleTo::ActionScaleTo(float scaleX, float scaleY, float duration) : endX(scaleX), endY(scaleY) {
  SetDuration(duration);
}

ActionScaleTo::ActionScaleTo(float scaleX, float scaleY, float duration, Interpolation interpolation)
    : ActionScaleTo(scaleX, scaleY, duration) {
  SetInterpolation(interpolation);
}

// An action made with the default constructor shrinks its object to 0 in x and y unless this is
// called.
void ActionScaleTo::SetScaleTo(float scaleX, float scaleY) {
  endX = scaleX;
  endY = scaleY;
}

void ActionScaleTo::begin() {
  if (platform::Transform* t = targetTransform()) {
    const Vector3 s = t->localScale();
    startX = s.x;
    startY = s.y;
  }
}

void ActionScaleTo::UpdateAction(float percent) {
  platform::Transform* t = targetTransform();
  if (!t) return;
  const float z = t->localScale().z;
  t->setLocalScale({std::lerp(startX, endX, percent), std::lerp(startY, endY, percent), z});
}

// --- rotate to -------------------------------------------------------------------------------

ActionRotateTo::ActionRotateTo(float rotation, float duration) : endRotation(rotation) { SetDuration(duration); }

ActionRotateTo::ActionRotateTo(float rotation, float duration, Interpolation interpolation)
    : ActionRotateTo(rotation, duration) {
  SetInterpolation(interpolation);
}

void ActionRotateTo::begin() {
  if (platform::Transform* t = targetTransform()) startRotation = t->localEulerAngles().z;
}

void ActionRotateTo::UpdateAction(float percent) {
  platform::Transform* t = targetTransform();
  if (!t) return;
  Vector3 euler = t->localEulerAngles();
  euler.z = std::lerp(startRotation, endRotation, percent);
  t->setLocalEulerAngles(euler);
}

// --- rotate by -------------------------------------------------------------------------------

ActionRotateBy::ActionRotateBy(float rotation, float duration) : rotation(rotation) { SetDuration(duration); }

ActionRotateBy::ActionRotateBy(float rotation, float duration, Interpolation interpolation)
    : ActionRotateBy(rotation, duration) {
  SetInterpolation(interpolation);
}

void ActionRotateBy::begin() {
  // This override replaces the base version, so it has to be called by hand for the base's own
  // start-up to run.
  RelativeTemporalAction::begin();
  if (platform::Transform* t = targetTransform()) origin_ = written_ = t->localEulerAngles().z;
  // Cleared so that a second run does not add turning seen in the first one.
  others_ = 0;
}

void ActionRotateBy::updateRelative(float /*percentDelta*/) {
  platform::Transform* t = targetTransform();
  if (!t) return;
  Vector3 euler = t->localEulerAngles();
  // A difference from the last written angle was made by something else. With origin 10 and
  // rotation 90, half the way writes 55; if something adds 5, the last step reads 60, sets others_
  // to 5 and writes 10 + 5 + 90 = 105.
  others_ += euler.z - written_;
  euler.z = origin_ + others_ + rotation * percentNow();
  written_ = euler.z;
  t->setLocalEulerAngles(euler);
}

// --- colour ----------------------------------------------------------------------------------

ActionColorTo::ActionColorTo(float r, float g, float b, float a, float duration)
    : endRed(r), endGreen(g), endBlue(b), endAlpha(a) {
  SetDuration(duration);
}

// Alpha is a target too: a half-transparent sprite also fades to opaque.
ActionColorTo::ActionColorTo(float r, float g, float b, float duration) : ActionColorTo(r, g, b, 1.0f, duration) {}

ActionColorTo::ActionColorTo(platform::Color color, float duration)
    : ActionColorTo(color.r, color.g, color.b, color.a, duration) {}

ActionColorTo::ActionColorTo(float r, float g, float b, float a, float duration, Interpolation interpolation)
    : ActionColorTo(r, g, b, a, duration) {
  SetInterpolation(interpolation);
}

ActionColorTo::ActionColorTo(float r, float g, float b, float duration, Interpolation interpolation)
    : ActionColorTo(r, g, b, 1.0f, duration, interpolation) {}

ActionColorTo::ActionColorTo(platform::Color color, float duration, Interpolation interpolation)
    : ActionColorTo(color.r, color.g, color.b, color.a, duration, interpolation) {}

void ActionColorTo::begin() {
  platform::GameObject* object = targetObject();
  if (!object) return;
  // Stored before the check, so on an object without a renderer a reference from an earlier run is
  // replaced and UpdateAction has nothing to colour.
  sprite = object->GetComponent<platform::SpriteRenderer>();
  if (!sprite) {
    platform::Log::error("ActionColorTo: object ", platform::quotedForLog(object->path(), platform::kLogPathChars),
                         " has no SpriteRenderer; colour left alone");
    return;
  }
  const platform::Color c = sprite->color;
  startRed = c.r;
  startGreen = c.g;
  startBlue = c.b;
  startAlpha = c.a;
}

void ActionColorTo::UpdateAction(float percent) {
  platform::SpriteRenderer* renderer = sprite.get();
  // Without a renderer or without an actor the step changes nothing.
  if (!renderer || !getActor()) return;
  renderer->color = {calculate(startRed, endRed, percent), calculate(startGreen, endGreen, percent),
                     calculate(startBlue, endBlue, percent), calculate(startAlpha, endAlpha, percent)};
}
