/*
 * Works out the encoding, channels, sample rate and length of a sound file held in memory, without
 * decoding samples. The WAV parser walks the chunks from the front and checks the fields once it
 * has found the data; the Ogg parser reads the first page and then searches backwards for the last
 * one. The little-endian readers do no bounds checks, so each parser must prove that the bytes are
 * there before using them. Every rejection goes through fail, which puts the byte offset into the
 * message.
 */
#include "platform/audio/audio_format.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// Needs at + 1 inside b. The low byte comes first: 0x44 0xAC gives 0xAC44, which is 44100.
std::uint16_t u16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
  // Each byte is widened before its shift; a plain byte would be promoted to int, and a top byte
  // of 0x80 or more would land in the sign bit.
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint64_t u64(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint64_t>(u32(b, at)) | (static_cast<std::uint64_t>(u32(b, at + 4)) << 32);
}
bool tagIs(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
  const std::size_t n = std::strlen(tag);
  // The length is checked before the compare, so a tag that would run past the end is a mismatch
  // and not an overread.
  return at + n <= b.size() && std::memcmp(b.data() + at, tag, n) == 0;
}
/// A four-character code for messages, with anything unprintable as '?'.
std::string fourcc(std::span<const std::uint8_t> b, std::size_t at) {
  std::string out;
  for (std::size_t i = at; i < at + 4 && i < b.size(); ++i) out += (b[i] >= 32 && b[i] < 127) ? static_cast<char>(b[i]) : '?';
  return out;
}
std::optional<AudioFormat> fail(std::string& error, std::size_t at, const std::string& what) {
  error = "byte " + std::to_string(at) + ": " + what;
  return std::nullopt;
}

constexpr std::uint16_t kWavePcm = 1;
constexpr std::uint16_t kWaveFloat = 3;
constexpr std::uint16_t kWaveExtensible = 0xFFFE;
constexpr int kMaxChannels = 8;
constexpr int kMaxSampleRate = 384000;

} // namespace

std::optional<AudioFormat> parseWav(std::span<const std::uint8_t> b, std::string& error) {
  // Twelve bytes cover the RIFF tag, its size and the WAVE tag; chunks start right after them.
  if (b.size() < 12) return fail(error, 0, "the file is " + std::to_string(b.size()) + " bytes, too short for a WAV header");
  if (!tagIs(b, 0, "RIFF")) return fail(error, 0, "not a RIFF file (starts with \"" + fourcc(b, 0) + "\")");
  if (!tagIs(b, 8, "WAVE")) return fail(error, 8, "a RIFF file of type \"" + fourcc(b, 8) + "\", not WAVE");

  AudioFormat f;
  bool haveFmt = false, haveData = false;
  std::size_t fmtAt = 0;
  std::uint16_t tag = 0, blockAlign = 0;
  // 64 bits wide, so adding a chunk size of up to 4,294,967,295 cannot wrap, even where size_t has
  // 32 bits.
  std::uint64_t pos = 12;
  // A chunk header is 8 bytes, a tag and a size. This condition also keeps the subtraction for
  // left below from going under zero.
  while (pos + 8 <= b.size()) {
    const std::size_t at = static_cast<std::size_t>(pos);
    const std::uint64_t size = u32(b, at + 4);
    const std::uint64_t body = pos + 8;
    const std::uint64_t left = b.size() - body;
    if (tagIs(b, at, "fmt ")) {
      // The fields read below end at byte 16 of the body, so both size checks must pass before the
      // first read.
      if (size < 16) return fail(error, at, "fmt chunk is " + std::to_string(size) + " bytes, expected at least 16");
      if (size > left) return fail(error, at, "fmt chunk runs past the end of the file");
      const auto o = static_cast<std::size_t>(body);
      tag = u16(b, o);
      f.channels = u16(b, o + 2);
      // Capped so that a huge rate does not turn negative as an int; the capped value still fails
      // the kMaxSampleRate test below.
      f.sampleRate = static_cast<int>(std::min<std::uint32_t>(u32(b, o + 4), 0x7fffffff));
      blockAlign = u16(b, o + 12);
      f.bitsPerSample = u16(b, o + 14);
      if (tag == kWaveExtensible) {
        // From here on tag holds the sub-format, so the encoding test after the loop treats
        // extensible files like plain ones.
        if (size < 40) return fail(error, at, "extensible fmt chunk is " + std::to_string(size) + " bytes, expected 40");
        tag = u16(b, o + 24); // the sub-format GUID begins with the plain format tag
      }
      haveFmt = true;
      fmtAt = at;
    } else if (tagIs(b, at, "data")) {
      if (!haveFmt) return fail(error, at, "data chunk comes before the fmt chunk");
      if (size > left)
        return fail(error, at,
                    "data chunk declares " + std::to_string(size) + " bytes but the file holds " + std::to_string(left));
      f.dataOffset = static_cast<std::size_t>(body);
      f.dataBytes = static_cast<std::size_t>(size);
      haveData = true;
      // Chunks after the data are not looked at, which is why fmt has to come before it.
      break;
    }
    // A 5-byte chunk at 12 has its body at 20, so the next chunk starts at 20 + 5 + 1 = 26. A
    // skipped chunk that claims more than the file holds moves pos past the end, and the loop
    // stops.
    pos = body + size + (size & 1); // chunks are padded to even sizes
  }
  if (!haveFmt) return fail(error, 12, "no fmt chunk");
  if (!haveData) return fail(error, fmtAt, "no data chunk after the fmt chunk");

  // The offsets in these messages count from the start of the fmt chunk: 8 bytes of chunk header
  // plus the field's place in the body, so the channel count at body offset 2 is reported at fmtAt
  // + 10.
  if (tag == kWavePcm) f.encoding = AudioFormat::Encoding::Pcm;
  else if (tag == kWaveFloat) f.encoding = AudioFormat::Encoding::Float;
  else return fail(error, fmtAt + 8, "sample encoding " + std::to_string(tag) + " is not supported (PCM or float only)");
  if (f.channels < 1 || f.channels > kMaxChannels)
    return fail(error, fmtAt + 10, std::to_string(f.channels) + " channels (1 to 8 are supported)");
  if (f.sampleRate < 1 || f.sampleRate > kMaxSampleRate)
    return fail(error, fmtAt + 12, "sample rate " + std::to_string(f.sampleRate) + " Hz is out of range");
  const bool bitsOk = f.encoding == AudioFormat::Encoding::Pcm
                          ? (f.bitsPerSample == 8 || f.bitsPerSample == 16 || f.bitsPerSample == 24 || f.bitsPerSample == 32)
                          : (f.bitsPerSample == 32 || f.bitsPerSample == 64);
  if (!bitsOk) return fail(error, fmtAt + 22, std::to_string(f.bitsPerSample) + " bits per sample is not supported");
  // Stereo at 16 bits gives 2 * 16 / 8 = 4. The accepted bit depths are whole bytes, so the
  // division is exact.
  const int expectedAlign = f.channels * f.bitsPerSample / 8;
  if (blockAlign != expectedAlign)
    return fail(error, fmtAt + 20,
                "block size " + std::to_string(blockAlign) + " does not match channels × bytes per sample (" +
                    std::to_string(expectedAlign) + ")");
  // blockAlign equals expectedAlign here and so is at least 1. With 4-byte frames, 176,400 data
  // bytes are 44,100 frames; an incomplete frame at the end is not counted.
  f.frames = f.dataBytes / blockAlign;
  return f;
}

