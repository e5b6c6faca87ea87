#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/core/log.h"

namespace platform {
namespace {

constexpr int kChannels = 32;    // effects overlap freely: a chunk per channel
constexpr int kChunkFrames = 1024; // ~23 ms of latency at 44.1 kHz

struct ChunkDeleter {
  void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

int mixVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

/// SDL_mixer with every clip decoded into a Mix_Chunk and one channel per voice.
class MixerBackend final : public AudioBackend {
public:
  ~MixerBackend() override {
    if (!opened_) return; // open() already undid what it started
    Mix_HaltChannel(-1);
    chunks_.clear(); // before the device closes
    if (leaveOpen_) return;
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void releaseForExit() override {
    // Silence now; SDL's device thread mixes nothing from here on (every channel is halted and
    // the chunks are gone) until the process ends and the system closes the device.
    stopAll();
    chunks_.clear();
    leaveOpen_ = true;
  }

  bool open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = std::string("cannot start SDL audio: ") + SDL_GetError();
      return false;
    }
    Mix_Init(MIX_INIT_OGG); // WAV needs no codec; a missing OGG codec shows when such a clip loads
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, MIX_DEFAULT_CHANNELS, kChunkFrames) != 0) {
      error = std::string("cannot open an audio device: ") + Mix_GetError();
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    opened_ = true;
    Mix_AllocateChannels(kChannels);
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::info("sound: SDL_mixer on the \"", driver ? driver : "?", "\" audio driver, ", kChannels, " channels");
    return true;
  }

  void play(VoiceId id, const AudioClipPtr& clip, bool loop, float volume) override {
    Mix_Chunk* chunk = clip && !clip->isSilent() ? chunkFor(*clip) : nullptr;
    if (!chunk) {
      // Silence that still behaves like a voice: a looped one "plays" until it is stopped.
      if (loop) silentLoops_.push_back({id, false});
      return;
    }
    int channel = freeChannel();
    if (channel < 0) {
      Log::errorOnce("mixer:channels", "sound: all " + std::to_string(kChannels) + " channels hold looped sounds; " +
                                           quotedForLog(clip->name(), kLogPathChars) + " is not played");
      return;
    }
    Mix_Volume(channel, mixVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
      Log::errorOnce("mixer:play:" + clip->name(), "sound: cannot play " + quotedForLog(clip->name(), kLogPathChars) + ": " + Mix_GetError());
      return;
    }
    channels_[static_cast<std::size_t>(channel)] = {id, loop};
  }

  bool pause(VoiceId id) override {
    if (SilentLoop* s = silentLoop(id)) return !std::exchange(s->paused, true);
    const int ch = channelOf(id);
    if (ch < 0 || Mix_Paused(ch)) return false;
    // Mix_Pause stores the pause time in ticks and reads 0 as "not paused": a pause in the
    // first millisecond after SDL started would do nothing. Only then is it worth a wait.
    for (int i = 0; i < 100 && SDL_GetTicks() == 0; ++i) SDL_Delay(1);
    Mix_Pause(ch);
    if (!Mix_Paused(ch)) {
      Log::errorOnce("mixer:pause", "sound: SDL_mixer did not pause a channel");
      return false;
    }
    return true;
  }

  bool resume(VoiceId id) override {
    if (SilentLoop* s = silentLoop(id)) return std::exchange(s->paused, false);
    const int ch = channelOf(id);
    if (ch < 0 || !Mix_Paused(ch)) return false;
    Mix_Resume(ch);
    return true;
  }

  bool stop(VoiceId id) override {
    if (silentLoop(id)) {
      std::erase_if(silentLoops_, [&](const SilentLoop& s) { return s.id == id; });
      return true;
    }
    const int ch = channelOf(id);
    if (ch < 0) return false;
    Mix_HaltChannel(ch);
    channels_[static_cast<std::size_t>(ch)] = {};
    return true;
  }

  void setVolume(VoiceId id, float volume) override {
    const int ch = channelOf(id);
    if (ch >= 0) Mix_Volume(ch, mixVolume(volume));
  }

  bool isPlaying(VoiceId id) const override {
    if (const SilentLoop* s = silentLoop(id)) return !s->paused;
    const int ch = channelOf(id);
    return ch >= 0 && !Mix_Paused(ch);
  }

  bool isPaused(VoiceId id) const override {
    if (const SilentLoop* s = silentLoop(id)) return s->paused;
    const int ch = channelOf(id);
    return ch >= 0 && Mix_Paused(ch);
  }

  void stopAll() override {
    if (opened_) Mix_HaltChannel(-1);
    channels_ = {};
    silentLoops_.clear();
  }

private:
  /// Which voice a channel holds; whether it is paused is SDL_mixer's to say.
  struct Channel {
    VoiceId voice = kNoVoice;
    bool loop = false;
  };
  struct SilentLoop {
    VoiceId id;
    bool paused;
  };

  /// The channel still sounding (or paused on) voice `id`, or -1 once it ended.
  int channelOf(VoiceId id) const {
    if (id == kNoVoice) return -1;
    for (int ch = 0; ch < kChannels; ++ch)
      if (channels_[static_cast<std::size_t>(ch)].voice == id) return Mix_Playing(ch) ? ch : -1;
    return -1;
  }

  /// A channel with nothing on it; if there is none, the oldest one-shot effect gives way.
  int freeChannel() {
    int oldest = -1;
    for (int ch = 0; ch < kChannels; ++ch) {
      const Channel& c = channels_[static_cast<std::size_t>(ch)];
      if (!Mix_Playing(ch)) return ch;
      if (!c.loop && (oldest < 0 || c.voice < channels_[static_cast<std::size_t>(oldest)].voice)) oldest = ch;
    }
    if (oldest >= 0) Mix_HaltChannel(oldest);
    return oldest;
  }

  Mix_Chunk* chunkFor(const AudioClip& clip) {
    const std::string key = clip.file().string();
    auto it = chunks_.find(key);
    if (it == chunks_.end()) {
      ChunkPtr chunk(Mix_LoadWAV(key.c_str()));
      if (!chunk)
        Log::errorOnce("mixer:decode:" + key,
                       "sound: cannot decode " + quotedForLog(clip.name(), kLogPathChars) + " (" + pathForLog(key) +
                           "): " + Mix_GetError());
      it = chunks_.emplace(key, std::move(chunk)).first; // a failure is kept too: one message, one try
    }
    return it->second.get();
  }

  SilentLoop* silentLoop(VoiceId id) {
    auto it = std::find_if(silentLoops_.begin(), silentLoops_.end(), [&](const SilentLoop& s) { return s.id == id; });
    return it == silentLoops_.end() ? nullptr : &*it;
  }
  const SilentLoop* silentLoop(VoiceId id) const { return const_cast<MixerBackend*>(this)->silentLoop(id); }

  bool opened_ = false;
  bool leaveOpen_ = false;
  std::array<Channel, kChannels> channels_{};
  std::vector<SilentLoop> silentLoops_;
  std::map<std::string, ChunkPtr> chunks_; // by file
};

} // namespace

std::unique_ptr<AudioBackend> openMixerBackend(std::string& error) {
  auto mixer = std::make_unique<MixerBackend>();
  if (!mixer->open(error)) return nullptr;
  return mixer;
}

} // namespace platform
