/*
 * Lays out one line of text with a bitmap font and draws it with GUI calls. Measuring and drawing
 * share the same walk over the characters, so both skip the same ones and advance by the same
 * amounts, which keeps a centred line centred. The first call that needs the font creates it, and
 * later calls reuse it.
 */
#include "ads/screen_text.h"

#include "platform/render/gui.h"
#include "platform/render/texture.h"
#include "toolkit/bitmap_font.h"
#include "toolkit/glyph_table.h"

namespace ads {

ScreenText::ScreenText(std::string fontPath) : path_(std::move(fontPath)) {}
// Defined here because the header only declares BitmapFont, and the unique_ptr needs the full type
// to delete it.
ScreenText::~ScreenText() = default;

BitmapFont* ScreenText::font() {
  if (!font_) font_ = std::make_unique<BitmapFont>(path_, path_ + "_xml", nullptr);
  return font_->loaded() ? font_.get() : nullptr;
}

namespace {
/// Calls `glyph(character, rect, advance)` for each character with a glyph, and `gap(pixels)`
/// for each space after the first character.
template <class Glyph, class Gap> void walk(const BitmapFont& f, std::string_view text, Glyph glyph, Gap gap) {
  bool first = true;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t n = utf8CharLength(text, at);
    const std::string c(text.substr(at, n));
    at += n;
    // A space before the first drawn glyph takes the glyph lookup instead, so it adds no gap
    // unless the font has a glyph for it.
    if (!first && c == " ") {
      gap();
      continue;
    }
    auto rect = f.getRects().find(c);
    if (rect == f.getRects().end()) continue; // left out, as the scene's texts leave it out
    glyph(c, rect->second, f.getOAs().at(c).y);
    first = false;
  }
}
} // namespace

float ScreenText::width(std::string_view text, float scale) {
  BitmapFont* f = font();
  if (!f) return 0;
  float pen = 0;
  walk(*f, text, [&](const std::string&, const platform::Rect&, float advance) { pen += kKerning + advance; },
       [&] { pen += kSpace; });
  return pen * scale;
}

void ScreenText::drawCentred(std::string_view text, float centreX, float baseline, float scale, platform::Color tint) {
  BitmapFont* f = font();
  if (!f) return;
  float pen = centreX - width(text, scale) / 2;
  walk(
      *f, text,
      [&](const std::string& c, const platform::Rect& r, float advance) {
        const auto& sprite = f->getSprites().at(c);
        const float tw = sprite->texture->width(), th = sprite->texture->height();
        // The source rectangle is given as fractions of the texture: x 64 in a 256-pixel-wide
        // texture becomes 0.25.
        platform::GUI::DrawTextureWithTexCoords({pen, baseline - r.height * scale, r.width * scale, r.height * scale},
                                                sprite->texture, {r.x / tw, r.y / th, r.width / tw, r.height / th},
                                                tint);
        pen += (kKerning + advance) * scale;
      },
      [&] { pen += kSpace * scale; });
}

} // namespace ads
