#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

/// Moves its object along a quadratic (3 points) or cubic (4 points) Bezier curve, in local
/// world units. With a duration of -1 the path has no end: the object follows the curve's
/// continuation past the last point for ever.
class Bezier : public platform::Component {
public:
  std::vector<platform::Vector2> vects; // control points
  float stateTime = 0;                  // seconds travelled so far
  platform::Vector2 position;           // the current point on the path
  float duration = 1;                   // seconds from the first to the last control point
  float dDuration = 1;                  // the duration the caller gave; -1: no end
  bool isRunning = false;               // stepping on or off; on from start

  /// Duration in seconds, or -1 for a path without an end (travelled at one curve per second).
  void setBezier(float givenDuration, std::vector<platform::Vector2> points);
  /// One second, ending at the last point.
  void setBezier(std::vector<platform::Vector2> points) { setBezier(1, std::move(points)); }
  /// Advances by `delta` seconds and returns the new point.
  platform::Vector2 bezier(float delta);
  void setRunning(bool running) { isRunning = running; }

protected:
  void Start() override;
  void Update() override;

private:
  bool configured_ = false; // setBezier has run (from code, or at start from scene data)
};
