#!/usr/bin/env python3
"""Writes the twenty level maps assets/Maps/<world><n>.tmx (Tiled 1.8 XML).

Each map is a whole track from the start line to the finish near world x 225: ground strips with
gaps, a hole across every gap, jump marks for the rivals, boosters, springs before the long gaps,
coins, skill boxes, revival points and scenery. Difficulty rises with the template number and the
world: more gaps, wider ones, springs over the longest, fewer coins on the running line.

A fall must cost time. The ground reaches down into the floor under the track, so a racer that
falls stays in its gap, and a revival point stands just past every gap, so it comes back at the
far edge; waiting two seconds there costs it more than a clean jump would have taken. Rivals
jump at every hole, and again when they drop back into it, which carries them over any gap a
player can jump: they fall only at trap gaps, where a jump mark far before the edge makes a kind
that takes it (a coin toss) spend its first jump too early. The first jungle levels aim their
traps at dogs, the starter animal's kind (see tools/levels/make_rivals.py).

Every track is driven through a small model of the race's movement before it is written (speeds of
the ten animals, double jumps, boosters, springs, the rivals' jumps at holes and marks), and a gap
that some racer cannot clear is narrowed (at its narrowest levelled, stripped of its mark, or at
last filled) until:
  - every rival kind clears every gap when it jumps at the marks (but for the trap gaps), and
    every gap but the wide ones when it jumps only at the holes;
  - every animal clears every gap as a careful player, with and without upgrades, and as the
    game's bot plays it (--autoplay: a second jump whenever it comes down over a gap), for which
    the layout leaves room to land after every gap and before every spring.

Usage:
  python3 tools/levels/make_levels.py            # all twenty maps, and a summary
  python3 tools/levels/make_levels.py desert3    # one map
  python3 tools/levels/make_levels.py --check    # model the maps, write nothing; fail if a
                                                 # committed map differs from what it would write
"""
import math
import multiprocessing
import os
import random
import re
import sys
from xml.sax.saxutils import quoteattr

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MAPS_DIR = os.path.join(ROOT, "assets", "Maps")
ART_DIR = os.path.join(ROOT, "art")

WORLDS = ["jungle", "southpole", "desert", "volcano"]
SKY = {"jungle": "#3fb8f0", "southpole": "#4aa8ec", "desert": "#f39a45", "volcano": "#2a0c1c"}
PROPS = {
    "jungle": ["palm", "bush", "flower", "mossy_rock"],
    "southpole": ["snow_pine", "igloo", "ice_crystal", "ice_block"],
    "desert": ["cactus", "barrel_cactus", "rock", "sign"],
    "volcano": ["dead_tree", "lava_vent", "fire_crystal", "lava_rock"],
}

# Placement of the template in the race: world = map pixel / 100 + (-4, 2.5), y flipped.
PX = 100
ORIGIN_X, ORIGIN_Y = -4.0, 2.5
TRACK_END = 244.5      # the dead line and floor reach world x 245
FINISH_X = 225.0
START_VIEW_END = 5.0   # the view before the race starts reaches x 4 (coins and boxes spin)
GROUND_TOP = -1.0      # the racers start standing at y -0.9 (their feet 0.03 lower)
# Ground pieces reach down into the floor under the track (its top at y -5.75): a racer that
# falls into a gap stays between its walls instead of sliding on under the next piece, past the
# revival points beyond it.
GROUND_BOTTOM = -6.0
DEAD_LINE_TOP = -3.15

# Movement (world units, seconds): the ten kinds' speeds and jumps, and what boosters and springs add.
GRAVITY = 9.81
KINDS = [((150 + 10 * k) / 50.0, (250 + 10 * k) / 50.0) for k in range(10)]
SLOWEST = KINDS[0]
BOOST_X, BOOST_Y, BOOST_TIME = 3.0, 1.0, 2.0
SPRING_X, SPRING_Y = 4.0, 2.0
RADIUS, FOOT = 0.3, 0.03     # the body's circle, and how far its bottom hangs below the origin
DT = 1.0 / 60

# The player's animals with no upgrades: the layout leaves room for them to land after jumping
# twice where once would do (as the game's bot does). Fully upgraded ones (+40 on speed and
# jump) are driven through the track as careful players.
PLAYERS = [((150 + 10 * k) / 50.0, (250 + 10 * k) / 50.0) for k in range(10)]
UPGRADED = [((190 + 10 * k) / 50.0, (290 + 10 * k) / 50.0) for k in range(10)]


def lead(vx):
    """How far before an edge a player takes off (the game's bot does so too)."""
    return max(0.25, 0.12 * vx)


