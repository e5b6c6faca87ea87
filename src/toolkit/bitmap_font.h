#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/sprite.h"

namespace platform {
class SpriteRenderer;
}

/// Text drawn with a bitmap font: one child sprite object per character under a container
/// object ("BitmapFont") attached to a host object. The glyphs come from a font texture and
/// its XML glyph table (resource path of the texture followed by "_xml"). A new text rewrites
/// the glyph objects it already has and makes or destroys only the difference in count.
///
/// Units: glyph tables are in the texture's logical pixels; kerning and space are pixels too;
/// glyph positions and `width` are world units (100 pixels per unit).
class BitmapFont {
public:
  /// Keys are one-character texts (one UTF-8 code point).
  using SpriteMap = std::map<std::string, platform::SpritePtr>;
  /// x = the glyph's vertical offset (kept, not used in layout), y = its advance in pixels.
  using OffsetAdvanceMap = std::map<std::string, platform::Vector2>;
  /// Glyph rectangles in texture pixels, origin at the texture's bottom-left corner.
  using RectMap = std::map<std::string, platform::Rect>;

  /// Loads the texture `pathPNG` and the glyph table `pathXML` (resource paths). A host of
  /// null makes a font kept only to lend its glyphs. A missing texture or a table that breaks
  /// the format is logged once with the file and the element; such a font draws nothing.
  BitmapFont(std::string_view pathPNG, std::string_view pathXML, platform::GameObject* gameObject);
  /// A font sharing `bitmapFont`'s glyphs, with its own host, white tint and no container yet.
  BitmapFont(const BitmapFont& bitmapFont, platform::GameObject* gameObject);
  // A plain copy would share the container and let one font destroy the other's text.
  BitmapFont(const BitmapFont&) = delete;
  BitmapFont& operator=(const BitmapFont&) = delete;

  /// Tint of the glyphs laid out from now on.
  void setColor(platform::Color color) { color_ = color; }

  /// Centred layout without layers: each glyph's vertical centre on the line.
  void setText(std::string_view text, float kerning, float space);
  /// Glyph bottoms on the line, on object layer `layerName` and drawing layer
  /// `sortingLayerName`; shifted left by half the width only if `center`.
  void setText(std::string_view text, float kerning, float space, std::string_view layerName,
               std::string_view sortingLayerName, bool center = false);

  const SpriteMap& getSprites() const { return glyphs_->sprites; }
  const OffsetAdvanceMap& getOAs() const { return glyphs_->yoffsets_xadvances; }
  const RectMap& getRects() const { return glyphs_->rects; }

  /// Destroys the container and every glyph in it, if it holds any glyph. The next text
  /// builds a new container.
  void removeChildren();

  /// True when the texture and the glyph table loaded.
  bool loaded() const { return glyphs_->loaded; }
  /// The current container, or null before the first layout.
  platform::GameObject* fontObject() const { return fontObject_.get(); }
  platform::GameObject* host() const { return gameObject_.get(); }

  /// After each layout of a non-blank text: the total advance in world units.
  float width = 0;

private:
  /// What a layout needs of one glyph, in pixels.
  struct Metrics {
    platform::SpritePtr sprite;
    float height = 0;
    float advance = 0;
  };
  struct Glyphs {
    SpriteMap sprites;
    OffsetAdvanceMap yoffsets_xadvances;
    RectMap rects;
    // The same glyphs for layout: by byte for one-byte characters, by text for the others.
    std::vector<Metrics> metrics;
    std::array<std::int32_t, 128> ascii; // index into `metrics`, -1 for none
    std::map<std::string, std::size_t, std::less<>> wide;
    std::string tablePath; // for messages
    bool loaded = false;

    Glyphs() { ascii.fill(-1); }
    const Metrics* find(std::string_view c) const;
  };
  void layout(std::string_view text, float kerning, float space, const std::string_view* layerName,
              std::string_view sortingLayerName, bool center);
  /// The glyph objects still alive under `container`, in order; the others are forgotten.
  void keepLiveGlyphs(const platform::GameObject& container);
  void dropGlyphsFrom(std::size_t index);

  std::shared_ptr<const Glyphs> glyphs_; // shared by copies, never changed after loading
  platform::Ref<platform::GameObject> gameObject_;
  platform::Ref<platform::GameObject> fontObject_;
  // The container's glyph objects in text order, and which layout variant made them.
  std::vector<platform::Ref<platform::SpriteRenderer>> glyphObjects_;
  bool glyphsOnLine_ = false;
  platform::Color color_;
};
