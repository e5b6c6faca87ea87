#pragma once
#include <string_view>

/// The screen modes: which screen or overlay owns the pointer. Listeners compare
/// `InputController::Name` with these.
struct InputNames {
  static constexpr std::string_view MAINMENU = "mainmenu";
  static constexpr std::string_view DIALOG = "dialog";
  static constexpr std::string_view SHOP = "shop";
  static constexpr std::string_view GAMESCREEN = "gamescreen";
  static constexpr std::string_view MAPS_SCREEN = "maps_screen";
  static constexpr std::string_view LEVEL_SCREEN = "levels_screen";

  InputNames() = delete;
};
