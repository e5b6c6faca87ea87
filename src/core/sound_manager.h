#pragma once
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/object.h"

/// The one place the game makes noise: a looping background track kept across scene loads,
/// short effects that each get an object of their own, the shared button click, and the two
/// switches. Static members only; the switches live in memory and are on at every start.
class SoundManager {
public:
  SoundManager() = delete;

  /// "BgMusic": plays the current background track in a loop; survives scene loads.
  static inline platform::Ref<platform::GameObject> bgMusic;
  /// "BtSound": plays the button click; belongs to the current scene.
  static inline platform::Ref<platform::GameObject> btSound;
  static inline bool isMusic = true;
  static inline bool isSound = true;

  /// Starts `fileName` as the background track. With `isChangeMusic` false a track that is
  /// already playing (whichever it is) keeps playing; with true it is replaced from the start.
  /// Nothing while music is off.
  static void LoadBgMusic(const std::string& fileName, bool isChangeMusic);
  /// Ends the track and destroys its object; works with music off too.
  static void stopMusic();
  /// Holds the track at its position (music on only).
  static void PauseMusic();
  /// Continues a paused track, or starts `fileName` if there is none (music on only).
  static void ResumeMusic(const std::string& fileName);
  /// A short effect, cut after 1 second.
  static void playSound(const std::string& fileName);
  /// An effect cut after `duration` seconds.
  static void playSoundLong(const std::string& fileName, float duration);
  /// An effect that plays to its end; its object goes with the scene.
  static void playSoundLong(const std::string& fileName);
  /// The click: one at a time, a click during a click restarts it.
  static void playButtonSound();
};

/// The sound resources of the game.
namespace Sounds {
inline constexpr const char* MENU = "Sounds/menu";
inline constexpr const char* BG1 = "Sounds/bg1";
inline constexpr const char* COUNTING = "Sounds/counting";
inline constexpr const char* CLICK = "Sounds/click";
inline constexpr const char* ROGA = "Sounds/roga";
inline constexpr const char* JUMP = "Sounds/jump";
inline constexpr const char* BOOSTER = "Sounds/booster";
inline constexpr const char* SPRINGS = "Sounds/springs";
inline constexpr const char* ANSKILL = "Sounds/anskill";
inline constexpr const char* ANXU = "Sounds/anxu";
inline constexpr const char* SHOT = "Sounds/shot";
inline constexpr const char* VOTAY = "Sounds/votay";
inline constexpr const char* THUA = "Sounds/thua";
} // namespace Sounds
