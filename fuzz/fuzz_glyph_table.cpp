/*
 * Feeds arbitrary bytes to the glyph table parser; a refusal is an ordinary outcome.
 */
#include "fuzz_common.h"
#include "toolkit/glyph_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  (void)GlyphTable::parse(quietInput(data, size), "Fonts/fuzz_xml.xml", error);
  return 0;
}
