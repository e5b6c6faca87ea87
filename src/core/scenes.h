#pragma once
#include <string>

/// The game's five screens, each a scene loaded by name.
class Scenes {
public:
  static constexpr const char* MAIN_MENU = "MainMenuScene";
  static constexpr const char* MAP = "MapScene";
  static constexpr const char* LEVEL = "LevelScene";
  static constexpr const char* SHOP = "ShopScene";
  static constexpr const char* GAME = "GameScene";

  Scenes() = delete;
  /// Replaces the current scene at the start of the next frame; kept objects survive.
  static void Load(const std::string& scene);
};
