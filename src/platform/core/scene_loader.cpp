/*
 * Builds trees of detached game objects from scene and prefab JSON. Each file gets a builder of
 * its own, which makes the objects, components and field values in file order and binds references
 * between objects once all the file's roots exist. A nested prefab is built completely, its
 * references included, before the outer file changes it. Errors travel up as false or null with a
 * message in the builder's error string, and the unique_ptrs on the way free what was built so
 * far. A scene's roots go back to the caller in the result, while Instantiate hands its root to
 * the runtime for adoption.
 */
#include "platform/core/scene_loader.h"

#include <algorithm>
#include <array>

#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/runtime.h"

namespace platform {
namespace {

bool loadTree(ObjectTreeFile& out, const std::filesystem::path& file, std::string_view path, std::string& error,
              std::string_view ext) {
  std::string text;
  if (!Resources::readText(file, text)) {
    error = "cannot read " + pathForLog(file);
    return false;
  }
  // The stored names are relative to the asset folders, not the disk path: "Scenes/Main" with
  // ".json" gives "Scenes/Main.json". They are set before parsing because parseJson is given that
  // name.
  out.resourcePath = std::string(path);
  out.file = std::string(path) + std::string(ext);
  return parseJson(text, out.file, out.doc, error);
}

bool isObject(const Json& v) { return v.is_object(); }

// Building recurses per level, and so does freeing the objects: a hostile file must not
// overflow the stack. Real scenes stay far below this.
constexpr int kMaxDepth = 128;

/// Why Resources::Load gave no prefab. Load logs its reason only once and caches the failure,
/// so every build that meets the prefab states the reason again in its own error.
std::string prefabFailure(std::string_view path) {
  if (!Resources::isValidPath(path)) return "not a valid resource path";
  auto file = Resources::locate(path, Prefab::extensions());
  if (!file) return "no such file in the asset folders";
  std::string error;
  // Loads the file a second time just to get the message. If this attempt succeeds, the file is
  // readable by now and only the cached failure stands in the way.
  return Prefab::load(*file, path, error) ? "it failed to load earlier in this run" : error;
}

/// Builds the objects of one file. Nested prefab instances get a builder of their own, so a
/// reference always resolves inside the file that wrote it.
class TreeBuilder {
public:
  /// `depth` is the nesting level of this file's roots in the whole tree being built.
  TreeBuilder(Runtime& runtime, const ObjectTreeFile& file, std::vector<std::string>& prefabStack, int depth = 0)
      : runtime_(runtime), file_(file), reader_(file.file, error), prefabStack_(prefabStack), depth_(depth) {}

  bool build(std::vector<std::unique_ptr<GameObject>>& roots) {
    const Json& doc = file_.doc;
    if (!doc.is_object()) return reader_.fail("", "expected an object with \"objects\"");
    for (const auto& [key, value] : doc.items())
      if (key != "objects") return reader_.fail("/" + key, "unknown key (a file holds only \"objects\")");
    if (!doc.contains("objects") || !doc["objects"].is_array())
      return reader_.fail("/objects", "expected an array of objects");
    const Json& objects = doc["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i) {
      auto obj = buildNode(objects[i], "/objects/" + std::to_string(i), depth_);
      if (!obj) return false;
      // Moving the unique_ptr below does not move the object, so this pointer stays good while the
      // caller's list owns the root.
      scope_.push_back(obj.get());
      roots.push_back(std::move(obj));
    }
    // References wait until here so that a field in the first root can name an object in the last
    // one.
    return resolve();
  }

  // Declared ahead of reader_, whose constructor takes it: members are initialised in declaration
  // order.
  std::string error;

private:
  // `at` is the position in the JSON used in error messages, such as "/objects/0/children/2". In
  // the failing returns, the comma operator runs fail for its message and then yields the null
  // pointer.
  std::unique_ptr<GameObject> buildNode(const Json& j, const std::string& at, int depth) {
    if (!isObject(j)) return reader_.fail(at, "expected an object"), nullptr;
    // Levels count from 0, so depths 0 to 127 are built and 128 is refused. A prefab's root takes
    // the level of its instance, so nesting through prefabs counts toward the same limit.
    if (depth >= kMaxDepth)
      return reader_.fail(at, "objects nested too deep (more than " + std::to_string(kMaxDepth) + " levels)"), nullptr;
    return j.contains("prefab") ? buildInstance(j, at, depth) : buildObject(j, at, depth);
  }

