// The synthesised sounds, as the build writes them into the asset folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_format.h"
#include "platform/core/resources.h"

namespace {

using platform::AudioClip;
using platform::AudioFormat;

// The tests only single out Loop: a loop may begin and end away from silence, while Effect and
// Long are both held to quiet ends.
enum class Kind { Effect, Long, Loop };

// The length may lie anywhere from minSeconds to maxSeconds, with a millisecond of slack added in
// the test. Equal bounds ask for an exact length.
struct Expected {
  const char* name;
  Kind kind;
  double minSeconds, maxSeconds;
};

// Effects played with playSound are cut after 1 s, so they must end before it; the countdown is
// played for exactly 4 s; the two tunes loop under whole screens.
const Expected kSounds[] = {
    {"click", Kind::Effect, 0.02, 1.0},   {"roga", Kind::Effect, 0.3, 1.0},    {"jump", Kind::Effect, 0.1, 1.0},
    {"booster", Kind::Effect, 0.1, 1.0},  {"springs", Kind::Effect, 0.1, 1.0}, {"anskill", Kind::Effect, 0.1, 1.0},
    {"anxu", Kind::Effect, 0.1, 1.0},     {"shot", Kind::Effect, 0.1, 1.0},    {"counting", Kind::Long, 4.0, 4.0},
    {"votay", Kind::Long, 1.5, 6.0},      {"thua", Kind::Long, 1.5, 6.0},      {"menu", Kind::Loop, 20.0, 120.0},
    {"bg1", Kind::Loop, 20.0, 120.0},
};

// Points the shared resource roots at the build's asset folder and puts the default ones back
// afterwards, so that later tests do not search here.
class SynthesisedSound : public testing::TestWithParam<Expected> {
protected:
  void SetUp() override { platform::Resources::setRoots({CD_BUILD_ASSET_DIR}); }
  void TearDown() override { platform::Resources::setRoots(platform::Resources::defaultRoots()); }

  /// Samples of the first channel, -1..1.
  static std::vector<double> samples(const AudioClip& clip) {
    std::ifstream in(clip.file(), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    const AudioFormat& f = clip.format();
    std::vector<double> out;
    // Advances by one frame, two bytes per channel, and so keeps only the first channel: stereo
    // moves on 4 bytes at a time. The condition makes sure both bytes of a sample lie inside the
    // data.
    for (std::size_t at = f.dataOffset; at + 1 < f.dataOffset + f.dataBytes; at += 2u * static_cast<std::size_t>(f.channels)) {
      // Without the unsigned casts a low byte above 0x7f would be sign-extended and spill into the
      // high one.
      const auto lo = static_cast<std::uint8_t>(bytes[at]), hi = static_cast<std::uint8_t>(bytes[at + 1]);
      // Little-endian 16-bit to a fraction: bytes 00 40 give 16384 and 0.5, bytes 00 80 give
      // -32768 and -1.
      out.push_back(static_cast<std::int16_t>(lo | (hi << 8)) / 32768.0);
    }
    return out;
  }
};

TEST_P(SynthesisedSound, LoadsWithItsFormatLengthAndLevel) {
  const Expected& e = GetParam();
  auto clip = platform::Resources::Load<AudioClip>(std::string("Sounds/") + e.name);
  ASSERT_NE(clip, nullptr) << "Sounds/" << e.name << " is missing from " << CD_BUILD_ASSET_DIR;
  EXPECT_EQ(clip->format().encoding, AudioFormat::Encoding::Pcm);
  EXPECT_EQ(clip->format().bitsPerSample, 16);
  EXPECT_EQ(clip->frequency(), 44100);
  EXPECT_LE(clip->channels(), 2);
  EXPECT_GE(clip->length(), e.minSeconds - 1e-3) << e.name;
  EXPECT_LE(clip->length(), e.maxSeconds + 1e-3) << e.name;

  const std::vector<double> s = samples(*clip);
  // front() and back() below need at least one sample.
  ASSERT_FALSE(s.empty());
  double peak = 0;
  for (double v : s) peak = std::max(peak, std::abs(v));
  EXPECT_GT(peak, 0.3) << e.name << " is barely audible";
  EXPECT_LT(peak, 0.99) << e.name << " clips";
  if (e.kind != Kind::Loop) {
    // A one-shot that starts or stops away from silence clicks.
    EXPECT_LT(std::abs(s.front()), 0.01) << e.name << " starts with a jump";
    EXPECT_LT(std::abs(s.back()), 0.01) << e.name << " ends with a jump";
  }
}

// A fixture type of its own, so that the seam test can be instantiated with the loops only.
class SynthesisedLoop : public SynthesisedSound {};

TEST_P(SynthesisedLoop, RunsFromItsEndIntoItsStartWithoutAClick) {
  const Expected& e = GetParam();
  auto clip = platform::Resources::Load<AudioClip>(std::string("Sounds/") + e.name);
  ASSERT_NE(clip, nullptr);
  const std::vector<double> s = samples(*clip);
  // Keeps the windows of 512 samples at the two ends well apart.
  ASSERT_GT(s.size(), 2048u);
  // The step from the last sample to the first, against the steps around it in the music.
  constexpr std::size_t kAround = 512;
  double sum = 0;
  for (std::size_t i = s.size() - kAround; i + 1 < s.size(); ++i) sum += (s[i + 1] - s[i]) * (s[i + 1] - s[i]);
  for (std::size_t i = 0; i + 1 < kAround; ++i) sum += (s[i + 1] - s[i]) * (s[i + 1] - s[i]);
  // Root mean square of the steps: 512 samples have 511 steps between them, so the two windows
  // give 2 * 512 - 2 = 1022. The seam itself is in neither sum.
  const double typical = std::sqrt(sum / (2 * kAround - 2));
  const double seam = std::abs(s.front() - s.back());
  // The constant leaves room where the music is nearly silent and the typical step is close to 0.
  EXPECT_LE(seam, 3 * typical + 1e-3) << e.name << ": the seam jumps by " << seam << ", the music around it by "
                                      << typical << " a sample";
}

std::string nameOf(const testing::TestParamInfo<Expected>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Sounds, SynthesisedSound, testing::ValuesIn(kSounds), nameOf);
// Skips the first 11 entries, so kSounds has to keep its loops at the end, and the number changes
// whenever a sound is added before them.
INSTANTIATE_TEST_SUITE_P(Sounds, SynthesisedLoop,
                         testing::ValuesIn(std::vector<Expected>(std::begin(kSounds) + 11, std::end(kSounds))), nameOf);

} // namespace
