/*
 * Inspects a level template without changing it and returns one line of text for each problem
 * reported. A Checker first gathers the pieces of the known groups in template units, then looks
 * at the revival points, the finish and the ground line. Touching ground pieces are merged into
 * spans, and the gaps between spans are measured against jump, spring and fall limits. One class
 * serves both entry points: the full check keeps all reports, the blocker search only those marked
 * as stopping a race.
 */
#include "race/level_check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/physics/collider2d.h"
#include "platform/render/sprite_renderer.h"

namespace GamePlay {
namespace {

using platform::GameObject;
using platform::Vector3;

constexpr std::array<std::string_view, 9> kGroups{"GroundObject", "MarkObject",    "BoostObject",
                                                  "SpringsObject", "HoleObject",   "Coin",
                                                  "SkillObject",  "RevivalObject", "FinishObject"};
// Template x 1000 is world x 1000 / 100 - 4 = 6, and templateX turns 6 back into (6 + 4) * 100 =
// 1000.
constexpr float kUnitsPerWorld = 100;
constexpr float kTemplateX = -4; // world x of the template's origin
// Pieces closer than this (template units) count as touching.
constexpr float kJoin = 1;

constexpr float kTemplateY = 2.5f; // world y of the template's origin

bool isGroup(std::string_view name) { return std::find(kGroups.begin(), kGroups.end(), name) != kGroups.end(); }
float worldX(float templateX) { return templateX / kUnitsPerWorld + kTemplateX; }
float templateX(float world) { return (world - kTemplateX) * kUnitsPerWorld; }
float worldY(float templateY) { return templateY / kUnitsPerWorld + kTemplateY; }

std::string fmt(float v, int decimals = 1) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
  return buf;
}

/// An axis-aligned box in the root's space, template units.
struct Box {
  float minX, minY, maxX, maxY;
};

struct Piece {
  const GameObject* object;
  std::string label; // "<group>/<object>"
  Vector3 at;        // root space
  std::optional<Box> box;
};

// A stretch of ground without a gap, in template units. Its end pieces point into the lists made
// by collect, so those lists must not grow or move while spans are in use.
struct Span {
  float minX, maxX;
  float leftTop, rightTop;          // ground line at the span's ends
  const Piece* leftEnd = nullptr;   // the pieces that make those ends
  const Piece* rightEnd = nullptr;
};

class Checker {
public:
  // The template and the map name are held by reference and view, so both must stay alive until
  // run has returned.
  Checker(const GameObject& root, std::string_view mapName, bool blockersOnly)
      : root_(root), map_(mapName), blockersOnly_(blockersOnly) {}

  // Good for one call: the lists are kept and the reports are moved out at the end. The checks
  // need what collect gathers, and checkLine needs the finishX_ set by checkFinish to know which
  // gaps lie before the finish.
  std::vector<std::string> run() {
    collect();
    checkRevivals();
    checkFinish();
    checkLine();
    if (!blockersOnly_) checkPictures(root_);
    return std::move(out_);
  }

private:
  /// `blocks`: the race cannot be run to its end on such a level.
  void report(const std::string& where, const std::string& reason, bool blocks = false) {
    if (blockersOnly_ && !blocks) return;
    out_.push_back(std::string(map_) + ": " + (where.empty() ? "" : where + ": ") + reason);
  }

  Vector3 toRoot(const GameObject& o, Vector3 local) const {
    return root_.transform().InverseTransformPoint(o.transform().TransformPoint(local));
  }

  std::optional<Box> boxOf(const GameObject& o) const {
    const auto* c = o.GetComponent<platform::BoxCollider2D>();
    if (!c || c->size.x <= 0 || c->size.y <= 0) return std::nullopt;
    // Starts inside out so that the first corner sets all four limits. Taking all four corners in
    // root space gives the enclosing upright box when the object is turned or mirrored.
    Box b{1e30f, 1e30f, -1e30f, -1e30f};
    for (float sx : {-0.5f, 0.5f})
      for (float sy : {-0.5f, 0.5f}) {
        const Vector3 p = toRoot(o, {c->offset.x + sx * c->size.x, c->offset.y + sy * c->size.y, 0});
        b = {std::min(b.minX, p.x), std::min(b.minY, p.y), std::max(b.maxX, p.x), std::max(b.maxY, p.y)};
      }
    return b;
  }

