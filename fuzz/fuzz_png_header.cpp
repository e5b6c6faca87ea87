#include <cstdlib>

#include "fuzz_common.h"
#include "platform/render/texture.h"

// A picture's header, as Texture::load reads it before anything is decoded.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)quietInput(data, size);
  std::string error;
  if (auto h = platform::parsePngHeader({data, size}, error)) {
    // What passes is what a decode may be asked to allocate.
    if (h->width < 1 || h->height < 1 || h->width > platform::kMaxTextureSide || h->height > platform::kMaxTextureSide)
      std::abort();
  }
  return 0;
}
