/*
 * Reads a world's rival lists from XML and accepts them only if every level is complete. `Load`
 * fetches the text and hands it to `parse`, which checks nodes in document order and stops at the
 * first fault with one message and a null result, so a caller never gets a half-filled table.
 * `entries` and `racers` then read the finished table, and `racers` spreads the counts into single
 * rivals.
 */
#include "race/rival_table.h"

#include <charconv>
#include <cstdint>

#include "core/roster.h"
#include "core/worlds.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/xml_document.h"

namespace GamePlay {
namespace {

std::string_view trim(std::string_view s) {
  constexpr std::string_view space = " \t\r\n";
  const auto first = s.find_first_not_of(space);
  if (first == std::string_view::npos) return {};
  // At least one character is not a space here, so the second search always finds a position.
  return s.substr(first, s.find_last_not_of(space) - first + 1);
}

// The whole text must be the number: "7x" fails because `end` stops early, and a value too large
// for `int` fails through `ec`. A minus sign is accepted, a plus sign is not.
bool parseCount(std::string_view text, int& out) {
  text = trim(text);
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, 10);
  return ec == std::errc() && end == text.data() + text.size();
}

// Changes only A to Z, so the result does not depend on the locale.
std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string worldLabel(int world) {
  return "world " + std::to_string(world + 1) + " \"" + Worlds::name(world) + "\"";
}

} // namespace

std::string RivalTable::resourcePath(int world) { return "Levels/WorldMap" + std::to_string(world + 1); }

std::shared_ptr<const RivalTable> RivalTable::Load(int world, std::string& error) {
  // Checked here as well as in `parse`, because the path and the load error below already use the
  // index.
  if (!Worlds::valid(world)) {
    error = "rival table: world index " + std::to_string(world) + " is not 0 to 3";
    return nullptr;
  }
  const std::string path = resourcePath(world);
  const auto text = platform::Resources::Load<platform::TextAsset>(path);
  if (!text) {
    error = path + ": " + worldLabel(world) + ": the rival table cannot be loaded";
    return nullptr;
  }
  return parse(text->text, world, text->file, error);
}

