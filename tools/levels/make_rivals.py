#!/usr/bin/env python3
"""Writes the rival tables assets/Levels/WorldMap1.xml ... WorldMap4.xml.

Each world has 15 levels of seven rivals. The pack climbs in steps: each rival moves up one kind
on the roster (0 dog, the slowest, to 9 lion, the fastest) every seven steps, and the seven take
turns, one a step. A step on which the rival whose turn it is cannot move (a dog still below the
bottom of the roster, a lion already) changes nothing and is left out, so every level is harder
than the one before it. Each world starts at a step of its own, at the pack of a middle level of
the world before it: the step from one world to the next is a small one, so the upgrades a
campaign's gold buys keep up with the climb (tools/levels/campaign.py plays it).

The pack's shape (OFFSETS) keeps four slow rivals together and three faster ones above them. On
the first jungle levels the four are dogs, the starter animal's own kind: they start ahead of the
player but fall at the jungle's trap gaps (tools/levels/make_levels.py), which a player who jumps
well does not, so a good run with the dog beats them while the faster three stay ahead. One of
the four turns hedgehog every third level. Later worlds need a faster or upgraded animal. Run
from anywhere; the output is deterministic.

    python3 tools/levels/make_rivals.py [--check]

--check compares the files with what would be written and fails if they differ.
"""
import argparse
import pathlib
import sys

KINDS = ["dog", "hedgehog", "sheep", "chicken", "cat", "rabbit", "horse", "crocodile", "hippo", "lion"]
BASE_SPEEDS = [150 + 10 * k for k in range(len(KINDS))]
WORLDS = ["jungle", "southpole", "desert", "volcano"]
LEVELS = 15
RIVALS = 7
STEPS_PER_KIND = 7
# Each rival's place in the pack, in steps: its kind at step n is (n + offset) // 7. The offsets
# differ modulo 7, so the rivals take their turns one a step; the four slow ones turn hedgehog on
# jungle levels 3, 6, 9 and 12.
OFFSETS = [2, -3, -6, -9, 7, 17, 20]
# The step each world's first level is at (the jungle's fifteen levels run to step 18); each
# world starts near the packs of the middle of the one before.
WORLD_START = [0, 10, 19, 26]


def pack(step):
    """The seven rivals' kinds at a step, slowest first."""
    top = len(KINDS) - 1
    return sorted(min(max((step + offset) // STEPS_PER_KIND, 0), top) for offset in OFFSETS)


def world_packs(world):
    """The packs of a world's fifteen levels: its first step's, then each step's that differs."""
    step = WORLD_START[world]
    packs = [pack(step)]
    while len(packs) < LEVELS:
        step += 1
        if pack(step) != packs[-1]:
            packs.append(pack(step))
    return packs


def rival_kinds(world, level):
    """The seven rivals' kinds, slowest first."""
    return world_packs(world)[level]


def counts(world, level):
    c = [0] * len(KINDS)
    for k in rival_kinds(world, level):
        c[k] += 1
    return c


def mean_speed(c):
    return sum(n * BASE_SPEEDS[k] for k, n in enumerate(c)) / RIVALS


def table_text(world):
    lines = ['<?xml version="1.0" encoding="utf-8"?>', "<WorldMap>"]
    for level in range(LEVELS):
        lines.append("  <Level>")
        for k, n in enumerate(counts(world, level)):
            lines.append(f'    <Rival count="{n}" name="{KINDS[k]}"/>')
        lines.append("  </Level>")
    lines.append("</WorldMap>")
    return "\n".join(lines) + "\n"


def check_difficulty():
    """Harder along each world and across worlds, seven rivals everywhere."""
    for w in range(len(WORLDS)):
        speeds = [mean_speed(counts(w, l)) for l in range(LEVELS)]
        assert all(sum(counts(w, l)) == RIVALS for l in range(LEVELS))
        assert all(a < b for a, b in zip(speeds, speeds[1:])), (WORLDS[w], speeds)
        if w > 0:
            assert mean_speed(counts(w - 1, 0)) < speeds[0], WORLDS[w]
            assert mean_speed(counts(w - 1, LEVELS - 1)) < speeds[-1], WORLDS[w]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="fail if the committed files differ")
    args = parser.parse_args()
    check_difficulty()
    out_dir = pathlib.Path(__file__).resolve().parents[2] / "assets" / "Levels"
    stale = []
    for w in range(len(WORLDS)):
        path = out_dir / f"WorldMap{w + 1}.xml"
        text = table_text(w)
        if args.check:
            if not path.is_file() or path.read_text(encoding="utf-8") != text:
                stale.append(str(path))
        else:
            out_dir.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
    if stale:
        print("out of date (run tools/levels/make_rivals.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