  std::unique_ptr<GameObject> buildObject(const Json& j, const std::string& at, int depth) {
    static constexpr std::array<std::string_view, 6> keys{"name", "active", "layer", "transform", "components",
                                                          "children"};
    if (!knownKeys(j, at, keys)) return nullptr;
    std::string name;
    if (!j.contains("name")) return reader_.fail(at, "missing \"name\""), nullptr;
    if (!reader_.string(j["name"], at + "/name", name)) return nullptr;
    auto obj = runtime_.createDetached(std::move(name));
    if (!readCommon(*obj, j, at, depth)) return nullptr;
    return obj;
  }

  std::unique_ptr<GameObject> buildInstance(const Json& j, const std::string& at, int depth) {
    static constexpr std::array<std::string_view, 8> keys{"prefab",     "name",      "active",     "layer",
                                                          "transform",  "overrides", "components", "children"};
    if (!knownKeys(j, at, keys)) return nullptr;
    std::string path;
    if (!reader_.string(j["prefab"], at + "/prefab", path)) return nullptr;
    // The stack holds the paths of the files being built right now. If A holds B and B holds A, it
    // reads {A, B} when A comes up again, and the build stops instead of recursing. Two instances
    // of one prefab side by side are allowed, since the path is popped after each.
    if (std::find(prefabStack_.begin(), prefabStack_.end(), path) != prefabStack_.end())
      return reader_.fail(at + "/prefab", "prefab " + quotedForLog(path, kLogPathChars) + " contains itself"), nullptr;
    auto prefab = Resources::Load<Prefab>(path);
    if (!prefab)
      return reader_.fail(at + "/prefab", "cannot load prefab " + quotedForLog(path, kLogPathChars) + ": " + prefabFailure(path)), nullptr;

    prefabStack_.push_back(path);
    std::vector<std::unique_ptr<GameObject>> built;
    // The local shared_ptr keeps the prefab's document alive while the inner builder reads it by
    // reference.
    TreeBuilder inner(runtime_, *prefab, prefabStack_, depth);
    // This also binds the prefab's own references, under the names written in its file. Renaming
    // the instance's root below therefore cannot break them, while references in the outer file
    // see the new name.
    const bool ok = inner.build(built);
    prefabStack_.pop_back();
    if (!ok) return reader_.fail(at + "/prefab", "in prefab " + quotedForLog(path, kLogPathChars) + ": " + inner.error), nullptr;

    // There is a front element because Prefab::load accepts exactly one root and a successful
    // build gives one object per entry.
    std::unique_ptr<GameObject> obj = std::move(built.front());
    if (j.contains("name") && !readName(*obj, j["name"], at + "/name")) return nullptr;
    if (!readCommon(*obj, j, at, depth)) return nullptr;
    // Overrides come last so that they can also reach the children and components the instance has
    // just added.
    if (j.contains("overrides") && !readOverrides(*obj, j["overrides"], at + "/overrides")) return nullptr;
    return obj;
  }

  bool readName(GameObject& obj, const Json& v, const std::string& at) {
    std::string name;
    if (!reader_.string(v, at, name)) return false;
    obj.setName(std::move(name));
    return true;
  }

  /// Keys an object and an instance share; on an instance they override the prefab's root.
  bool readCommon(GameObject& obj, const Json& j, const std::string& at, int depth) {
    if (j.contains("active")) {
      bool active = true;
      if (!reader_.boolean(j["active"], at + "/active", active)) return false;
      obj.SetActive(active);
    }
    if (j.contains("layer")) {
      std::string layer;
      if (!reader_.string(j["layer"], at + "/layer", layer)) return false;
      auto index = runtime_.settings().layerIndex(layer);
      if (!index) return reader_.fail(at + "/layer", "unknown layer " + quotedForLog(layer));
      obj.setLayer(*index);
    }
    if (j.contains("transform") && !readTransform(obj, j["transform"], at + "/transform")) return false;
    if (j.contains("components") && !readComponents(obj, j["components"], at + "/components")) return false;
    if (j.contains("children")) {
      const Json& children = j["children"];
      if (!children.is_array()) return reader_.fail(at + "/children", "expected an array of objects");
      for (std::size_t i = 0; i < children.size(); ++i) {
        auto child = buildNode(children[i], at + "/children/" + std::to_string(i), depth + 1);
        if (!child) return false;
        // Ownership passes to the parent at once, so if a later sibling fails, the children
        // already attached are freed along with it.
        obj.appendDetachedChild(std::move(child));
      }
    }
    return true;
  }

