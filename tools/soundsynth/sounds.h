#pragma once
#include <span>
#include <string>
#include <string_view>

#include "synth.h"

namespace synth {

/// The names of every sound the game plays, as under "Sounds/" (without ".wav").
std::span<const std::string_view> soundNames();
/// Synthesises the sound `name`. False, with `error` set, for an unknown name or a bad recipe.
bool makeSound(std::string_view name, Buffer& out, std::string& error);

} // namespace synth