  // Fills groups_ in child order, which checkRevivals compares with the order along the track.
  // Layers of the same name share one list. Hidden layers and pieces are reported but still
  // listed.
  void collect() {
    int revivalGroups = 0;
    for (std::size_t i = 0; i < root_.childCount(); ++i) {
      const GameObject& g = root_.child(i);
      if (!isGroup(g.name())) continue;
      const auto& t = g.transform();
      const Vector3 p = t.localPosition(), s = t.localScale();
      if (std::abs(p.x) > 1e-3f || std::abs(p.y) > 1e-3f || std::abs(t.localEulerAngles().z) > 1e-3f ||
          std::abs(s.x - 1) > 1e-4f || std::abs(s.y - 1) > 1e-4f)
        report(g.name(), "the group is moved, turned or scaled; groups sit at the template's origin (check the "
                         "layer's offset in Tiled)");
      // Without its ground or finish a race has no track or no end.
      const bool vital = g.name() == "GroundObject" || g.name() == "FinishObject";
      if (!g.activeSelf()) report(g.name(), "the layer is hidden; the race would build nothing from it", vital);
      if (g.name() == "RevivalObject" && ++revivalGroups == 2)
        report(g.name(), "a second RevivalObject layer; revival points belong in one, in track order");
      auto& list = groups_[g.name()];
      for (std::size_t k = 0; k < g.childCount(); ++k) {
        const GameObject& o = g.child(k);
        Piece piece{&o, g.name() + "/" + platform::escapedForLog(o.name()), toRoot(o, {}), boxOf(o)};
        if (!o.activeSelf()) report(piece.label, "hidden in the map; the race would not see it", vital);
        // A piece with no box is judged by its origin alone. The half unit of slack below is 0.005
        // world units, so rounding at the track's border is not reported.
        const float x0 = piece.box ? piece.box->minX : piece.at.x, x1 = piece.box ? piece.box->maxX : piece.at.x;
        if (x0 < templateX(LevelLimits::kTrackMinX) - 0.5f || x1 > templateX(LevelLimits::kTrackMaxX) + 0.5f)
          report(piece.label, "lies outside the track (world x " + fmt(LevelLimits::kTrackMinX) + " to " +
                                  fmt(LevelLimits::kTrackMaxX) + ", where the dead line catches falls)");
        if ((g.name() == "GroundObject" || g.name() == "HoleObject") && !piece.box)
          report(piece.label, "has no box shape; ground and hole pieces must be rectangles with a size", true);
        list.push_back(std::move(piece));
      }
    }
    if (!groups_.count("GroundObject") || groups_["GroundObject"].empty()) report("", "no GroundObject pieces", true);
  }

  // An absent group gives an empty list, so callers need no lookup test. Adding that entry leaves
  // references to other lists valid, as std::map does not move its elements.
  const std::vector<Piece>& group(const std::string& name) { return groups_[name]; }

  /// The ground piece under template x (with a margin in from its ends), or null.
  const Piece* groundUnder(float x, float margin) {
    const Piece* best = nullptr;
    for (const Piece& g : group("GroundObject"))
      if (g.box && x >= g.box->minX + margin && x <= g.box->maxX - margin && (!best || g.box->maxY > best->box->maxY))
        best = &g;
    return best;
  }

  void checkRevivals() {
    const auto& points = group("RevivalObject");
    if (points.empty()) {
      report("", "no revival point; a racer that falls would have nowhere to go", true);
      return;
    }
    if (points.size() < static_cast<std::size_t>(LevelLimits::kMinRevivalPoints))
      report("RevivalObject", "only " + std::to_string(points.size()) + " revival point" +
                                  (points.size() == 1 ? "" : "s") + "; a level needs at least " +
                                  std::to_string(LevelLimits::kMinRevivalPoints));
    float lastX = -1e30f;
    for (const Piece& p : points) {
      // Half a body width of margin means that the whole body must fit on one piece. A body 0.6
      // wide, for example, would need the point at least 30 units in from both ends.
      const Piece* ground = groundUnder(p.at.x, LevelLimits::kBodyWidth / 2 * kUnitsPerWorld);
      if (!ground)
        report(p.label, "is not over ground at world x " + fmt(worldX(p.at.x)) + "; a racer revived there would fall");
      else if (p.at.y < ground->box->maxY - 0.5f)
        report(p.label, "is below the top of " + ground->label + "; a racer revived there would be inside the ground");
      // A racer passing point i is sent to point i + 1 when it falls: the order is the track's.
      if (p.at.x < lastX) report(p.label, "comes before the previous revival point; keep them in track order");
      // Keeping the furthest x seen measures later points against the one furthest ahead: for 100,
      // 500, 300, 400, both 300 and 400 are reported.
      lastX = std::max(lastX, p.at.x);
    }
  }

