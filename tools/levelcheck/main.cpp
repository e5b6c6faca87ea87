// levelcheck [MAP...]: checks level maps against what the race needs (docs/LEVELS.md).
// A MAP is a resource path ("Maps/jungle1") or a .tmx file; with none, every map in the asset
// folders' Maps/ is checked. Exit codes: 0 all sound, 1 problems found, 2 a map did not load.
#include <filesystem>
#include <iostream>
#include <set>
#include <string>

#include "platform/core/log.h"
#include "platform/core/project_settings.h"
#include "platform/core/resources.h"
#include "platform/core/runtime.h"
#include "platform/core/tiled_map.h"
#include "race/level_check.h"
#include "race/level_template.h"

int main(int argc, char** argv) {
  using namespace platform;
  std::set<std::string> resources;
  std::set<std::filesystem::path> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << "Usage: levelcheck [MAP...]\n"
                   "Checks level maps as the race builds them. A MAP is a resource path (Maps/jungle1)\n"
                   "or a .tmx file; with none, every map under the asset folders' Maps/ is checked.\n"
                   "Exit codes: 0 all sound, 1 problems found, 2 a map did not load.\n";
      return 0;
    }
    if (arg.ends_with(".tmx")) files.insert(arg);
    else resources.insert(arg);
  }
  if (resources.empty() && files.empty())
    for (const auto& root : Resources::roots()) {
      std::error_code ec;
      for (const auto& entry : std::filesystem::directory_iterator(root / "Maps", ec))
        if (entry.path().extension() == ".tmx") resources.insert("Maps/" + entry.path().stem().string());
    }

  std::string error;
  auto settings = loadProjectSettings(error);
  if (!settings) {
    std::cerr << error << "\n";
    return 2;
  }
  Runtime runtime(*settings);
  Log::setStderrLevel(LogLevel::Error);

  int status = 0;
  auto checkOne = [&](std::shared_ptr<const TiledMap> map) {
    if (!map) {
      status = 2; // the reason is on stderr already
      return;
    }
    auto root = GamePlay::buildLevelTemplate(*map, runtime);
    const auto issues = GamePlay::checkLevelTemplate(*root, map->displayName());
    for (const auto& line : issues) std::cout << line << "\n";
    if (issues.empty()) std::cout << map->displayName() << ": sound\n";
    else if (status == 0) status = 1;
  };
  for (const auto& path : resources) checkOne(Resources::Load<TiledMap>(path));
  for (const auto& file : files) {
    auto map = TiledMap::load(file, "", error);
    if (!map) std::cerr << error << "\n";
    checkOne(map);
  }
  return status;
}
