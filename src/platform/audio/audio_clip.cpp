/*
 * Turns a sound file into a clip that knows its shape and length but holds no samples. Loading
 * reads the bytes into memory, lets their first four choose a parser, and builds the clip only
 * once that parser has accepted them. Scene fields come in through the codec at the end, which
 * goes by way of loadOrSilent, so a sound that cannot be loaded becomes a silent clip and does not
 * fail the scene.
 */
#include "platform/audio/audio_clip.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/resources.h"

namespace platform {
namespace {
// 64u << 20 is 67,108,864 bytes; a file over the limit is reported with its actual size.
constexpr std::uintmax_t kMaxClipBytes = 64u << 20; // far above any tune of the game

bool readBytes(const std::filesystem::path& file, std::vector<std::uint8_t>& out, std::string& error) {
  Files::Failure failure;
  if (Files::readAll(file, kMaxClipBytes, out, failure)) return true;
  switch (failure.fault) {
  case Files::Fault::tooLarge:
    error = pathForLog(file) + ": " + std::to_string(failure.size) + " bytes is too large for a sound";
    break;
  case Files::Fault::missing:
  case Files::Fault::folder:
  case Files::Fault::notRegular: error = pathForLog(file) + ": cannot read its size"; break;
  default: error = pathForLog(file) + ": cannot be read"; break;
  }
  return false;
}
} // namespace

std::span<const std::string_view> AudioClip::extensions() {
  static constexpr std::array<std::string_view, 2> exts{".wav", ".ogg"};
  return exts;
}

std::shared_ptr<AudioClip> AudioClip::load(const std::filesystem::path& file, std::string_view path,
                                           std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (!readBytes(file, bytes, error)) return nullptr;
  // The contents decide, as they do for the mixer: a renamed file still plays.
  std::string why;
  // The size test comes first so that memcmp never reads past a shorter buffer. A file of 0 to 3
  // bytes goes to parseWav, which rejects it as too short.
  const bool ogg = bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
  std::optional<AudioFormat> format = ogg ? parseOggVorbis(bytes, why) : parseWav(bytes, why);
  if (!format) {
    error = pathForLog(file) + ": " + why;
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = std::string(path);
  clip->file_ = file;
  clip->format_ = *format;
  return clip;
}

std::shared_ptr<const AudioClip> AudioClip::silent(std::string_view path) {
  auto clip = std::make_shared<AudioClip>();
  // file_ stays empty, which is what isSilent() tests, and the default format has a sample rate of
  // 0, so length() is 0.
  clip->name_ = std::string(path);
  return clip;
}

std::shared_ptr<const AudioClip> AudioClip::loadOrSilent(std::string_view path) {
  if (auto clip = Resources::Load<AudioClip>(path)) return clip;
  return silent(path);
}

bool FieldCodec<AudioClipPtr>::read(AudioClipPtr& out, const Json& v, FieldReadContext& ctx) {
  if (v.is_null()) {
    // Null is a valid value meaning no clip at all; unlike a silent clip, it makes
    // AudioSource::Play return without starting a voice.
    out.reset();
    return true;
  }
  if (!v.is_string()) return ctx.reader.fail(ctx.at, std::string("expected a sound path, got ") + jsonTypeName(v));
  const std::string path = v.get<std::string>();
  // Only a malformed path fails the read. A well-formed path with no sound behind it passes and
  // yields a silent clip.
  if (!Resources::isValidPath(path)) return ctx.reader.fail(ctx.at, quotedForLog(path, kLogPathChars) + " is not a valid resource path");
  out = AudioClip::loadOrSilent(path);
  return true;
}

} // namespace platform
