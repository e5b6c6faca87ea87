/*
 * Exercises the audio layer end to end on sound files whose bytes are built in memory and written
 * to a temporary folder. Tables of well-formed and damaged files check what the clip loader reads
 * from headers and how it reports what it refuses. Other tests drive sources through a runtime
 * stepped at a fixed frame time and compare the voices on a recorder and the shared event log with
 * what was asked for. The last group runs the same calls against SDL_mixer on SDL's dummy driver.
 * The audio backend, log sink, resource roots and driver variable are process-wide, so fixtures
 * and guard objects set them up and put them back around a test.
 */
#include "platform/audio/audio.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_loader.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/wav_bytes.h"

namespace {

using namespace platform;
using testsupport::WavSpec;
using testsupport::wavBytes;
using Bytes = std::vector<std::uint8_t>;

// Fixed time step, so frame counts in the tests convert to seconds: 60 frames are 1 s, 3 frames
// are 0.05 s.
constexpr float kFrame = 1.0f / 60.0f;

/// Error lines written while it lives.
struct ErrorLines {
  // The sink captures this object's address, so the object must stay where it was made. Create it
  // before the calls whose errors are to be counted; earlier lines are not in the list.
  ErrorLines() {
    Log::setSink([this](LogLevel level, const std::string& line) {
      if (level == LogLevel::Error) lines.push_back(line);
    });
  }
  // The sink has to go before the vector does, or a later log call would write into a dead object.
  // An earlier sink is not brought back, so do not nest two of these.
  ~ErrorLines() { Log::setSink({}); }
  std::vector<std::string> lines;
};

// --- Ogg pages, just enough for the length reader ---------------------------------------------

Bytes oggPage(std::uint64_t granule, std::uint32_t serial, std::uint32_t sequence, std::uint8_t type, const Bytes& packet) {
  // Builds one page holding one whole packet. The fields before the segment table take 27 bytes,
  // the last of them the segment count.
  Bytes b;
  testsupport::putTag(b, "OggS");
  b.push_back(0);
  b.push_back(type);
  // The 64-bit granule position goes out as two 32-bit halves, low half first, as Ogg stores it.
  testsupport::put32(b, static_cast<std::uint32_t>(granule));
  testsupport::put32(b, static_cast<std::uint32_t>(granule >> 32));
  testsupport::put32(b, serial);
  testsupport::put32(b, sequence);
  testsupport::put32(b, 0); // checksum: not read
  std::vector<std::uint8_t> lacing;
  std::size_t left = packet.size();
  // A packet's length is the sum of its lacing values, and a value below 255 ends it. 300 bytes
  // give 255, 45; exactly 255 bytes give 255, 0; an empty packet gives a single 0. The loop tests
  // at its end so that these closing values are written.
  do {
    lacing.push_back(static_cast<std::uint8_t>(std::min<std::size_t>(left, 255)));
    left -= lacing.back();
  } while (lacing.back() == 255);
  // The count is one byte, so a packet may have at most 255 lacing values, which limits it to
  // 65024 bytes.
  b.push_back(static_cast<std::uint8_t>(lacing.size()));
  b.insert(b.end(), lacing.begin(), lacing.end());
  b.insert(b.end(), packet.begin(), packet.end());
  return b;
}

// Produces the 30-byte first packet of a Vorbis stream. Channels and rate are the two values that
// vary; a length in seconds also needs the granule position of a later page.
Bytes vorbisIdentification(std::uint8_t channels, std::uint32_t rate) {
  Bytes p{1, 'v', 'o', 'r', 'b', 'i', 's'};
  testsupport::put32(p, 0);
  p.push_back(channels);
  testsupport::put32(p, rate);
  for (int i = 0; i < 3; ++i) testsupport::put32(p, 0); // bit rates
  p.push_back(0xB8);                                    // block sizes
  p.push_back(1);                                       // framing
  return p;
}

/// An Ogg Vorbis stream of `frames` samples: identification page, a data page, the last page.
Bytes oggVorbis(std::uint8_t channels, std::uint32_t rate, std::uint64_t frames) {
  // Type 2 marks the first page of a stream and type 4 the last; the three pages share serial 77
  // and count up from 0. Length follows from the last granule over the rate: 44100 / 22050 = 2 s.
  Bytes b = oggPage(0, 77, 0, 2, vorbisIdentification(channels, rate));
  // Carries half the final granule, so a reader that stopped at the first data page would report
  // half the length. Neither this packet nor the last one is real Vorbis audio, so these streams
  // suit header reading and not decoding.
  const Bytes middle = oggPage(frames / 2, 77, 1, 0, Bytes(300, 0x55));
  const Bytes last = oggPage(frames, 77, 2, 4, Bytes(40, 0x66));
  b.insert(b.end(), middle.begin(), middle.end());
  b.insert(b.end(), last.begin(), last.end());
  return b;
}

/// A WAV whose chunks come in an unusual order: an odd-sized LIST chunk (padded) before data.
Bytes wavWithListChunk() {
  Bytes plain = wavBytes({.seconds = 0.25, .rate = 8000});
  // 36 bytes are the 12-byte RIFF header, the 8-byte chunk header of fmt and its 16-byte body.
  // What follows in the plain file starts with the data tag.
  Bytes b(plain.begin(), plain.begin() + 36); // RIFF header and fmt chunk
  testsupport::putTag(b, "LIST");
  // The declared size leaves out the pad byte. A reader must step over 6 bytes to reach the data
  // tag; stepping 5 would land on the pad and miss the chunk.
  testsupport::put32(b, 5);
  for (char c : std::string("INFO!")) b.push_back(static_cast<std::uint8_t>(c));
  b.push_back(0); // pad byte
  b.insert(b.end(), plain.begin() + 36, plain.end());
  return b;
}

// Rewrites a plain stereo file with the 40-byte form of fmt: 16 plain bytes, 2 for the extension
// size, then 22 of extension (2 valid bits, 4 mask, 16 sub-format). The sound data is untouched,
// so length and shape must read as in the plain file.
Bytes wavExtensible() {
  Bytes plain = wavBytes({.seconds = 0.5, .channels = 2, .rate = 22050});
  Bytes b(plain.begin(), plain.begin() + 12);
  testsupport::putTag(b, "fmt ");
  testsupport::put32(b, 40);
  b.insert(b.end(), plain.begin() + 20, plain.begin() + 36); // the 16 plain bytes
  // Byte 20 is the format code: 12 bytes of RIFF header plus the 8 bytes of chunk header just
  // written. The real encoding now has to come from the sub-format further on.
  b[20] = 0xFE;
  b[21] = 0xFF;                               // WAVE_FORMAT_EXTENSIBLE
  testsupport::put16(b, 22);                  // extension size
  testsupport::put16(b, 16);                  // valid bits
  testsupport::put32(b, 3);                   // channel mask
  testsupport::put16(b, 1);                   // sub-format: PCM ...
  for (int i = 0; i < 14; ++i) b.push_back(0); // ... and the rest of its GUID
  b.insert(b.end(), plain.begin() + 36, plain.end());
  return b;
}

// Overwrites bytes in place and keeps the size, so the later offsets stay valid. The range must
// lie inside the buffer, as nothing is checked here. Taking and returning by value lets calls
// nest. Offsets used below: 0 RIFF tag, 8 form type, 12 fmt tag, 16 fmt size, 20 encoding, 22
// channels, 32 block size, 34 bits, 36 data tag.
Bytes patched(Bytes b, std::size_t at, std::vector<std::uint8_t> with) {
  std::copy(with.begin(), with.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
  return b;
}

// Base fixture: a private resource folder, a runtime to step and a recorder in place of a sound
// device.
class AudioTest : public testing::Test {
protected:
  void SetUp() override {
    Resources::setRoots({dir.path()});
    // Tests reuse clip names and count error lines exactly, so a message logged once in an earlier
    // test must be able to appear again.
    Log::forgetOnceKeys();
    // Borrowed pointer to the backend in use at this moment. After a shutdown or a switch to the
    // mixer, ask Audio::recorder() instead of using this field.
    recorder = &Audio::useRecorder();
  }
  void TearDown() override {
    // Runs while the runtime and its sources still exist, since members are destroyed after
    // TearDown. Sources must therefore cope with losing their backend.
    Audio::shutdown();
    Resources::setRoots(Resources::defaultRoots());
  }

  // The extension is kept apart because clips are loaded by a name without one, and the loader
  // picks the file.
  void addSound(const std::string& name, const Bytes& bytes, const std::string& ext = ".wav") {
    testsupport::writeFile(dir.path() / (name + ext), bytes);
  }
  // Does not start the sound. Loading through loadOrSilent means a missing or broken file still
  // gives the source a clip, a silent one. The source belongs to its game object, so callers must
  // not delete it.
  AudioSource* makeSource(const std::string& clipPath, bool loop = false) {
    auto* source = runtime.createObject("Speaker")->AddComponent<AudioSource>();
    source->clip = AudioClip::loadOrSilent(clipPath);
    source->loop = loop;
    return source;
  }
  void step(int frames) {
    for (int i = 0; i < frames; ++i) runtime.frame(kFrame);
  }
  // A source without a voice yields -1, which no real position equals, so a comparison fails with
  // a readable number instead of reading an empty optional.
  double positionOf(const AudioSource& source) {
    auto v = recorder->voice(source.voice());
    return v ? v->position : -1;
  }

  // Declared before the runtime and so destroyed after it: the folder outlives the objects that
  // loaded from it.
  testsupport::TempDir dir{"audio_test"};
  Runtime runtime;
  AudioRecorder* recorder = nullptr;
};

// --- clips -----------------------------------------------------------------------------------

struct GoodClip {
  // Becomes part of the test's name, so it must be unique in the table and made of letters, digits
  // or underscores.
  const char* name;
  // A function rather than finished bytes: the file is built when its test runs, not while the
  // table is initialized at program start.
  std::function<Bytes()> bytes;
  const char* ext;
  double seconds;
  int channels;
  int rate;
};

// Expected seconds, channels and rate stand beside the recipe and must agree with it. In the Ogg
// row, 44100 samples at 22050 Hz make 2.0 s.
const GoodClip kGoodClips[] = {
    {"Mono16", [] { return wavBytes({.seconds = 0.5, .rate = 8000}); }, ".wav", 0.5, 1, 8000},
    {"Stereo16", [] { return wavBytes({.seconds = 0.25, .channels = 2, .rate = 44100}); }, ".wav", 0.25, 2, 44100},
    {"Mono8", [] { return wavBytes({.seconds = 1.0, .rate = 11025, .bits = 8}); }, ".wav", 1.0, 1, 11025},
    {"Float32", [] { return wavBytes({.seconds = 0.125, .rate = 16000, .bits = 32, .format = 3}); }, ".wav", 0.125, 1, 16000},
    {"PaddedChunkBeforeData", wavWithListChunk, ".wav", 0.25, 1, 8000},
    {"Extensible", wavExtensible, ".wav", 0.5, 2, 22050},
    {"OggVorbis", [] { return oggVorbis(2, 22050, 44100); }, ".ogg", 2.0, 2, 22050},
};

// Adds the parameter interface to the existing fixture. TestWithParam would bring in a second
// testing::Test base.
class ClipReads : public AudioTest, public testing::WithParamInterface<GoodClip> {};

TEST_P(ClipReads, LengthAndShapeFromTheHeader) {
  const GoodClip& c = GetParam();
  addSound("Sounds/probe", c.bytes(), c.ext);
  // Made before the load so that, if it fails, the assertion below can print the loader's own
  // reason.
  ErrorLines errors;
  auto clip = Resources::Load<AudioClip>("Sounds/probe");
  ASSERT_NE(clip, nullptr) << (errors.lines.empty() ? "" : errors.lines[0]);
  EXPECT_FALSE(clip->isSilent());
  EXPECT_EQ(clip->name(), "Sounds/probe");
  // One sample at 8000 Hz lasts 0.000125 s, so being off by one fails in those rows. At 44100 Hz
  // up to four samples would still pass.
  EXPECT_NEAR(clip->length(), c.seconds, 1e-4);
  EXPECT_EQ(clip->channels(), c.channels);
  EXPECT_EQ(clip->frequency(), c.rate);
}

INSTANTIATE_TEST_SUITE_P(Formats, ClipReads, testing::ValuesIn(kGoodClips),
                         [](const testing::TestParamInfo<GoodClip>& info) { return std::string(info.param.name); });

TEST_F(AudioTest, WavIsFoundBeforeOggOfTheSameName) {
  addSound("Sounds/both", wavBytes({.seconds = 0.5}), ".wav");
  // 24000 samples at 8000 Hz are 3 s against the WAV's 0.5 s, so the length shows which file was
  // actually read, apart from the path the clip reports.
  addSound("Sounds/both", oggVorbis(1, 8000, 24000), ".ogg");
  auto clip = Resources::Load<AudioClip>("Sounds/both");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->file().extension(), ".wav");
  EXPECT_NEAR(clip->length(), 0.5, 1e-4);
}

// One damaged file and a fragment of the message it must cause. The fragment ties the case to the
// intended check; without it a refusal for another reason would pass too.
struct BrokenClip {
  const char* name;
  std::function<Bytes()> bytes;
  const char* ext;
  const char* reason; // part of the logged line
};

// Most rows start from a well-formed WAV and spoil one field. Renaming the fmt tag at byte 12
// turns it into an unknown chunk to skip, so the reader meets data at byte 36 with no format
// known. Renaming both tags leaves neither chunk, which must end in the other message.
const BrokenClip kBrokenClips[] = {
    {"Empty", [] { return Bytes{}; }, ".wav", "too short"},
    {"NotRiff", [] { return patched(wavBytes({}), 0, {'J', 'U', 'N', 'K'}); }, ".wav", "byte 0: not a RIFF file"},
    {"RiffButNotWave", [] { return patched(wavBytes({}), 8, {'A', 'V', 'I', ' '}); }, ".wav", "byte 8"},
    {"DataBeforeFmt", [] { return patched(wavBytes({}), 12, {'j', 'u', 'n', 'k'}); }, ".wav", "byte 36: data chunk comes before"},
    {"NoFmtChunk", [] { return patched(patched(wavBytes({}), 12, {'j', 'u', 'n', 'k'}), 36, {'j', 'u', 'n', 'k'}); }, ".wav",
     "no fmt chunk"},
    {"FmtTooShort", [] { return patched(wavBytes({}), 16, {8, 0, 0, 0}); }, ".wav", "fmt chunk is 8 bytes"},
    {"DataPastTheEnd",
     [] {
       // The header keeps the size for 0.5 s while half the bytes are gone, so the declared data
       // runs past the end of the file.
       Bytes b = wavBytes({.seconds = 0.5});
       b.resize(b.size() / 2); // a file cut off while it was copied
       return b;
     },
     ".wav", "data chunk declares"},
    {"AdpcmEncoding", [] { return patched(wavBytes({}), 20, {2, 0}); }, ".wav", "sample encoding 2 is not supported"},
    {"NoChannels", [] { return patched(wavBytes({}), 22, {0, 0}); }, ".wav", "0 channels"},
    {"BlockSizeMismatch", [] { return patched(wavBytes({}), 32, {7, 0}); }, ".wav", "block size 7"},
    {"OddBitDepth", [] { return patched(wavBytes({}), 34, {12, 0}); }, ".wav", "12 bits per sample"},
    {"OggOpus",
     [] {
       // The page itself is well formed, so the refusal must come from looking at the packet's
       // opening bytes.
       Bytes head{'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 1, 2, 0, 0, 0x80, 0xBB, 0, 0, 0, 0, 0};
       return oggPage(0, 1, 0, 2, head);
     },
     ".ogg", "only Vorbis"},
    {"OggCutInItsFirstPage",
     [] {
       Bytes b = oggVorbis(1, 8000, 8000);
       // Twenty bytes end inside the 27-byte fixed part of the page header, before the segment
       // count.
       b.resize(20);
       return b;
     },
     ".ogg", "cut short"},
    {"OggWithoutLength",
     [] {
       // The Vorbis stream has serial 77 and no page beyond its first, whose granule is 0. A
       // reader that ignored serials would take 999 from stream 78 and report about 0.125 s.
       Bytes b = oggPage(0, 77, 0, 2, vorbisIdentification(1, 8000));
       const Bytes other = oggPage(999, 78, 0, 4, Bytes(10, 0)); // a page of another stream only
       b.insert(b.end(), other.begin(), other.end());
       return b;
     },
     ".ogg", "length"},
};

class ClipRejects : public AudioTest, public testing::WithParamInterface<BrokenClip> {};

TEST_P(ClipRejects, BrokenFilePlaysSilenceAndIsLoggedOnceWithFileAndReason) {
  const BrokenClip& c = GetParam();
  addSound("Sounds/broken", c.bytes(), c.ext);
  ErrorLines errors;
  AudioClipPtr first = AudioClip::loadOrSilent("Sounds/broken");
  // The second load has to give silence again without adding a line, so a sound requested over and
  // over does not flood the log.
  AudioClipPtr again = AudioClip::loadOrSilent("Sounds/broken");

  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isSilent());
  EXPECT_TRUE(again->isSilent());
  EXPECT_EQ(first->name(), "Sounds/broken");
  ASSERT_EQ(errors.lines.size(), 1u) << "expected one line for two loads, got " << errors.lines.size();
  const std::string& line = errors.lines[0];
  EXPECT_NE(line.find("\"Sounds/broken\""), std::string::npos) << line;
  // Name plus extension appears in the file's path but not in the quoted clip name, so this check
  // is not satisfied by the one above.
  EXPECT_NE(line.find(std::string("broken") + c.ext), std::string::npos) << "expected the file name in: " << line;
  EXPECT_NE(line.find(c.reason), std::string::npos) << "expected \"" << c.reason << "\" in: " << line;
}

INSTANTIATE_TEST_SUITE_P(BadFiles, ClipRejects, testing::ValuesIn(kBrokenClips),
                         [](const testing::TestParamInfo<BrokenClip>& info) { return std::string(info.param.name); });

TEST_F(AudioTest, MissingClipPlaysSilenceWithOneLogLine) {
  ErrorLines errors;
  AudioSource* a = makeSource("Sounds/nothing", true);
  AudioSource* b = makeSource("Sounds/nothing");
  a->Play();
  b->Play();
  // The frames let the silent voice that does not loop come to its end; the looped one has none to
  // reach.
  step(2);

  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_NE(errors.lines[0].find("\"Sounds/nothing\""), std::string::npos) << errors.lines[0];
  // The looped one "plays" silence until stopped; the other ended at once.
  ASSERT_EQ(recorder->playing().size(), 1u);
  EXPECT_TRUE(recorder->playing()[0].silent);
  EXPECT_TRUE(a->isPlaying());
  EXPECT_FALSE(b->isPlaying());
  // The two plays. The second voice ending by itself adds no event.
  ASSERT_EQ(Audio::events().size(), 2u);
  EXPECT_EQ(Audio::events()[0].clip, "Sounds/nothing");
  EXPECT_TRUE(Audio::events()[0].silent);
}

TEST_F(AudioTest, ALogTurnedOffKeepsNothingAndTheVoicesStillPlay) {
  Audio::keepLog(false);
  AudioSource* a = makeSource("Sounds/nothing", true);
  a->Play();
  step(2);
  EXPECT_TRUE(a->isPlaying()) << "the voice plays without a log";
  EXPECT_TRUE(Audio::events().empty()) << "expected no events, got " << Audio::events().size();
  // The switch is static, so it has to be turned on again. The log then holds a stop whose play
  // was not kept: one event, not two.
  Audio::keepLog(true);
  a->Stop();
  step(1);
  EXPECT_EQ(Audio::events().size(), 1u) << "the log keeps what comes after it is turned on";
}

// --- the source on the recorder --------------------------------------------------------------

TEST_F(AudioTest, PauseHoldsThePositionAndPlayOrUnPauseContinueFromIt) {
  addSound("Sounds/tune", wavBytes({.seconds = 10}));
  AudioSource* source = makeSource("Sounds/tune", true);
  source->Play();
  // Kept to show at the end that pausing and continuing, by either call, stays on one voice.
  const VoiceId voice = source->voice();
  step(60);
  // The tolerance is a little over one frame (about 0.0167 s), so it does not matter whether a
  // voice advances in the frame it starts.
  EXPECT_NEAR(positionOf(*source), 1.0, 0.02);

  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(source->isPaused());
  step(120);
  EXPECT_NEAR(positionOf(*source), 1.0, 0.02) << "a paused voice moved on";

  source->UnPause();
  step(30);
  // 1.0 s held through the pause plus 30 frames of 0.5 s. Had the 120 paused frames counted, this
  // would be 3.5.
  EXPECT_NEAR(positionOf(*source), 1.5, 0.02);

  source->Pause();
  step(10);
  source->Play(); // continues, as UnPause does
  step(30);
  EXPECT_EQ(source->voice(), voice);
  EXPECT_NEAR(positionOf(*source), 2.0, 0.02);
}

TEST_F(AudioTest, PlayWhilePlayingRestartsWithOneVoice) {
  addSound("Sounds/tune", wavBytes({.seconds = 10}));
  AudioSource* source = makeSource("Sounds/tune");
  source->Play();
  const VoiceId first = source->voice();
  step(60);
  source->Play();
  // Unlike Play on a paused source, Play on a playing one cuts the old voice and starts a new one
  // from 0.
  EXPECT_NE(source->voice(), first);
  ASSERT_EQ(recorder->playing().size(), 1u);
  EXPECT_NEAR(recorder->playing()[0].position, 0.0, 1e-6);
  EXPECT_FALSE(recorder->voice(first).has_value()) << "the first playing was not cut";
}

TEST_F(AudioTest, OneShotEndsAfterItsLengthWhileLoopWrapsAround) {
  addSound("Sounds/short", wavBytes({.seconds = 0.5}));
  AudioSource* once = makeSource("Sounds/short");
  AudioSource* looped = makeSource("Sounds/short", true);
  once->Play();
  looped->Play();
  // 27 frames are 0.45 s, still inside the 0.5 s clip. Six more make 0.55 s, past its end, and
  // leave the looped voice at 0.55 - 0.5 = 0.05 s.
  step(27);
  EXPECT_TRUE(once->isPlaying());
  step(6); // 0.55 s
  EXPECT_FALSE(once->isPlaying());
  EXPECT_FALSE(once->isPaused());
  EXPECT_TRUE(looped->isPlaying());
  EXPECT_NEAR(positionOf(*looped), 0.05, 0.02);
  // Ending by itself is not an audible change the log records.
  ASSERT_EQ(Audio::events().size(), 2u);
}

TEST_F(AudioTest, DestroyingOrDeactivatingTheObjectStopsItsVoice) {
  addSound("Sounds/tune", wavBytes({.seconds = 10}));
  AudioSource* destroyed = makeSource("Sounds/tune", true);
  AudioSource* hidden = makeSource("Sounds/tune", true);
  destroyed->Play();
  hidden->Play();
  step(1);

  Destroy(&destroyed->gameObject());
  hidden->gameObject().SetActive(false);
  // The voices are checked after a further frame, so the test does not demand that they stop
  // within the two calls above.
  step(1);

  EXPECT_TRUE(recorder->playing().empty()) << recorder->playing().size() << " voices outlived their objects";
  // Two plays and two stops. Both sources share a clip, so the events do not tell which one
  // stopped first.
  ASSERT_EQ(Audio::events().size(), 4u);
  EXPECT_EQ(Audio::events()[2].kind, AudioEvent::Kind::Stop);
  EXPECT_EQ(Audio::events()[3].kind, AudioEvent::Kind::Stop);
}

TEST_F(AudioTest, TwoSourcesOfOneClipOverlap) {
  addSound("Sounds/jump", wavBytes({.seconds = 0.5}));
  makeSource("Sounds/jump")->Play();
  makeSource("Sounds/jump")->Play();
  auto voices = recorder->playing("Sounds/jump");
  ASSERT_EQ(voices.size(), 2u);
  // A clip is shared data; the voice belongs to the source, so a second source must not restart
  // the first one's sound.
  EXPECT_NE(voices[0].id, voices[1].id);
}

TEST_F(AudioTest, VolumeChangeReachesThePlayingVoice) {
  addSound("Sounds/tune", wavBytes({.seconds = 10}));
  AudioSource* source = makeSource("Sounds/tune");
  source->volume = 0.25f;
  source->Play();
  // Volume set before Play is there from the start. A later change to the field reaches the voice
  // with the next frame, hence the step before the second check.
  EXPECT_FLOAT_EQ(recorder->voice(source->voice())->volume, 0.25f);
  step(1);
  source->volume = 2.0f; // clamped
  step(1);
  EXPECT_FLOAT_EQ(recorder->voice(source->voice())->volume, 1.0f);
}

TEST_F(AudioTest, SceneFileSetsClipLoopAndVolume) {
  addSound("Sounds/menu", wavBytes({.seconds = 2}));
  // The scene is parsed from text into this struct, so the sound is the one file on disk. The path
  // fields serve to name the scene.
  SceneFile file;
  file.resourcePath = "Scenes/AudioFields";
  file.file = "Scenes/AudioFields.json";
  std::string error;
  ASSERT_TRUE(parseJson(R"({"objects": [
      {"name": "Music", "components": [{"type": "AudioSource", "fields": {"clip": "Sounds/menu", "loop": true, "volume": 0.5}}]},
      {"name": "Quiet", "components": [{"type": "AudioSource", "fields": {"clip": null}}]}]})",
                        file.file, file.doc, error))
      << error;
  BuildResult built = buildObjectTree(runtime, file);
  ASSERT_TRUE(built.ok()) << built.error;
  auto* music = built.roots[0]->GetComponent<AudioSource>();
  ASSERT_NE(music, nullptr);
  ASSERT_NE(music->clip, nullptr);
  EXPECT_EQ(music->clip->name(), "Sounds/menu");
  EXPECT_NEAR(music->clip->length(), 2.0, 1e-4);
  EXPECT_TRUE(music->loop);
  EXPECT_FLOAT_EQ(music->volume, 0.5f);
  // An explicit null leaves the source without a clip. That differs from a missing file, which
  // gives a silent clip.
  EXPECT_EQ(built.roots[1]->GetComponent<AudioSource>()->clip, nullptr);
}

