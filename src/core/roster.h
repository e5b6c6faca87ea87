#pragma once
#include <array>

#include "core/data.h"

/// One animal of the roster. `kind` is its name as a rival ("Animals/" + kind, the entries of the
/// rival tables); `player` is the template the player races it in, a look of its own for two kinds.
struct RosterAnimal {
  const char* kind;
  const char* player;
};

/// The ten animals by roster index: `Attr.currentAnimal`, the animal part of every per-animal
/// key and an entry's position in a level's rival list.
class Roster {
public:
  static constexpr std::array<RosterAnimal, Data::ANIMAL_COUNT> ANIMALS{{
      {"dog", "dog2"},
      {"hedgehog", "hedgehog"},
      {"sheep", "sheep"},
      {"chicken", "chicken"},
      {"cat", "cat"},
      {"rabbit", "rabbit"},
      {"horse", "horse"},
      {"crocodile", "crocodile"},
      {"hippo", "hippo"},
      {"lion", "lion2"},
  }};

  Roster() = delete;
  static constexpr bool valid(int animal) { return animal >= 0 && animal < Data::ANIMAL_COUNT; }
};