  bool readTransform(GameObject& obj, const Json& j, const std::string& at) {
    if (!j.is_object()) return reader_.fail(at, "expected an object");
    Transform& t = obj.transform();
    // Only the keys present are written. An instance that gives just "position" keeps the prefab's
    // rotation and scale.
    for (const auto& [key, value] : j.items()) {
      const std::string where = at + "/" + key;
      if (key == "position") {
        Vector3 p;
        if (!reader_.vector3(value, where, p)) return false;
        t.setLocalPosition(p);
      } else if (key == "rotation") {
        Vector3 r;
        // A plain number turns the object about z alone: 90 sets r.z and leaves x and y as Vector3
        // made them.
        if (value.is_number()) {
          if (!reader_.number(value, where, r.z)) return false;
        } else if (!reader_.vector3(value, where, r)) {
          return false;
        }
        t.setLocalEulerAngles(r);
      } else if (key == "scale") {
        Vector3 s{1, 1, 1};
        if (value.is_number()) {
          if (!reader_.number(value, where, s.x)) return false;
          // A plain number scales all three axes, so 2 gives (2, 2, 2). The z rule below leaves it
          // alone, as it looks only at arrays and objects.
          s.y = s.z = s.x;
        } else if (!reader_.vector3(value, where, s)) {
          return false;
        }
        // Scale is 2D in practice: a left-out z keeps 1, not vector3's 0.
        if (value.is_array() ? value.size() == 2 : value.is_object() && !value.contains("z")) s.z = 1;
        // [2, 3] arrives here as (2, 3, 1), whereas [2, 3, 0] has three elements and keeps its
        // explicit 0.
        t.setLocalScale(s);
      } else {
        return reader_.fail(where, "unknown transform key (position, rotation, scale)");
      }
    }
    return true;
  }

  bool readComponents(GameObject& obj, const Json& list, const std::string& at) {
    if (!list.is_array()) return reader_.fail(at, "expected an array of components");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string where = at + "/" + std::to_string(i);
      const Json& c = list[i];
      static constexpr std::array<std::string_view, 3> keys{"type", "enabled", "fields"};
      if (!isObject(c)) return reader_.fail(where, "expected an object with \"type\"");
      if (!knownKeys(c, where, keys)) return false;
      std::string typeName;
      if (!c.contains("type")) return reader_.fail(where, "missing \"type\"");
      if (!reader_.string(c["type"], where + "/type", typeName)) return false;
      const ComponentType* type = ComponentRegistry::instance().find(typeName);
      if (!type) return reader_.fail(where + "/type", "unknown component type " + quotedForLog(typeName));
      // On an instance this adds to what the prefab brought; changing the fields of the prefab's
      // own components is left to the overrides.
      Component* component = obj.AddComponent(typeName);
      if (c.contains("enabled")) {
        bool enabled = true;
        if (!reader_.boolean(c["enabled"], where + "/enabled", enabled)) return false;
        component->setEnabled(enabled);
      }
      if (c.contains("fields") && !readFields(*component, *type, c["fields"], where + "/fields")) return false;
    }
    return true;
  }

  bool readFields(Component& component, const ComponentType& type, const Json& fields, const std::string& at) {
    if (!fields.is_object()) return reader_.fail(at, "expected an object of field values");
    for (const auto& [key, value] : fields.items()) {
      const FieldInfo* field = type.field(key);
      const std::string where = at + "/" + key;
      if (!field) return reader_.fail(where, "unknown field " + quotedForLog(key) + " of " + type.name);
      // A field set again (a second override, or an override of a component the instance
      // added) is read into fresh storage: references deferred by the earlier read would dangle.
      const Component* owner = &component;
      const std::string& name = field->name;
      // Both component and field must match, so references waiting for the same field of another
      // component stay. One field can have several entries, because each call of the callback
      // below appends one.
      std::erase_if(pending_, [&](const PendingRef& p) { return p.component == owner && p.field == name; });
      FieldReadContext ctx(reader_, where, [this, owner, &name](std::string path, std::string refAt,
                                                                FieldReadContext::Binder bind) {
        // The entry stores copies of the strings, since it is used in resolve, long after this
        // read has ended.
        pending_.push_back({owner, name, std::move(path), std::move(refAt), std::move(bind)});
      });
      // Values already written are not rolled back on failure; the false return makes the whole
      // build fail and its objects are dropped.
      if (!field->read(component, value, ctx)) return false;
    }
    return true;
  }