TEST_F(AudioTest, SceneFileClipPathOutsideTheAssetsIsRejectedWithItsPlace) {
  // The values are pasted in as raw JSON, so the string brings its own quotes. One is a path
  // leading out of the assets, the other has the wrong type; both must be refused at the same
  // field.
  for (const char* value : {R"("../secret")", "3"}) {
    SceneFile file;
    file.resourcePath = "Scenes/AudioBad";
    file.file = "Scenes/AudioBad.json";
    std::string error;
    ASSERT_TRUE(parseJson(std::string(R"({"objects": [{"name": "M", "components": [{"type": "AudioSource", "fields": {"clip": )") +
                              value + "}}]}]}",
                          file.file, file.doc, error))
        << error;
    BuildResult built = buildObjectTree(runtime, file);
    EXPECT_FALSE(built.ok()) << "accepted clip " << value;
    // The message has to give the scene file and the JSON path down to the field, so the author of
    // a scene can find the entry.
    EXPECT_NE(built.error.find("Scenes/AudioBad.json: /objects/0/components/0/fields/clip"), std::string::npos)
        << built.error;
  }
}

// --- the log -----------------------------------------------------------------------------------

TEST_F(AudioTest, LogNamesEveryAudibleChangeAndWritesOneLinePerEvent) {
  addSound("Sounds/menu", wavBytes({.seconds = 10}));
  AudioSource* source = makeSource("Sounds/menu", true);
  // Moves the frame counter off 0, so that the frame numbers below show the counter was really
  // read: play at 2, pause at 2 + 3 = 5.
  step(2);
  source->Play();
  step(3);
  source->Pause();
  source->Pause(); // already paused: nothing audible
  source->UnPause();
  source->Stop();
  source->Stop();

  const auto& events = Audio::events();
  // Stops the test on a wrong count, because the loop below indexes four entries.
  ASSERT_EQ(events.size(), 4u);
  const AudioEvent::Kind kinds[] = {AudioEvent::Kind::Play, AudioEvent::Kind::Pause, AudioEvent::Kind::Resume,
                                    AudioEvent::Kind::Stop};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(events[i].kind, kinds[i]) << "event " << i << ": expected " << toString(kinds[i]) << ", got "
                                        << toString(events[i].kind);
    EXPECT_EQ(events[i].clip, "Sounds/menu");
    EXPECT_TRUE(events[i].loop);
  }
  EXPECT_EQ(events[0].frame, 2);
  EXPECT_EQ(events[1].frame, 5);
  EXPECT_NEAR(events[1].time - events[0].time, 3 * kFrame, 1e-4);

  const auto path = dir.path() / "audio.log";
  ASSERT_TRUE(Audio::writeLog(path));
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], Audio::describe(events[0]));
  // The trailing space keeps "frame 20" or "frame 25" from matching.
  EXPECT_NE(lines[0].find("frame 2 "), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("play Sounds/menu loop"), std::string::npos) << lines[0];
  EXPECT_NE(lines[3].find("stop Sounds/menu"), std::string::npos) << lines[3];
  // A missing parent folder makes writing fail with false; the folder is not created.
  EXPECT_FALSE(Audio::writeLog(dir.path() / "no such folder" / "audio.log"));
}