namespace {
constexpr std::size_t kOggPageHeader = 27;

/// Size of the page header at `at` (27 bytes plus the segment table), or 0 if none fits there.
std::size_t oggHeaderSize(std::span<const std::uint8_t> b, std::size_t at) {
  if (at + kOggPageHeader > b.size() || !tagIs(b, at, "OggS")) return 0;
  // Byte 26 counts the entries of the segment table, one byte each: with one segment the header is
  // 28 bytes, and the packet data starts there.
  const std::size_t size = kOggPageHeader + b[at + 26];
  return at + size <= b.size() ? size : 0;
}
} // namespace

std::optional<AudioFormat> parseOggVorbis(std::span<const std::uint8_t> b, std::string& error) {
  const std::size_t header = oggHeaderSize(b, 0);
  if (header == 0) {
    if (!tagIs(b, 0, "OggS")) return fail(error, 0, "not an Ogg file (no \"OggS\" page at the start)");
    return fail(error, 0, "the first Ogg page is cut short");
  }
  if (b[4] != 0) return fail(error, 4, "Ogg version " + std::to_string(b[4]) + " is not supported");
  // The serial number names the logical stream; the search below accepts only pages that carry the
  // same one.
  const std::uint32_t serial = u32(b, 14);
  const std::size_t packet = header;
  if (tagIs(b, packet, "OpusHead")) return fail(error, packet, "an Opus stream; only Vorbis is supported");
  // 16 bytes reach to the end of the sample rate at packet + 12, so the reads below stay inside b
  // once this passes.
  if (packet + 16 > b.size() || b[packet] != 1 || !tagIs(b, packet + 1, "vorbis"))
    return fail(error, packet, "the first packet is not a Vorbis identification header");
  if (u32(b, packet + 7) != 0) return fail(error, packet + 7, "Vorbis version " + std::to_string(u32(b, packet + 7)) + " is not supported");

  AudioFormat f;
  f.encoding = AudioFormat::Encoding::Vorbis;
  f.channels = b[packet + 11];
  f.sampleRate = static_cast<int>(std::min<std::uint32_t>(u32(b, packet + 12), 0x7fffffff));
  if (f.channels < 1 || f.channels > kMaxChannels)
    return fail(error, packet + 11, std::to_string(f.channels) + " channels (1 to 8 are supported)");
  if (f.sampleRate < 1 || f.sampleRate > kMaxSampleRate)
    return fail(error, packet + 12, "sample rate " + std::to_string(f.sampleRate) + " Hz is out of range");

  // The last page of the stream carries the position of its last sample: the length.
  constexpr std::uint64_t kNoPosition = ~std::uint64_t{0};
  // Starts at the last place where a 27-byte header could fit and walks back, so the first match
  // is the last page. It stops before 0, because the page there holds the identification header
  // and not the length.
  for (std::size_t at = b.size() >= kOggPageHeader ? b.size() - kOggPageHeader : 0; at > 0; --at) {
    // The letter test is a cheap filter. Compressed data can contain "OggS" by chance, so the
    // version and the serial must match as well.
    if (b[at] != 'O' || oggHeaderSize(b, at) == 0 || b[at + 4] != 0 || u32(b, at + 14) != serial) continue;
    const std::uint64_t granule = u64(b, at + 6);
    // All ones means that no packet ends on this page, so an earlier page has to give the
    // position.
    if (granule == kNoPosition) continue;
    // For Vorbis the position counts sample frames: 88,200 at 44,100 Hz makes seconds() return 2.
    f.frames = granule;
    return f;
  }
  return fail(error, b.size(), "no later Ogg page gives the stream's length");
}

} // namespace platform
