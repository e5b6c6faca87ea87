#pragma once
// What each of the game's bitmap fonts must be able to draw: the fixed texts drawn with it and,
// for texts built while the game runs, every character they can contain. The baker bakes the
// characters of these texts (and a space); the asset test checks the baked fonts against them.
#include <string_view>
#include <vector>

namespace fontbake {

struct FontTexts {
  std::string_view name;               // resource "Fonts/<name>", glyph table "Fonts/<name>_xml"
  std::vector<std::string_view> texts; // each must draw with no missing glyph
};

// Decimal integers of gold can be negative (an unchecked purchase may overdraw the balance).
inline constexpr std::string_view kDigits = "0123456789";
inline constexpr std::string_view kSignedDigits = "-0123456789";

inline const std::vector<FontTexts>& gameFontTexts() {
  static const std::vector<FontTexts> fonts{
      // Shop, race and dialog texts: the start overlay's goals (with the coin icon '#'), the result
      // lines (bonus, time such as "45.67", place, gold), the race skill-button counts, the shop's
      // star and gold totals and prices, the upgrade lines ("Speed Lv1 : 150", "MAX LEVEL"), the
      // skill page's name line ("Need 135 *" with the star icon '*'), and every dialog line.
      {"shop_font",
       {"5th place or better : 50 #", "3rd place or better : 100 #", "1st place : 200 #",
        "BONUS: 200", "TIME: 45.67", "PLACE: 8", "GOLD: 37",
        "Speed Lv1 : 150", "Jump Lv5 : 290", "MAX LEVEL",
        "Fire", "Ice", "Shock", "Thunder", "Bomb", "Swap", "Shield", "Speed Up", "Health", "Need 135 *",
        "Watch ads to get", "instantly 20 gold!", "Do you want to play", "game without skills?",
        "Do you want to quit?", "Not enough golds!", "Not enough stars to unlock!",
        // The house ads' lines and the toasts.
        "Race through four worlds!", "Watch to the end for 20 gold", "Reward earned!",
        "Congratulation! Earned 20 gold after watch ads!", "Ad is currently unavailable", "This is a Toast",
        // The main menu's message when the store page cannot be opened.
        "Cannot open the store page",
        kSignedDigits, "."}},
      // Shop roster: the animal names in upper case and the buy panel's base values.
      {"bitmapfont1",
       {"DOG", "HEDGEHOG", "SHEEP", "CHICKEN", "CAT", "RABBIT", "HORSE", "CROCODILE", "HIPPO", "LION",
        "SPEED : 150", "JUMP : 250", kDigits}},
      // Skill page descriptions (tinted yellow by the game), every skill's two lines included.
      {"des_font",
       {"Pick your skill", "Attack enemy by fire ball", "Freeze enemy by ice", "Stun enemy by flash",
        "Attack and stun enemies ", "whom got hit by skill", "Attack enemy in character's ", "behind by bomb",
        "Swap position with enemy ", "who got hit by skill", "Make a shield to block ", "one attack",
        "Increase character's move ", "speed by 50%", "Increase character's", "health by 50%", kDigits}},
      // The result score, the race's level title ("Level 60"), the house ads' titles and
      // countdown, and the main menu's tap-to-play label.
      {"font_result", {"Level 60", "Critter Dash", "Free gold!", "Tap to play", kDigits}},
      // The player's place in the race's task bar (1 to 8).
      {"font_rank", {kDigits}},
      // The race time in the task bar ("9.99"); its glyphs also draw the race gold and score.
      {"font_time", {"9.99", "12.5", kSignedDigits}},
      // The level numbers on the level board (1 to 15).
      {"font_banchoi", {kDigits}},
      // The combo banner: a combo kind's badge letter, then "x", the count and " COMBO".
      // Badges: a fire, s ice, d shock, f thunder, g bomb, h swap, j booster, k springs.
      {"font_combo", {"ax2 COMBO", "sx3 COMBO", "d", "f", "g", "h", "j", "kx10 COMBO", kDigits}},
  };
  return fonts;
}

} // namespace fontbake
