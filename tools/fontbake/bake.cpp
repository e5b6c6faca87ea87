/*
 * Bakes a set of characters into a bitmap font: an atlas image plus a table of cells and advances.
 * bakeFont first measures all the glyphs, because the shared line box depends on the extremes
 * among them, and only then draws, decorates and packs them. Its BakedFont is the input of both
 * writeFont, which stores the image and the XML table, and renderSample, which sets texts with it
 * into a picture. Three units run through the code: logical pixels for layout, kDensity times as
 * many for finished images, and kScale times as many for drawing. Coordinates in the typeface
 * count upwards from the baseline, those in images downwards from the top.
 */
#include "bake.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "icons.h"

namespace fontbake {
namespace {

/// Drawing happens at kSuper times the atlas resolution, then is averaged down: smooth edges
/// for the outline, the icons and the gradients alike.
constexpr int kSuper = 4;
constexpr int kScale = kDensity * kSuper; // drawing pixels per logical pixel
constexpr int kPad = 1;                   // clear logical pixels around every glyph
constexpr int kGap = 1;                   // between cells of the atlas

// Releases the library on every way out of bakeFont. It has to be declared before the FtFace
// there, so that it is destroyed after it: closing the library frees its faces, and releasing a
// face afterwards would touch freed memory.
struct FtLibrary {
  FT_Library lib = nullptr;
  ~FtLibrary() {
    if (lib) FT_Done_FreeType(lib);
  }
};
struct FtFace {
  FT_Face face = nullptr;
  ~FtFace() {
    if (face) FT_Done_Face(face);
  }
};

/// A glyph before drawing: its ink box relative to the pen on the baseline (logical pixels,
/// y up) and its coverage when it comes from the typeface.
struct Pending {
  char32_t code = 0;
  bool icon = false;
  float left = 0, right = 0, top = 0, bottom = 0;
  float advance = 0;
  // False for a character such as the space, which has an advance but nothing to draw. It then
  // takes no part in measuring the line box.
  bool hasInk = false;
  // The same box as above before division by kScale. Together with coverage it is filled only for
  // glyphs from the typeface; icons leave it empty.
  int bitmapLeft = 0, bitmapTop = 0, bitmapW = 0, bitmapH = 0; // drawing pixels
  std::vector<std::uint8_t> coverage;
};

// At least four digits, so 'A' gives U+0041, while larger codes take as many as they need.
std::string hexCode(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

// Two decimals without trailing zeros: 12.50 becomes 12.5 and 100.00 becomes 100, since the
// trimming stops at the point. A tiny negative such as -0.001 prints as -0.00 and ends up as 0.
std::string formatNumber(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

// Works byte by byte, which leaves multi-byte UTF-8 characters whole because the five escaped
// characters are ASCII.
std::string xmlEscape(std::string_view s) {
  std::string out;
  for (char c : s) switch (c) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    case '\'': out += "&apos;"; break;
    default: out += c;
    }
  return out;
}

/// Outline, then shadow, under the face: the cartoon sticker look of every glyph.
Image finishGlyph(const FontStyle& style, const Image& face, const Mask& silhouette) {
  // The silhouette is widened at drawing resolution and averaged down afterwards, which gives the
  // outline its soft edge. Widening after the averaging could only work in whole steps of the
  // coarser image.
  const Mask outline = downsample(dilate(silhouette, style.outlineWidth * kScale), kSuper);
  const Image top = downsample(face, kSuper);
  // The shadow is made from the outline and not from the face, so it matches the full width of the
  // glyph. The mask is already averaged down here, hence kDensity and not kScale.
  const Mask shadow = blur(shifted(outline, static_cast<int>(std::lround(style.shadowDx * kDensity)),
                                   static_cast<int>(std::lround(style.shadowDy * kDensity))),
                           static_cast<int>(std::lround(style.shadowBlur * kDensity)));
  Image out(top.w, top.h);
  // Premultiplied colours can be scaled by coverage and stacked with over without a further
  // division by alpha.
  const Rgba ink = style.outline.premultiplied(), shade = style.shadow.premultiplied();
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x) {
      // Stacks from back to front: shadow, outline, face.
      Rgba c = shade.scaled(shadow.at(x, y));
      c = over(ink.scaled(outline.at(x, y)), c);
      out.at(x, y) = over(top.at(x, y), c);
    }
  return out;
}

} // namespace

// Malformed input does not stop the decoding: a byte that starts no complete sequence is returned
// as its own value and the next byte is tried. The loop therefore moves on by at least one byte
// each time.
std::vector<char32_t> decodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The number of leading one bits gives the length. A continuation byte such as 0xa9 or a lead
    // of 0xf8 and above matches no pattern and gives 0.
    const std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : (lead >> 3) == 0x1e ? 4 : 0;
    // The length is checked before the following bytes are read, so a sequence cut off at the end
    // of the text is rejected without reading past it.
    bool ok = n != 0 && i + n <= text.size();
    for (std::size_t k = 1; ok && k < n; ++k) ok = (static_cast<unsigned char>(text[i + k]) & 0xc0) == 0x80;
    if (!ok) {
      out.push_back(lead);
      ++i;
      continue;
    }
    // Keeps the payload bits of the lead byte: for n = 2 the mask is 0xff >> 3 = 0x1f. The bytes
    // c3 a9 give 3, then 3 << 6 | 0x29 = 0xe9.
    char32_t c = n == 1 ? lead : lead & (0xffu >> (n + 1));
    for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3fu);
    out.push_back(c);
    i += n;
  }
  return out;
}

