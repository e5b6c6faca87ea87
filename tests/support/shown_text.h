#pragma once
#include <string>

#include "platform/core/game_object.h"

namespace testsupport {

/// The text a bitmap-font label shows: its live glyph objects' names in order (no spaces).
inline std::string shownText(const platform::GameObject* label) {
  std::string text;
  if (!label) return "<no label>";
  for (std::size_t i = 0; i < label->childCount(); ++i) {
    const platform::GameObject& container = label->child(i);
    if (container.isDestroyed() || container.name() != "BitmapFont") continue;
    for (std::size_t g = 0; g < container.childCount(); ++g)
      if (!container.child(g).isDestroyed()) text += container.child(g).name();
  }
  return text;
}

} // namespace testsupport
