/*
 * Builds sprites over textures and reads sprite fields from JSON. A field gives a path, alone or
 * with its own pivot, and the path is resolved through the resource cache, with a shared
 * placeholder when nothing loads. Loaded sprites are shared, so a field with its own pivot gets a
 * private copy.
 */
#include "platform/render/sprite.h"

#include "platform/core/resources.h"

namespace platform {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<const Texture> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
  auto s = std::make_shared<Sprite>();
  // The name is read before the move below, which leaves the texture pointer null.
  s->name = texture ? texture->name() : "";
  s->texture = std::move(texture);
  s->rect = rect;
  s->pivot = pivot;
  s->pixelsPerUnit = pixelsPerUnit;
  return s;
}

std::shared_ptr<Sprite> Sprite::load(const std::filesystem::path& file, std::string_view path, std::string& error) {
  // The texture is shared with other sprites of the same picture through the resource cache.
  (void)file;
  auto texture = Resources::Load<Texture>(path);
  if (!texture) {
    error = "its texture did not load";
    return nullptr;
  }
  // The sprite covers the whole picture: a 100 x 50 texture gives the rectangle 0, 0, 100, 50 with
  // the pivot at its centre.
  return Create(texture, {0, 0, texture->width(), texture->height()}, {0.5f, 0.5f});
}

std::shared_ptr<const Sprite> Sprite::loadOrPlaceholder(std::string_view path) {
  if (auto s = Resources::Load<Sprite>(path)) return s;
  // Made once, on the first failed load, and returned for every later one.
  static std::shared_ptr<const Sprite> placeholderSprite = [] {
    auto t = Texture::placeholder();
    return std::shared_ptr<const Sprite>(Create(t, {0, 0, t->width(), t->height()}, {0.5f, 0.5f}));
  }();
  return placeholderSprite;
}

// On failure `out` keeps its old value, since it is assigned only for null or at the very end.
bool FieldCodec<SpritePtr>::read(SpritePtr& out, const Json& v, FieldReadContext& ctx) {
  if (v.is_null()) {
    out.reset();
    return true;
  }
  std::string path;
  Vector2 pivot{0.5f, 0.5f};
  bool customPivot = false;
  if (v.is_string()) {
    path = v.get<std::string>();
  } else if (v.is_object()) {
    for (const auto& [key, value] : v.items()) {
      if (key == "path") {
        if (!ctx.reader.string(value, ctx.at + "/path", path)) return false;
      } else if (key == "pivot") {
        if (!ctx.reader.vector2(value, ctx.at + "/pivot", pivot)) return false;
        customPivot = true;
      } else {
        return ctx.reader.fail(ctx.at + "/" + key, "unknown key of a sprite (path, pivot)");
      }
    }
  } else {
    return ctx.reader.fail(ctx.at, std::string("expected a sprite path, got ") + jsonTypeName(v));
  }
  // A malformed path fails the read, while a valid one that does not load still succeeds with the
  // placeholder.
  if (!Resources::isValidPath(path)) return ctx.reader.fail(ctx.at, quotedForLog(path, kLogPathChars) + " is not a valid resource path");
  SpritePtr sprite = Sprite::loadOrPlaceholder(path);
  if (customPivot) {
    // Setting the pivot on the shared sprite would move it for every other user; the copy still
    // points to the same texture.
    auto copy = std::make_shared<Sprite>(*sprite);
    copy->pivot = pivot;
    sprite = copy;
  }
  out = std::move(sprite);
  return true;
}

} // namespace platform
