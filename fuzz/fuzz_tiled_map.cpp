#include "fuzz_common.h"
#include "platform/core/runtime.h"
#include "platform/core/tiled_map.h"
#include "race/level_check.h"
#include "race/level_template.h"

// A level map: the Tiled XML, the template built from it, and the level check over it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = quietInput(data, size);
  std::string error;
  auto map = platform::TiledMap::parse(text, "Maps/fuzz.tmx", error);
  if (!map) return 0;
  platform::Runtime runtime;
  if (auto root = GamePlay::buildLevelTemplate(*map, runtime)) {
    platform::GameObject* placed = runtime.adopt(std::move(root));
    (void)GamePlay::checkLevelTemplate(*placed, "Maps/fuzz");
  }
  return 0;
}
