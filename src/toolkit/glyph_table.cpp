/*
 * Reads an XML glyph table into a list of glyph entries and splits UTF-8 text into characters.
 * load reads the file and hands its text to parse, which takes each child of the root as one glyph
 * and checks it before adding it. The first defect ends the parse with a null result and a message
 * giving file, line and child number, so callers never receive a partial table. utf8CharLength
 * serves both this check and the text layout, so both agree on what one character is.
 */
#include "toolkit/glyph_table.h"

#include <array>
#include <charconv>
#include <cmath>
#include <map>

#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/xml_document.h"

namespace {

constexpr std::array<const char*, 7> kFieldNames{"x", "y", "width", "height", "y offset", "x advance", "character"};

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The number must fill the whole text apart from surrounding blanks, so "12px" fails. The finite
// check is needed because from_chars also accepts "inf" and "nan".
bool parseNumber(std::string_view text, float& out) {
  text = trim(text);
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

} // namespace

// Needs at < text.size(). A malformed or cut-off sequence counts as one byte, so a loop that
// advances by the result always moves on and stays within the text. A lead byte of 0xE2 gives 3 if
// two continuation bytes follow, otherwise 1.
std::size_t utf8CharLength(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : (lead >> 3) == 0x1e ? 4 : 0;
  if (n == 0 || at + n > text.size()) return 1;
  for (std::size_t i = 1; i < n; ++i)
    if ((static_cast<unsigned char>(text[at + i]) & 0xc0) != 0x80) return 1;
  return n;
}

std::span<const std::string_view> GlyphTable::extensions() {
  static constexpr std::array<std::string_view, 1> exts{".xml"};
  return exts;
}

std::shared_ptr<GlyphTable> GlyphTable::load(const std::filesystem::path& file, std::string_view, std::string& error) {
  std::string text;
  if (!platform::Resources::readText(file, text)) {
    error = "cannot read " + platform::pathForLog(file);
    return nullptr;
  }
  return parse(text, file.string(), error);
}

std::shared_ptr<GlyphTable> GlyphTable::parse(std::string_view text, const std::string& file, std::string& error) {
  const auto doc = platform::XmlDocument::parse(text, file, error);
  if (!doc) return nullptr;
  auto table = std::make_shared<GlyphTable>();
  table->file = file;

  const auto nodes = doc->root().childNodes();
  std::map<std::string, std::size_t> seen; // character -> element number
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const std::string where = platform::pathForLog(file) + ":" + std::to_string(nodes[i].line()) + ": child " +
                              std::to_string(i + 1) + " of <" + platform::escapedForLog(doc->root().name()) + ">";
    if (nodes[i].kind() != platform::XmlNodeKind::Element) {
      error = where + ": expected a glyph element, found " + platform::describe(nodes[i].kind());
      return nullptr;
    }
    const platform::XmlElement e = nodes[i].element();
    const std::string element = where + " <" + platform::escapedForLog(e.name()) + ">";
    const std::size_t count = e.attributeCount();
    // Further attributes after the seventh are allowed and ignored.
    if (count < kFieldNames.size()) {
      error = element + ": expected at least 7 attributes (x, y, width, height, y offset, x advance, character), got " +
              std::to_string(count);
      return nullptr;
    }
    GlyphEntry g;
    g.line = e.line();
    // Attributes are matched by position, not by name, so this order must agree with kFieldNames,
    // which supplies the wording of the error.
    float* numbers[] = {&g.x, &g.y, &g.width, &g.height, &g.yoffset, &g.xadvance};
    for (std::size_t k = 0; k < 6; ++k) {
      const platform::XmlAttribute a = e.attribute(k);
      if (!parseNumber(a.value, *numbers[k])) {
        error = element + ": attribute " + std::to_string(k + 1) + " (" + kFieldNames[k] + ", " +
                platform::quotedForLog(a.name) + ") is not a number: " + platform::quotedForLog(a.value);
        return nullptr;
      }
    }
    if (g.width < 0 || g.height < 0) {
      error = element + ": negative glyph size " + std::to_string(g.width) + " x " + std::to_string(g.height);
      return nullptr;
    }
    const std::string_view c = e.attribute(6).value;
    // The empty test comes first because utf8CharLength reads the byte at its start position.
    if (c.empty() || utf8CharLength(c, 0) != c.size()) {
      error = element + ": attribute 7 (character) must be one character, got " + platform::quotedForLog(c);
      return nullptr;
    }
    g.character = std::string(c);
    // emplace leaves an existing entry alone, so the message can name the child that defined the
    // character first.
    if (const auto [it, fresh] = seen.emplace(g.character, i + 1); !fresh) {
      error = element + ": character " + platform::quotedForLog(g.character) + " already has a glyph (child " +
              std::to_string(it->second) + ")";
      return nullptr;
    }
    table->glyphs.push_back(std::move(g));
  }
  return table;
}