// The reverse of decodeUtf8, with six bits in each following byte: 0xe9 gives 0xc0 | 3 and 0x80 |
// 0x29, the bytes c3 a9.
std::string encodeUtf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xc0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3f));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xe0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    s += static_cast<char>(0x80 | (c & 0x3f));
  } else {
    s += static_cast<char>(0xf0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    s += static_cast<char>(0x80 | (c & 0x3f));
  }
  return s;
}

// Returns false with a message in error if the typeface cannot be used or lacks a character. These
// exits come before out is first assigned, so a failed bake leaves the caller's font as it was.
bool bakeFont(const FontStyle& style, const std::string& facePath, const std::vector<char32_t>& characters,
              BakedFont& out, std::string& error) {
  FtLibrary ft;
  FtFace face;
  if (FT_Init_FreeType(&ft.lib) != 0) {
    error = "cannot start FreeType";
    return false;
  }
  if (FT_New_Face(ft.lib, facePath.c_str(), 0, &face.face) != 0) {
    error = "cannot open the typeface " + facePath;
    return false;
  }
  // A width of 0 tells FreeType to take the same value as the height. The face is scaled to
  // drawing pixels, so its metrics below are divided by kScale to get back to logical ones.
  if (FT_Set_Pixel_Sizes(face.face, 0, static_cast<FT_UInt>(std::lround(style.size * kScale))) != 0) {
    error = facePath + ": cannot scale to " + formatNumber(style.size) + " px";
    return false;
  }
  // FreeType reuses this one slot for each glyph it loads, which is why the loop below copies
  // metrics and bitmap into a Pending.
  const FT_GlyphSlot slot = face.face->glyph;

  // A fallback of 70% of the ascender, replaced by the real height of 'H' where the face has one.
  // FreeType's metrics are in 64ths of a pixel, so 1280 stands for 20 drawing pixels. The result
  // sizes the icons and spans the colour gradient.
  float capHeight = static_cast<float>(face.face->size->metrics.ascender) / 64.0f / kScale * 0.7f;
  if (const FT_UInt h = FT_Get_Char_Index(face.face, 'H'); h && FT_Load_Glyph(face.face, h, FT_LOAD_NO_HINTING) == 0)
    capHeight = static_cast<float>(slot->metrics.horiBearingY) / 64.0f / kScale;

  std::vector<Pending> pending;
  for (char32_t c : characters) {
    Pending p;
    p.code = c;
    // Asked before the typeface, so an icon character needs no glyph there.
    if (isIcon(style.name, c)) {
      // Icons stand on the capitals' middle, a little taller than them.
      const float size = capHeight * style.iconSize, mid = capHeight / 2;
      p.icon = p.hasInk = true;
      // Margins in proportion to the icon: 6% to its left, and the 118% of the advance leave 12%
      // to its right. With capitals 20 high and an iconSize of 1.2 the icon is 24 high and reaches
      // from 22 down to -2.
      p.left = size * 0.06f;
      p.right = p.left + size;
      p.top = mid + size / 2;
      p.bottom = mid - size / 2;
      p.advance = size * 1.18f + style.tracking;
    } else {
      const FT_UInt index = FT_Get_Char_Index(face.face, c);
      // Index 0 is the face's "missing glyph" box. The bake fails instead of drawing it, so a gap
      // in the typeface shows up in the build.
      if (index == 0) {
        error = facePath + " has no glyph for \"" + encodeUtf8(c) + "\" (" + hexCode(c) + "), needed by font " +
                std::string(style.name);
        return false;
      }
      // Other pixel modes are refused because the copy below takes one byte of coverage per pixel.
      if (FT_Load_Glyph(face.face, index, FT_LOAD_NO_HINTING | FT_LOAD_RENDER) != 0 ||
          slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        error = facePath + ": cannot draw \"" + encodeUtf8(c) + "\" (" + hexCode(c) + ")";
        return false;
      }
      p.advance = static_cast<float>(slot->advance.x) / 64.0f / kScale + style.tracking;
      const FT_Bitmap& bm = slot->bitmap;
      if (bm.width > 0 && bm.rows > 0) {
        p.hasInk = true;
        p.bitmapLeft = slot->bitmap_left;
        p.bitmapTop = slot->bitmap_top;
        p.bitmapW = static_cast<int>(bm.width);
        p.bitmapH = static_cast<int>(bm.rows);
        p.coverage.resize(static_cast<std::size_t>(p.bitmapW) * static_cast<std::size_t>(p.bitmapH));
        // Rows in FreeType's buffer are pitch bytes apart, which can be more than the width; the
        // copy is packed tightly.
        for (int y = 0; y < p.bitmapH; ++y)
          for (int x = 0; x < p.bitmapW; ++x)
            p.coverage[static_cast<std::size_t>(y * p.bitmapW + x)] = bm.buffer[y * bm.pitch + x];
        p.left = static_cast<float>(p.bitmapLeft) / kScale;
        p.right = static_cast<float>(p.bitmapLeft + p.bitmapW) / kScale;
        p.top = static_cast<float>(p.bitmapTop) / kScale;
        // bitmapTop counts from the baseline up to the top row, so subtracting the rows gives the
        // lower edge, which is negative for a descender.
        p.bottom = static_cast<float>(p.bitmapTop - p.bitmapH) / kScale;
      }
    }
    pending.push_back(std::move(p));
  }

  // One line box for the whole font, wide enough for the outline and the shadow of every glyph.
  float minLeft = 0, maxTop = capHeight, minBottom = 0;
  // The extremes start at the pen, the capitals and the baseline, so glyphs that stay inside these
  // limits do not shrink the box.
  for (const Pending& p : pending)
    if (p.hasInk) {
      minLeft = std::min(minLeft, p.left);
      maxTop = std::max(maxTop, p.top);
      minBottom = std::min(minBottom, p.bottom);
    }
  const float rim = style.outlineWidth;
  // A positive shadowDy moves the shadow down, so it takes from the room needed above and adds to
  // that below: with an offset of 2 and a blur of 3, 1 is needed above and 5 below.
  const float shadowUp = std::max(0.0f, style.shadowBlur - style.shadowDy);
  const float shadowDown = std::max(0.0f, style.shadowDy) + style.shadowBlur;
  const float shadowRight = std::max(0.0f, style.shadowDx) + style.shadowBlur;
  // Origin and baseline are rounded up to whole logical pixels, so glyphs sit at the same place in
  // their cells. With maxTop 14, a rim of 1.5, 1 for the shadow and 1 of padding, the baseline is
  // 17.5 and becomes 18.
  const int originX = static_cast<int>(std::ceil(rim + kPad - minLeft + std::max(0.0f, -style.shadowDx)));
  const int baseline = static_cast<int>(std::ceil(maxTop + rim + shadowUp + kPad));
  const int lineHeight = static_cast<int>(std::ceil(baseline - minBottom + rim + shadowDown + kPad));

  // Clears what an earlier bake may have left, since glyphs are appended below.
  out = BakedFont{};
  out.name = std::string(style.name);
  out.faceFile = std::filesystem::path(facePath).filename().string();
  out.lineHeight = lineHeight;
  out.baseline = baseline;

  for (const Pending& p : pending) {
    BakedGlyph g;
    g.character = encodeUtf8(p.code);
    g.advance = p.advance;
    g.height = lineHeight;
    // Without ink the cell is a blank strip 2 wide; the spacing comes from the advance and not
    // from this width.
    g.width = p.hasInk ? static_cast<int>(std::ceil(originX + p.right + rim + shadowRight + kPad)) : 2;
    Image faceArt(g.width * kScale, g.height * kScale);
    Mask silhouette(g.width * kScale, g.height * kScale);
    if (p.icon) {
      paintIcon(style.name, p.code, static_cast<float>(originX) * kScale + p.left * kScale,
                (static_cast<float>(baseline) - p.top) * kScale, (p.top - p.bottom) * kScale, faceArt, silhouette);
    } else if (p.hasInk) {
      // The gradient runs from the top of the capitals at t = 0 to the baseline at t = 1, alike in
      // each glyph. Descenders get values above 1 and accents on capitals values below 0.
      const float capTop = static_cast<float>(baseline) - capHeight;
      for (int y = 0; y < p.bitmapH; ++y) {
        // Turns the typeface's upward count into image rows: the bitmap's first row lies bitmapTop
        // above the baseline.
        const int py = baseline * kScale - p.bitmapTop + y;
        const float t = ((static_cast<float>(py) + 0.5f) / kScale - capTop) / capHeight;
        const Rgba color = sampleGradient(style.fill, t).premultiplied();
        for (int x = 0; x < p.bitmapW; ++x) {
          const int px = originX * kScale + p.bitmapLeft + x;
          // Ink outside the cell is dropped instead of written past the image.
          if (px < 0 || py < 0 || px >= faceArt.w || py >= faceArt.h) continue;
          const float cov = static_cast<float>(p.coverage[static_cast<std::size_t>(y * p.bitmapW + x)]) / 255.0f;
          // A plain assignment is enough, since each pixel of the bitmap lands on its own pixel of
          // the art.
          faceArt.at(px, py) = color.scaled(cov);
          silhouette.at(px, py) = cov;
        }
      }
    }
    // The blank image has the size that finishGlyph would return, so the copy into the atlas
    // treats both alike.
    g.pixels = p.hasInk ? finishGlyph(style, faceArt, silhouette) : Image(g.width * kDensity, g.height * kDensity);
    out.glyphs.push_back(std::move(g));
  }

  // Shelf packing: all cells share one height, so rows fill evenly.
  long area = 0;
  int widest = 0;
  for (const BakedGlyph& g : out.glyphs) {
    area += static_cast<long>(g.width + kGap) * (g.height + kGap);
    widest = std::max(widest, g.width + 2 * kGap);
  }
  // Aims at a square: the side of the summed area plus 5% for the unused ends of rows, but never
  // narrower than the widest cell with a gap on both sides.
  int atlasW = std::max(widest, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(area)) * 1.05)));
  // Rounds up to a multiple of 8: 121 becomes 128, and 128 stays.
  atlasW = (atlasW + 7) / 8 * 8;
  int x = kGap, y = kGap;
  for (BakedGlyph& g : out.glyphs) {
    // Starts a new row when the cell and its gap no longer fit. At the start of a row a cell
    // always fits, because atlasW is at least widest.
    if (x + g.width + kGap > atlasW) {
      x = kGap;
      y += lineHeight + kGap;
    }
    g.x = x;
    g.y = y;
    x += g.width + kGap;
  }
  out.atlasWidth = atlasW;
  out.atlasHeight = y + lineHeight + kGap;
  out.atlas = Image(out.atlasWidth * kDensity, out.atlasHeight * kDensity);
  // Cell positions are logical and the images kDensity times finer, so only the positions are
  // multiplied.
  for (const BakedGlyph& g : out.glyphs)
    for (int py = 0; py < g.pixels.h; ++py)
      for (int px = 0; px < g.pixels.w; ++px) out.atlas.at(g.x * kDensity + px, g.y * kDensity + py) = g.pixels.at(px, py);
  return true;
}

