#pragma once
#include <filesystem>
#include <string>

#include "synth.h"

namespace synth {

/// Writes `buffer` as a 16-bit PCM mono WAV at 44.1 kHz. The file appears whole or not at all
/// (written beside it, then renamed). False, with `error` set, if it cannot be written.
bool writeWav(const std::filesystem::path& file, const Buffer& buffer, std::string& error);

} // namespace synth
