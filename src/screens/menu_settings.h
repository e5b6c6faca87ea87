#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace MainMenu {

/// The main menu's configured values, read from MainMenu/MenuSettings.json.
struct MenuSettings {
  static constexpr const char* kFile = "MainMenu/MenuSettings.json";

  /// The store page of another title, opened by the menu's first button: an https link.
  std::string storeLink;

  /// "storeLink" is required and no other key is allowed; on a fault `error` reads
  /// "<file>: <json path>: <reason>" (or "<file>:<line>:<column>: <reason>" for bad JSON).
  static std::optional<MenuSettings> parse(std::string_view text, const std::string& file, std::string& error);
  /// Reads the file from the asset folders.
  static std::optional<MenuSettings> load(std::string& error);
};

} // namespace MainMenu
