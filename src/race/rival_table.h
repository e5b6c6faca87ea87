#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace GamePlay {

/// One entry of a level's rival list: `count` rivals of the kind at roster position
/// `rosterIndex` (whose base speed and jump they get). A count of 0 or less makes no rival
/// but still holds its roster position.
struct RivalEntry {
  int rosterIndex = 0;
  int count = 0;
  std::string name; // lower-cased resource name: template "Animals/" + name
};

/// One rival on the start line, in racer order (racer c = 1 to 7 is element c - 1).
struct RivalRacer {
  int rosterIndex = 0;
  std::string name;
};

/// The rival lists of one world, the text resource "Levels/WorldMap" + (world + 1): an XML
/// document whose root holds one element per level (15, in level order), each holding one
/// entry element per rival kind in roster order (`Roster`; an entry's name must be
/// the kind of its position). An entry's first attribute is the count (a
/// decimal integer), its second the kind's name; element and attribute names are free.
/// Only elements may stand between them: a level's index is its node's position.
class RivalTable {
public:
  static constexpr int RIVALS_PER_LEVEL = 7;
  static constexpr int LEVELS_PER_WORLD = 15;

  /// "Levels/WorldMap" + (world + 1).
  static std::string resourcePath(int world);

  /// Loads and checks world `world`'s table (0 to 3) through the resources. On the first fault
  /// returns null and sets `error` to one line naming the file, the element's line, the world
  /// and the level, e.g. `<file>:12: world 1 "jungle" level 3: entry 2 <Rival>: ...` (numbers from 1).
  static std::shared_ptr<const RivalTable> Load(int world, std::string& error);
  /// Checks `text` as world `world`'s table; `file` names it in messages.
  static std::shared_ptr<const RivalTable> parse(std::string_view text, int world, const std::string& file,
                                                 std::string& error);

  /// Entries of level `level` (0 to 14) in roster order; empty for a level outside the world.
  const std::vector<RivalEntry>& entries(int level) const;
  /// The seven rivals of level `level` in start order (entries in order, each repeated by its
  /// count); empty for a level outside the world.
  std::vector<RivalRacer> racers(int level) const;

  int world = 0;
  std::string file;
  std::vector<std::vector<RivalEntry>> levels; // [level index] -> entries
};

} // namespace GamePlay
