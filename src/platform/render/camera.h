#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

/// Orthographic camera: shows `orthographicSize` * 2 world units of height (4.8 for the
/// game's 8 x 4.8 view) at `aspect`, the objects of the layers in `cullingMask`, drawn in
/// order of `depth` (lower first).
class Camera : public Component {
public:
  /// The enabled camera with the lowest depth; null if none.
  static Camera* main();

  float orthographicSize = 2.4f;           // world units, half the view height
  float aspect = 800.0f / 480.0f;          // width / height
  float depth = 0;
  std::vector<std::string> cullingMask;    // object layer names; empty shows every layer
  Color backgroundColor{0.1f, 0.1f, 0.12f, 1};
  bool clearBackground = true;             // false for an overlay camera (the GUI camera)
};

} // namespace platform
