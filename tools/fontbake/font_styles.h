#pragma once
#include <string_view>
#include <vector>

#include "raster.h"

namespace fontbake {

/// How one bitmap font looks. Lengths are logical pixels (the game's pixels, 100 per world unit).
struct FontStyle {
  std::string_view name;
  float size;                      // em size of the typeface
  std::vector<GradientStop> fill;  // from the top of the capitals (0) to the baseline (1)
  Rgba outline;
  float outlineWidth;
  Rgba shadow;                     // alpha = strength
  float shadowDx, shadowDy;        // y down
  float shadowBlur;
  float tracking;                  // added to every advance
  float iconSize;                  // height of '#', '*' and badges, in cap heights
};

/// The style of the game font `name`, or null if there is no such font.
const FontStyle* findStyle(std::string_view name);

} // namespace fontbake