  void checkFinish() {
    const auto& finishes = group("FinishObject");
    if (finishes.empty()) {
      report("", "no finish; the race could never end", true);
      return;
    }
    if (finishes.size() > 1) report("FinishObject", "more than one finish; the race ends at the first one touched");
    const Piece& f = finishes.front();
    finishX_ = f.at.x;
    if (std::abs(worldX(f.at.x) - LevelLimits::kFinishX) > LevelLimits::kFinishTolerance)
      report(f.label, "is at world x " + fmt(worldX(f.at.x)) + "; the finish belongs near x " +
                          fmt(LevelLimits::kFinishX) + " (the progress bar ends there)");
  }

  std::vector<Span> spans() {
    std::vector<const Piece*> grounds;
    for (const Piece& g : group("GroundObject"))
      if (g.box && g.object->activeSelf()) grounds.push_back(&g);
    std::sort(grounds.begin(), grounds.end(), [](const Piece* a, const Piece* b) { return a->box->minX < b->box->minX; });
    std::vector<Span> out;
    for (const Piece* g : grounds) {
      const Box& b = *g->box;
      // Pieces at 0 to 200, 200.5 to 400 and 600 to 800 give two spans, 0 to 400 and 600 to 800:
      // the 0.5 is within kJoin, the 200 is not. This needs the pieces sorted by left edge.
      if (!out.empty() && b.minX <= out.back().maxX + kJoin) {
        Span& s = out.back();
        // A piece lying wholly inside the span leaves its right end alone. When two pieces end at
        // the same x, the higher one gives the top that the gap checks measure from.
        if (b.maxX > s.maxX || (b.maxX == s.maxX && b.maxY > s.rightTop)) {
          s.rightTop = b.maxY;
          s.rightEnd = g;
        }
        s.maxX = std::max(s.maxX, b.maxX);
      } else {
        out.push_back({b.minX, b.maxX, b.maxY, b.maxY, g, g});
      }
    }
    return out;
  }

  void checkLine() {
    const std::vector<Span> line = spans();
    if (line.empty()) return;
    const float startMin = templateX(LevelLimits::kStartMinX), startMax = templateX(LevelLimits::kStartMaxX);
    const bool startCovered = std::any_of(line.begin(), line.end(), [&](const Span& s) {
      return s.minX <= startMin + kJoin && s.maxX >= startMax - kJoin;
    });
    if (!startCovered)
      report("GroundObject", "the start (world x " + fmt(LevelLimits::kStartMinX) + " to " +
                                 fmt(LevelLimits::kStartMaxX) + ") is not all over ground; racers start and "
                                 "revive there",
             true);
    // Without a finish, gaps are checked up to the end of the track. Those that begin at or beyond
    // this x are skipped, as they play no part in reaching the finish.
    const float end = finishX_.value_or(templateX(LevelLimits::kTrackMaxX));
    const float g = std::abs(root_.runtime().settings().gravity.y);
    for (std::size_t i = 0; i + 1 < line.size() && line[i].maxX < end; ++i) {
      checkGap(line[i], line[i + 1], g);
      if (!blockersOnly_) checkFall(line[i], line[i + 1], g); // a layout rule: none of it blocks a race
    }
    if (finishX_ && line.back().maxX < *finishX_)
      report("GroundObject", "the ground ends at world x " + fmt(worldX(line.back().maxX)) + ", before the finish",
             true);
  }