TEST_F(AudioTest, ShutdownSilencesEverySourceAndTheNextPlayUsesAFreshRecorder) {
  addSound("Sounds/tune", wavBytes({.seconds = 10}));
  AudioSource* source = makeSource("Sounds/tune", true);
  source->Play();
  Audio::shutdown();
  EXPECT_EQ(Audio::recorder(), nullptr);
  EXPECT_FALSE(source->isPlaying());
  source->Stop(); // no backend: nothing happens, nothing breaks
  source->Play();
  // Asks for the recorder anew, since the fixture's pointer belongs to the backend that was shut
  // down.
  ASSERT_NE(Audio::recorder(), nullptr);
  EXPECT_TRUE(source->isPlaying());
}

// --- SDL_mixer, on SDL's dummy driver (no sound card needed) ------------------------------------

/// SDL_AUDIODRIVER set for as long as it lives.
struct AudioDriverEnv {
  explicit AudioDriverEnv(const char* driver) {
    // The text is copied because setenv may invalidate the pointer getenv returned. The comma puts
    // both assignments under the if.
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) saved = old, had = true;
    setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~AudioDriverEnv() {
    if (had) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
  }
  std::string saved;
  // Tells a variable that was unset from one set to an empty string, so that the destructor
  // restores the right state.
  bool had = false;
};

