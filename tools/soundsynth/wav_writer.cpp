/*
 * Builds the complete WAV image in memory, header first and samples after, then puts it on disk in
 * one write. The helpers append to one byte vector, so the order of calls is the file layout. The
 * rename onto the target comes only after a successful flush.
 */
#include "wav_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace synth {
namespace {
// Low byte first, as RIFF needs whatever the host's byte order: 0x1234 becomes 34 12.
void put16(std::vector<char>& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}
void put32(std::vector<char>& out, std::uint32_t v) {
  put16(out, static_cast<std::uint16_t>(v & 0xffff));
  put16(out, static_cast<std::uint16_t>(v >> 16));
}
void tag(std::vector<char>& out, const char* fourcc) { out.insert(out.end(), fourcc, fourcc + 4); }
} // namespace

bool writeWav(const std::filesystem::path& file, const Buffer& buffer, std::string& error) {
  constexpr std::uint16_t kChannels = 1, kBits = 16;
  const auto dataBytes = static_cast<std::uint32_t>(buffer.size() * sizeof(std::int16_t));
  std::vector<char> bytes;
  bytes.reserve(44 + dataBytes);
  tag(bytes, "RIFF");
  // The RIFF size leaves out the tag and this field: 44 - 8 = 36 header bytes.
  put32(bytes, 36 + dataBytes);
  tag(bytes, "WAVE");
  tag(bytes, "fmt ");
  put32(bytes, 16);
  put16(bytes, 1); // PCM
  put16(bytes, kChannels);
  put32(bytes, kRate);
  put32(bytes, kRate * kChannels * kBits / 8);
  put16(bytes, kChannels * kBits / 8);
  put16(bytes, kBits);
  tag(bytes, "data");
  put32(bytes, dataBytes);
  for (float s : buffer) {
    // Clamping first keeps overshoots from wrapping in the 16-bit cast; 0.5 gives 16384, -1 gives
    // -32767.
    const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    put16(bytes, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  }

  std::filesystem::path partial = file;
  partial += ".partial";
  {
    // The inner scope closes the stream before the rename.
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
      error = "cannot write " + partial.string();
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(partial, file, ec);
  if (ec) {
    // Built before the remove, which overwrites `ec`.
    error = "cannot rename " + partial.string() + " to " + file.string() + ": " + ec.message();
    std::filesystem::remove(partial, ec);
    return false;
  }
  return true;
}

} // namespace synth