  // Checks first that rivals will notice the gap, then that the slowest animal can get across, by
  // double jump or by spring. A gap from template x 400 to 650 is 2.5 world units wide.
  void checkGap(const Span& left, const Span& right, float gravity) {
    const float a = left.maxX, b = right.minX;
    const std::string where = "the gap at world x " + fmt(worldX(a)) + " to " + fmt(worldX(b));
    const Piece* hole = nullptr;
    // A hole may fall short of each edge by 5 units. If several fit, the last in the list is the
    // one whose height is judged.
    for (const Piece& h : group("HoleObject"))
      if (h.box && h.box->minX <= a + kJoin * 5 && h.box->maxX >= b - kJoin * 5) hole = &h;
    if (!hole) {
      report("", where + " has no HoleObject across it; rivals jump only when they touch one");
    } else if (hole->box->maxY < left.rightTop - LevelLimits::kHoleDepth * kUnitsPerWorld) {
      report(hole->label, "its top is " + fmt((left.rightTop - hole->box->maxY) / kUnitsPerWorld) +
                              " world units below the ground; rivals would touch it too late to jump");
    }
    // The jump limits divide by gravity, so without it no reach can be worked out.
    if (gravity <= 0) return;
    const float width = (b - a) / kUnitsPerWorld;
    if (width <= LevelLimits::doubleJumpGap(gravity)) return;
    const Piece* spring = springBefore(a);
    if (!spring) {
      report("", where + " is " + fmt(width) + " wide; the slowest animal clears " +
                     fmt(LevelLimits::doubleJumpGap(gravity)) + " with a double jump: narrow it or put a "
                     "SpringsObject within " + fmt(LevelLimits::kSpringLead) + " before it");
      return;
    }
    const float reach = worldX(spring->at.x) + LevelLimits::springReach(gravity);
    if (worldX(b) > reach)
      report(spring->label, where + " is too wide for this spring: its launch carries the slowest animal to world x " +
                                fmt(reach));
  }

  /// The spring that launches racers over the gap starting at template x `a`, or null.
  const Piece* springBefore(float a) {
    // Picks the nearest spring at or before the edge, within kSpringLead of it; a spring past the
    // edge does not count.
    const Piece* spring = nullptr;
    for (const Piece& s : group("SpringsObject"))
      if (s.at.x <= a && s.at.x >= a - LevelLimits::kSpringLead * kUnitsPerWorld && (!spring || s.at.x > spring->at.x))
        spring = &s;
    return spring;
  }

  /// A fall into the gap must cost time: the racer stays in the gap (both walls reach the floor,
  /// so it cannot slide on under the track past revival points), comes back no further than just
  /// past the far edge, and loses at least kMinFallCost against a racer that crossed cleanly.
  void checkFall(const Span& left, const Span& right, float gravity) {
    const float a = left.maxX, b = right.minX;
    const std::string where = "the gap at world x " + fmt(worldX(a)) + " to " + fmt(worldX(b));
    const float lowest = LevelLimits::kFloorTop + LevelLimits::kBodyHeight;
    for (const Piece* wall : {left.rightEnd, right.leftEnd})
      if (wall && worldY(wall->box->minY) > lowest && shallowWalls_.insert(wall).second)
        report(wall->label, "its bottom is at world y " + fmt(worldY(wall->box->minY), 2) + ", above the floor under "
                            "the track (y " + fmt(LevelLimits::kFloorTop, 2) + "): a racer that falls into " + where +
                            " slides on under it, past the revival points beyond; let the ground reach down to y " +
                            fmt(lowest, 2) + " or lower");

    // The racer comes back at the point after the last one it touched, the one furthest along
    // before the edge (past the end of the list: the last point; before any: the level start).
    const auto& points = group("RevivalObject");
    // For points at 0, 500 and 900 and a gap from 600 to 800, the last one touched is index 1, so
    // the racer comes back at index 2, x 900. If the list ended at 500, the index would be held at
    // 1 and the racer sent back before the gap.
    std::optional<std::size_t> last;
    for (std::size_t i = 0; i < points.size(); ++i)
      if (points[i].at.x <= a && (!last || points[i].at.x >= points[*last].at.x)) last = i;
    const Piece* point = last ? &points[std::min(*last + 1, points.size() - 1)] : nullptr;
    const Vector3 at = point ? point->at : Vector3{0, 0, 0};
    const float backX = worldX(at.x);
    if (at.x > b + LevelLimits::kRevivalReach * kUnitsPerWorld) {
      report(point ? point->label : "RevivalObject",
             "a racer that falls into " + where + " comes back here, at world x " + fmt(backX) + ", " +
                 fmt((at.x - b) / kUnitsPerWorld) + " past its far edge: put a revival point within " +
                 fmt(LevelLimits::kRevivalReach) + " after the gap");
      return; // its cost says the same again
    }
    if (gravity <= 0 || at.x <= a) return; // sent back: the fall costs plenty
    const Piece* ground = groundUnder(at.x, 0);
    const float drop = ground ? std::max(0.0f, (at.y - ground->box->maxY) / kUnitsPerWorld) : 0;
    // A spring makes the clean crossing faster, so the same fall costs more against it.
    const float cross = LevelLimits::kSlowestSpeedX + (springBefore(a) ? LevelLimits::kSpringExtraX : 0);
    const float cost = LevelLimits::fallCost(worldX(a), worldY(left.rightTop), backX, drop, cross, gravity);
    if (cost < LevelLimits::kMinFallCost)
      report(point ? point->label : "RevivalObject",
             "a fall into " + where + " costs the slowest animal only " + fmt(cost, 2) +
                 " s against a clean crossing (" + fmt(LevelLimits::kMinFallCost, 2) +
                 " wanted): bring this revival point closer to the far edge");
  }

