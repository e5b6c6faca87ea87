#pragma once
#include <array>

#include "core/data.h"

/// The four worlds by index (`Attr.currentWorld`), named as their resources are: level maps
/// "Maps/" + name + template number, backdrops "Textures/Game/" + name + "/bg".
class Worlds {
public:
  static constexpr std::array<const char*, Data::WORLD_COUNT> NAMES{"jungle", "southpole", "desert", "volcano"};

  Worlds() = delete;
  static constexpr bool valid(int world) { return world >= 0 && world < Data::WORLD_COUNT; }
  /// The world's name; null for an index outside 0 to 3.
  static constexpr const char* name(int world) { return valid(world) ? NAMES[static_cast<std::size_t>(world)] : nullptr; }
};
