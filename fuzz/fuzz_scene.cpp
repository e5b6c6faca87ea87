#include "fuzz_common.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_loader.h"

// A scene or prefab file: JSON syntax, then the whole build (components, fields, references).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = quietInput(data, size);
  platform::ObjectTreeFile file;
  file.resourcePath = "Scenes/Fuzz";
  file.file = "Scenes/Fuzz.json";
  std::string error;
  if (!platform::parseJson(text, file.file, file.doc, error)) return 0;
  platform::Runtime runtime;
  platform::BuildResult built = platform::buildObjectTree(runtime, file);
  for (auto& root : built.roots) runtime.adopt(std::move(root));
  runtime.frame(1.0f / 60);
  return 0;
}