  // Walks the whole template depth first, groups unknown to collect included, and gives the path
  // of the first object that uses each missing picture. A sprite whose texture is the shared
  // placeholder counts as not found.
  void checkPictures(const GameObject& o, const std::string& path = "") {
    const auto missing = platform::Texture::placeholder();
    for (std::size_t i = 0; i < o.componentCount(); ++i)
      if (const auto* sr = dynamic_cast<const platform::SpriteRenderer*>(&o.componentAt(i)))
        if (sr->sprite && sr->sprite->texture == missing && reportedPictures_.insert(sr->sprite->name).second)
          report(path, "picture " + platform::quotedForLog(sr->sprite->name) + " not found");
    for (std::size_t i = 0; i < o.childCount(); ++i)
      checkPictures(o.child(i), (path.empty() ? "" : path + "/") + platform::escapedForLog(o.child(i).name()));
  }

  const GameObject& root_;
  std::string_view map_;
  bool blockersOnly_;
  std::map<std::string, std::vector<Piece>> groups_;
  std::optional<float> finishX_;
  std::set<std::string> reportedPictures_;
  std::set<const Piece*> shallowWalls_; // each reported once, not for both its gaps
  std::vector<std::string> out_;
};

} // namespace

float LevelLimits::doubleJumpGap(float gravity) {
  // Up to the top of the first jump, up again by a full jump, then down twice that height.
  const float rise = kSlowestSpeedY / gravity;
  // Gravity must be above zero. The last leg falls twice one jump's height and takes sqrt(2) times
  // rise. With speeds of 2 across and 5 up and gravity 10, rise is 0.5 and the distance 2 * 0.5 *
  // 3.41 = 3.41 before the body width comes off.
  return kSlowestSpeedX * rise * (2 + std::sqrt(2.0f)) - kBodyWidth;
}

// Distance from the spring to a landing at launch height, less a body width: vy / gravity seconds
// up and as long down again, at the boosted forward speed. Gravity must be above zero.
float LevelLimits::springReach(float gravity) {
  const float vx = kSlowestSpeedX + kSpringExtraX, vy = kSlowestSpeedY + kSpringExtraY;
  return vx * 2 * vy / gravity - kBodyWidth;
}

float LevelLimits::fallCost(float edgeX, float edgeTop, float revivalX, float drop, float crossSpeed, float gravity) {
  // Stepping off the edge is the quickest way down to the dead line.
  const float down = std::sqrt(2 * std::max(0.0f, edgeTop - kDeadLineTop) / gravity);
  const float land = std::sqrt(2 * std::max(0.0f, drop) / gravity);
  // The last term is the time a clean racer needs to reach the same point. With 1 s down, 2 s to
  // revive, no drop and a point 4 units on at speed 4, the cost is 1 + 2 + 0 - 1 = 2 s. A point
  // further on makes the fall cheaper.
  return down + kRevivalSeconds + land - (revivalX - edgeX) / crossSpeed;
}

std::vector<std::string> checkLevelTemplate(const platform::GameObject& root, std::string_view mapName) {
  return Checker(root, mapName, false).run();
}

// Runs without the fall and picture checks and drops reports that do not block; an empty result
// means that no blocker was found.
std::vector<std::string> findLevelBlockers(const platform::GameObject& root, std::string_view mapName) {
  return Checker(root, mapName, true).run();
}

} // namespace GamePlay