bool writeFont(const BakedFont& font, const std::string& dir, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // Both files are written beside and then renamed, so a failed bake never leaves a pair that
  // looks current.
  const std::string png = dir + "/" + font.name + "@2x.png", xml = dir + "/" + font.name + "_xml.xml";
  if (!writePng(font.atlas, png + ".part", error)) return false;

  std::ofstream table(xml + ".part", std::ios::binary | std::ios::trunc);
  // Attributes are read by position: x, y, width, height, y offset, x advance, character.
  table << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<!-- Baked by tools/fontbake from " << xmlEscape(font.faceFile)
        << " (rebuilt by the build). Logical pixels; the texture is " << font.name << "@2x.png. -->\n"
        << "<font name=\"" << xmlEscape(font.name) << "\" lineHeight=\"" << font.lineHeight << "\" base=\""
        << font.baseline << "\" scaleW=\"" << font.atlasWidth << "\" scaleH=\"" << font.atlasHeight << "\">\n";
  // The y offset is 0 because each cell spans the whole line and its glyph already stands at the
  // right height inside it. The advance includes the style's tracking.
  for (const BakedGlyph& g : font.glyphs)
    table << "  <char x=\"" << g.x << "\" y=\"" << g.y << "\" width=\"" << g.width << "\" height=\"" << g.height
          << "\" yoffset=\"0\" xadvance=\"" << formatNumber(g.advance) << "\" id=\"" << xmlEscape(g.character)
          << "\"/>\n";
  table << "</font>\n";
  // Closed before the test, because buffered text may only reach the disk here and a failure then
  // shows in the stream's state. The file also has to be complete before it is renamed.
  table.close();
  if (!table) {
    error = "cannot write " + xml;
    return false;
  }
  std::filesystem::rename(png + ".part", png, ec);
  if (!ec) std::filesystem::rename(xml + ".part", xml, ec);
  if (ec) {
    error = "cannot move the baked files into " + dir + ": " + ec.message();
    return false;
  }
  return true;
}

