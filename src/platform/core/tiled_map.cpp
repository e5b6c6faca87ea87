/*
 * Turns Tiled map XML into a TiledMap, stopping at the first problem. TiledMap::load reads the
 * bytes and hands them to parse, which checks the root element, walks its children and passes each
 * layer to readLayer, which calls readObject for its objects. One Reader serves them all: its
 * checks write the message and return false, and callers pass that failure up. The id set and
 * object count live in parse, so they span the whole map. Strings are copied out because the XML
 * document ends with parse.
 */
#include "platform/core/tiled_map.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <set>
#include <system_error>

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/xml_document.h"

namespace platform {
namespace {

// Bounds that no real level comes near; past them a file is broken or hostile, and building
// it would cost more objects or memory than the game can give.
constexpr std::uintmax_t kMaxFileBytes = 32u << 20;
constexpr std::size_t kMaxLayers = 1000;
// Counted over all layers together, not per layer.
constexpr std::size_t kMaxObjects = 100000;
// For the list of one element; it also bounds the linear duplicate search in Reader::properties.
constexpr std::size_t kMaxProperties = 1000;
constexpr double kMaxCoordinate = 1e7; // map pixels, about 100,000 world units
// Limits each side of the map, not its area.
constexpr long long kMaxMapPixels = 10000000;
// Tiled keeps a tile's flips in the top bits of its global id.
constexpr std::uint32_t kGidFlipBits = 0xF0000000u;

std::string inQuotes(std::string_view s) { return quotedForLog(s); }

// The whole text must be one number: "12px" leaves ptr short of the end and is refused, though
// `out` may be written by then. from_chars also reads "inf" and "nan"; isfinite stops them here,
// since a NaN would pass the range test in Reader::number.
bool parseDouble(std::string_view text, double& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Refuses "12.0" and "12 " because characters are left over, and reports a value too big for long
// long through `ec`.
bool parseInt(std::string_view text, long long& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

bool isColor(std::string_view v) {
  if (v.empty()) return true;
  if (v.front() != '#' || (v.size() != 7 && v.size() != 9)) return false;
  // The cast matters: isxdigit is undefined for a negative char, which a non-ASCII byte can be.
  for (char c : v.substr(1))
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

/// Reads one file's elements; the first problem ends the parse with its place and reason.
class Reader {
public:
  // Keeps references only, so both strings must outlive the reader, and `file` must keep naming
  // the source until the last check.
  Reader(const std::string& file, std::string& error) : file_(file), error_(error) {}

  // Returns false in every case, so that a check can end with `return fail(...)`. An empty `place`
  // is left out of the message.
  bool fail(const XmlElement& at, const std::string& place, const std::string& reason) {
    error_ = pathForLog(file_) + ":" + std::to_string(at.line()) + ": " + (place.empty() ? "" : place + ": ") + reason;
    return false;
  }

  // An absent optional attribute succeeds and leaves `out` alone, so the default set in the struct
  // stays. Both limits are inclusive.
  bool number(const XmlElement& e, const std::string& place, std::string_view attr, bool required, double& out,
              double lo, double hi) {
    const auto v = e.attribute(attr);
    if (!v) return !required || fail(e, place, "missing attribute " + inQuotes(attr));
    if (!parseDouble(*v, out))
      return fail(e, place, "attribute " + inQuotes(attr) + ": expected a number, got " + inQuotes(*v));
    if (out < lo || out > hi)
      return fail(e, place, "attribute " + inQuotes(attr) + ": " + escapedForLog(*v) + " is outside " + bound(lo) +
                                " .. " + bound(hi));
    return true;
  }

  bool integer(const XmlElement& e, const std::string& place, std::string_view attr, bool required, long long& out,
               long long lo, long long hi) {
    const auto v = e.attribute(attr);
    if (!v) return !required || fail(e, place, "missing attribute " + inQuotes(attr));
    if (!parseInt(*v, out))
      return fail(e, place, "attribute " + inQuotes(attr) + ": expected a whole number, got " + inQuotes(*v));
    if (out < lo || out > hi)
      return fail(e, place, "attribute " + inQuotes(attr) + ": " + escapedForLog(*v) + " is outside " +
                                std::to_string(lo) + " .. " + std::to_string(hi));
    return true;
  }

  // Absent means keep the caller's default, which is true for `visible` and false for `infinite`.
  bool flag(const XmlElement& e, const std::string& place, std::string_view attr, bool& out) {
    const auto v = e.attribute(attr);
    if (!v) return true;
    if (*v != "0" && *v != "1") return fail(e, place, "attribute " + inQuotes(attr) + ": expected 0 or 1, got " + inQuotes(*v));
    out = *v == "1";
    return true;
  }

  // Appends to `out`, so if an element has several property lists, the limit and the unique names
  // hold across them. An entry is stored only after its value has passed checkProperty.
  bool properties(const XmlElement& e, const std::string& place, TiledProperties& out) {
    for (const XmlElement& p : e.children()) {
      if (p.name() != "property") continue;
      if (out.items.size() >= kMaxProperties) return fail(p, place, "more than " + std::to_string(kMaxProperties) + " properties");
      TiledProperty prop;
      prop.line = p.line();
      const auto name = p.attribute("name");
      if (!name) return fail(p, place, "property without a name");
      prop.name = std::string(*name);
      const std::string where = (place.empty() ? "" : place + ", ") + "property " + inQuotes(prop.name);
      if (out.find(prop.name)) return fail(p, where, "given twice");
      // Without a type attribute the struct's default, "string", stays and any value is accepted.
      if (auto type = p.attribute("type")) prop.type = std::string(*type);
      // Multi-line strings are written as the element's text instead of a value.
      if (auto value = p.attribute("value")) prop.value = std::string(*value);
      else prop.value = std::string(p.text());
      if (!checkProperty(p, where, prop)) return false;
      out.items.push_back(std::move(prop));
    }
    return true;
  }

private:
  // to_chars gives the shortest text that reads back the same, so the coordinate limit prints as
  // 1e+07 rather than with six decimals.
  static std::string bound(double v) {
    std::array<char, 32> buf{};
    auto [ptr, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    return ec == std::errc() ? std::string(buf.data(), ptr) : std::string("?");
  }

  // Checks the text without converting it; TiledProperties::number parses it again when asked. A
  // type not listed here fails the whole map.
  bool checkProperty(const XmlElement& p, const std::string& where, const TiledProperty& prop) {
    const std::string& t = prop.type;
    const std::string& v = prop.value;
    double d = 0;
    long long i = 0;
    if (t == "string" || t == "file" || t == "class") return true;
    if (t == "int" || t == "object") {
      if (!parseInt(v, i)) return fail(p, where, "expected a whole number, got " + inQuotes(v));
      return true;
    }
    if (t == "float") {
      if (!parseDouble(v, d)) return fail(p, where, "expected a number, got " + inQuotes(v));
      return true;
    }
    if (t == "bool") {
      if (v != "true" && v != "false") return fail(p, where, "expected true or false, got " + inQuotes(v));
      return true;
    }
    if (t == "color") {
      if (!isColor(v)) return fail(p, where, "expected a colour #rrggbb or #aarrggbb, got " + inQuotes(v));
      return true;
    }
    return fail(p, where, "unknown property type " + inQuotes(t));
  }

  const std::string& file_;
  std::string& error_;
};

std::string layerPlace(const TiledLayer& layer) {
  std::string s = "layer " + inQuotes(layer.name);
  // Id 0 stands for a layer without an id attribute, so it is not shown.
  if (layer.id > 0) s += " (id " + std::to_string(layer.id) + ")";
  return s;
}

// Fills `o` from one object element. `ids` holds the ids met so far in every layer and gains this
// one.
bool readObject(Reader& r, const XmlElement& e, const std::string& layerPlaceText, std::set<int>& ids,
                TiledObject& o) {
  o.line = e.line();
  long long id = 0;
  if (!r.integer(e, layerPlaceText + ", an object", "id", true, id, 1, 0x7fffffff)) return false;
  o.id = static_cast<int>(id);
  // From here on messages can name the object by its id; until the id was read they could only
  // name the layer.
  const std::string place = layerPlaceText + ", object " + std::to_string(o.id);
  if (!ids.insert(o.id).second) return r.fail(e, place, "object id used twice in the map");
  if (e.attribute("template"))
    return r.fail(e, place, "object templates (.tx files) are not supported; detach the template in Tiled");
  if (auto v = e.attribute("name")) o.name = std::string(*v);
  if (auto v = e.attribute("type")) o.type = std::string(*v);
  else if (auto c = e.attribute("class")) o.type = std::string(*c);
  if (!r.number(e, place, "x", true, o.x, -kMaxCoordinate, kMaxCoordinate)) return false;
  if (!r.number(e, place, "y", true, o.y, -kMaxCoordinate, kMaxCoordinate)) return false;
  if (!r.number(e, place, "width", false, o.width, 0, kMaxCoordinate)) return false;
  if (!r.number(e, place, "height", false, o.height, 0, kMaxCoordinate)) return false;
  if (!r.number(e, place, "rotation", false, o.rotation, -1e6, 1e6)) return false;
  // fmod keeps the sign, so -90 stays -90 and the next line makes it 270; 450 becomes 90.
  o.rotation = std::fmod(o.rotation, 360.0);
  if (o.rotation < 0) o.rotation += 360.0;
  if (!r.flag(e, place, "visible", o.visible)) return false;
  long long gid = 0;
  // Read into 64 bits because flip bits can push the id past the range of a signed 32-bit int.
  if (!r.integer(e, place, "gid", false, gid, 0, 0xffffffffLL)) return false;
  // Gid 0 is treated like a missing one: the object keeps its Rectangle shape unless a child
  // element changes it. As an example of the masking, 0x8000002A, a flipped tile, is stored as 42.
  if (gid != 0) {
    o.shape = TiledShape::Tile;
    o.gid = static_cast<std::uint32_t>(gid) & ~kGidFlipBits;
  }
  // The shape comes from the name of a child element, and the last such child wins. Outlines are
  // not read, only the fact that the object is a polygon or polyline. Unknown children are
  // skipped.
  for (const XmlElement& c : e.children()) {
    const std::string_view n = c.name();
    if (n == "properties") {
      if (!r.properties(c, place, o.properties)) return false;
    } else if (n == "point") {
      o.shape = TiledShape::Point;
    } else if (n == "ellipse") {
      o.shape = TiledShape::Ellipse;
    } else if (n == "polygon") {
      o.shape = TiledShape::Polygon;
    } else if (n == "polyline") {
      o.shape = TiledShape::Polyline;
    } else if (n == "text") {
      o.shape = TiledShape::Text;
    }
  }
  // A point has no box, so a size given in the file is dropped.
  if (o.shape == TiledShape::Point) o.width = o.height = 0;
  return true;
}

// Reads the attributes all layer kinds share; objects are taken only from object layers.
// `objectCount` carries on from the layers before.
bool readLayer(Reader& r, const XmlElement& e, TiledLayerKind kind, std::set<int>& ids, std::size_t& objectCount,
               TiledLayer& layer) {
  layer.kind = kind;
  layer.line = e.line();
  if (auto v = e.attribute("name")) layer.name = std::string(*v);
  long long id = 0;
  // The id is read before layerPlace is called, since that text includes it; a bad id is therefore
  // reported by layer name alone.
  if (!r.integer(e, "layer " + inQuotes(layer.name), "id", false, id, 0, 0x7fffffff)) return false;
  layer.id = static_cast<int>(id);
  const std::string place = layerPlace(layer);
  if (!r.flag(e, place, "visible", layer.visible)) return false;
  if (!r.number(e, place, "offsetx", false, layer.offsetX, -kMaxCoordinate, kMaxCoordinate)) return false;
  if (!r.number(e, place, "offsety", false, layer.offsetY, -kMaxCoordinate, kMaxCoordinate)) return false;
  for (const XmlElement& c : e.children()) {
    if (c.name() == "properties") {
      if (!r.properties(c, place, layer.properties)) return false;
    } else if (c.name() == "object" && kind == TiledLayerKind::Objects) {
      // Counted before the object is read, so number 100001 fails without being built.
      if (++objectCount > kMaxObjects)
        return r.fail(c, place, "more than " + std::to_string(kMaxObjects) + " objects in the map");
      TiledObject o;
      if (!readObject(r, c, place, ids, o)) return false;
      layer.objects.push_back(std::move(o));
    }
  }
  return true;
}

} // namespace

// The pointer goes into `items` and does not survive adding or removing entries.
const TiledProperty* TiledProperties::find(std::string_view name) const {
  for (const auto& p : items)
    if (p.name == name) return &p;
  return nullptr;
}

// The view points at the stored value, or is `fallback` itself, so it lasts no longer than its
// source.
std::string_view TiledProperties::text(std::string_view name, std::string_view fallback) const {
  const TiledProperty* p = find(name);
  return p ? std::string_view(p->value) : fallback;
}

// Goes by the declared type, not the look of the text: a string property "5" gives nullopt.
std::optional<double> TiledProperties::number(std::string_view name) const {
  const TiledProperty* p = find(name);
  double d = 0;
  if (!p || (p->type != "int" && p->type != "float" && p->type != "object") || !parseDouble(p->value, d))
    return std::nullopt;
  return d;
}

// Example: an unflagged rectangle at (100, 100), 40 x 20, turned by 90 degrees has hx 20 and hy
// 10, and its centre is (90, 120). A tile object of that size without rotation has hy -10 and its
// centre at (120, 90). Without width and height the result is the anchor.
Vector2 TiledObject::centre() const {
  if (shape == TiledShape::Point) return {static_cast<float>(x), static_cast<float>(y)};
  // Half the box from the anchor (tile objects hang up from theirs), turned with the object:
  // with y down, the usual rotation matrix turns clockwise on screen.
  const double hx = width / 2, hy = shape == TiledShape::Tile ? -height / 2 : height / 2;
  const double r = rotation * 3.14159265358979323846 / 180.0;
  const double c = std::cos(r), s = std::sin(r);
  return {static_cast<float>(x + c * hx - s * hy), static_cast<float>(y + s * hx + c * hy)};
}

const TiledLayer* TiledMap::layer(std::string_view name) const {
  for (const auto& l : layers)
    if (l.name == name) return &l;
  return nullptr;
}

std::span<const std::string_view> TiledMap::extensions() {
  // Static, so the returned span stays valid after the call.
  static constexpr std::array<std::string_view, 1> exts{".tmx"};
  return exts;
}

// Returns null with `error` set when reading or parsing fails. The resource path is set only on a
// map that parsed, so messages from parse name the file.
std::shared_ptr<TiledMap> TiledMap::load(const std::filesystem::path& file, std::string_view resourcePath,
                                         std::string& error) {
  std::string text;
  Files::Failure failure;
  if (!Files::readAll(file, kMaxFileBytes, text, failure)) {
    error = failure.fault == Files::Fault::tooLarge
                ? pathForLog(file) + ": " + std::to_string(failure.size) + " bytes is too large for a level map"
                : "cannot read " + pathForLog(file) + ": " + failure.why;
    return nullptr;
  }
  auto map = parse(text, file.string(), error);
  if (map) map->resourcePath = std::string(resourcePath);
  return map;
}

std::shared_ptr<TiledMap> TiledMap::parse(std::string_view text, std::string file, std::string& error) {
  // load has already limited its file; this covers text handed directly to parse.
  if (text.size() > kMaxFileBytes) {
    error = pathForLog(file) + ": " + std::to_string(text.size()) + " bytes is too large for a level map";
    return nullptr;
  }
  auto doc = XmlDocument::parse(text, file, error);
  if (!doc) return nullptr;
  auto map = std::make_shared<TiledMap>();
  // Must be set before the Reader is made, which keeps a reference to this string.
  map->file = file;
  Reader r(map->file, error);
  const XmlElement root = doc->root();
  if (root.name() != "map") {
    r.fail(root, "", "the root element is <" + escapedForLog(root.name()) + ">, not <map>");
    return nullptr;
  }
  const std::string place = "map";
  // A map without the attribute is accepted as orthogonal.
  if (auto orientation = root.attribute("orientation"); orientation && *orientation != "orthogonal") {
    r.fail(root, place, "orientation " + inQuotes(*orientation) + " is not supported; level maps are orthogonal");
    return nullptr;
  }
  long long w = 0, h = 0, tw = 0, th = 0;
  // The checks run left to right and stop at the first failure, so `error` describes just that
  // one.
  if (!r.integer(root, place, "width", true, w, 1, kMaxMapPixels) ||
      !r.integer(root, place, "height", true, h, 1, kMaxMapPixels) ||
      !r.integer(root, place, "tilewidth", true, tw, 1, 4096) ||
      !r.integer(root, place, "tileheight", true, th, 1, 4096) || !r.flag(root, place, "infinite", map->infinite))
    return nullptr;
  // The products cannot overflow: 10000000 * 4096 is about 4.1e10, well within long long. A map of
  // 200 x 100 tiles of 32 pixels measures 6400 x 3200 and passes.
  if (w * tw > kMaxMapPixels || h * th > kMaxMapPixels) {
    r.fail(root, place, std::to_string(w * tw) + " x " + std::to_string(h * th) + " pixels is too large for a level");
    return nullptr;
  }
  // The ranges checked above make all four values fit an int.
  map->width = static_cast<int>(w);
  map->height = static_cast<int>(h);
  map->tileWidth = static_cast<int>(tw);
  map->tileHeight = static_cast<int>(th);

  // Shared by all layers, because object ids must be unique in the map and not just in their
  // layer.
  std::set<int> objectIds;
  std::size_t objectCount = 0;
  for (const XmlElement& e : root.children()) {
    const std::string_view n = e.name();
    std::optional<TiledLayerKind> kind;
    if (n == "properties") {
      if (!r.properties(e, place, map->properties)) return nullptr;
      continue;
    }
    // Refused rather than skipped like other unknown elements, since skipping would silently lose
    // the layers inside.
    if (n == "group") {
      const auto name = e.attribute("name");
      r.fail(e, "layer group " + inQuotes(name ? *name : ""),
             "layer groups are not supported; keep the level's layers at the top level");
      return nullptr;
    }
    if (n == "objectgroup") kind = TiledLayerKind::Objects;
    else if (n == "layer") kind = TiledLayerKind::Tiles;
    else if (n == "imagelayer") kind = TiledLayerKind::Image;
    if (!kind) continue; // tilesets, editor settings: nothing the level uses
    if (map->layers.size() >= kMaxLayers) {
      r.fail(e, place, "more than " + std::to_string(kMaxLayers) + " layers");
      return nullptr;
    }
    TiledLayer layer;
    // A failed layer drops the whole map; no partly read one is returned.
    if (!readLayer(r, e, *kind, objectIds, objectCount, layer)) return nullptr;
    map->layers.push_back(std::move(layer));
  }
  return map;
}

} // namespace platform
