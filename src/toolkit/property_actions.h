#pragma once
#include <cmath>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "toolkit/action.h"

namespace platform {
class SpriteRenderer;
}

/// Moves the object's local position (x, y; z is kept) to a target.
class ActionMoveTo : public TemporalAction {
public:
  ActionMoveTo(float x, float y, float duration);
  ActionMoveTo(float x, float y, float duration, Interpolation interpolation);
  void SetMoveTo(float x, float y);

protected:
  void begin() override;
  void end() override {}
  void UpdateAction(float percent) override;

private:
  float startX = 0, startY = 0, endX = 0, endY = 0;
};

/// Scales the object's local scale (x, y; z is kept) to a target.
class ActionScaleTo : public TemporalAction {
public:
  ActionScaleTo() = default;
  ActionScaleTo(float scaleX, float scaleY, float duration);
  ActionScaleTo(float scaleX, float scaleY, float duration, Interpolation interpolation);
  void SetScaleTo(float scaleX, float scaleY);

protected:
  void begin() override;
  void end() override {}
  void UpdateAction(float percent) override;

private:
  float startX = 0, startY = 0, endX = 0, endY = 0;
};

/// Turns the object to a target angle about the screen axis (degrees, local z); the angles
/// about x and y are left alone. The turn goes straight from the current angle, not the short
/// way round: from 30 to 0 it turns back by 30.
class ActionRotateTo : public TemporalAction {
public:
  ActionRotateTo(float rotation, float duration);
  ActionRotateTo(float rotation, float duration, Interpolation interpolation);

protected:
  void begin() override;
  void end() override {}
  void UpdateAction(float percent) override;

private:
  float startRotation = 0, endRotation = 0;
};

/// Turns the object by an angle (degrees) about its own z axis, on top of any other turning.
class ActionRotateBy : public RelativeTemporalAction {
public:
  ActionRotateBy() = default;
  ActionRotateBy(float rotation, float duration);
  ActionRotateBy(float rotation, float duration, Interpolation interpolation);

protected:
  void begin() override;
  void updateRelative(float percentDelta) override;

private:
  float rotation = 0;
  // Summing per-step turns would drift by rounding; instead the angle is rewritten as its start
  // plus the turn so far plus what others turned it meanwhile, so the last step lands exactly.
  float origin_ = 0;   // local z at begin (degrees)
  float others_ = 0;   // turning by anything else since begin (degrees)
  float written_ = 0;  // local z as this action last set it
};

/// Fades the colour of the object's sprite renderer (red, green, blue, alpha; 0..1) to a
/// target. An object without a sprite renderer logs an error and is left alone.
class ActionColorTo : public TemporalAction {
public:
  ActionColorTo(platform::Color color, float duration, Interpolation interpolation);
  ActionColorTo(float r, float g, float b, float duration, Interpolation interpolation);
  ActionColorTo(float r, float g, float b, float a, float duration, Interpolation interpolation);
  ActionColorTo(platform::Color color, float duration);
  ActionColorTo(float r, float g, float b, float duration);
  ActionColorTo(float r, float g, float b, float a, float duration);

protected:
  void begin() override;
  void end() override {}
  void UpdateAction(float percent) override;

private:
  static float calculate(float start, float end, float percent) { return std::lerp(start, end, percent); }

  float endRed = 0, endGreen = 0, endBlue = 0, endAlpha = 0;
  float startRed = 0, startGreen = 0, startBlue = 0, startAlpha = 0;
  platform::Ref<platform::SpriteRenderer> sprite; // found at begin
};