// Works in two passes: the first places the glyphs of each line and finds the widest, the second
// draws them into an image of that size. The space parameter is in logical pixels.
Image renderSample(const BakedFont& font, const std::vector<std::string_view>& texts, float space) {
  const int margin = 12 * kDensity, lineStep = (font.lineHeight + 4) * kDensity;
  auto glyphOf = [&](const std::string& c) -> const BakedGlyph* {
    for (const BakedGlyph& g : font.glyphs)
      if (g.character == c) return &g;
    return nullptr;
  };
  // Holds pointers into font.glyphs, which stay valid because the font is not changed here.
  std::vector<std::vector<std::pair<const BakedGlyph*, int>>> lines;
  int width = 0;
  for (std::string_view text : texts) {
    std::vector<std::pair<const BakedGlyph*, int>> placed;
    float pen = 0;
    bool first = true;
    for (char32_t c : decodeUtf8(text)) {
      // A space after the first drawn glyph only moves the pen. One at the start of a text is
      // looked up and placed like any other character.
      if (!first && c == U' ') {
        pen += space;
        continue;
      }
      const BakedGlyph* g = glyphOf(encodeUtf8(c));
      // A character the font lacks is left out and does not move the pen.
      if (!g) continue;
      // The pen stays fractional and is rounded only for placing, so errors do not add up: at a
      // density of 2, advances of 10.3 put glyphs at 0, 21 and 41.
      placed.emplace_back(g, static_cast<int>(std::lround(pen * kDensity)));
      // Measured to the end of the cell and not to the pen, since outline, shadow and padding can
      // reach past the advance.
      width = std::max(width, static_cast<int>(std::lround(pen * kDensity)) + g->pixels.w);
      pen += g->advance;
      first = false;
    }
    lines.push_back(std::move(placed));
  }
  Image img(width + 2 * margin, static_cast<int>(lines.size()) * lineStep + 2 * margin);
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) img.at(x, y) = mix(hex(0x6fd0f5), hex(0x3f9b4a), static_cast<float>(y) / static_cast<float>(img.h));
  for (std::size_t l = 0; l < lines.size(); ++l)
    for (const auto& [g, px] : lines[l])
      for (int y = 0; y < g->pixels.h; ++y)
        for (int x = 0; x < g->pixels.w; ++x) {
          Rgba& dst = img.at(margin + px + x, margin + static_cast<int>(l) * lineStep + y);
          // Blended rather than copied, because neighbouring cells can overlap where their rims
          // and shadows meet.
          dst = over(g->pixels.at(x, y), dst);
        }
  return img;
}

} // namespace fontbake
