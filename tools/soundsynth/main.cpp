// soundsynth: writes the game's sounds as WAV files.
//   soundsynth OUTDIR [NAME...]   every sound, or only the ones named
//   soundsynth --list             the names, one a line
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "sounds.h"
#include "wav_writer.h"

// Returns 0 on success, 1 when a sound or the folder cannot be made, and 2 for wrong usage.
int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "--list") {
    for (std::string_view name : synth::soundNames()) std::printf("%.*s\n", static_cast<int>(name.size()), name.data());
    return 0;
  }
  // "--list" followed by more arguments also lands here, as the test above wants it alone.
  if (args.empty() || args[0].starts_with("-")) {
    std::fprintf(stderr, "usage: soundsynth OUTDIR [NAME...] | soundsynth --list\n");
    return 2;
  }
  const std::filesystem::path dir(args[0]);
  std::vector<std::string_view> names(args.begin() + 1, args.end());
  if (names.empty()) names.assign(synth::soundNames().begin(), synth::soundNames().end());

  std::error_code ec;
  // A folder that already exists is not an error.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "soundsynth: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
    return 1;
  }
  for (std::string_view name : names) {
    synth::Buffer buffer;
    std::string error;
    // The || skips writing when synthesis fails, so error keeps the first message. The run stops
    // there, and files written earlier stay on disk.
    if (!synth::makeSound(name, buffer, error) ||
        !synth::writeWav(dir / (std::string(name) + ".wav"), buffer, error)) {
      std::fprintf(stderr, "soundsynth: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
