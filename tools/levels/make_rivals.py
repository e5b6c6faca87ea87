#!/usr/bin/env python3
"""Writes the rival tables assets/Levels/WorldMap1.xml ... WorldMap4.xml.

Each world has 15 levels of seven rivals. A level's rivals spread around a "centre" kind on the
roster (0 dog, the slowest, to 9 lion, the fastest): the centre climbs four kinds along a
world, and each world starts one and a half kinds above the one before, so the first jungle
levels are mostly dogs and the last volcano levels mostly lions. Run from anywhere; the output
is deterministic.

    python3 tools/levels/make_rivals.py [--check]

--check compares the files with what would be written and fails if they differ.
"""
import argparse
import math
import pathlib
import sys

KINDS = ["dog", "hedgehog", "sheep", "chicken", "cat", "rabbit", "horse", "crocodile", "hippo", "lion"]
BASE_SPEEDS = [150 + 10 * k for k in range(len(KINDS))]
WORLDS = ["jungle", "southpole", "desert", "volcano"]
LEVELS = 15
RIVALS = 7
# Positions of the seven rivals around the centre, in kinds; the pack gets wider now and then.
OFFSETS = [-1.5, -1.0, -0.5, 0.0, 0.5, 1.0, 1.5]
SPREADS = [1.0, 1.4]
# The centre climbs RISE kinds along a world; each world starts WORLD_STEP kinds higher.
RISE = 4.0
WORLD_STEP = 1.5


def rival_kinds(world, level):
    """The seven rivals' kinds, slowest first."""
    centre = WORLD_STEP * world + RISE * level / (LEVELS - 1)
    spread = SPREADS[level % len(SPREADS)]
    kinds = []
    for offset in OFFSETS:
        k = math.floor(centre + offset * spread + 0.5)
        kinds.append(min(max(k, 0), len(KINDS) - 1))
    if level > 0:
        # A wide pack clamped at the lion could be easier than the level before; keep every
        # rival at least as fast as its counterpart there.
        kinds = [max(a, b) for a, b in zip(kinds, rival_kinds(world, level - 1))]
    return kinds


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
