#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/sprite.h"

namespace platform {

enum class SpriteDrawMode { Simple = 0, Tiled = 1 };

/// How tiles fill a tiled sprite's size. Continuous keeps the picture's size, starts at the
/// bottom-left corner and cuts the last column and row short. Fit stretches the tiles a little
/// so that a whole number of them (the nearest, at least one) spans each side: pieces that join
/// the ends, such as a ground strip's caps, always meet the edge of a tile.
enum class SpriteTileMode { Continuous = 0, Fit = 1 };

/// Draws a sprite at its object's transform. Within a camera, sprites draw by sorting layer
/// (the project's order), then `sortingOrder`, then distance (larger z first).
class SpriteRenderer : public Component {
public:
  SpritePtr sprite;
  Color color;                           // multiplied into the picture, alpha included
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  bool flipX = false, flipY = false;
  /// Tiled repeats the sprite to fill `size` (world units), for long ground strips.
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;
  SpriteTileMode tileMode = SpriteTileMode::Continuous;
  Vector2 size{1, 1};

  /// Index of `sortingLayerName` in the project settings (0 if unknown).
  int sortingLayerIndex() const;

private:
  mutable std::string cachedLayerName_;
  mutable int cachedLayerIndex_ = -1;
};

} // namespace platform
