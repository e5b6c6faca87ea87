#include "toolkit/bitmap_font.h"

#include <cstdio>

#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/runtime.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"
#include "toolkit/glyph_table.h"

using platform::GameObject;
using platform::Log;
using platform::Resources;
using platform::Vector3;

namespace {

bool isBlank(std::string_view text) {
  return text.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos;
}

/// "U+0051" for messages, so that an invisible character is still named.
std::string codePointName(std::string_view c) {
  unsigned cp = static_cast<unsigned char>(c[0]);
  if (c.size() > 1) {
    cp &= 0xffu >> (c.size() + 1);
    for (std::size_t i = 1; i < c.size(); ++i) cp = (cp << 6) | (static_cast<unsigned char>(c[i]) & 0x3fu);
  }
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", cp);
  return buf;
}

std::string number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

} // namespace

BitmapFont::BitmapFont(std::string_view pathPNG, std::string_view pathXML, GameObject* gameObject)
    : gameObject_(gameObject) {
  auto glyphs = std::make_shared<Glyphs>();
  glyphs->tablePath = std::string(pathXML);
  // Both loads log their own failure once; the font then stays empty.
  const auto texture = Resources::Load<platform::Texture>(pathPNG);
  const auto table = Resources::Load<GlyphTable>(pathXML);
  if (texture && table) {
    const float texW = texture->width(), texH = texture->height();
    bool fits = true;
    for (const GlyphEntry& g : table->glyphs) {
      if (g.x < 0 || g.y < 0 || g.x + g.width > texW || g.y + g.height > texH) {
        Log::errorOnce("glyph-bounds:" + std::string(pathXML) + "|" + std::string(pathPNG),
                       table->file + ":" + std::to_string(g.line) + ": glyph \"" + g.character + "\" at (" +
                           number(g.x) + ", " + number(g.y) + ") size " + number(g.width) + " x " +
                           number(g.height) + " lies outside the " + number(texW) + " x " + number(texH) +
                           " texture \"" + std::string(pathPNG) + "\"");
        fits = false;
        break;
      }
      const platform::Rect rect{g.x, texH - g.y - g.height, g.width, g.height};
      glyphs->rects[g.character] = rect;
      auto sprite = platform::Sprite::Create(texture, rect, {0, 0}, 100);
      sprite->name = g.character;
      glyphs->sprites[g.character] = std::move(sprite);
      glyphs->yoffsets_xadvances[g.character] = {g.yoffset, g.xadvance};
    }
    if (fits) {
      glyphs->loaded = true;
    } else {
      glyphs->sprites.clear();
      glyphs->yoffsets_xadvances.clear();
      glyphs->rects.clear();
    }
  }
  glyphs_ = std::move(glyphs);
}

BitmapFont::BitmapFont(const BitmapFont& bitmapFont, GameObject* gameObject)
    : glyphs_(bitmapFont.glyphs_), gameObject_(gameObject) {}

void BitmapFont::setText(std::string_view text, float kerning, float space) {
  layout(text, kerning, space, nullptr, {}, true);
}

void BitmapFont::setText(std::string_view text, float kerning, float space, std::string_view layerName,
                         std::string_view sortingLayerName, bool center) {
  const std::string layer(layerName);
  layout(text, kerning, space, &layer, sortingLayerName, center);
}

void BitmapFont::layout(std::string_view text, float kerning, float space, const std::string* layerName,
                        std::string_view sortingLayerName, bool center) {
  GameObject* host = gameObject_.get();
  if (!host) {
    Log::errorOnce("bitmap-font-host:" + glyphs_->tablePath,
                   "a text of font \"" + glyphs_->tablePath + "\" has no host object to draw under: \"" +
                       std::string(text) + "\"");
    return;
  }
  platform::Runtime& runtime = host->runtime();
  if (GameObject* old = fontObject_.get()) runtime.destroy(*old);
  GameObject* container = runtime.createObject("BitmapFont", host);
  fontObject_ = container;

  int layer = 0;
  if (layerName) {
    if (auto index = runtime.settings().layerIndex(*layerName)) {
      layer = *index;
    } else {
      Log::errorOnce("bitmap-font-layer:" + *layerName, "bitmap font text on an unknown object layer \"" +
                                                            *layerName + "\"; using \"Default\"");
    }
    container->setLayer(layer);
  }

  if (isBlank(text) || !glyphs_->loaded) return;

  const bool bottomOnLine = layerName != nullptr;
  float pen = 0; // world units
  bool first = true;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t n = utf8CharLength(text, at);
    const std::string c(text.substr(at, n));
    at += n;
    // The first character is drawn even when it is a space; later spaces only advance.
    if (!first && c == " ") {
      pen += space / 100;
      continue;
    }
    const auto sprite = glyphs_->sprites.find(c);
    if (sprite == glyphs_->sprites.end()) {
      Log::errorOnce("bitmap-font-glyph:" + glyphs_->tablePath + ":" + c,
                     "font \"" + glyphs_->tablePath + "\" has no glyph for \"" + c + "\" (" + codePointName(c) +
                         ") in the text \"" + std::string(text) + "\"; the character is left out");
      continue;
    }
    const platform::Rect& rect = glyphs_->rects.at(c);
    GameObject* glyph = runtime.createObject(c, container);
    glyph->transform().setLocalPosition({pen, bottomOnLine ? 0.0f : -rect.height / 200, 0});
    auto* renderer = glyph->AddComponent<platform::SpriteRenderer>();
    renderer->sprite = sprite->second;
    renderer->color = color_;
    if (bottomOnLine) {
      glyph->setLayer(layer);
      renderer->sortingLayerName = std::string(sortingLayerName);
    }
    pen += kerning / 100 + glyphs_->yoffsets_xadvances.at(c).y / 100;
    first = false;
  }
  width = pen;
  if (center) container->transform().setLocalPosition(container->transform().localPosition() - Vector3{pen / 2, 0, 0});
}

void BitmapFont::removeChildren() {
  GameObject* container = fontObject_.get();
  if (!container) return;
  bool hasChildren = false;
  for (std::size_t i = 0; i < container->childCount() && !hasChildren; ++i)
    hasChildren = !container->child(i).isDestroyed();
  if (!hasChildren) return;
  container->runtime().destroy(*container);
  fontObject_.reset();
}
