#include <cstdlib>
#include <cstring>

#include "fuzz_common.h"
#include "platform/audio/audio_format.h"

// A sound file's header. The loader picks the reader by the "OggS" magic; here both readers
// see every input, so each is tried on bytes meant for the other too.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)quietInput(data, size);
  const std::span<const std::uint8_t> bytes(data, size);
  std::string error;
  if (auto wav = platform::parseWav(bytes, error)) {
    // The mixer reads the samples where the header says: they must lie inside the file.
    if (wav->dataOffset > size || wav->dataBytes > size - wav->dataOffset) std::abort();
    if (wav->channels < 1 || wav->sampleRate < 1) std::abort();
  }
  if (auto ogg = platform::parseOggVorbis(bytes, error))
    if (ogg->channels < 1 || ogg->sampleRate < 1) std::abort();
  return 0;
}