// Mix_QuerySpec returns how many times the device has been opened, 0 when it is closed. This asks
// SDL_mixer itself rather than trusting what Audio reports.
bool deviceOpen() {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  return Mix_QuerySpec(&frequency, &format, &channels) != 0;
}

TEST_F(AudioTest, MixerOnFirstSoundOpensTheDeviceWithTheFirstPlayOrFallsBackToTheRecorder) {
  struct Case {
    const char* driver;
    bool mixer; // the device opens on this driver
  };
  for (const Case c : {Case{"dummy", true}, Case{"no-such-driver", false}}) {
    SCOPED_TRACE(c.driver);
    // Must be in place before the first Play, because that is when SDL picks the driver. It is
    // restored at the end of the pass.
    AudioDriverEnv env(c.driver);
    addSound("Sounds/tune", wavBytes({.seconds = 30, .rate = 22050}));
    AudioSource* music = makeSource("Sounds/tune", true);
    ErrorLines errors;
    // Replaces the recorder that SetUp installed and leaves no backend until something plays. The
    // fixture's recorder pointer is not used from here on.
    Audio::startMixerOnFirstSound();
    EXPECT_FALSE(deviceOpen()) << "the device opened before anything played";
    EXPECT_FALSE(Audio::usingMixer());
    EXPECT_EQ(Audio::recorder(), nullptr) << "a recorder took the mixer's place before the first sound";
    EXPECT_FALSE(music->isPlaying());
    music->Stop(); // nothing to stop: does not open the device either
    EXPECT_FALSE(deviceOpen());

    music->Play();
    EXPECT_EQ(Audio::usingMixer(), c.mixer);
    EXPECT_EQ(deviceOpen(), c.mixer);
    EXPECT_EQ(Audio::recorder() != nullptr, !c.mixer) << "expected the recorder only when the device fails";
    // The Play that opens the device must also be heard, on the mixer or on the recorder that
    // stands in for it.
    EXPECT_TRUE(music->isPlaying()) << "the first sound is lost";
    ASSERT_EQ(Audio::events().size(), 1u);
    EXPECT_EQ(Audio::events().front().kind, AudioEvent::Kind::Play);
    EXPECT_EQ(errors.lines.size(), c.mixer ? 0u : 1u) << "expected one \"no sound\" line, got "
                                                      << errors.lines.size();
    Audio::shutdown();
    EXPECT_FALSE(deviceOpen());
    // The next pass again expects exactly one event, so this pass's play must not be left in the
    // log.
    Audio::clearEvents();
  }
}

