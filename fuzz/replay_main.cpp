// Runs a fuzz target without a fuzzing engine: every file given (files or folders of seeds),
// then deterministic damage to each — truncations and byte flips — so the normal and sanitizer
// test builds exercise the parsers on broken input too. With -DCD_FUZZ=ON and clang the same
// targets build as libFuzzer programs instead.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void run(const std::vector<std::uint8_t>& bytes) { LLVMFuzzerTestOneInput(bytes.data(), bytes.size()); }

void damage(const std::vector<std::uint8_t>& seed, std::uint64_t& state, int& runs) {
  run(seed);
  ++runs;
  const std::size_t n = seed.size();
  for (int k = 1; k <= 48 && n > 0; ++k) {
    std::vector<std::uint8_t> cut(seed.begin(), seed.begin() + static_cast<std::ptrdiff_t>(n * k / 49));
    run(cut);
    ++runs;
  }
  for (int k = 0; k < 160 && n > 0; ++k) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    std::vector<std::uint8_t> flipped = seed;
    const std::size_t at = static_cast<std::size_t>(state >> 33) % n;
    static const std::uint8_t nasty[] = {0, '<', '>', '"', '{', '}', '[', ']', '-', '9', 0xff, '/', '\n', ','};
    flipped[at] = nasty[(state >> 20) % sizeof nasty];
    run(flipped);
    ++runs;
  }
}

} // namespace

int main(int argc, char** argv) {
  std::uint64_t state = 0x5eed;
  int seeds = 0, runs = 0;
  for (int i = 1; i < argc; ++i) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    if (std::filesystem::is_directory(argv[i], ec)) {
      for (const auto& e : std::filesystem::recursive_directory_iterator(argv[i], ec))
        if (e.is_regular_file()) files.push_back(e.path());
    } else {
      files.emplace_back(argv[i]);
    }
    for (const auto& f : files) {
      std::ifstream in(f, std::ios::binary);
      std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      damage(bytes, state, runs);
      ++seeds;
    }
  }
  if (seeds == 0) {
    std::fprintf(stderr, "no seed files found\n");
    return 1;
  }
  std::printf("%d seeds, %d inputs, no crash\n", seeds, runs);
  return 0;
}