def overshoot(w):
    """How far past the far edge of a gap of width w a player can land: one that is still over
    the gap when it starts to come down jumps again there and flies on; 0 if no player does."""
    far = 0.0
    for vx, vy in PLAYERS:
        reach = 2 * vx * vy / GRAVITY          # one jump, back to the height it started at
        if reach / 2 - lead(vx) < w:
            far = max(far, (1 + 1 / math.sqrt(2)) * reach - lead(vx) - w)
    return far


def spring_overshoot(w):
    """How far past the far edge of a spring gap of width w a player lands: a launched racer
    takes no jump before it lands (the spring sits 1.4 before the edge, its top 0.6 up)."""
    far = 0.0
    for vx, vy in PLAYERS:
        vx, vy = vx + SPRING_X, vy + SPRING_Y
        far = max(far, vx * (vy + math.sqrt(vy * vy + 2 * GRAVITY * SPRING_H)) / GRAVITY - 1.4 - w)
    return far


# Item shapes (world units). Boosters, springs and skill boxes are placed by their top-left corner.
BOOSTER_W, BOOSTER_H, BOOSTER_LIFT = 0.9, 0.2, 0.06
SPRING_W, SPRING_H = 0.4, 0.6
SKILL_W = 0.4
COIN_LIFT = 0.3        # a coin on the running line is this far above the ground
HOLE_DROP, HOLE_H = 0.04, 1.0

# A racer falling into a gap comes back this far past the gap's far edge.
REVIVAL_PAST = 0.4

PLAIN, WIDE, SPRING, TRAP = "plain", "wide", "spring", "trap"
# Trap gaps: long gaps with their jump mark far before the edge. A rival jumps at a hole, and again
# when it drops back into it, which carries every kind over any gap a player can jump; but one
# that takes the mark (a coin toss) spends its first jump there. The kinds whose mark jump comes
# down just past the edge have one jump left from there and fall short; slower kinds land before
# the edge and faster ones fly far enough. Per world: the kind aimed at, the gaps' widths and the
# mark's distance before the edge, as measured in the race (the dog falls for marks 1.9 to 2.5
# before a gap of 4.2, the hedgehog for 2.3 to 2.8 before one of 4.5).
TRAPS = {
    "jungle": (0, (4.1, 4.35), 2.2),       # dog
    "southpole": (1, (4.45, 4.55), 2.6),   # hedgehog
    "desert": (1, (4.45, 4.55), 2.6),
    "volcano": (1, (4.45, 4.55), 2.6),
}
TRAP_KIND_NAMES = ["dog", "hedgehog"]
# Trap gaps per map number.
TRAP_COUNT = {
    "jungle": [5, 5, 6, 6, 6],
    "southpole": [3, 3, 4, 4, 4],
    "desert": [3, 3, 3, 4, 4],
    "volcano": [3, 3, 3, 3, 3],
}
# A rival that jumps at a mark still touches the marks it flies past, and jumps again at each: a
# gap gets a mark only when the ground before it is longer than the fastest kind's jump.
ISLAND_FOR_MARK = 6.8


def px_x(x):
    return int(round((x - ORIGIN_X) * PX))


def px_y(y):
    return int(round((ORIGIN_Y - y) * PX))


def svg_size(path):
    """Logical size of a picture from its SVG source, or None."""
    try:
        with open(os.path.join(ART_DIR, path + ".svg"), encoding="utf-8") as f:
            head = f.read(400)
    except OSError:
        return None
    m = re.search(r'width="([0-9.]+)" height="([0-9.]+)"', head)
    return (float(m.group(1)) / PX, float(m.group(2)) / PX) if m else None


# -- the track ---------------------------------------------------------------------------------

class Gap:
    def __init__(self, kind, a, b, left_top, right_top):
        self.kind, self.a, self.b = kind, a, b
        self.left_top, self.right_top = left_top, right_top
        self.mark = None       # world x of the rivals' jump mark
        self.spring = None     # world x of the spring's left side

    @property
    def width(self):
        return self.b - self.a


class Track:
    def __init__(self, name, world, number, difficulty):
        self.name, self.world, self.number, self.difficulty = name, world, number, difficulty
        self.pieces = []       # [x0, x1, top]
        self.gaps = []
        self.boosters = []     # (x left, top of the pad)
        self.coins = []        # (x, y) centres
        self.skills = []       # (x left, y top)
        self.revivals = []     # (x, y)
        self.props = []        # (name, x, ground top)
        self.finish = None     # (x, y)
        self.line_coins = 0    # coins on the running line

    def top_at(self, x):
        for x0, x1, top in self.pieces:
            if x0 <= x <= x1:
                return top
        return None

    def rebuild_pieces(self, start_top):
        """Ground pieces from the gaps: one piece before the first gap, one between each two, one after."""
        self.pieces = []
        x, top = -5.0, start_top
        for g in self.gaps:
            self.pieces.append([x, g.a, top])
            x, top = g.b, g.right_top
        self.pieces.append([x, TRACK_END, top])


