#include "race/level_template.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "platform/core/resources.h"
#include "platform/core/runtime.h"
#include "platform/core/tiled_map.h"
#include "platform/physics/collider2d.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"

namespace GamePlay {
namespace {

using platform::GameObject;
using platform::TiledLayer;
using platform::TiledObject;
using platform::TiledShape;
using platform::Vector2;
using platform::Vector3;

// Pictures are made at 100 pixels per world unit; under the template's 0.01 scale a look
// object scaled by 100 gets world-sized pictures back.
constexpr float kLookScale = 100;
// Rectangles thinner than this (template units) get no box: Box2D cannot make an empty shape.
constexpr double kMinBoxSide = 1;
// How far the pieces of a ground strip reach over the edge they share (world units): a third of
// a logical pixel, far more than the rounding of a position 250 units out, too little to see.
constexpr float kJoinOverlap = 0.003f;

bool carriesBox(std::string_view group) { return group == "GroundObject" || group == "HoleObject"; }

/// Builds one map's tree; pictures of the same path share one sprite.
class Builder {
public:
  Builder(const platform::TiledMap& map, platform::Runtime& runtime) : map_(map), rt_(runtime) {}

  std::unique_ptr<GameObject> build() {
    std::string rootName = map_.resourcePath.empty() ? map_.file : map_.resourcePath;
    if (auto slash = rootName.find_last_of('/'); slash != std::string::npos) rootName.erase(0, slash + 1);
    if (rootName.ends_with(".tmx")) rootName.resize(rootName.size() - 4);
    auto root = rt_.createDetached(rootName);
    for (const TiledLayer& layer : map_.layers) {
      if (layer.kind != platform::TiledLayerKind::Objects) continue;
      auto group = rt_.createDetached(layer.name);
      group->transform().setLocalPosition(
          {static_cast<float>(layer.offsetX), static_cast<float>(-layer.offsetY), 0});
      if (!layer.visible) group->SetActive(false);
      for (const TiledObject& o : layer.objects) group->appendDetachedChild(object(layer, o));
      root->appendDetachedChild(std::move(group));
    }
    return root;
  }

private:
  std::unique_ptr<GameObject> object(const TiledLayer& layer, const TiledObject& o) {
    auto obj = rt_.createDetached((o.name.empty() ? layer.name : o.name) + " " + std::to_string(o.id));
    const Vector2 c = o.centre();
    obj->transform().setLocalPosition({c.x, -c.y, 0});
    if (o.rotation != 0) obj->transform().setLocalEulerAngles({0, 0, static_cast<float>(-o.rotation)});
    if (!o.visible) obj->SetActive(false);

    const bool boxed = o.shape == TiledShape::Rectangle || o.shape == TiledShape::Tile;
    if (carriesBox(layer.name) && boxed && o.width >= kMinBoxSide && o.height >= kMinBoxSide) {
      auto* box = obj->AddComponent<platform::BoxCollider2D>();
      box->size = {static_cast<float>(o.width), static_cast<float>(o.height)};
    }

    const std::string sortingLayer(property(layer, o, "sortingLayer", "Map"));
    const int order = static_cast<int>(o.properties.number("order").value_or(layer.properties.number("order").value_or(0)));
    if (const std::string_view sprite = property(layer, o, "sprite", ""); !sprite.empty()) {
      GameObject& look = lookOf(*obj);
      auto* sr = look.AddComponent<platform::SpriteRenderer>();
      sr->sortingLayerName = sortingLayer;
      sr->sortingOrder = order;
      if (o.shape == TiledShape::Point) {
        sr->sprite = standing(sprite);
      } else {
        sr->sprite = centred(sprite);
        sr->drawMode = platform::SpriteDrawMode::Tiled;
        sr->size = {static_cast<float>(o.width) / kLookScale, static_cast<float>(o.height) / kLookScale};
      }
    }
    if (layer.name == "GroundObject" && boxed) {
      std::string_view prefix = property(layer, o, "ground", "");
      if (prefix.empty()) prefix = map_.properties.text("ground");
      if (!prefix.empty() && o.width > 0 && o.height > 0)
        dressGround(lookOf(*obj), std::string(prefix), static_cast<float>(o.width) / kLookScale,
                    static_cast<float>(o.height) / kLookScale, sortingLayer, order);
    }
    return obj;
  }

  /// The object's own property, else its layer's.
  static std::string_view property(const TiledLayer& layer, const TiledObject& o, std::string_view name,
                                   std::string_view fallback) {
    if (const auto* p = o.properties.find(name)) return p->value;
    return layer.properties.text(name, fallback);
  }

