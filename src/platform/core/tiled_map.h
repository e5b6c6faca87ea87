#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace platform {

/// A custom property of a map, layer or object as Tiled writes it. `value` has been checked
/// against `type` while parsing ("int" and "object" are whole numbers, "float" a finite number,
/// "bool" true or false, "color" #rrggbb or #aarrggbb or empty).
struct TiledProperty {
  std::string name;
  std::string type = "string"; // string, int, float, bool, color, file, object, class
  std::string value;
  int line = 0;
};

/// The properties of one element, in file order; names are unique.
struct TiledProperties {
  std::vector<TiledProperty> items;

  const TiledProperty* find(std::string_view name) const;
  /// The value of `name`, or `fallback` when there is no such property.
  std::string_view text(std::string_view name, std::string_view fallback = {}) const;
  /// The value of a numeric property (int, float or object), or nullopt.
  std::optional<double> number(std::string_view name) const;
};

enum class TiledShape { Rectangle, Point, Ellipse, Polygon, Polyline, Text, Tile };

/// One object of an object layer, in map pixels with y pointing down, as Tiled stores it:
/// rectangles, ellipses and texts are anchored at their top-left corner, tile objects at their
/// bottom-left corner, and `rotation` turns the object clockwise about that anchor.
struct TiledObject {
  int id = 0;                  // unique in the map
  std::string name;
  std::string type;            // "type" in Tiled 1.8 files, "class" from 1.9 on
  double x = 0, y = 0;         // the anchor, map pixels
  double width = 0, height = 0;
  double rotation = 0;         // degrees, clockwise, in [0, 360)
  TiledShape shape = TiledShape::Rectangle;
  std::uint32_t gid = 0;       // tile objects: the tile's global id without its flip bits
  bool visible = true;
  TiledProperties properties;
  int line = 0;

  /// The centre of the object's box (the point itself for points), map pixels, y down.
  Vector2 centre() const;
  bool isPoint() const { return shape == TiledShape::Point; }
};

enum class TiledLayerKind { Objects, Tiles, Image };

/// A layer of the map. Only object layers hold objects; tile and image layers are kept by
/// name so that a map can be round-tripped and shown as decoration, their contents unread.
struct TiledLayer {
  int id = 0;
  std::string name;
  TiledLayerKind kind = TiledLayerKind::Objects;
  bool visible = true;
  double offsetX = 0, offsetY = 0; // map pixels, y down
  TiledProperties properties;
  std::vector<TiledObject> objects;
  int line = 0;
};

/// A level map written by the Tiled editor (".tmx", Tiled 1.8 XML; 1.9's "class" is read as
/// well). Only orthogonal maps are accepted. One map pixel is one unit of the level template.
struct TiledMap {
  static constexpr std::string_view kind = "level map";
  static std::span<const std::string_view> extensions();
  static std::shared_ptr<TiledMap> load(const std::filesystem::path& file, std::string_view resourcePath,
                                        std::string& error);
  /// Parses map text. `file` names the source in messages. On failure returns null and sets
  /// `error` to "<file>:<line>: <element>: <reason>".
  static std::shared_ptr<TiledMap> parse(std::string_view text, std::string file, std::string& error);

  std::string file;         // as given to parse, for messages
  std::string resourcePath; // "Maps/jungle1" when loaded as a resource, else empty
  int width = 0, height = 0;         // tiles
  int tileWidth = 0, tileHeight = 0; // map pixels
  bool infinite = false;
  TiledProperties properties;
  std::vector<TiledLayer> layers;    // in file order: the first is drawn furthest back

  /// First layer called `name`, or null.
  const TiledLayer* layer(std::string_view name) const;
  /// The map's name for messages: the resource path, or else the file.
  const std::string& displayName() const { return resourcePath.empty() ? file : resourcePath; }
};

} // namespace platform