def lerp(a, b, t):
    return a + (b - a) * t


def plan(d, traps, rng):
    """The gaps' kinds in track order, and which runs after them are short islands. The counts
    rise with the difficulty d (0 to 1): gaps from 10 to 20, wide ones from 0 to 7, springs
    from 0 to 3; `traps` of the wide ones, or of the plain ones past those, are trap gaps."""
    count = int(round(10 + 10 * d))
    springs = int(round(0.5 + 2.6 * d)) if d >= 0.1 else 0
    wides = int(round(7 * d)) if d >= 0.18 else 0
    wides = max(0, wides - traps)
    islands = int(round(count * (0.08 + 0.22 * d)))
    for _ in range(1000):
        kinds = [SPRING] * springs + [WIDE] * wides + [TRAP] * traps + [PLAIN] * (count - springs - wides - traps)
        rng.shuffle(kinds)
        # The first two gaps are plain ones, a spring is followed by a plain gap, and no two
        # springs meet.
        if kinds[:2] != [PLAIN, PLAIN] or any(a == SPRING and b != PLAIN for a, b in zip(kinds, kinds[1:])):
            continue
        # An island (a short run) lies between two plain gaps, never two in a row: a racer that
        # needed both its jumps for a wider gap would fly over the island into the next one.
        spots = [i for i in range(count - 1) if kinds[i] == PLAIN and kinds[i + 1] == PLAIN]
        rng.shuffle(spots)
        chosen = set()
        for i in spots:
            if len(chosen) == islands:
                break
            if i - 1 not in chosen and i + 1 not in chosen:
                chosen.add(i)
        return kinds, chosen
    raise SystemExit("no plan fits")


def lay_out(track, rng):
    """Gaps and ground along the track; items come later."""
    d = track.difficulty
    kinds, islands = plan(d, TRAP_COUNT[track.world][track.number - 1], rng)
    trap_widths = TRAPS[track.world][1]
    widths = []
    for kind in kinds:
        if kind == TRAP:
            widths.append(rng.uniform(*trap_widths))
        elif kind == SPRING:
            widths.append(rng.uniform(4.8 + 0.4 * d, min(6.5, 5.2 + 1.3 * d)))
        elif kind == WIDE:
            widths.append(rng.uniform(2.8 + 0.3 * d, min(4.2, 3.2 + 1.0 * d)))
        else:
            widths.append(rng.uniform(1.0 + 0.9 * d, min(2.6, 1.5 + 1.1 * d)))
    # The runs between the gaps: a player must be able to land on each after jumping the gap
    # before it twice, and after a spring, which launches it too far for a jump; islands are
    # short, so the gap before one is too narrow to need a second jump; the run before a spring
    # lets a player land before it; the run before a wide gap has room for a jump mark.
    first = rng.uniform(8.0, 10.0)             # the first edge: the start line runs to 1.4
    last_edge = FINISH_X - 8.0
    runs_min, weights, fixed = [], [], []
    for i in range(len(kinds) - 1):
        if i in islands:
            widths[i] = min(widths[i], rng.uniform(0.8, 1.1))
            fixed.append(max(rng.uniform(3.2, 4.2), overshoot(widths[i]) + 0.5))
            runs_min.append(0.0)
            weights.append(0.0)
            continue
        low = max(4.5, overshoot(widths[i]) + 0.5)
        if kinds[i] == SPRING:
            low = max(13.0, spring_overshoot(widths[i]) + 0.8)
        if kinds[i + 1] == SPRING:
            low = max(low, overshoot(widths[i]) + 1.4 + SPRING_W + 0.8)
        if kinds[i + 1] == WIDE:
            low = max(low, ISLAND_FOR_MARK + 0.3)
        if kinds[i + 1] == TRAP:
            low = max(low, ISLAND_FOR_MARK + 0.3)
        fixed.append(0.0)
        runs_min.append(low)
        weights.append(rng.uniform(0.6, 1.4))
    spare = last_edge - first - sum(widths) - sum(fixed) - sum(runs_min)
    if spare < 0:
        raise SystemExit("%s: the gaps do not fit on the track" % track.name)
    total_w = sum(weights) or 1.0
    x, top = first, GROUND_TOP
    for i, kind in enumerate(kinds):
        new_top = top
        # A trap's far side is level with its near one: the mark's distance is measured so.
        if i > 0 and kind != TRAP and rng.random() < 0.12 + 0.33 * d:
            new_top = round(min(-0.6, max(-1.4, top + rng.choice([-0.4, -0.3, -0.2, 0.2, 0.3]))), 2)
        track.gaps.append(Gap(kind, round(x, 2), round(x + widths[i], 2), top, new_top))
        top = new_top
        if i < len(kinds) - 1:
            x += widths[i] + fixed[i] + runs_min[i] + spare * weights[i] / total_w
    track.rebuild_pieces(GROUND_TOP)


