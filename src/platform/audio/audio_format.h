#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace platform {

/// What the game knows of a sound file without decoding it: its shape and its length.
struct AudioFormat {
  enum class Encoding { Pcm, Float, Vorbis };
  Encoding encoding = Encoding::Pcm;
  int channels = 0;
  int sampleRate = 0;          // sample frames per second
  int bitsPerSample = 0;       // per channel; 0 for compressed data
  std::uint64_t frames = 0;    // sample frames in the file (one frame holds every channel)
  std::size_t dataOffset = 0;  // WAV only: where the sample bytes begin in the file
  std::size_t dataBytes = 0;   // WAV only: how many sample bytes there are

  /// Length in seconds.
  double seconds() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0; }
};

/// Reads the header of a RIFF/WAVE file (PCM 8/16/24/32-bit or float samples). On failure
/// returns nullopt and `error` says what is wrong and at which byte.
std::optional<AudioFormat> parseWav(std::span<const std::uint8_t> file, std::string& error);

/// Reads the identification header and the last page of an Ogg Vorbis file for its length.
/// On failure returns nullopt and `error` says what is wrong and at which byte.
std::optional<AudioFormat> parseOggVorbis(std::span<const std::uint8_t> file, std::string& error);

} // namespace platform
