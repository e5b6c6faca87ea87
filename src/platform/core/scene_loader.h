#pragma once
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/json_util.h"

namespace platform {

class GameObject;
class Runtime;

/// A parsed object-tree file: a scene ("Scenes/<name>.json") or a prefab ("<path>.prefab.json").
/// Both hold {"objects": [...]}; a prefab has exactly one root object.
struct ObjectTreeFile {
  std::string resourcePath;
  std::string file; // shown in messages
  Json doc;
};

struct Prefab : ObjectTreeFile {
  static constexpr std::string_view kind = "prefab";
  static std::span<const std::string_view> extensions();
  static std::shared_ptr<Prefab> load(const std::filesystem::path& file, std::string_view path, std::string& error);
};

struct SceneFile : ObjectTreeFile {
  static constexpr std::string_view kind = "scene";
  static std::span<const std::string_view> extensions();
  static std::shared_ptr<SceneFile> load(const std::filesystem::path& file, std::string_view path, std::string& error);
};

/// Detached roots built from a file, or the first error: "<file>: <json path>: <reason>".
struct BuildResult {
  std::vector<std::unique_ptr<GameObject>> roots;
  std::string error;
  bool ok() const { return error.empty(); }
};

/// Builds every object of the file with its components and fields, resolves the references
/// once the whole tree exists, and returns the roots detached (no lifecycle hook has run).
/// On any error nothing is kept.
BuildResult buildObjectTree(Runtime& runtime, const ObjectTreeFile& file);
/// Builds "Scenes/<name>"; the name is letters, digits, '_' and '-' only.
BuildResult buildSceneFile(Runtime& runtime, std::string_view sceneName);

/// Makes an instance of a prefab under `parent` (null: at the root of the loaded scene).
/// Returns null, with one logged line, if the prefab is missing or broken.
GameObject* Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
GameObject* Instantiate(std::string_view prefabPath, GameObject* parent = nullptr);

} // namespace platform
