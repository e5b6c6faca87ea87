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

  // What a fall costs. A racer that touches the dead line (y −3.4, 0.5 high) waits two seconds,
  // lying on the floor the race builds under the track (y −6, 0.5 high), then comes back at the
  // revival point after the last one it passed. Revival points and the finish are strips 10
  // high around their point: a fallen racer that slid on along the floor under the next ground
  // piece would pass their strips and come back further along.
  static constexpr float kDeadLineTop = -3.15f;
  static constexpr float kFloorTop = -5.75f;
  static constexpr float kRevivalSeconds = 2.0f;
  /// A racer lying on the floor reaches this high above it (its circle's diameter).
  static constexpr float kBodyHeight = 0.6f;
  /// A racer that falls into a gap comes back at most this far past the gap's far edge.
  static constexpr float kRevivalReach = 1.0f;
  /// A fall costs the slowest animal at least this many seconds more than a clean crossing.
  static constexpr float kMinFallCost = 1.0f;

  /// Widest gap the slowest animal clears with a jump and a second jump at its top, under
  /// `gravity` (world units per second squared, positive).
  static float doubleJumpGap(float gravity);
  /// Widest gap, measured from a spring, that the slowest animal's spring launch clears.
  static float springReach(float gravity);
  /// Seconds a fall into a gap costs the slowest animal against crossing it at `crossSpeed`:
  /// stepping off the edge at `edgeX` (ground line `edgeTop`) it reaches the dead line, waits,
  /// is put at `revival` and drops `drop` onto the ground there; a racer crossing cleanly is at
  /// the revival point's x after (revival − edgeX) / crossSpeed. World units.
  static float fallCost(float edgeX, float edgeTop, float revivalX, float drop, float crossSpeed, float gravity);
};

/// Checks a built level template (buildLevelTemplate) against what the race relies on: the
/// groups at the root's origin and not hidden, boxes on every ground and hole, at least three
/// revival points each over ground, one finish near world x 225, ground under the start line,
/// every gap crossed by a hole that rivals touch in time and narrow enough to jump (or with a
/// spring before it), every gap a pit that costs a racer falling into it time (its walls reach
/// the floor, its revival point lies just past it, the fall costs at least kMinFallCost), and
/// every picture found. `mapName` heads each message. Returns one line
/// per problem, "<map>: <group>/<object>: <reason>"; empty when the level is sound. Gravity is
/// taken from the runtime's project settings.
std::vector<std::string> checkLevelTemplate(const platform::GameObject& root, std::string_view mapName);

/// The part of checkLevelTemplate without which a race cannot be run to its end: ground pieces
/// with boxes, ground under the start and up to the finish, a finish, a revival point, and
/// neither ground nor finish hidden. The race refuses a level with any of these; the rest
/// (layout, pictures) is the level author's, through tools/levelcheck.
std::vector<std::string> findLevelBlockers(const platform::GameObject& root, std::string_view mapName);

} // namespace GamePlay