def retop(track):
    """Each gap's near side is the ground line left by the gap before it."""
    top = GROUND_TOP
    for g in track.gaps:
        g.left_top = top
        top = g.right_top


def place_gap_items(track, rng):
    prev_b = -5.0
    for g in track.gaps:
        if g.kind == SPRING:
            g.spring = round(g.a - 1.4, 2)
            g.mark = None                      # a rival jumping at a mark would skip the spring
        elif g.kind == TRAP:
            g.mark = round(g.a - TRAPS[track.world][2], 2)
        elif g.a - prev_b >= ISLAND_FOR_MARK:
            g.mark = round(g.a - rng.uniform(0.5, 1.1), 2)
        prev_b = g.b


# -- the movement model -------------------------------------------------------------------------

def circle_hits_rect(cx, cy, x0, y0, x1, y1, skin=0.01):
    nx, ny = min(max(cx, x0), x1), min(max(cy, y0), y1)
    return (cx - nx) ** 2 + (cy - ny) ** 2 < (RADIUS + skin) ** 2


class Racer:
    """One animal on the track, after the race's rules: velocities are set on a jump or a landing
    and left to gravity in between; two jumps between landings; boosters and springs."""

    def __init__(self, track, kind, policy):
        self.t = track
        self.vx0, self.vy0 = kind
        self.policy = policy                   # "marks", "holes" (rivals), "player", "bot"
        self.x, self.feet = -3.5, GROUND_TOP + 0.07
        self.vx = self.vy = 0.0
        self.state = "jumping"
        self.step_jump = 2
        self.booster = 0.0
        self.sprung = False
        self.on_ground = False
        self.inside = set()                    # triggers being touched
        self.since_jump = 1.0
        self.falls = []                        # gaps fallen into
        self.path = []                         # (x, centre y) each step

    def jump(self):
        if self.step_jump > 0:
            self.state, self.sprung = "jump", False
            self.step_jump -= 1
            self.since_jump = 0.0

    def triggers(self):
        cx, cy = self.x, self.feet + RADIUS
        now = set()
        for i, g in enumerate(self.t.gaps):
            if g.b + 1.0 < cx:
                continue
            if g.a - 2.0 > cx:
                break
            if g.mark is not None and abs(cx - g.mark) < 0.1 + RADIUS:
                now.add(("mark", i))
            if circle_hits_rect(cx, cy, g.a, g.left_top - HOLE_DROP - HOLE_H, g.b, g.left_top - HOLE_DROP):
                now.add(("hole", i))
            if g.spring is not None and circle_hits_rect(cx, cy, g.spring, g.left_top, g.spring + SPRING_W,
                                                         g.left_top + SPRING_H):
                now.add(("spring", i))
        for i, (bx, btop) in enumerate(self.t.boosters):
            if abs(bx - cx) > 2.0:
                continue
            if circle_hits_rect(cx, cy, bx, btop - BOOSTER_H, bx + BOOSTER_W, btop):
                now.add(("boost", i))
        for kind, i in sorted(now - self.inside):
            rival = self.policy not in ("player", "bot")
            if kind == "mark" and self.policy == "marks" and not self.booster and not self.sprung:
                self.jump()
            elif kind == "hole" and rival:
                self.jump()
            elif kind == "boost":
                self.booster, self.sprung, self.step_jump = BOOST_TIME, False, 2
            elif kind == "spring":
                self.booster, self.sprung, self.state, self.step_jump = 0.0, True, "jump", 2
        self.inside = now

    def ground(self):
        """Contacts with the ground pieces, as a circle against boxes: standing on a top, or pushed
        off a corner or a side. Touching any piece after touching none is a landing."""
        touching = False
        for x0, x1, top in self.t.pieces:
            if x1 + 1.0 < self.x:
                continue
            if x0 - 1.0 > self.x:
                break
            cx, cy = self.x, self.feet + RADIUS
            nx, ny = min(max(cx, x0), x1), min(cy, top)
            dx, dy = cx - nx, cy - ny
            d2 = dx * dx + dy * dy
            if d2 >= RADIUS * RADIUS:
                continue
            touching = True
            if d2 < 1e-12:
                n = (0.0, 1.0)                 # sank into the top: back up
                nx, ny = cx, top
            else:
                dist = math.sqrt(d2)
                n = (dx / dist, dy / dist)
            self.x, self.feet = nx + n[0] * RADIUS, ny + n[1] * RADIUS - RADIUS
            vn = self.vx * n[0] + self.vy * n[1]
            if vn < 0:
                self.vx, self.vy = self.vx - vn * n[0], self.vy - vn * n[1]
        if touching and not self.on_ground:
            self.step_jump, self.state, self.sprung = 2, "run", False
        elif not touching and self.on_ground and self.state == "run":
            self.state = "jumping"
        self.on_ground = touching

    def player_controls(self):
        gap = next((g for g in self.t.gaps if g.b > self.x), None)
        if gap is None:
            return
        if self.policy == "bot":
            # The game's own bot (--autoplay): it takes off a little before every edge while it
            # has both jumps, and jumps again whenever it comes down over a gap.
            if self.step_jump == 2 and not self.sprung and -0.2 < gap.a - self.x < lead(self.vx) \
                    and self.since_jump > 0.2:
                self.jump()
            elif self.step_jump == 1 and gap.a - 0.1 < self.x < gap.b and self.vy < 0 and self.since_jump > 0.25:
                self.jump()
            return
        if self.since_jump < 0.2:
            return
        if self.on_ground and not self.sprung and gap.spring is None and gap.a - 0.25 <= self.x < gap.a:
            self.jump()                        # take off at the edge
        elif self.step_jump >= 1 and not self.on_ground and gap.a < self.x < gap.b and self.vy < 0:
            drop = self.feet - gap.right_top
            if drop < 0 or self.x + self.vx * (self.vy + math.sqrt(self.vy ** 2 + 2 * GRAVITY * drop)) / GRAVITY \
                    < gap.b + 0.3:
                self.jump()                    # falling short over the gap: the second jump

    def run(self):
        t = 0.0
        best_x, best_t = self.x, 0.0
        while self.x < FINISH_X + 1.0:
            t += DT
            if t > 400:
                return "stuck"
            # physics step
            self.vy -= GRAVITY * DT
            self.x += self.vx * DT
            self.feet += self.vy * DT
            self.ground()
            self.triggers()
            if self.x > best_x + 0.05:
                best_x, best_t = self.x, t
            elif t - best_t > 3.0:
                self.feet = DEAD_LINE_TOP - 1      # caught on a corner: as good as fallen
            if self.feet < DEAD_LINE_TOP:
                gi = next((i for i, g in enumerate(self.t.gaps) if g.a - 0.5 <= self.x <= g.b + 0.5), None)
                self.falls.append(gi)
                if gi is None:
                    return "fell at %.1f" % self.x
                g = self.t.gaps[gi]
                self.x, self.feet = g.b + REVIVAL_PAST, g.right_top + 0.05   # the revival point after it
                self.vx = self.vy = 0.0
                self.state, self.step_jump, self.booster, self.sprung = "jumping", 2, 0.0, False
                self.inside = set()
                best_x, best_t = self.x, t
                continue
            # the animal's update
            self.since_jump += DT
            if self.policy in ("player", "bot"):
                self.player_controls()
            boosted = self.booster > 0
            if self.state == "jump":
                if boosted:
                    self.vx, self.vy = self.vx0 + BOOST_X, self.vy0 + BOOST_Y
                elif self.sprung:
                    self.vx, self.vy = self.vx0 + SPRING_X, self.vy0 + SPRING_Y
                else:
                    self.vx, self.vy = self.vx0, self.vy0
                self.state = "jumping"
            elif self.state == "run":
                self.vx, self.vy = self.vx0 + (BOOST_X if boosted else 0.0), 0.0
                self.state = "jumping"
            if boosted:
                self.booster = max(0.0, self.booster - DT)
            self.path.append((self.x, self.feet + RADIUS))
        return None