std::shared_ptr<const RivalTable> RivalTable::parse(std::string_view text, int world, const std::string& file,
                                                    std::string& error) {
  if (!Worlds::valid(world)) {
    error = file + ": world index " + std::to_string(world) + " is not 0 to 3";
    return nullptr;
  }
  const std::string worldName = worldLabel(world);
  std::string xmlError;
  const auto doc = platform::XmlDocument::parse(text, file, xmlError);
  if (!doc) {
    error = xmlError + " (" + worldName + ")";
    return nullptr;
  }
  const platform::XmlElement root = doc->root();
  // Takes the level index from 0 and prints it from 1. Its null result becomes the return value of
  // `parse`.
  auto fail = [&](int line, int level, const std::string& reason) {
    error = file + ":" + std::to_string(line) + ": " + worldName + " level " + std::to_string(level + 1) + ": " + reason;
    return nullptr;
  };

  auto table = std::make_shared<RivalTable>();
  table->world = world;
  table->file = file;
  const auto levelNodes = root.childNodes();
  // The node's position is the level index, so a node of another kind is refused rather than
  // skipped; skipping would leave messages and indices out of step with the document.
  for (std::size_t li = 0; li < levelNodes.size(); ++li) {
    const int level = static_cast<int>(li);
    const platform::XmlNode& node = levelNodes[li];
    if (node.kind() != platform::XmlNodeKind::Element)
      return fail(node.line(), level,
                  std::string("child ") + std::to_string(li + 1) + " of <" + std::string(root.name()) +
                      ">: expected a level element, found " + platform::describe(node.kind()));
    const platform::XmlElement levelElement = node.element();
    const std::string levelTag = "<" + platform::escapedForLog(levelElement.name(), 40) + ">";
    if (level >= LEVELS_PER_WORLD)
      return fail(levelElement.line(), level,
                  levelTag + ": a world has " + std::to_string(LEVELS_PER_WORLD) + " levels, this is one more");

    std::vector<RivalEntry> entries;
    // Wider than a count, so that several huge counts cannot overflow the sum before it is
    // compared.
    std::int64_t rivals = 0;
    const auto entryNodes = levelElement.childNodes();
    for (std::size_t k = 0; k < entryNodes.size(); ++k) {
      const std::string entry = "entry " + std::to_string(k + 1);
      if (entryNodes[k].kind() != platform::XmlNodeKind::Element)
        return fail(entryNodes[k].line(), level,
                    entry + " of " + levelTag + ": expected a rival entry, found " + platform::describe(entryNodes[k].kind()));
      const platform::XmlElement e = entryNodes[k].element();
      const std::string where = entry + " <" + platform::escapedForLog(e.name(), 40) + ">";
      // Must come before `ANIMALS[k]` is read below, as k would be past its end.
      if (k >= Roster::ANIMALS.size())
        return fail(e.line(), level,
                    where + ": there are only " + std::to_string(Roster::ANIMALS.size()) + " rival kinds, one entry each");
      // Ensures that attributes 0 and 1 exist before they are read by position.
      if (e.attributeCount() != 2)
        return fail(e.line(), level,
                    where + ": expected 2 attributes (count, name), got " + std::to_string(e.attributeCount()));
      RivalEntry r;
      r.rosterIndex = static_cast<int>(k);
      const platform::XmlAttribute countAttr = e.attribute(0);
      if (!parseCount(countAttr.value, r.count))
        return fail(e.line(), level,
                    where + ": count (attribute 1, " + platform::quotedForLog(countAttr.name) +
                        ") is not a decimal integer: " + platform::quotedForLog(countAttr.value));
      r.name = lowerAscii(trim(e.attribute(1).value));
      // The name is a cross-check on the order: the position alone decides `rosterIndex`, so a
      // swapped pair of entries would otherwise get each other's base values. Case and outer
      // spaces do not matter.
      if (r.name != Roster::ANIMALS[k].kind)
        return fail(e.line(), level,
                    where + ": name (attribute 2) " + platform::quotedForLog(e.attribute(1).value) + " is not \"" +
                        Roster::ANIMALS[k].kind + "\", the kind of roster position " + std::to_string(k));
      // Negative counts are left out of the sum, because `racers` makes no rival from them. Counts
      // 8 and -1 are thus 8 rivals and fail, not 7.
      if (r.count > 0) rivals += r.count;
      entries.push_back(std::move(r));
    }
    if (entries.empty())
      return fail(levelElement.line(), level,
                  levelTag + ": no rival entries, expected " + std::to_string(RIVALS_PER_LEVEL) + " rivals");
    if (rivals != RIVALS_PER_LEVEL)
      return fail(levelElement.line(), level,
                  levelTag + ": the counts add up to " + std::to_string(rivals) + " rivals, expected exactly " +
                      std::to_string(RIVALS_PER_LEVEL));
    table->levels.push_back(std::move(entries));
  }
  // Too many levels were refused in the loop, so only too few remain. With 12 levels present the
  // message names level 13, the first one absent.
  if (table->levels.size() < static_cast<std::size_t>(LEVELS_PER_WORLD))
    return fail(root.line(), static_cast<int>(table->levels.size()),
                "missing: <" + std::string(root.name()) + "> holds " + std::to_string(table->levels.size()) + " of " +
                    std::to_string(LEVELS_PER_WORLD) + " levels");
  return table;
}

const std::vector<RivalEntry>& RivalTable::entries(int level) const {
  // Static, so the returned reference stays valid after the call.
  static const std::vector<RivalEntry> none;
  if (level < 0 || level >= static_cast<int>(levels.size())) return none;
  return levels[static_cast<std::size_t>(level)];
}

// Counts 3, 0 and 4 give three rivals of roster position 0 and four of position 2. Any level that
// came through `parse` gives exactly seven.
std::vector<RivalRacer> RivalTable::racers(int level) const {
  std::vector<RivalRacer> out;
  for (const RivalEntry& e : entries(level))
    for (int i = 0; i < e.count; ++i) out.push_back({e.rosterIndex, e.name});
  return out;
}

} // namespace GamePlay
