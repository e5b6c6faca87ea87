#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "font_styles.h"
#include "raster.h"

namespace fontbake {

/// Pixels of the atlas per logical pixel: fonts are baked for crisp large windows.
inline constexpr int kDensity = 2;

/// A glyph's cell in the atlas, in logical pixels (y from the atlas's top). Every cell of a
/// font spans the same line, so glyphs align whether the game sets them centred or on the line.
struct BakedGlyph {
  std::string character; // UTF-8
  int x = 0, y = 0, width = 0, height = 0;
  float advance = 0;
  Image pixels; // the cell at kDensity pixels per logical pixel
};

struct BakedFont {
  std::string name;
  std::string faceFile;
  int lineHeight = 0; // cell height, logical pixels
  int baseline = 0;   // from the cell's top
  int atlasWidth = 0, atlasHeight = 0; // logical pixels
  std::vector<BakedGlyph> glyphs;
  Image atlas; // kDensity pixels per logical pixel
};

/// Bakes `characters` of `face` (a TTF/OTF file) in `style`. Fails with `error` naming the
/// character when the typeface lacks one that is not an icon.
bool bakeFont(const FontStyle& style, const std::string& face, const std::vector<char32_t>& characters,
              BakedFont& out, std::string& error);

/// Writes "<dir>/<name>@2x.png" and "<dir>/<name>_xml.xml".
bool writeFont(const BakedFont& font, const std::string& dir, std::string& error);

/// The texts laid out as the game does (glyph bottoms on the line, `space` pixels per space
/// after the first character), one per line, on a backdrop: for looking at a font.
Image renderSample(const BakedFont& font, const std::vector<std::string_view>& texts, float space);

/// Code points of a UTF-8 text (a byte that starts none stands for itself).
std::vector<char32_t> decodeUtf8(std::string_view text);
std::string encodeUtf8(char32_t c);

} // namespace fontbake