// The same fixture with the mixer as backend. Its tests ask the sources or SDL_mixer for state, as
// the inherited recorder pointer no longer refers to the active backend.
class MixerTest : public AudioTest {
protected:
  void SetUp() override {
    AudioTest::SetUp();
    const char* old = std::getenv("SDL_AUDIODRIVER");
    if (old) savedDriver_ = old;
    hadDriver_ = old != nullptr;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Skipping here leaves out the test body, but TearDown still runs and restores the variable
    // saved above, so the saving has to come first.
    if (!Audio::startMixer()) GTEST_SKIP() << "SDL_mixer could not open the dummy audio driver";
  }
  void TearDown() override {
    // Audio shuts down first, so that the device closes while the variable still names the driver
    // it was opened with.
    AudioTest::TearDown();
    if (hadDriver_) setenv("SDL_AUDIODRIVER", savedDriver_.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
  }

private:
  std::string savedDriver_;
  bool hadDriver_ = false;
};

TEST_F(MixerTest, PausesAtOnceResumesAndStops) {
  addSound("Sounds/tune", wavBytes({.seconds = 30, .rate = 22050}));
  ASSERT_TRUE(Audio::usingMixer());
  EXPECT_EQ(Audio::recorder(), nullptr);
  AudioSource* source = makeSource("Sounds/tune", true);
  source->Play();
  // No frame is stepped in this test: the source's state must change within the calls themselves.
  EXPECT_TRUE(source->isPlaying());
  // Straight after the device opened: SDL_mixer ignores a pause while SDL's clock reads 0.
  source->Pause();
  EXPECT_TRUE(source->isPaused());
  EXPECT_FALSE(source->isPlaying());
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FALSE(source->isPaused());
  ASSERT_EQ(Audio::events().size(), 4u) << "the log is kept for the mixer too";
}

TEST_F(MixerTest, EffectsOverlapAndTheOldestEffectGivesWayWhenChannelsRunOut) {
  addSound("Sounds/tune", wavBytes({.seconds = 30, .rate = 22050}));
  addSound("Sounds/boom", wavBytes({.seconds = 30, .rate = 22050}));
  AudioSource* music = makeSource("Sounds/tune", true);
  music->Play();
  std::vector<AudioSource*> effects;
  // The count must exceed the channels effects can use, or none would have to give way. The 30 s
  // clip keeps an effect from ending by itself and freeing a channel.
  for (int i = 0; i < 40; ++i) {
    effects.push_back(makeSource("Sounds/boom"));
    effects.back()->Play();
  }
  // The looped track is older than the effects, so giving up simply the oldest voice would fail
  // here.
  EXPECT_TRUE(music->isPlaying()) << "a looped track gave its channel to an effect";
  EXPECT_FALSE(effects.front()->isPlaying()) << "the oldest effect should have given way";
  EXPECT_TRUE(effects.back()->isPlaying());
  EXPECT_TRUE(effects[effects.size() - 2]->isPlaying()) << "effects do not overlap";
}

TEST_F(MixerTest, MissingClipLoopsSilentlyUntilStopped) {
  AudioSource* source = makeSource("Sounds/nothing", true);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  // Silence has nothing to decode, yet play, pause and stop must show the same states as a real
  // sound.
  source->Pause();
  EXPECT_TRUE(source->isPaused());
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(MixerTest, ExitSilencesAtOnceAndLeavesTheDeviceToTheProcess) {
  addSound("Sounds/tune", wavBytes({.seconds = 30, .rate = 22050}));
  AudioSource* music = makeSource("Sounds/tune", true);
  music->Play();
  // The argument -1 counts busy channels over the whole mixer. One busy channel shows the sound
  // really reached SDL_mixer, so the 0 expected later means something.
  ASSERT_EQ(Mix_Playing(-1), 1);
  Audio::shutdownForExit();
  // Closing the device would wait for it to drain; the process's end closes it instead.
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  const bool open = Mix_QuerySpec(&frequency, &format, &channels) != 0;
  EXPECT_TRUE(open) << "the device was closed and waited for";
  // Channels can be asked about only while the device is open.
  if (open) {
    EXPECT_EQ(Mix_Playing(-1), 0) << "a sound goes on after the game closed";
  }
  EXPECT_FALSE(Audio::usingMixer());
  music->Play();
  EXPECT_NE(Audio::recorder(), nullptr) << "later sounds go to a recorder";
  if (open) { // what the process's end would do, so that later tests start clean
    // Undoes the opening from the outside in: the device, then the mixer's decoders, then SDL's
    // audio subsystem. By now Audio has moved to a recorder, so the shutdown in TearDown cannot be
    // relied on to close the mixer.
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

} // namespace