def drive(track):
    """Problems found by driving the track: (gap index or None, text)."""
    problems = []
    for k, kind in enumerate(KINDS):
        for policy in ("marks", "holes"):
            r = Racer(track, kind, policy)
            end = r.run()
            if end:
                problems.append((None, "kind %d (%s): %s" % (k, policy, end)))
            for gi in r.falls:
                # Falls at a trap's mark are its point; the model is no judge of which kinds fall.
                if gi is not None and not (policy == "holes" and track.gaps[gi].kind == WIDE) \
                        and not (policy == "marks" and track.gaps[gi].kind == TRAP):
                    problems.append((gi, "kind %d jumping at %s falls" % (k, policy)))
    # Players: each animal, as the bot jumps, and as a careful player with and without upgrades.
    # The careful slowest one's flight lays out the coins over the gaps.
    path = None
    for policy, animals in (("player", [SLOWEST]), ("bot", PLAYERS), ("player", PLAYERS[1:] + UPGRADED)):
        for vx, vy in animals:
            r = Racer(track, (vx, vy), policy)
            end = r.run()
            if path is None:
                path = r.path
            who = "player %.1f/%.1f (%s)" % (vx, vy, policy)
            if end:
                problems.append((None, who + ": " + end))
            for gi in r.falls:
                problems.append((gi, who + " falls"))
    return problems, path


FLOOR = {PLAIN: 0.8, WIDE: 2.0, SPRING: 3.5, TRAP: 4.0}


