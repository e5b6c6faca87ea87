/*
 * Builds PNG headers byte by byte and checks what platform::parsePngHeader makes of them. A good
 * header must give its size, depth, colour type and interlace flag; a bad one must give no value
 * and an error text that names the byte at fault. pngHead turns an Ihdr into bytes, and patched
 * and cut then change a copy where Ihdr has no field for the damage. The last test writes such
 * bytes to disk and goes through Texture::load, which must pass on the same error with the file's
 * path in front.
 */
#include "platform/render/texture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/wav_bytes.h"

namespace {

using platform::kMaxTextureSide;
using platform::parsePngHeader;
using Bytes = std::vector<std::uint8_t>;

// The defaults describe a valid image, so a case sets just the fields it is about. Width and
// height differ, which makes a swapped pair show up. Designated initialisers must follow the order
// of these fields.
struct Ihdr {
  std::uint32_t width = 16;
  std::uint32_t height = 8;
  std::uint8_t depth = 8;
  std::uint8_t colourType = 6;
  std::uint8_t interlace = 0;
};

// PNG stores integers with the highest byte first: 3200 is 0x0C80 and goes out as 00 00 0C 80. The
// shift has to be signed, as the loop ends when it drops to -8.
void putBe32(Bytes& b, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
}

/// The signature and an IHDR chunk, then a CRC and an IEND as a real file has (the header
/// reader looks at neither).
Bytes pngHead(const Ihdr& h) {
  // These 8 bytes fix the offsets the error texts name: chunk length at 8, chunk type at 12, width
  // at 16, height at 20, depth at 24, colour type at 25 and interlace at 28.
  Bytes b{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  putBe32(b, 13);
  b.insert(b.end(), {'I', 'H', 'D', 'R'});
  putBe32(b, h.width);
  putBe32(b, h.height);
  // The two zeros are the compression and filter methods at bytes 26 and 27; the bad cases reach
  // them with patched.
  b.insert(b.end(), {h.depth, h.colourType, 0, 0, h.interlace});
  // The first zero fills the CRC slot without being computed from the chunk; the second is the
  // length of IEND, which has no data.
  putBe32(b, 0);
  putBe32(b, 0);
  b.insert(b.end(), {'I', 'E', 'N', 'D'});
  return b;
}

// Overwrites bytes in place and never grows the buffer, so at plus the length of with must stay
// inside b. The buffer is taken by value, which lets many cases start from the same good header.
Bytes patched(Bytes b, std::size_t at, std::vector<std::uint8_t> with) {
  std::copy(with.begin(), with.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
  return b;
}

// Keeps the first size bytes. A size above the current one would pad with zeros instead of
// cutting.
Bytes cut(Bytes b, std::size_t size) {
  b.resize(size);
  return b;
}

struct GoodHeader {
  const char* name;
  Bytes bytes;
  int width, height, depth, colourType;
  bool interlaced;
};

TEST(PngHeader, ValidHeadersGiveSizeDepthAndColourType) {
  // The largest side that still passes, in the unsigned type Ihdr stores; the limit is inclusive.
  const auto side = static_cast<std::uint32_t>(kMaxTextureSide);
  const std::vector<GoodHeader> cases = {
      {"RGBA 8-bit", pngHead({}), 16, 8, 8, 6, false},
      {"RGB backdrop size", pngHead({.width = 3200, .height = 1920, .colourType = 2}), 3200, 1920, 8, 2, false},
      {"grey 1-bit", pngHead({.width = 1, .height = 1, .depth = 1, .colourType = 0}), 1, 1, 1, 0, false},
      {"grey 16-bit", pngHead({.depth = 16, .colourType = 0}), 16, 8, 16, 0, false},
      {"palette 4-bit", pngHead({.depth = 4, .colourType = 3}), 16, 8, 4, 3, false},
      {"grey and alpha 16-bit", pngHead({.depth = 16, .colourType = 4}), 16, 8, 16, 4, false},
      {"interlaced", pngHead({.interlace = 1}), 16, 8, 8, 6, true},
      {"exactly the cap", pngHead({.width = side, .height = side}), kMaxTextureSide, kMaxTextureSide, 8, 6, false},
      {"header alone, nothing after IHDR's data", cut(pngHead({}), platform::kPngHeaderBytes), 16, 8, 8, 6, false},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto h = parsePngHeader(c.bytes, error);
    // An assertion rather than an expectation, because the lines below dereference h. A failure
    // here ends the test, and later rows are not run.
    ASSERT_TRUE(h.has_value()) << c.name << ": expected a header, got \"" << error << "\"";
    EXPECT_EQ(h->width, c.width) << c.name;
    EXPECT_EQ(h->height, c.height) << c.name;
    EXPECT_EQ(h->bitDepth, c.depth) << c.name;
    EXPECT_EQ(h->colourType, c.colourType) << c.name;
    EXPECT_EQ(h->interlaced, c.interlaced) << c.name;
  }
}

// expectedError is compared whole, so a change of wording in the parser has to be made here too.
struct BadHeader {
  const char* name;
  Bytes bytes;
  std::string expectedError;
};

TEST(PngHeader, BadHeadersSayWhatIsWrongAndAtWhichByte) {
  // Each patched row damages one place of this 16 x 8 RGBA header and leaves the rest valid, so no
  // other check can produce the error first.
  const Bytes good = pngHead({});
  // Taken from the constant so the messages follow it. The row with a height of 4097 is a literal
  // and has to change along with the cap.
  const std::string cap = std::to_string(kMaxTextureSide);
  // A file that ends early is reported at its own length (cut to 20 bytes gives byte 20), a bad
  // field at its first byte. Bytes that cannot be printed appear as '?'. Two rows need unsigned
  // arithmetic: 0xfffffffd must read as 4294967293 and not -3, and a width of 0x80000000 must be
  // refused as 2147483648 before it is narrowed to int.
  const std::vector<BadHeader> cases = {
      {"empty", {}, "byte 0: the file ends after 0 bytes, inside the PNG header (29 bytes)"},
      {"cut inside IHDR", cut(good, 20), "byte 20: the file ends after 20 bytes, inside the PNG header (29 bytes)"},
      {"a JPEG", patched(good, 0, {0xff, 0xd8, 0xff, 0xe0, 0, 0x10, 'J', 'F'}),
       "byte 0: not a PNG file (starts with \"????\")"},
      {"text", patched(good, 0, {'<', 's', 'v', 'g'}), "byte 0: not a PNG file (starts with \"<svg\")"},
      // A text-mode copy turns "\r\n" into "\n" and shifts everything after.
      {"line ends converted", patched(good, 4, {'\n', 0x1a, '\n', 0}),
       "byte 4: the PNG signature is damaged (a copy in text mode changes these bytes)"},
      {"first chunk not IHDR", patched(good, 12, {'I', 'D', 'A', 'T'}),
       "byte 12: the first chunk is \"IDAT\", expected \"IHDR\""},
      {"IHDR of 14 bytes", patched(good, 8, {0, 0, 0, 14}), "byte 8: the IHDR chunk is 14 bytes, expected 13"},
      {"IHDR length past 2^31", patched(good, 8, {0xff, 0xff, 0xff, 0xfd}),
       "byte 8: the IHDR chunk is 4294967293 bytes, expected 13"},
      {"zero width", pngHead({.width = 0}), "byte 16: image size 0 x 8 is empty"},
      {"zero height", pngHead({.height = 0}), "byte 20: image size 16 x 0 is empty"},
      // 16384 x 16384 RGBA is 1 GiB a decode.
      {"16384 square", pngHead({.width = 16384, .height = 16384}),
       "byte 16: image size 16384 x 16384 is over the texture limit of " + cap + " pixels a side"},
      {"one past the cap in height", pngHead({.width = 1, .height = 4097}),
       "byte 20: image size 1 x 4097 is over the texture limit of " + cap + " pixels a side"},
      {"width past int", pngHead({.width = 0x80000000u}),
       "byte 16: image size 2147483648 x 8 is over the texture limit of " + cap + " pixels a side"},
      {"RGB at 4 bits", pngHead({.depth = 4, .colourType = 2}), "byte 24: bit depth 4 is not allowed with colour type 2"},
      {"palette at 16 bits", pngHead({.depth = 16, .colourType = 3}),
       "byte 24: bit depth 16 is not allowed with colour type 3"},
      {"grey at 3 bits", pngHead({.depth = 3, .colourType = 0}), "byte 24: bit depth 3 is not allowed with colour type 0"},
      {"RGBA at 0 bits", pngHead({.depth = 0}), "byte 24: bit depth 0 is not allowed with colour type 6"},
      {"colour type 5", pngHead({.colourType = 5}), "byte 25: colour type 5 does not exist (0, 2, 3, 4 or 6)"},
      {"colour type 255", pngHead({.colourType = 255}), "byte 25: colour type 255 does not exist (0, 2, 3, 4 or 6)"},
      {"compression 1", patched(good, 26, {1}), "byte 26: compression method 1 is unknown (only 0)"},
      {"filter 64", patched(good, 27, {64}), "byte 27: filter method 64 is unknown (only 0)"},
      {"interlace 2", pngHead({.interlace = 2}), "byte 28: interlace method 2 is unknown (0 or 1)"},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto h = parsePngHeader(c.bytes, error);
    // The message reads h, which is fine because it is built just when the check fails, that is
    // when h has a value.
    EXPECT_FALSE(h.has_value()) << c.name << ": expected a failure, got " << h->width << " x " << h->height;
    EXPECT_EQ(error, c.expectedError) << c.name;
  }
}

TEST(PngHeader, TextureOverTheCapIsRefusedWithFileAndReason) {
  testsupport::TempDir dir("png_header_test");
  const auto big = dir.path() / "huge@2x.png";
  testsupport::writeFile(big, pngHead({.width = 8192, .height = 100}));
  std::string error;
  EXPECT_EQ(platform::Texture::load(big, "huge", error), nullptr);
  EXPECT_EQ(error, big.string() + ": byte 16: image size 8192 x 100 is over the texture limit of " +
                       std::to_string(kMaxTextureSide) + " pixels a side");

  // Only the header is read at load: the size comes from it without any pixel data.
  const auto small = dir.path() / "small@2x.png";
  // The file holds 29 bytes, ending with the IHDR data, so a load that tried to decode pixels
  // would fail here.
  testsupport::writeFile(small, cut(pngHead({.width = 300, .height = 40}), platform::kPngHeaderBytes));
  error.clear();
  const auto t = platform::Texture::load(small, "small", error);
  ASSERT_NE(t, nullptr) << error;
  EXPECT_EQ(t->pixelWidth(), 300);
  EXPECT_EQ(t->pixelHeight(), 40);
  // The "@2x" in the file name means two pixels per unit: 300 pixels give a width of 150.
  EXPECT_FLOAT_EQ(t->width(), 150);
}

} // namespace
