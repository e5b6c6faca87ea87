// fontbake: bakes one of the game's bitmap fonts from a TTF/OTF typeface into
// "<out>/<name>@2x.png" (the atlas, 2 pixels per logical pixel) and "<out>/<name>_xml.xml"
// (the glyph table in logical pixels). The characters come from font_texts.h, the look from
// font_styles.cpp.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bake.h"
#include "font_styles.h"
#include "font_texts.h"

namespace {

int usage(const char* why) {
  std::fprintf(stderr,
               "fontbake: %s\n"
               "usage: fontbake --name FONT --face TYPEFACE.ttf --out DIR [--sample FILE.png]\n"
               "  FONT is one of the game's fonts (shop_font, bitmapfont1, des_font, font_result,\n"
               "  font_rank, font_time, font_banchoi, font_combo); --sample also draws its texts.\n",
               why);
  return 2;
}

const fontbake::FontTexts* findTexts(const std::string& name) {
  for (const auto& f : fontbake::gameFontTexts())
    if (f.name == name) return &f;
  return nullptr;
}

} // namespace

int main(int argc, char** argv) {
  std::string name, face, out, sample;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    std::string* target = arg == "--name" ? &name : arg == "--face" ? &face : arg == "--out" ? &out
                        : arg == "--sample" ? &sample : nullptr;
    if (!target) return usage(("unknown option " + arg).c_str());
    if (i + 1 >= argc) return usage((arg + " needs a value").c_str());
    *target = argv[++i];
  }
  if (name.empty() || face.empty() || out.empty()) return usage("--name, --face and --out are required");
  const fontbake::FontStyle* style = fontbake::findStyle(name);
  const fontbake::FontTexts* texts = findTexts(name);
  if (!style || !texts) return usage(("no font called " + name).c_str());

  std::vector<char32_t> characters{U' '}; // a text may begin with a space, which is then drawn
  for (std::string_view text : texts->texts)
    for (char32_t c : fontbake::decodeUtf8(text)) characters.push_back(c);
  std::sort(characters.begin(), characters.end());
  characters.erase(std::unique(characters.begin(), characters.end()), characters.end());

  fontbake::BakedFont font;
  std::string error;
  if (!fontbake::bakeFont(*style, face, characters, font, error) || !fontbake::writeFont(font, out, error)) {
    std::fprintf(stderr, "fontbake: %s: %s\n", name.c_str(), error.c_str());
    return 1;
  }
  if (!sample.empty() && !fontbake::writePng(fontbake::renderSample(font, texts->texts, 15), sample, error)) {
    std::fprintf(stderr, "fontbake: %s: %s\n", name.c_str(), error.c_str());
    return 1;
  }
  return 0;
}
