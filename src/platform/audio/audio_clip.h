#pragma once
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/audio/audio_format.h"
#include "platform/core/field_codec.h"

namespace platform {

/// A sound as a resource ("Sounds/jump" finds Sounds/jump.wav, then .ogg). Loading reads only
/// the header; the backend that plays the clip decodes it on first use. A silent clip stands in
/// for one that could not be loaded: it plays nothing and keeps the path it was asked for.
class AudioClip {
public:
  static constexpr std::string_view kind = "audio clip";
  static std::span<const std::string_view> extensions();
  static std::shared_ptr<AudioClip> load(const std::filesystem::path& file, std::string_view path, std::string& error);

  /// A clip that plays nothing, named `path`.
  static std::shared_ptr<const AudioClip> silent(std::string_view path);
  /// Load<AudioClip>(path), or a silent clip of that name (the failure is logged once).
  static std::shared_ptr<const AudioClip> loadOrSilent(std::string_view path);

  /// The resource path it was loaded by ("Sounds/jump").
  const std::string& name() const { return name_; }
  /// The file it plays; empty for a silent clip.
  const std::filesystem::path& file() const { return file_; }
  bool isSilent() const { return file_.empty(); }
  const AudioFormat& format() const { return format_; }
  /// Length in seconds (0 for a silent clip).
  float length() const { return static_cast<float>(format_.seconds()); }
  int channels() const { return format_.channels; }
  /// Sample frames per second.
  int frequency() const { return format_.sampleRate; }

private:
  std::string name_;
  std::filesystem::path file_;
  AudioFormat format_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

/// In scene files a clip is its resource path ("Sounds/menu") or null. A missing sound becomes
/// a silent clip and is logged once.
template <> struct FieldCodec<AudioClipPtr> {
  static bool read(AudioClipPtr& out, const Json& v, FieldReadContext& ctx);
};

} // namespace platform
