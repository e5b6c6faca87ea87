/*
 * Turns a font texture and its glyph table into sprites once, then lays texts out as rows of
 * sprite objects under a container. The constructor builds the glyph set, which other fonts can
 * share; both setText variants end in layout, which walks the text character by character, moves a
 * pen to the right and reuses the glyph objects of the previous text in order. The list of glyph
 * objects must match the live children of the container, so layout prunes it before use and trims
 * it afterwards.
 */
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
    // Strips the length marker from the lead byte; the loop then adds six bits per following byte.
    // For the bytes C3 A9 the mask is 0x1f, which leaves 3, and (3 << 6) | 0x29 gives U+00E9.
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

// Builds the glyph set in a local object and publishes it at the end, even when loading failed, so
// glyphs_ is never null and the getters can dereference it without a check.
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
      // A glyph may touch the right or bottom edge of the texture, but one glyph beyond it rejects
      // the whole font.
      if (g.x < 0 || g.y < 0 || g.x + g.width > texW || g.y + g.height > texH) {
        Log::errorOnce("glyph-bounds:" + std::string(pathXML) + "|" + std::string(pathPNG),
                       platform::pathForLog(table->file) + ":" + std::to_string(g.line) + ": glyph " +
                           platform::quotedForLog(g.character) + " at (" +
                           number(g.x) + ", " + number(g.y) + ") size " + number(g.width) + " x " +
                           number(g.height) + " lies outside the " + number(texW) + " x " + number(texH) +
                           " texture " + platform::quotedForLog(pathPNG, platform::kLogPathChars));
        fits = false;
        break;
      }
      // The table counts y down from the top, the rectangle up from the bottom. In a texture 256
      // high, a glyph at y 10 with height 20 starts at 226.
      const platform::Rect rect{g.x, texH - g.y - g.height, g.width, g.height};
      glyphs->rects[g.character] = rect;
      auto sprite = platform::Sprite::Create(texture, rect, {0, 0}, 100);
      sprite->name = g.character;
      glyphs->sprites[g.character] = std::move(sprite);
      glyphs->yoffsets_xadvances[g.character] = {g.yoffset, g.xadvance};
    }
    if (fits) {
      glyphs->loaded = true;
      // Runs only after every glyph has passed, so the lookup indices never refer to a half-built
      // set.
      for (const auto& [c, sprite] : glyphs->sprites) {
        const std::size_t index = glyphs->metrics.size();
        glyphs->metrics.push_back({sprite, glyphs->rects.at(c).height, glyphs->yoffsets_xadvances.at(c).y});
        const auto byte = static_cast<unsigned char>(c[0]);
        if (c.size() == 1 && byte < glyphs->ascii.size())
          glyphs->ascii[byte] = static_cast<std::int32_t>(index);
        else
          glyphs->wide.emplace(c, index);
      }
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

// The pointer goes into metrics and stays valid as long as the glyph set, which no longer changes.
// A stray byte of 0x80 or more, which utf8CharLength passes on as one character, has no slot in
// ascii and gives null.
const BitmapFont::Metrics* BitmapFont::Glyphs::find(std::string_view c) const {
  if (c.size() == 1) {
    const auto byte = static_cast<unsigned char>(c[0]);
    if (byte >= ascii.size() || ascii[byte] < 0) return nullptr;
    return &metrics[static_cast<std::size_t>(ascii[byte])];
  }
  auto it = wide.find(c);
  return it == wide.end() ? nullptr : &metrics[it->second];
}

void BitmapFont::setText(std::string_view text, float kerning, float space) {
  // The null layer name is what selects the centred variant in layout.
  layout(text, kerning, space, nullptr, {}, true);
}

void BitmapFont::setText(std::string_view text, float kerning, float space, std::string_view layerName,
                         std::string_view sortingLayerName, bool center) {
  layout(text, kerning, space, &layerName, sortingLayerName, center);
}

// Forgets glyphs that were destroyed or moved to another parent from outside. After this, layout
// can dereference the remaining entries without a null check.
void BitmapFont::keepLiveGlyphs(const GameObject& container) {
  std::erase_if(glyphObjects_, [&](const platform::Ref<platform::SpriteRenderer>& g) {
    return !g || g->gameObject().isDestroyed() || g->gameObject().parent() != &container;
  });
}

void BitmapFont::dropGlyphsFrom(std::size_t index) {
  for (std::size_t i = index; i < glyphObjects_.size(); ++i)
    if (platform::SpriteRenderer* g = glyphObjects_[i].get()) g->gameObject().runtime().destroy(g->gameObject());
  // The guard keeps resize from growing the list with empty references when index is past the end.
  if (index < glyphObjects_.size()) glyphObjects_.resize(index);
}

void BitmapFont::layout(std::string_view text, float kerning, float space, const std::string_view* layerName,
                        std::string_view sortingLayerName, bool center) {
  GameObject* host = gameObject_.get();
  if (!host) {
    Log::errorOnce("bitmap-font-host:" + glyphs_->tablePath,
                   "a text of font " + platform::quotedForLog(glyphs_->tablePath, platform::kLogPathChars) +
                       " has no host object to draw under: " + platform::quotedForLog(text));
    return;
  }
  platform::Runtime& runtime = host->runtime();
  const bool blank = isBlank(text);
  GameObject* container = fontObject_.get();
  if (container) {
    keepLiveGlyphs(*container);
    // A text that goes blank takes its container with its glyphs, as a new text would.
    if (blank && !glyphObjects_.empty()) {
      runtime.destroy(*container);
      container = nullptr;
    }
  }
  if (!container) {
    container = runtime.createObject("BitmapFont", host);
    fontObject_ = container;
    // The entries belonged to the previous container and must not be reused under the new one.
    glyphObjects_.clear();
  }
  // Where a new container would start; the centring below shifts it from there.
  if (container->transform().localPosition() != Vector3{}) container->transform().setLocalPosition({});

  int layer = 0;
  if (layerName) {
    if (auto index = runtime.settings().layerIndex(*layerName)) {
      layer = *index;
    } else {
      const std::string name(*layerName);
      Log::errorOnce("bitmap-font-layer:" + name,
                     "bitmap font text on an unknown object layer " + platform::quotedForLog(name) + "; using \"Default\"");
    }
  }
  container->setLayer(layer);

  // A blank text or an unloaded font still leaves a container behind, placed and layered, and
  // width keeps its earlier value.
  if (blank || !glyphs_->loaded) return;

  const bool bottomOnLine = layerName != nullptr;
  // Glyphs of the other variant carry its layers; new ones start from the renderer's defaults.
  if (bottomOnLine != glyphsOnLine_) dropGlyphsFrom(0);
  glyphsOnLine_ = bottomOnLine;

  float pen = 0; // world units
  bool first = true;
  std::size_t used = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t n = utf8CharLength(text, at);
    const std::string_view c = text.substr(at, n);
    at += n;
    // The first character is drawn even when it is a space; later spaces only advance.
    if (!first && c == " ") {
      // Kerning is not added for a space: a space of 30 pixels moves the pen by exactly 0.3 units.
      pen += space / 100;
      continue;
    }
    const Metrics* glyph = glyphs_->find(c);
    if (!glyph) {
      const std::string name(c);
      Log::errorOnce("bitmap-font-glyph:" + glyphs_->tablePath + ":" + name,
                     "font " + platform::quotedForLog(glyphs_->tablePath, platform::kLogPathChars) + " has no glyph for " +
                         platform::quotedForLog(name) + " (" + codePointName(c) + ") in the text " +
                         platform::quotedForLog(text) + "; the character is left out");
      // Neither the pen nor first changes here, so a space right after a missing opening character
      // still counts as the first character and is looked up as a glyph.
      continue;
    }
    platform::SpriteRenderer* renderer = nullptr;
    // Objects are reused by position, not by character, so the name and sprite are rewritten where
    // they differ.
    if (used < glyphObjects_.size()) {
      renderer = glyphObjects_[used].get();
      if (renderer->gameObject().name() != c) renderer->gameObject().setName(std::string(c));
    } else {
      GameObject* object = runtime.createObject(std::string(c), container);
      renderer = object->AddComponent<platform::SpriteRenderer>();
      glyphObjects_.emplace_back(renderer);
    }
    ++used;
    GameObject& object = renderer->gameObject();
    // The sprite's origin is its bottom-left corner, so lowering it by half its height centres it
    // on the line: 40 pixels give -0.2 units.
    object.transform().setLocalPosition({pen, bottomOnLine ? 0.0f : -glyph->height / 200, 0});
    if (renderer->sprite != glyph->sprite) renderer->sprite = glyph->sprite;
    renderer->color = color_;
    if (bottomOnLine) {
      object.setLayer(layer);
      if (renderer->sortingLayerName != sortingLayerName) renderer->sortingLayerName.assign(sortingLayerName);
    }
    // Kerning follows the last glyph too and so counts towards width. An advance of 24 with
    // kerning 2 moves the pen by 0.26.
    pen += kerning / 100 + glyph->advance / 100;
    first = false;
  }
  // Removes what a longer earlier text left over: going from four glyphs to three destroys the
  // fourth.
  dropGlyphsFrom(used);
  width = pen;
  // The container was put back to the origin above, so repeated calls do not add up their shifts.
  // A width of 1.2 puts it at x = -0.6.
  if (center) container->transform().setLocalPosition(container->transform().localPosition() - Vector3{pen / 2, 0, 0});
}

// Looks for a child that is not yet destroyed and leaves an empty container in place for reuse.
// Otherwise the references are cleared along with the container, so the next layout starts from a
// new one.
void BitmapFont::removeChildren() {
  GameObject* container = fontObject_.get();
  if (!container) return;
  bool hasChildren = false;
  for (std::size_t i = 0; i < container->childCount() && !hasChildren; ++i)
    hasChildren = !container->child(i).isDestroyed();
  if (!hasChildren) return;
  container->runtime().destroy(*container);
  fontObject_.reset();
  glyphObjects_.clear();
}