def make_playable(track):
    """Mends every gap that some racer cannot clear until all can: narrows it, then, at its
    narrowest, levels the ground across it, then takes its mark away, and at last fills it."""
    for _ in range(300):
        problems, _ = drive(track)
        if not problems:
            return
        bad = sorted({gi for gi, _ in problems if gi is not None})
        if not bad:
            raise SystemExit("%s: %s" % (track.name, problems[0][1]))
        gi = bad[0]                            # mend the first: later falls may follow from it
        g = track.gaps[gi]
        if g.width > FLOOR[g.kind] + 1e-6:
            g.b = round(g.b - 0.1, 2)
        elif g.kind == TRAP:
            raise SystemExit("%s: the trap at %.1f cannot be mended: %s" % (
                track.name, g.a, [t for i, t in problems if i == gi][0]))
        elif g.right_top != g.left_top:
            g.right_top = g.left_top
            retop(track)
        elif g.mark is not None:
            g.mark = None
        else:
            del track.gaps[gi]                 # nothing else helps: fill it with ground
            retop(track)
        track.rebuild_pieces(GROUND_TOP)
    raise SystemExit(track.name + ": the gaps did not settle")


# -- items --------------------------------------------------------------------------------------

def runs(track):
    """The ground between gaps: (x0, x1, top), the start piece from past the first view on (the
    race waits for its first tap on a still picture: nothing that spins may show there)."""
    out = []
    for i, (x0, x1, top) in enumerate(track.pieces):
        out.append((max(x0, START_VIEW_END) if i == 0 else x0, min(x1, FINISH_X - 1.0), top))
    return [r for r in out if r[1] - r[0] > 0.5]


def place_boosters(track, rng):
    """Boosters on some long runs, well before the next edge."""
    d = track.difficulty
    pieces = track.pieces
    for i, (x0, x1, top) in enumerate(runs(track)):
        # A boosted racer flies far off the next edge: the ground after that gap must be long.
        after = pieces[i + 1][1] - pieces[i + 1][0] if i + 1 < len(pieces) else 99.0
        # A boosted rival takes no mark: none on the run up to a trap.
        trap_ahead = any(g.kind == TRAP and abs(g.a - x1) < 0.05 for g in track.gaps)
        if x1 - x0 >= 7.0 and after >= 12.0 and rng.random() < 0.5 - 0.2 * d and not trap_ahead:
            track.boosters.append((round(rng.uniform(x0 + 1.5, x1 - 4.5), 2), round(top + BOOSTER_LIFT, 2)))


def place_items(track, rng, path):
    d = track.difficulty
    # Revival points: one near the start, then one just past every gap, so that a racer who falls
    # into a gap comes back at its far edge and no further: the fall costs its two seconds.
    track.revivals.append((4.5, GROUND_TOP + 0.05))
    for g in track.gaps:
        track.revivals.append((round(g.b + REVIVAL_PAST, 2), round(g.right_top + 0.05, 2)))
    track.finish = (FINISH_X, track.top_at(FINISH_X) + 0.0)

    busy = []  # x ranges that already hold an item on the running line

    def free(x0, x1):
        return all(x1 < b0 or x0 > b1 for b0, b1 in busy)

    for g in track.gaps:
        busy.append((g.a - 1.6, g.a))          # the mark or spring before the edge

    # Coins over the gaps along the player's own flight, so every arc can be taken.
    for gi, g in enumerate(track.gaps):
        if rng.random() > 0.7 - 0.3 * d:
            continue
        xs = [x for x in frange(g.a - 0.2, g.b + 0.4, 0.5)]
        for x in xs:
            y = path_height(path, x)
            if y is not None:
                track.coins.append((round(x, 2), round(y, 2)))

    for bx, _ in track.boosters:
        busy.append((bx - 0.2, bx + BOOSTER_W + 0.2))

    # Coin lines on the running line, a budget that shrinks as the levels get harder.
    budget = int(round(60 - 45 * d))
    candidates = [r for r in runs(track) if r[1] - r[0] >= 4.5]
    rng.shuffle(candidates)
    for x0, x1, top in candidates:
        count = min(rng.randint(4, 8), budget - track.line_coins)
        length = (count - 1) * 0.45
        if count < 3 or x1 - x0 - 2.0 < length:
            continue
        start = rng.uniform(x0 + 1.0, x1 - 1.0 - length)
        for i in range(count):
            track.coins.append((round(start + i * 0.45, 2), round(top + COIN_LIFT, 2)))
            track.line_coins += 1

    # High arcs on long runs, for a double jump.
    for x0, x1, top in runs(track):
        if x1 - x0 >= 9.0 and rng.random() < 0.25 + 0.35 * d:
            cx = rng.uniform(x0 + 3.5, x1 - 3.5)
            peak = rng.uniform(1.5, 2.1)
            for i in range(-3, 4):
                track.coins.append((round(cx + i * 0.42, 2), round(top + COIN_LIFT + peak - 0.05 * i * i, 2)))

    # Skill boxes, about one every 30 units: low ones are run into, high ones need a jump.
    next_x = rng.uniform(18.0, 26.0)
    for x0, x1, top in runs(track):
        while next_x < x0:
            next_x += 4.0
        if x1 - x0 >= 3.0 and x0 + 1.0 <= next_x <= x1 - 1.5 and free(next_x - 0.3, next_x + SKILL_W + 0.3):
            high = rng.random() < 0.3 + 0.4 * d
            bottom = top + (1.05 if high else 0.15)
            track.skills.append((round(next_x, 2), round(bottom + SKILL_W, 2)))
            busy.append((next_x - 0.3, next_x + SKILL_W + 0.3))
            next_x += rng.uniform(26.0, 36.0)

    # Scenery on the ground strips, behind the track.
    names = PROPS[track.world]
    for x0, x1, top in track.pieces:
        x = x0 + rng.uniform(0.5, 2.5)
        while x < x1:
            name = rng.choice(names)
            size = svg_size("Textures/Game/%s/%s" % (track.world, name)) or (1.0, 1.0)
            half = size[0] / 2
            if x - half >= x0 + 0.35 and x + half <= x1 - 0.35 and -4.5 < x < TRACK_END - 1:
                track.props.append((name, round(x, 2), top))
            x += size[0] + rng.uniform(1.5, 6.0 - 2.5 * d)


