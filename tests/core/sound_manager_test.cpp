/*
 * Checks SoundManager's music, effects and button click by what reaches the audio layer. The
 * fixture writes short WAV files to a temporary directory, swaps the audio output for a recorder,
 * and loads a scene; tests then call the static SoundManager functions, step the driver at 60
 * frames a second and look at voices, past audio events and scene objects. Music lives on one
 * object in the kept scene and carries on through loads, while effects and the click belong to the
 * active scene and go with it. The isMusic and isSound switches are static and separate, and SetUp
 * restores both.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/sound_manager.h"
#include "platform/app/headless_driver.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "support/wav_bytes.h"

namespace {

using platform::Audio;
using platform::AudioEvent;
using platform::GameObject;
using platform::Scene;

constexpr const char* kLong = "Sounds/long"; // a 6 s effect, longer than every cut

/// Objects named `name` at the roots of `scene` that are not destroyed.
int countNamed(const Scene& scene, const std::string& name) {
  int n = 0;
  for (std::size_t i = 0; i < scene.rootCount(); ++i)
    if (scene.root(i).name() == name && !scene.root(i).isDestroyed()) ++n;
  return n;
}

class SoundManagerTest : public testing::Test {
protected:
  void SetUp() override {
    // Lengths are in seconds. The 30 s tracks are longer than any stretch a test plays, so a
    // position can be compared without thinking of the loop.
    const std::pair<const char*, double> clips[] = {
        {Sounds::MENU, 30}, {Sounds::BG1, 30}, {Sounds::CLICK, 0.05}, {Sounds::JUMP, 0.3},
        {Sounds::COUNTING, 4}, {kLong, 6},
    };
    for (const auto& [path, seconds] : clips)
      testsupport::writeFile(dir.path() / (std::string(path) + ".wav"), testsupport::wavBytes({.seconds = seconds}));
    // The generated clips come from the temporary directory and the scenes from the test data, so
    // both roots are needed before loadScene.
    platform::Resources::setRoots({dir.path(), CD_TEST_DATA_DIR});
    // Lines logged once per key would stay silent if an earlier test had already caused them;
    // MissingSoundPlaysSilenceWithOneLogLine needs its line afresh.
    platform::Log::forgetOnceKeys();
    recorder = &Audio::useRecorder();
    // These handles and switches are static and would otherwise carry over from the test before.
    SoundManager::bgMusic.reset();
    SoundManager::btSound.reset();
    SoundManager::isMusic = true;
    SoundManager::isSound = true;
    ASSERT_TRUE(driver.loadScene("SoundMenu"));
  }
  void TearDown() override {
    Audio::shutdown();
    platform::Resources::setRoots(platform::Resources::defaultRoots());
  }

  std::vector<platform::VoiceInfo> voices(const char* clip) const { return recorder->playing(clip); }
  /// The one voice of `clip`; fails the test if there is not exactly one.
  platform::VoiceInfo only(const char* clip) const {
    // ASSERT cannot be used in a function that returns a value, so a wrong count is recorded with
    // EXPECT. With no voice at all an empty VoiceInfo is returned, so that v[0] is not read.
    auto v = voices(clip);
    EXPECT_EQ(v.size(), 1u) << "expected one voice of " << clip << ", got " << v.size();
    return v.empty() ? platform::VoiceInfo{} : v[0];
  }
  // Counts over the whole event log and not just what sounds now, so a track that was stopped and
  // started again shows up as a second Play.
  int events(AudioEvent::Kind kind, const std::string& clip) const {
    int n = 0;
    for (const AudioEvent& e : Audio::events()) n += e.kind == kind && e.clip == clip;
    return n;
  }
  Scene& active() { return driver.runtime().activeScene(); }
  Scene& kept() { return driver.runtime().keptScene(); }
  // Adding 0.5 rounds to the nearest whole frame: 0.5 s gives 30 steps, 1 s gives 60.
  void seconds(double s) { driver.step(static_cast<int>(s * 60 + 0.5)); }

  testsupport::TempDir dir{"sound_manager_test"};
  platform::HeadlessDriver driver;
  platform::AudioRecorder* recorder = nullptr;
};

// --- background music --------------------------------------------------------------------------

TEST_F(SoundManagerTest, OneMenuTrackPlaysThroughTheMenusWithoutRestarting) {
  SoundManager::LoadBgMusic(Sounds::MENU, false);
  GameObject* music = SoundManager::bgMusic.get();
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->name(), "BgMusic");
  seconds(1);
  // Map, level board, shop; the main menu asks for its track again on the way back.
  for (const char* scene : {"SoundMap", "SoundMenu", "SoundMap"}) {
    ASSERT_TRUE(driver.loadScene(scene));
    SoundManager::LoadBgMusic(Sounds::MENU, false);
    seconds(1);
  }
  EXPECT_EQ(SoundManager::bgMusic.get(), music);
  EXPECT_EQ(music->scene(), &kept());
  EXPECT_EQ(events(AudioEvent::Kind::Play, Sounds::MENU), 1);
  // Four calls of seconds(1) give 4.0, and each of the three scene loads adds one frame of 1/60 s.
  // The tolerance of 0.02 is just over one frame, about 0.0167.
  EXPECT_NEAR(only(Sounds::MENU).position, 4.0 + 3.0 / 60, 0.02) << "the track restarted on the way";
}

TEST_F(SoundManagerTest, LoadWithoutChangeKeepsWhicheverTrackPlays) {
  SoundManager::LoadBgMusic(Sounds::BG1, true);
  seconds(0.5);
  // With false the call only makes sure that some music plays; it does not make sure that it is
  // the track named.
  SoundManager::LoadBgMusic(Sounds::MENU, false);
  EXPECT_TRUE(voices(Sounds::MENU).empty());
  EXPECT_NEAR(only(Sounds::BG1).position, 0.5, 0.02);
}

TEST_F(SoundManagerTest, LoadWithChangeReplacesTheTrackAtOnceFromItsStart) {
  SoundManager::LoadBgMusic(Sounds::MENU, false);
  seconds(0.5);
  GameObject* old = SoundManager::bgMusic.get();
  SoundManager::LoadBgMusic(Sounds::BG1, true);
  // Same frame: the old track is already silent, not only when its object is freed.
  EXPECT_TRUE(voices(Sounds::MENU).empty());
  // No frame has been stepped since the load, so the position must still be 0 and the tolerance
  // can be tiny.
  EXPECT_NEAR(only(Sounds::BG1).position, 0.0, 1e-6);
  EXPECT_NE(SoundManager::bgMusic.get(), old);
  driver.step();
  EXPECT_EQ(countNamed(kept(), "BgMusic"), 1);
  // The same track with change restarts it too.
  seconds(0.5);
  // With true even the track already playing is started over; only the call with false leaves it
  // running.
  SoundManager::LoadBgMusic(Sounds::BG1, true);
  EXPECT_NEAR(only(Sounds::BG1).position, 0.0, 1e-6);
}

TEST_F(SoundManagerTest, MusicSwitchedOffThenOnStartsTheMenuTrackFromItsBeginning) {
  SoundManager::LoadBgMusic(Sounds::MENU, false);
  seconds(2);
  // The settings layer: flip the switch, then stop or load.
  SoundManager::isMusic = false;
  // The switch is already off here, and stopMusic must work all the same. It also clears bgMusic,
  // so the later load finds no track and builds a new one.
  SoundManager::stopMusic();
  EXPECT_EQ(SoundManager::bgMusic.get(), nullptr);
  EXPECT_TRUE(recorder->playing().empty());
  seconds(1);
  SoundManager::isMusic = true;
  SoundManager::LoadBgMusic(Sounds::MENU, false);
  EXPECT_NEAR(only(Sounds::MENU).position, 0.0, 1e-6);
  seconds(0.5);
  EXPECT_NEAR(only(Sounds::MENU).position, 0.5, 0.02);
  EXPECT_EQ(countNamed(kept(), "BgMusic"), 1);
}

TEST_F(SoundManagerTest, WhileMusicIsOffOnlyStopMusicActs) {
  const std::pair<const char*, std::function<void()>> calls[] = {
      {"LoadBgMusic with change", [] { SoundManager::LoadBgMusic(Sounds::MENU, true); }},
      {"LoadBgMusic without change", [] { SoundManager::LoadBgMusic(Sounds::MENU, false); }},
      {"PauseMusic", [] { SoundManager::PauseMusic(); }},
      {"ResumeMusic", [] { SoundManager::ResumeMusic(Sounds::MENU); }},
  };
  SoundManager::LoadBgMusic(Sounds::BG1, true);
  SoundManager::isMusic = false; // the pause layer flips only the switch
  // Any play, stop, pause or resume would lengthen the event log, so an unchanged size after each
  // call shows that it did nothing.
  const std::size_t before = Audio::events().size();
  for (const auto& [name, call] : calls) {
    call();
    EXPECT_EQ(Audio::events().size(), before) << name << " changed the music while it was off";
    // The track goes on sounding while isMusic is false: flipping the switch does not stop it,
    // stopMusic does.
    EXPECT_TRUE(recorder->isPlaying(only(Sounds::BG1).id)) << name;
  }
  SoundManager::stopMusic();
  EXPECT_TRUE(recorder->playing().empty());
  // With no track and music off, nothing starts one.
  SoundManager::ResumeMusic(Sounds::BG1);
  SoundManager::LoadBgMusic(Sounds::BG1, true);
  EXPECT_TRUE(recorder->playing().empty());
}

TEST_F(SoundManagerTest, PauseThenResumeContinuesTheRaceTrackWhereItWas) {
  SoundManager::LoadBgMusic(Sounds::BG1, true);
  const platform::VoiceId voice = only(Sounds::BG1).id;
  seconds(1);
  SoundManager::PauseMusic();
  EXPECT_TRUE(only(Sounds::BG1).paused);
  // Three seconds pass while paused and must not count: 1 s before and 0.5 s after give 1.5. The
  // same voice id shows that the track was continued and not played anew.
  seconds(3);
  SoundManager::ResumeMusic(Sounds::BG1);
  seconds(0.5);
  const auto track = only(Sounds::BG1);
  EXPECT_EQ(track.id, voice);
  EXPECT_FALSE(track.paused);
  EXPECT_NEAR(track.position, 1.5, 0.02);
}

TEST_F(SoundManagerTest, PausedTrackStaysSilentWhenMusicIsSwitchedOffInThePauseLayer) {
  SoundManager::LoadBgMusic(Sounds::BG1, true);
  seconds(1);
  SoundManager::PauseMusic();
  SoundManager::isMusic = false;
  // ResumeMusic is ignored while the switch is off, so the track stays paused at 1 s.
  SoundManager::ResumeMusic(Sounds::BG1);
  seconds(1);
  EXPECT_TRUE(only(Sounds::BG1).paused) << "the race resumed with music off and the track played";
  // Switched on at the next pause and resumed: the track goes on from where it stopped.
  SoundManager::PauseMusic();
  // The PauseMusic just before had no effect, as music was still off. The track is nevertheless
  // paused from the first time, so this resume picks it up at 1 s and reaches 1.5.
  SoundManager::isMusic = true;
  SoundManager::ResumeMusic(Sounds::BG1);
  seconds(0.5);
  EXPECT_FALSE(only(Sounds::BG1).paused);
  EXPECT_NEAR(only(Sounds::BG1).position, 1.5, 0.02);
}

TEST_F(SoundManagerTest, ResumeStartsTheTrackWhenThereIsNoneAndLeavesAPlayingOneAlone) {
  // With no track to resume, the name passed in decides what is started; with one already playing
  // the call changes nothing.
  SoundManager::ResumeMusic(Sounds::BG1);
  ASSERT_NE(SoundManager::bgMusic.get(), nullptr);
  seconds(1);
  SoundManager::ResumeMusic(Sounds::BG1);
  EXPECT_NEAR(only(Sounds::BG1).position, 1.0, 0.02) << "resuming a playing track restarted it";
  EXPECT_EQ(events(AudioEvent::Kind::Play, Sounds::BG1), 1);
}

// --- effects and the click ----------------------------------------------------------------------

TEST_F(SoundManagerTest, TwoEffectsInOneFrameOverlap) {
  SoundManager::playSound(Sounds::JUMP);
  SoundManager::playSound(Sounds::JUMP);
  EXPECT_EQ(voices(Sounds::JUMP).size(), 2u);
  // Every effect gets an object of its own in the active scene, which is why the second does not
  // cut the first.
  EXPECT_EQ(countNamed(active(), "Sound"), 2);
}

// One way of playing the 6 s clip, together with the time after which its object should be
// destroyed.
struct EffectCut {
  const char* name;
  std::function<void()> play;
  double cutAfter; // seconds; 0: never
};

// Adds the parameter to the fixture, so that each cut case runs with its own fresh set-up.
class SoundManagerEffects : public SoundManagerTest, public testing::WithParamInterface<EffectCut> {};

TEST_P(SoundManagerEffects, ObjectAndVoiceGoAfterTheirTime) {
  const EffectCut& c = GetParam();
  c.play();
  // Without a cut the test waits 6.5 s, past the end of the 6 s clip.
  const double limit = c.cutAfter > 0 ? c.cutAfter : 6.5;
  // Stops one frame short: a 1 s cut is 60 frames, so 59 are stepped here with the object still
  // present, and the single step below is the 60th.
  driver.step(static_cast<int>(limit * 60 + 0.5) - 1);
  EXPECT_EQ(countNamed(active(), "Sound"), 1) << "gone a frame early";
  driver.step();
  if (c.cutAfter > 0) {
    EXPECT_EQ(countNamed(active(), "Sound"), 0) << "expected the object gone after " << c.cutAfter << " s";
    EXPECT_TRUE(voices(kLong).empty()) << "the effect sounds on after its object went";
    // The Stop event shows that the voice was cut. It could not have run out by itself, since the
    // longest cut is 4 s and the clip lasts 6 s.
    EXPECT_EQ(events(AudioEvent::Kind::Stop, kLong), 1);
  } else {
    // Played to its end; the object stays until the scene goes.
    EXPECT_EQ(countNamed(active(), "Sound"), 1);
    EXPECT_TRUE(voices(kLong).empty());
    ASSERT_TRUE(driver.loadScene("SoundMap"));
    EXPECT_EQ(countNamed(active(), "Sound"), 0);
  }
}

// The last argument names each case in the test report; GoogleTest accepts only letters, digits
// and underscores there, so the names have no spaces.
INSTANTIATE_TEST_SUITE_P(Cuts, SoundManagerEffects,
                         testing::Values(EffectCut{"PlaySoundAfterOneSecond", [] { SoundManager::playSound(kLong); }, 1.0},
                                         EffectCut{"PlaySoundLongAfterItsDuration",
                                                   [] { SoundManager::playSoundLong(kLong, 4); }, 4.0},
                                         EffectCut{"PlaySoundLongToItsEnd", [] { SoundManager::playSoundLong(kLong); }, 0}),
                         [](const testing::TestParamInfo<EffectCut>& info) { return std::string(info.param.name); });

TEST_F(SoundManagerTest, TwoClicksGiveOneClickThatRestarts) {
  SoundManager::playButtonSound();
  SoundManager::playButtonSound();
  EXPECT_EQ(countNamed(active(), "BtSound"), 1);
  EXPECT_EQ(voices(Sounds::CLICK).size(), 1u);
  // Two Plays and one Stop on a single object: the click reuses BtSound and restarts it, unlike
  // playSound, which overlaps.
  EXPECT_EQ(events(AudioEvent::Kind::Play, Sounds::CLICK), 2);
  EXPECT_EQ(events(AudioEvent::Kind::Stop, Sounds::CLICK), 1) << "the second click did not cut the first";
}

TEST_F(SoundManagerTest, AfterASceneChangeTheNextClickBuildsANewBtSound) {
  SoundManager::playButtonSound();
  GameObject* first = SoundManager::btSound.get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->scene(), &active());
  ASSERT_TRUE(driver.loadScene("SoundMap"));
  // The object went with its scene and the static handle now reads null. That null is what tells
  // the next click to build a new one.
  EXPECT_EQ(SoundManager::btSound.get(), nullptr);
  SoundManager::playButtonSound();
  ASSERT_NE(SoundManager::btSound.get(), nullptr);
  EXPECT_EQ(SoundManager::btSound->scene(), &active());
  EXPECT_EQ(countNamed(active(), "BtSound"), 1);
  EXPECT_EQ(voices(Sounds::CLICK).size(), 1u);
}

TEST_F(SoundManagerTest, SoundSwitchOffSilencesLaterEffectsAndClicksOnly) {
  SoundManager::playSoundLong(Sounds::COUNTING, 4);
  SoundManager::isSound = false;
  // Taken after the counting effect has started, so its Play is included and anything more would
  // come from the calls below.
  const std::size_t before = Audio::events().size();
  SoundManager::playSound(Sounds::JUMP);
  SoundManager::playSoundLong(Sounds::JUMP);
  SoundManager::playSoundLong(Sounds::JUMP, 2);
  SoundManager::playButtonSound();
  EXPECT_EQ(Audio::events().size(), before);
  // The one "Sound" is the counting effect from the first line; the three refused effects left no
  // object behind.
  EXPECT_EQ(countNamed(active(), "Sound"), 1);
  EXPECT_EQ(countNamed(active(), "BtSound"), 0);
  seconds(1);
  EXPECT_EQ(voices(Sounds::COUNTING).size(), 1u) << "switching sound off cut an effect already playing";
  // Music is the other switch.
  SoundManager::LoadBgMusic(Sounds::MENU, false);
  EXPECT_EQ(voices(Sounds::MENU).size(), 1u);
}

TEST_F(SoundManagerTest, MissingSoundPlaysSilenceWithOneLogLine) {
  std::vector<std::string> errors;
  platform::Log::setSink([&](platform::LogLevel level, const std::string& line) {
    if (level == platform::LogLevel::Error) errors.push_back(line);
  });
  SoundManager::playSound("Sounds/none");
  SoundManager::playSound("Sounds/none");
  SoundManager::LoadBgMusic("Sounds/none", true);
  // Half a second is enough for the silent voices of the two effects to end, but less than the 1 s
  // after which playSound removes its objects, so both are still counted below.
  seconds(0.5);
  // The sink refers to the local errors vector and is taken off before the checks.
  platform::Log::setSink({});

  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"Sounds/none\""), std::string::npos) << errors[0];
  EXPECT_EQ(countNamed(active(), "Sound"), 2);
  // Two effects and one music track make three Plays: a missing clip is still played, as silence,
  // while the error is logged once for its path.
  EXPECT_EQ(events(AudioEvent::Kind::Play, "Sounds/none"), 3);
  const auto music = only("Sounds/none"); // the looped track plays silence until replaced
  EXPECT_TRUE(music.silent);
  SoundManager::LoadBgMusic(Sounds::MENU, true);
  EXPECT_EQ(voices(Sounds::MENU).size(), 1u);
}

} // namespace
