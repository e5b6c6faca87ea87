#include "font_styles.h"

#include <array>

namespace fontbake {
namespace {

// Shared palette: one dark brown ink for every outline keeps the fonts of a screen together.
const Rgba kInk = hex(0x2b1708);
const Rgba kShadow = hex(0x1a0e05, 0.45f);

const std::vector<GradientStop> kCream{{0, hex(0xffffff)}, {0.55f, hex(0xfffaf0)}, {1, hex(0xffe6a8)}};
// Near white so that a tint (the skill page's yellow) shows true.
const std::vector<GradientStop> kWhite{{0, hex(0xffffff)}, {1, hex(0xf1efea)}};
const std::vector<GradientStop> kGold{{0, hex(0xfffbd0)}, {0.45f, hex(0xffd640)}, {1, hex(0xf09000)}};
const std::vector<GradientStop> kSun{{0, hex(0xfffde0)}, {0.5f, hex(0xffe45c)}, {1, hex(0xffa51f)}};
const std::vector<GradientStop> kFlame{{0, hex(0xfff176)}, {0.45f, hex(0xff9a1f)}, {1, hex(0xe3241b)}};
const std::vector<GradientStop> kMint{{0, hex(0xffffff)}, {0.5f, hex(0xf2fff0)}, {1, hex(0xb9f0a8)}};

const std::array<FontStyle, 8> kStyles{{
    // Readable all-rounder: shop numbers, dialog lines, result lines.
    {"shop_font", 30, kCream, kInk, 3, kShadow, 0, 2, 1.5f, 1.5f, 1.1f},
    // Animal names on the shop roster: heavy, sunny.
    {"bitmapfont1", 44, kSun, kInk, 4, kShadow, 0, 3, 2, 2, 1},
    // Descriptions: rounder, thinner rim, set small.
    {"des_font", 24, kWhite, kInk, 2.5f, kShadow, 0, 1.5f, 1, 1, 1},
    // The big result score and level title.
    {"font_result", 60, kGold, kInk, 5, kShadow, 0, 4, 2.5f, 3, 1},
    // The place in the task bar.
    {"font_rank", 50, kGold, kInk, 4.5f, kShadow, 0, 3, 2, 2.5f, 1},
    // Compact task-bar figures: time, gold and score.
    {"font_time", 28, kCream, kInk, 3, kShadow, 0, 2, 1.5f, 1.5f, 1},
    // Level numbers on the board cells.
    {"font_banchoi", 40, kMint, kInk, 4, kShadow, 0, 3, 2, 2, 1},
    // The combo banner, with the combo kinds' badges.
    {"font_combo", 40, kFlame, kInk, 4, kShadow, 0, 3, 2, 2, 1.45f},
}};

} // namespace

const FontStyle* findStyle(std::string_view name) {
  for (const FontStyle& s : kStyles)
    if (s.name == name) return &s;
  return nullptr;
}

} // namespace fontbake
