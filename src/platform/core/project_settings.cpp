/*
 * Finds the project settings file, parses it and hands back either complete settings or nothing
 * plus a message. loadProjectSettings locates and reads the file through Resources and passes the
 * text to parse. parse starts from a default ProjectSettings, so a setting left out keeps its
 * default, and it gives up at the first failure. A layer's number is its place in `layers`; the
 * same number picks a row and a bit in collisionMatrix, which is why the collision pairs wait
 * until the layer list has been read and its size checked.
 */
#include "platform/core/project_settings.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

#include "platform/core/json_util.h"
#include "platform/core/log.h"

namespace platform {

// When a name is listed twice the first place wins, so the second cannot be reached by name.
std::optional<int> ProjectSettings::layerIndex(std::string_view name) const {
  auto it = std::find(layers.begin(), layers.end(), name);
  if (it == layers.end()) return std::nullopt;
  return static_cast<int>(it - layers.begin());
}

std::optional<int> ProjectSettings::sortingLayerIndex(std::string_view name) const {
  auto it = std::find(sortingLayers.begin(), sortingLayers.end(), name);
  if (it == sortingLayers.end()) return std::nullopt;
  return static_cast<int>(it - sortingLayers.begin());
}

std::optional<ProjectSettings> ProjectSettings::parse(std::string_view text, const std::string& file,
                                                      std::string& error) {
  nlohmann::ordered_json doc;
  if (!parseJson(text, file, doc, error)) return std::nullopt;
  JsonReader r(file, error);
  ProjectSettings s;
  // Points into `doc`, which has to stay unchanged until the pairs are read.
  const Json* ignored = nullptr;
  // The comma runs fail for its message, drops its false and returns nullopt.
  if (!doc.is_object()) return r.fail("", "expected an object"), std::nullopt;
  for (const auto& [key, value] : doc.items()) {
    const std::string at = "/" + key;
    bool ok = true;
    if (key == "layers") ok = r.strings(value, at, s.layers);
    else if (key == "sortingLayers") ok = r.strings(value, at, s.sortingLayers);
    else if (key == "gravity") ok = r.vector2(value, at, s.gravity);
    else if (key == "fixedTimeStep") ok = r.number(value, at, s.fixedTimeStep) && r.check(s.fixedTimeStep > 0, at, "must be above 0");
    else if (key == "virtualResolution") {
      Vector2 v;
      // Range first: casting a float outside int's range is undefined.
      ok = r.vector2(value, at, v) && r.check(v.x >= 1 && v.y >= 1 && v.x <= 16384 && v.y <= 16384, at, "must be from 1 x 1 to 16384 x 16384");
      if (ok) {
        // The cast drops a fraction: 1280.9 gives 1280.
        s.virtualWidth = static_cast<int>(v.x);
        s.virtualHeight = static_cast<int>(v.y);
      }
    } else if (key == "physicsMaterials") {
      ok = r.check(value.is_object(), at, "expected an object of materials");
      // `ok` is tested first, so a value that is no object is not walked and its keys are not
      // asked for.
      for (auto it = value.begin(); ok && it != value.end(); ++it) {
        const std::string mat = at + "/" + it.key();
        PhysicsMaterial m;
        ok = r.check(it.value().is_object(), mat, "expected {\"friction\": …, \"bounciness\": …}");
        for (auto f = it.value().begin(); ok && f != it.value().end(); ++f) {
          if (f.key() == "friction") ok = r.number(f.value(), mat + "/friction", m.friction) && r.check(m.friction >= 0, mat + "/friction", "must not be negative");
          else if (f.key() == "bounciness") ok = r.number(f.value(), mat + "/bounciness", m.bounciness) && r.check(m.bounciness >= 0, mat + "/bounciness", "must not be negative");
          else ok = r.fail(mat + "/" + f.key(), "unknown material property (friction, bounciness)");
        }
        // Reached after a failure too, but `s` is then thrown away by the return below.
        s.physicsMaterials[it.key()] = m;
      }
    } else if (key == "ignoreCollisions") {
      ignored = &value;
    } else {
      ok = r.fail(at, "unknown setting");
    }
    if (!ok) return std::nullopt;
  }
  // Checked before the pairs are applied: a layer number indexes the 32-entry matrix and a bit mask.
  if (s.layers.empty() || s.layers.size() > s.collisionMatrix.size())
    return r.fail("/layers", "needs 1 to 32 layers, got " + std::to_string(s.layers.size())), std::nullopt;
  if (s.sortingLayers.empty()) return r.fail("/sortingLayers", "needs at least one sorting layer"), std::nullopt;
  // Read last: it names layers, which may come later in the file.
  if (ignored) {
    const std::string at = "/ignoreCollisions";
    if (!ignored->is_array()) return r.fail(at, "expected an array of [layers, layers] pairs"), std::nullopt;
    for (std::size_t i = 0; i < ignored->size(); ++i) {
      const Json& pair = (*ignored)[i];
      const std::string where = at + "/" + std::to_string(i);
      if (!pair.is_array() || pair.size() != 2) return r.fail(where, "expected [layer or layers, layer or layers]"), std::nullopt;
      std::vector<int> sides[2];
      for (int side = 0; side < 2; ++side) {
        std::vector<std::string> names;
        // A single name stands for a list of one.
        if (pair[side].is_string()) names.push_back(pair[side].get<std::string>());
        else if (!r.strings(pair[side], where + "/" + std::to_string(side), names)) return std::nullopt;
        for (const auto& n : names) {
          auto index = s.layerIndex(n);
          if (!index) return r.fail(where + "/" + std::to_string(side), "unknown layer " + quotedForLog(n)), std::nullopt;
          sides[side].push_back(*index);
        }
      }
      // Pairs each layer of one side with each of the other and clears both directions, so the two
      // rows agree. With layer 0 against layers 1 and 2, row 0 loses bits 1 and 2, and rows 1 and
      // 2 lose bit 0. An empty side clears nothing.
      for (int a : sides[0])
        for (int b : sides[1]) {
          s.collisionMatrix[static_cast<std::size_t>(a)] &= ~(1u << b);
          s.collisionMatrix[static_cast<std::size_t>(b)] &= ~(1u << a);
        }
    }
  }
  return s;
}

} // namespace platform

#include "platform/core/resources.h"

namespace platform {
std::optional<ProjectSettings> loadProjectSettings(std::string& error) {
  static constexpr std::array<std::string_view, 1> exts{".json"};
  auto file = Resources::locate("ProjectSettings", exts);
  if (!file) {
    // Without it every layer name a scene uses would fail later as "unknown layer".
    error = "ProjectSettings.json: missing from the asset folders";
    // For roots a and b the message gains " (a, b)"; the address test picks out the first one.
    // Without roots no bracket is opened, so none is closed.
    for (const auto& root : Resources::roots()) error += (&root == &Resources::roots().front() ? " (" : ", ") + root.string();
    if (!Resources::roots().empty()) error += ")";
    return std::nullopt;
  }
  std::string text;
  if (!Resources::readText(*file, text)) {
    error = "cannot read " + pathForLog(*file);
    return std::nullopt;
  }
  // Messages from parse show this fixed name, not the path that was located.
  return ProjectSettings::parse(text, "ProjectSettings.json", error);
}
} // namespace platform
