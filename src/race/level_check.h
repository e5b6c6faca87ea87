#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class GameObject;
}

namespace GamePlay {

/// Where the race needs a level's pieces, in world units (the template sits at (−4, 2.5) scaled
/// by 0.01, so world x = template x / 100 − 4).
struct LevelLimits {
  static constexpr float kFinishX = 225;        // the progress bar runs from 0 to here
  static constexpr float kFinishTolerance = 2.5f;
  static constexpr float kTrackMinX = -5;       // the dead line and the floor span this
  static constexpr float kTrackMaxX = 245;
  static constexpr float kStartMinX = -4;       // the level start (where a racer revives before any point)
  static constexpr float kStartMaxX = 1.4f;     // to the front rival's start
  static constexpr int kMinRevivalPoints = 3;
  /// The slowest animal (the dog with no upgrades): 150 / 50 and 250 / 50 world units per second.
  static constexpr float kSlowestSpeedX = 3.0f, kSlowestSpeedY = 5.0f;
  /// A spring launches at these much more than the animal's own speeds.
  static constexpr float kSpringExtraX = 4.0f, kSpringExtraY = 2.0f;
  /// How far before a gap a spring counts as its spring.
  static constexpr float kSpringLead = 4.0f;
  /// An animal's body is this wide: a jump must carry it this much past the far edge.
  static constexpr float kBodyWidth = 0.6f;
  /// How far below the ground line a hole's top may lie: rivals jump when they touch it.
  static constexpr float kHoleDepth = 0.6f;

  /// Widest gap the slowest animal clears with a jump and a second jump at its top, under
  /// `gravity` (world units per second squared, positive).
  static float doubleJumpGap(float gravity);
  /// Widest gap, measured from a spring, that the slowest animal's spring launch clears.
  static float springReach(float gravity);
};

/// Checks a built level template (buildLevelTemplate) against what the race relies on: the
/// groups at the root's origin and not hidden, boxes on every ground and hole, at least three
/// revival points each over ground, one finish near world x 225, ground under the start line,
/// every gap crossed by a hole that rivals touch in time and narrow enough to jump (or with a
/// spring before it), and every picture found. `mapName` heads each message. Returns one line
/// per problem, "<map>: <group>/<object>: <reason>"; empty when the level is sound. Gravity is
/// taken from the runtime's project settings.
std::vector<std::string> checkLevelTemplate(const platform::GameObject& root, std::string_view mapName);

/// The part of checkLevelTemplate without which a race cannot be run to its end: ground pieces
/// with boxes, ground under the start and up to the finish, a finish, a revival point, and
/// neither ground nor finish hidden. The race refuses a level with any of these; the rest
/// (layout, pictures) is the level author's, through tools/levelcheck.
std::vector<std::string> findLevelBlockers(const platform::GameObject& root, std::string_view mapName);

} // namespace GamePlay