  GameObject& lookOf(GameObject& obj) {
    if (GameObject* look = obj.findChild("Look")) return *look;
    auto look = rt_.createDetached("Look");
    look->transform().setLocalScale({kLookScale, kLookScale, 1});
    GameObject& ref = *look;
    obj.appendDetachedChild(std::move(look));
    return ref;
  }

  /// A ground strip of w × h world units centred on its object: the surface tile along the top,
  /// soil under it in whole tiles, and an end cap outside each side. The tiles are fitted to the
  /// strip's width, so each cap meets a tile's edge and the soil's columns stay under the
  /// surface's. The soil reaches up under the surface's opaque bottom, and the caps over the
  /// strip's ends, by kJoinOverlap.
  void dressGround(GameObject& look, const std::string& prefix, float w, float h, const std::string& sortingLayer,
                   int order) {
    const platform::SpritePtr surface = centred(prefix), fill = centred(prefix + "_fill");
    const platform::SpritePtr left = centred(prefix + "_left"), right = centred(prefix + "_right");
    const platform::SpritePtr fillLeft = centred(prefix + "_fill_left"), fillRight = centred(prefix + "_fill_right");
    const float topH = surface->worldSize().y, tileH = std::max(fill->worldSize().y, 0.01f);
    const float soilH = std::max(1.0f, std::ceil((h - topH) / tileH - 1e-4f)) * tileH;
    const float surfaceY = h / 2 - topH / 2, soilY = h / 2 - topH - soilH / 2;
    const float capW = left->worldSize().x;
    auto piece = [&](const char* name, const platform::SpritePtr& sprite, Vector2 at, Vector2 size, int layerOrder,
                     bool tiled) {
      auto obj = rt_.createDetached(name);
      obj->transform().setLocalPosition({at.x, at.y, 0});
      auto* sr = obj->AddComponent<platform::SpriteRenderer>();
      sr->sprite = sprite;
      sr->sortingLayerName = sortingLayer;
      sr->sortingOrder = layerOrder;
      if (tiled) {
        sr->drawMode = platform::SpriteDrawMode::Tiled;
        sr->tileMode = platform::SpriteTileMode::Fit; // whole tiles meet the caps
        sr->size = size;
      }
      look.appendDetachedChild(std::move(obj));
    };
    // Pieces that meet tuck into their neighbour by a hair: the renderer puts each edge on the
    // nearest device pixel, and two edges that meet come out of different sums, so the one
    // that should end where the other starts could round to the pixel before it.
    const float capX = w / 2 + capW / 2 - kJoinOverlap, soilUpY = soilY + kJoinOverlap;
    piece("Soil", fill, {0, soilUpY}, {w, soilH}, order, true);
    piece("SoilLeft", fillLeft, {-capX, soilUpY}, {capW, soilH}, order, true);
    piece("SoilRight", fillRight, {capX, soilUpY}, {capW, soilH}, order, true);
    piece("Surface", surface, {0, surfaceY}, {w, topH}, order + 1, true);
    piece("SurfaceLeft", left, {-capX, surfaceY}, {}, order + 1, false);
    piece("SurfaceRight", right, {capX, surfaceY}, {}, order + 1, false);
  }

  platform::SpritePtr centred(std::string_view path) {
    auto& slot = centred_[std::string(path)];
    if (!slot) {
      slot = platform::Sprite::loadOrPlaceholder(path);
      if (slot->texture == platform::Texture::placeholder()) {
        // Keep the path on the stand-in so that the level check can name the missing picture.
        auto named = std::make_shared<platform::Sprite>(*slot);
        named->name = std::string(path);
        slot = named;
      }
    }
    return slot;
  }

  /// The whole picture with its pivot at the bottom centre, so that it stands on its point.
  platform::SpritePtr standing(std::string_view path) {
    auto& slot = standing_[std::string(path)];
    if (!slot) {
      const platform::SpritePtr whole = centred(path);
      auto s = platform::Sprite::Create(whole->texture, whole->rect, {0.5f, 0}, whole->pixelsPerUnit);
      s->name = whole->name;
      slot = s;
    }
    return slot;
  }

  const platform::TiledMap& map_;
  platform::Runtime& rt_;
  std::map<std::string, platform::SpritePtr> centred_, standing_;
};

} // namespace

std::unique_ptr<GameObject> buildLevelTemplate(const platform::TiledMap& map, platform::Runtime& runtime) {
  return Builder(map, runtime).build();
}

GameObject* loadLevelTemplate(std::string_view path, platform::Runtime& runtime, GameObject* parent) {
  const auto map = platform::Resources::Load<platform::TiledMap>(path);
  if (!map) return nullptr;
  return runtime.adopt(buildLevelTemplate(*map, runtime), parent);
}

} // namespace GamePlay
