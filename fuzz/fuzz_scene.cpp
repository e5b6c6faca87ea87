#include <cstdlib>

#include "fuzz_common.h"
#include "platform/core/project_settings.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_loader.h"

// A scene or prefab file: JSON syntax, then the whole build (components, fields, references).
// The runtime has the project's layers, as the game's has: without them every object on the
// "GUI" layer is refused before its components are read.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = quietInput(data, size);
  static const platform::ProjectSettings settings = [] {
    std::string error;
    auto s = platform::loadProjectSettings(error);
    if (!s) std::abort(); // the seeds would mean nothing
    return *s;
  }();
  platform::ObjectTreeFile file;
  file.resourcePath = "Scenes/Fuzz";
  file.file = "Scenes/Fuzz.json";
  std::string error;
  if (!platform::parseJson(text, file.file, file.doc, error)) {
    requireJsonRefusal(error, file.file);
    return 0;
  }
  platform::Runtime runtime(settings);
  platform::BuildResult built = platform::buildObjectTree(runtime, file);
  if (!built.ok()) requireJsonRefusal(built.error, file.file);
  for (auto& root : built.roots) runtime.adopt(std::move(root));
  runtime.frame(1.0f / 60);
  return 0;
}
