#pragma once
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// One glyph of a bitmap font's table, in the texture's logical pixels.
struct GlyphEntry {
  float x = 0, y = 0;          // left and top edge; y measured down from the texture's top
  float width = 0, height = 0;
  float yoffset = 0;           // kept, not used in layout
  float xadvance = 0;          // from this glyph's left edge to the next glyph's
  std::string character;       // one UTF-8 code point
  int line = 0;                // where the element starts in the table, for messages
};

/// The XML glyph table of a bitmap font: a root element (any name) whose children are only
/// glyph elements (any name), each with at least seven attributes read by position:
/// x, y, width, height, y offset, x advance, character. Loaded as a resource (".xml").
struct GlyphTable {
  static constexpr std::string_view kind = "glyph table";
  static std::span<const std::string_view> extensions();
  static std::shared_ptr<GlyphTable> load(const std::filesystem::path& file, std::string_view path, std::string& error);
  /// Checks the whole table; on the first fault returns null and sets `error` to
  /// "<file>:<line>: <which element>: <reason>".
  static std::shared_ptr<GlyphTable> parse(std::string_view text, const std::string& file, std::string& error);

  std::vector<GlyphEntry> glyphs; // in document order
  std::string file;
};

/// Byte length of the UTF-8 code point starting at `text[at]` (1 for a byte that starts none).
std::size_t utf8CharLength(std::string_view text, std::size_t at);