def frange(a, b, step):
    x = a
    while x <= b + 1e-9:
        yield x
        x += step


def path_height(path, x):
    """Height of the player's flight where it passes x (the first time), or None."""
    for (xa, ya), (xb, yb) in zip(path, path[1:]):
        if xa <= x <= xb and xb > xa:
            return ya + (yb - ya) * (x - xa) / (xb - xa)
    return None


# -- writing ------------------------------------------------------------------------------------

class Writer:
    def __init__(self):
        self.next_id = 1
        self.lines = []

    def obj(self, x, y, w=None, h=None, name="", props=()):
        oid = self.next_id
        self.next_id += 1
        attrs = ' id="%d"' % oid
        if name:
            attrs += " name=%s" % quoteattr(name)
        attrs += ' x="%d" y="%d"' % (x, y)
        if w is not None:
            attrs += ' width="%d" height="%d"' % (w, h)
        body = []
        if props:
            body.append("   <properties>")
            for pname, ptype, value in props:
                t = "" if ptype == "string" else ' type="%s"' % ptype
                body.append("    <property name=%s%s value=%s/>" % (quoteattr(pname), t, quoteattr(str(value))))
            body.append("   </properties>")
        if w is None:
            body.append("   <point/>")
        self.lines.append("  <object%s>" % attrs)
        self.lines.extend(body)
        self.lines.append("  </object>")


def props_xml(props, indent):
    out = [indent + "<properties>"]
    for pname, ptype, value in props:
        t = "" if ptype == "string" else ' type="%s"' % ptype
        out.append(indent + " <property name=%s%s value=%s/>" % (quoteattr(pname), t, quoteattr(str(value))))
    out.append(indent + "</properties>")
    return out


