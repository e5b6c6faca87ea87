#pragma once
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/field_codec.h"
#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace platform {

/// A rectangle of a texture drawn as a picture in the world. `rect` is in the texture's logical
/// pixels with the origin at its bottom-left corner; `pivot` is a fraction of the rectangle
/// (0.5, 0.5 = centre) and is where the object's position sits.
struct Sprite {
  std::shared_ptr<const Texture> texture;
  Rect rect;
  Vector2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;
  std::string name;

  static std::shared_ptr<Sprite> Create(std::shared_ptr<const Texture> texture, Rect rect, Vector2 pivot,
                                        float pixelsPerUnit = 100);
  /// Size in world units.
  Vector2 worldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }

  // As a resource: the whole texture at `path`, pivot at the centre.
  static constexpr std::string_view kind = "sprite";
  static std::span<const std::string_view> extensions() { return Texture::extensions(); }
  static std::shared_ptr<Sprite> load(const std::filesystem::path& file, std::string_view path, std::string& error);
  /// Load<Sprite>(path), or a sprite of the placeholder texture (the failure is logged once).
  static std::shared_ptr<const Sprite> loadOrPlaceholder(std::string_view path);
};

using SpritePtr = std::shared_ptr<const Sprite>;

/// In scene files a sprite is its resource path ("Textures/coin"), {"path": …, "pivot": [x, y]}, or
/// null. A missing picture shows the placeholder and is logged once.
template <> struct FieldCodec<SpritePtr> {
  static bool read(SpritePtr& out, const Json& v, FieldReadContext& ctx);
};

} // namespace platform
