#include <cstdlib>

#include "fuzz_common.h"
#include "platform/window/application.h"
#include "screens/menu_settings.h"

// MainMenu/MenuSettings.json, through the same MenuSettings::parse that MenuSettings::load uses.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file = MainMenu::MenuSettings::kFile;
  std::string error;
  auto s = MainMenu::MenuSettings::parse(quietInput(data, size), file, error);
  if (!s) {
    requireJsonRefusal(error, file);
    return 0;
  }
  // The link the menu's first button hands the system's browser.
  if (!platform::Application::isOpenableURL(s->storeLink)) std::abort();
  return 0;
}