def to_tmx(track):
    w = Writer()
    layers = []   # (name, colour, properties, object lines)

    def layer(name, colour, props, fill):
        start = len(w.lines)
        fill()
        layers.append((name, colour, props, w.lines[start:]))
        del w.lines[start:]

    def scenery():
        for name, x, top in track.props:
            w.obj(px_x(x), px_y(top), name=name,
                  props=[("sprite", "string", "Textures/Game/%s/%s" % (track.world, name))])

    def grounds():
        for x0, x1, top in track.pieces:
            w.obj(px_x(x0), px_y(top), px_x(x1) - px_x(x0), px_y(GROUND_BOTTOM) - px_y(top))

    def holes():
        for g in track.gaps:
            top = g.left_top - HOLE_DROP
            w.obj(px_x(g.a), px_y(top), px_x(g.b) - px_x(g.a), int(round(HOLE_H * PX)))

    def marks():
        for g in track.gaps:
            if g.mark is not None:
                w.obj(px_x(g.mark), px_y(g.left_top))

    def boosters():
        for x, top in track.boosters:
            w.obj(px_x(x), px_y(top))

    def springs():
        for g in track.gaps:
            if g.spring is not None:
                w.obj(px_x(g.spring), px_y(g.left_top + SPRING_H))

    def coins():
        for x, y in sorted(track.coins):
            w.obj(px_x(x), px_y(y))

    def skills():
        for x, y in track.skills:
            w.obj(px_x(x), px_y(y))

    def revivals():
        for x, y in track.revivals:
            w.obj(px_x(x), px_y(y))

    def finish():
        w.obj(px_x(track.finish[0]), px_y(track.finish[1]))

    layer("Scenery", "#8a8a8a", [("sortingLayer", "string", "Map"), ("order", "int", -10)], scenery)
    layer("GroundObject", "#7a4a24", [], grounds)
    layer("HoleObject", "#d02020", [], holes)
    layer("MarkObject", "#ff8c00", [], marks)
    layer("RevivalObject", "#20a0ff", [("sprite", "string", "Textures/items/revival_flag"), ("order", "int", -5)],
          revivals)
    layer("FinishObject", "#ffffff", [("sprite", "string", "Textures/items/finish_flag"), ("order", "int", -5)],
          finish)
    layer("BoostObject", "#2fd4ff", [], boosters)
    layer("SpringsObject", "#ff4d4d", [], springs)
    layer("SkillObject", "#b77bff", [], skills)
    layer("Coin", "#ffd23a", [], coins)

    width_tiles = int(math.ceil((TRACK_END - ORIGIN_X) * PX / 100.0))
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" '
           'width="%d" height="9" tilewidth="100" tileheight="100" infinite="0" backgroundcolor="%s" '
           'nextlayerid="%d" nextobjectid="%d">' % (width_tiles, SKY[track.world], len(layers) + 1, w.next_id)]
    out += props_xml([("ground", "string", "Textures/Game/%s/ground" % track.world)], " ")
    for i, (name, colour, props, lines) in enumerate(layers):
        out.append(' <objectgroup id="%d" name=%s color="%s">' % (i + 1, quoteattr(name), colour))
        if props:
            out += props_xml(props, "  ")
        out += lines
        out.append(" </objectgroup>")
    out.append("</map>")
    return "\n".join(out) + "\n"


# -- main ---------------------------------------------------------------------------------------

def build(world, number):
    name = "%s%d" % (world, number)
    difficulty = ((number - 1) + 1.25 * WORLDS.index(world)) / 8.75
    track = Track(name, world, number, difficulty)
    rng = random.Random(name)
    lay_out(track, rng)
    place_gap_items(track, rng)
    make_playable(track)
    place_boosters(track, rng)
    # Boosters change speeds: drive again with them, and drop any that spoil a jump.
    while True:
        problems, path = drive(track)
        if not problems:
            break
        if not track.boosters:
            raise SystemExit("%s: %s" % (name, problems[0][1]))
        gi = next((gi for gi, _ in problems if gi is not None), None)
        before = [b for b in track.boosters if gi is not None and track.gaps[gi].a - 15.0 < b[0] < track.gaps[gi].a]
        track.boosters.remove(before[-1] if before else track.boosters[-1])
    place_items(track, rng, path)
    return track


def summary(track):
    widths = [g.width for g in track.gaps]
    kinds = {k: sum(1 for g in track.gaps if g.kind == k) for k in (PLAIN, WIDE, SPRING, TRAP)}
    return "%-11s d=%.2f gaps %2d (plain %2d, wide %d, spring %d, trap %d for the %s) widest %.2f, mean %.2f; coins %3d " \
           "(%2d on the running line), boosters %d, skills %d, revivals %2d" % (
               track.name, track.difficulty, len(widths), kinds[PLAIN], kinds[WIDE], kinds[SPRING], kinds[TRAP],
               TRAP_KIND_NAMES[TRAPS[track.world][0]],
               max(widths), sum(widths) / len(widths), len(track.coins), track.line_coins, len(track.boosters),
               len(track.skills), len(track.revivals))


def build_one(name):
    """The summary line and the file text of one map (a worker's job: the maps do not depend on
    one another)."""
    track = build(name.rstrip("0123456789"), int(name[len(name.rstrip("0123456789")):]))
    return summary(track), to_tmx(track)


def main(argv):
    check_only = "--check" in argv
    wanted = [a for a in argv if not a.startswith("--")]
    names = ["%s%d" % (world, number) for world in WORLDS for number in range(1, 6)]
    names = [n for n in names if not wanted or n in wanted]
    with multiprocessing.Pool(min(len(names), os.cpu_count() or 1)) as pool:
        built = pool.map(build_one, names)
    stale = []
    os.makedirs(MAPS_DIR, exist_ok=True)
    for name, (line, text) in zip(names, built):
        print(line)
        path = os.path.join(MAPS_DIR, name + ".tmx")
        if check_only:
            try:
                with open(path, encoding="utf-8", newline="") as f:
                    same = f.read() == text
            except OSError:
                same = False
            if not same:
                stale.append(name)
        else:
            with open(path, "w", encoding="utf-8", newline="\n") as f:
                f.write(text)
    if stale:
        print("out of date (run tools/levels/make_levels.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
