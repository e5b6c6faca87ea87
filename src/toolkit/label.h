#pragma once
#include <optional>
#include <string_view>

#include "platform/core/component.h"
#include "toolkit/bitmap_font.h"

/// One line of bitmap-font text on its own object, drawn on the object and drawing layer "GUI".
class Label : public platform::Component {
public:
  /// Draws from now on with a font sharing `shopFont`'s glyphs, hosted on this object.
  void setFont(const BitmapFont& shopFont);
  /// Bottom-aligned layout on "GUI"; `kerning` and `space` in pixels. Not centred unless asked.
  void setText(std::string_view text, float kerning, float space, bool center = false);

  /// The font set by setFont, or null before it.
  BitmapFont* font() { return shopFont ? &*shopFont : nullptr; }

private:
  std::optional<BitmapFont> shopFont;
};