  bool readOverrides(GameObject& root, const Json& list, const std::string& at) {
    if (!list.is_array()) return reader_.fail(at, "expected an array of overrides");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string where = at + "/" + std::to_string(i);
      const Json& o = list[i];
      static constexpr std::array<std::string_view, 3> keys{"path", "component", "fields"};
      if (!isObject(o)) return reader_.fail(where, "expected an object");
      if (!knownKeys(o, where, keys)) return false;
      GameObject* target = &root;
      if (o.contains("path")) {
        std::string path;
        if (!reader_.string(o["path"], where + "/path", path)) return false;
        // The path is relative to the instance's root and leaves out the root's own name. A
        // missing or empty path means the root itself.
        if (!path.empty()) target = root.findChild(path);
        if (!target) return reader_.fail(where + "/path", "the prefab has no object " + quotedForLog(path, kLogPathChars));
      }
      std::string typeName;
      if (!o.contains("component")) return reader_.fail(where, "missing \"component\"");
      if (!reader_.string(o["component"], where + "/component", typeName)) return false;
      const ComponentType* type = ComponentRegistry::instance().find(typeName);
      if (!type) return reader_.fail(where + "/component", "unknown component type " + quotedForLog(typeName));
      Component* component = nullptr;
      // Compares the exact dynamic type, so a component derived from the named type does not
      // match. With two components of the same type on one object, only the first can be
      // overridden.
      for (std::size_t k = 0; k < target->componentCount() && !component; ++k)
        if (std::type_index(typeid(target->componentAt(k))) == type->type) component = &target->componentAt(k);
      if (!component)
        return reader_.fail(where + "/component", quotedForLog(target->name()) + " has no " + typeName + " component");
      if (!o.contains("fields")) return reader_.fail(where, "missing \"fields\"");
      if (!readFields(*component, *type, o["fields"], where + "/fields")) return false;
    }
    return true;
  }

  bool resolve() {
    for (auto& p : pending_) {
      GameObject* target = findInScope(p.path);
      if (!target) return reader_.fail(p.at, "no object at path " + quotedForLog(p.path, kLogPathChars) + " in this file");
      std::string why;
      // The binder may refuse the object it is given; its reason is then reported at the place
      // where the reference was written.
      if (!p.bind(*target, why)) return reader_.fail(p.at, why);
    }
    pending_.clear();
    return true;
  }

  // The first segment must name a root of this file: "Canvas/Panel/Button" picks the root "Canvas"
  // and asks it for "Panel/Button". If several roots share the name, a bare name gives the first
  // one, while a longer path goes on to the next root until the rest is found.
  GameObject* findInScope(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (GameObject* root : scope_) {
      if (root->name() != first) continue;
      if (slash == std::string_view::npos) return root;
      if (GameObject* found = root->findChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
  }

  template <std::size_t N>
  bool knownKeys(const Json& j, const std::string& at, const std::array<std::string_view, N>& keys) {
    for (const auto& [key, value] : j.items())
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) return reader_.fail(at + "/" + key, "unknown key");
    return true;
  }

  struct PendingRef {
    // Serves only as an identity to compare against in readFields; it is never dereferenced.
    const Component* component; // whose field `field` the reference belongs to
    std::string field;
    std::string path;
    std::string at;
    FieldReadContext::Binder bind;
  };

  Runtime& runtime_;
  // A reference, so the file must outlive the builder.
  const ObjectTreeFile& file_;
  JsonReader reader_;
  // Shared by the builders of all nested prefabs, so each one sees the whole chain of files above
  // it.
  std::vector<std::string>& prefabStack_;
  std::vector<GameObject*> scope_; // this file's roots, for references
  std::vector<PendingRef> pending_;
  int depth_;
};

// Dots and slashes are refused, so a name such as "../x" cannot lead out of the Scenes folder. 64
// characters pass, 65 do not.
bool validSceneName(std::string_view name) {
  return !name.empty() && name.size() <= 64 &&
         std::all_of(name.begin(), name.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
         });
}

} // namespace

