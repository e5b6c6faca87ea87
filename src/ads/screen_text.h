#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/math.h"

class BitmapFont;

namespace ads {

/// A line of a bitmap font drawn in screen space with GUI calls (nothing in the scene): the
/// glyphs' bottoms on the baseline, as the font's layered layout sets them. Loads the font on
/// first use; a font that did not load draws nothing (its loader logged why).
class ScreenText {
public:
  explicit ScreenText(std::string fontPath);
  ~ScreenText();

  /// Width in screen units of `text` at `scale` (1: the font's own pixel size).
  float width(std::string_view text, float scale = 1);
  /// Draws `text` centred on `centreX` with its baseline at `baseline`.
  void drawCentred(std::string_view text, float centreX, float baseline, float scale = 1, platform::Color tint = {});

private:
  BitmapFont* font();
  std::string path_;
  std::unique_ptr<BitmapFont> font_;
  static constexpr float kSpace = 14;  // pixels a space advances, at scale 1
  static constexpr float kKerning = 0; // pixels between glyphs, at scale 1
};

} // namespace ads
