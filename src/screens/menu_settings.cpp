/*
 * Reads the main menu's settings in two steps: load finds and reads the asset file, then parse
 * checks the JSON text and fills the values. A failed step returns nullopt, with the reason left
 * in error, so a caller gets complete settings or none.
 */
#include "screens/menu_settings.h"

#include <array>

#include "platform/core/json_util.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/window/application.h"

namespace MainMenu {

std::optional<MenuSettings> MenuSettings::parse(std::string_view text, const std::string& file, std::string& error) {
  platform::Json doc;
  if (!platform::parseJson(text, file, doc, error)) return std::nullopt;
  platform::JsonReader r(file, error);
  if (!r.check(doc.is_object(), "", std::string("expected an object, got ") + platform::jsonTypeName(doc)))
    return std::nullopt;
  // Unknown keys are looked for first, so a misspelt "storelink" is reported by its own name and
  // not as a missing key.
  for (const auto& [key, value] : doc.items())
    if (key != "storeLink") {
      r.fail("/" + key, "unknown key " + platform::quotedForLog(key));
      return std::nullopt;
    }
  auto it = doc.find("storeLink");
  if (it == doc.end()) {
    r.fail("", "missing key \"storeLink\"");
    return std::nullopt;
  }
  MenuSettings s;
  if (!r.string(*it, "/storeLink", s.storeLink)) return std::nullopt;
  if (!r.check(platform::Application::isOpenableURL(s.storeLink), "/storeLink",
               "expected an https link with a host and no spaces, got " +
                   platform::quotedForLog(s.storeLink, platform::kLogPathChars)))
    return std::nullopt;
  return s;
}

std::optional<MenuSettings> MenuSettings::load(std::string& error) {
  static constexpr std::array<std::string_view, 1> exts{".json"};
  // The name is given without its extension, which comes from exts; kFile, with the extension,
  // serves the messages.
  auto found = platform::Resources::locate("MainMenu/MenuSettings", exts);
  if (!found) {
    error = std::string(kFile) + ": missing from the asset folders";
    return std::nullopt;
  }
  std::string source;
  if (!platform::Resources::readText(*found, source)) {
    error = "cannot read " + platform::pathForLog(*found);
    return std::nullopt;
  }
  return parse(source, kFile, error);
}

} // namespace MainMenu