std::span<const std::string_view> Prefab::extensions() {
  // Static, because the returned span only points at the array and must stay valid after the call.
  static constexpr std::array<std::string_view, 1> exts{".prefab.json"};
  return exts;
}

std::shared_ptr<Prefab> Prefab::load(const std::filesystem::path& file, std::string_view path, std::string& error) {
  auto p = std::make_shared<Prefab>();
  if (!loadTree(*p, file, path, error, ".prefab.json")) return nullptr;
  // is_object is tested first so that a document that is an array or a plain value ends up as null
  // here and gets the message below.
  const Json* objects = p->doc.is_object() && p->doc.contains("objects") ? &p->doc["objects"] : nullptr;
  // Only the number of roots is checked at load. Mistakes inside the root show when it is built.
  if (!objects || !objects->is_array() || objects->size() != 1) {
    error = pathForLog(p->file) + ": /objects: a prefab holds exactly one root object";
    return nullptr;
  }
  return p;
}

std::span<const std::string_view> SceneFile::extensions() {
  static constexpr std::array<std::string_view, 1> exts{".json"};
  return exts;
}

std::shared_ptr<SceneFile> SceneFile::load(const std::filesystem::path& file, std::string_view path,
                                           std::string& error) {
  auto s = std::make_shared<SceneFile>();
  // Nothing is asked of the document's shape here; build checks it, and an empty object list
  // passes with no roots.
  if (!loadTree(*s, file, path, error, ".json")) return nullptr;
  return s;
}

BuildResult buildObjectTree(Runtime& runtime, const ObjectTreeFile& file) {
  BuildResult result;
  // Starts with the file's own path, so a prefab that directly contains itself is caught at its
  // first nested instance.
  std::vector<std::string> stack{file.resourcePath};
  TreeBuilder builder(runtime, file, stack);
  if (!builder.build(result.roots)) {
    // The caller gets all the roots or none: if the third of five fails, the two already in the
    // list are freed here.
    result.roots.clear();
    // The fallback text keeps a failed result from carrying an empty error.
    result.error = builder.error.empty() ? pathForLog(file.file) + ": build failed" : builder.error;
  }
  return result;
}

BuildResult buildSceneFile(Runtime& runtime, std::string_view sceneName) {
  if (!validSceneName(sceneName)) return {{}, quotedForLog(sceneName) + " is not a scene name"};
  const std::string path = "Scenes/" + std::string(sceneName);
  // Scenes are read afresh on each load so that an edited file shows on the next load.
  std::string error;
  auto located = Resources::locate(path, SceneFile::extensions());
  if (!located) return {{}, "no scene file " + path + ".json in the asset folders"};
  auto scene = SceneFile::load(*located, path, error);
  if (!scene) return {{}, error};
  return buildObjectTree(runtime, *scene);
}

GameObject* Instantiate(const Prefab& prefab, GameObject* parent) {
  Runtime* rt = Runtime::current();
  if (!rt) {
    Log::error("cannot instantiate ", quotedForLog(prefab.resourcePath, kLogPathChars), ": the runtime is not running");
    return nullptr;
  }
  // The tree is built anew from the parsed document on each call, so instances share no game
  // objects.
  BuildResult built = buildObjectTree(*rt, prefab);
  if (!built.ok()) {
    Log::error("cannot instantiate ", quotedForLog(prefab.resourcePath, kLogPathChars), ": ", built.error);
    return nullptr;
  }
  // The runtime owns the object from here on; the caller gets a plain pointer it must not free.
  return rt->adopt(std::move(built.roots.front()), parent);
}

GameObject* Instantiate(std::string_view prefabPath, GameObject* parent) {
  auto prefab = Resources::Load<Prefab>(prefabPath);
  // Adds no message of its own when the load fails, since Load does the logging.
  return prefab ? Instantiate(*prefab, parent) : nullptr;
}

} // namespace platform
