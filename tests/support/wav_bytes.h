#pragma once
// Small WAV files for tests: written into a temporary asset folder instead of kept as binaries.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace testsupport {

struct WavSpec {
  double seconds = 0.5;
  std::uint16_t channels = 1;
  std::uint32_t rate = 8000;
  std::uint16_t bits = 16;
  std::uint16_t format = 1; // 1 PCM, 3 float
};

inline void put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xff));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  put16(b, static_cast<std::uint16_t>(v & 0xffff));
  put16(b, static_cast<std::uint16_t>(v >> 16));
}
inline void putTag(std::vector<std::uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

/// A canonical 44-byte-header WAV holding a quiet 440 Hz tone (so a real mixer can decode it).
inline std::vector<std::uint8_t> wavBytes(const WavSpec& s) {
  const std::uint32_t frames = static_cast<std::uint32_t>(std::lround(s.seconds * s.rate));
  const std::uint16_t block = static_cast<std::uint16_t>(s.channels * s.bits / 8);
  const std::uint32_t data = frames * block;
  std::vector<std::uint8_t> b;
  putTag(b, "RIFF");
  put32(b, 36 + data);
  putTag(b, "WAVE");
  putTag(b, "fmt ");
  put32(b, 16);
  put16(b, s.format);
  put16(b, s.channels);
  put32(b, s.rate);
  put32(b, s.rate * block);
  put16(b, block);
  put16(b, s.bits);
  putTag(b, "data");
  put32(b, data);
  for (std::uint32_t i = 0; i < frames; ++i) {
    const double v = 0.1 * std::sin(2 * 3.14159265358979 * 440 * i / s.rate);
    for (std::uint16_t c = 0; c < s.channels; ++c) {
      if (s.bits == 16) put16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(v * 32767)));
      else if (s.bits == 8) b.push_back(static_cast<std::uint8_t>(128 + v * 127));
      else for (int k = 0; k < s.bits / 8; ++k) b.push_back(0);
    }
  }
  return b;
}

inline void writeFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
public:
  explicit TempDir(const std::string& label) {
    // ctest runs each test case as its own process: the process id keeps parallel runs apart.
    path_ = std::filesystem::temp_directory_path() / ("cd_" + label + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

private:
  std::filesystem::path path_;
};

} // namespace testsupport
