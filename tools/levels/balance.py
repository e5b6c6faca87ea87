#!/usr/bin/env python3
"""Measures the game's difficulty with the bot and writes it into docs/LEVELS.md.

    python3 tools/levels/balance.py                 # measure, print, rewrite the table
    python3 tools/levels/balance.py --check         # measure and print only
    python3 tools/levels/balance.py --game PATH     # another build of the game

Every level of the four worlds is raced headless on a fresh progress store (so no upgrades),
with the skills a fresh store unlocks (fire and ice):

- by the good bot with the starter dog (animal 0) and with animals 5 and 9,
- by the idle bot with the dog: it starts the race and gives no input, the floor a level is
  measured against.

It reports per level the dog's place and time, the idle run's time and the gap between them,
the longest the player's animal was out of view without the waiting bar, and the places of
animals 5 and 9; then per world the average places. The table between the "balance" markers
in docs/LEVELS.md is replaced; the rest of the file is left as it is. The goals it checks
(printed at the end, exit 1 if one fails):

- the dog places 5th or better on world 0, levels 0 to 2;
- on every level the good bot finishes at least 8 s ahead of the idle run;
- for animals 0, 5 and 9 the average place does not improve from one world to the next (by
  more than 0.1: one of fifteen races a place better is noise, not an easier world); for
  animals 0 and 5 it is clearly (at least one place) worse in world 3 than in world 0. The lion
  is left out of that one: the rival packs climb at the pace of a campaign player, who has the
  dog with upgrades or an animal bought with a campaign's gold (tools/levels/campaign.py), so
  the lion, out of reach within a campaign, outruns nearly every pack;
- the player's animal is never out of view for more than 3 s without the waiting bar.
"""
import argparse
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
DOC = ROOT / "docs" / "LEVELS.md"
BEGIN, END = "<!-- balance:begin -->", "<!-- balance:end -->"
WORLDS = ["jungle", "southpole", "desert", "volcano"]
TEMPLATES = [1, 2, 3, 2, 3, 4, 3, 4, 5, 1, 2, 4, 3, 4, 5]
ANIMALS = [0, 5, 9]
SKILLS = "fire,ice,-1"
PLACE_NOISE = 0.1  # an average place this much better from one world to the next is noise
CLEARLY_HARDER = [0, 5]  # the animals whose place is at least one worse in world 3 than in world 0
RESULT = re.compile(r"race finished: place (\d+), time ([0-9.]+), score (-?\d+), gold (-?\d+)")
UNSEEN = re.compile(r"out of view without the waiting bar at most ([0-9.]+) s")


def race(game, world, level, animal, bot):
    with tempfile.TemporaryDirectory(prefix="cd_balance_") as tmp:
        log = Path(tmp) / "game.log"
        args = [str(game), "--headless", "--bot", bot, "--world", str(world), "--level", str(level),
                "--animal", str(animal), "--skills", SKILLS, "--frames", "40000", "--seed", "1",
                "--data-dir", str(Path(tmp) / "data"), "--log", str(log)]
        done = subprocess.run(args, capture_output=True, text=True, timeout=600)
        m = RESULT.search(done.stdout)
        if done.returncode != 0 or not m:
            raise SystemExit(f"balance.py: {' '.join(args)} exited {done.returncode}: {done.stderr.strip()[:400]}")
        text = log.read_text(errors="replace") if log.exists() else ""
        unseen = UNSEEN.search(text)
        return {"place": int(m.group(1)), "time": float(m.group(2)), "score": int(m.group(3)),
                "gold": int(m.group(4)), "unseen": float(unseen.group(1)) if unseen else None}


def measure(game, jobs):
    runs = [(w, l, a, "good") for w in range(4) for l in range(15) for a in ANIMALS]
    runs += [(w, l, 0, "idle") for w in range(4) for l in range(15)]
    results = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = {pool.submit(race, game, *r): r for r in runs}
        for f in concurrent.futures.as_completed(futures):
            results[futures[f]] = f.result()
    return results


def fmt_unseen(v):
    return "–" if v is None else f"{v:.1f}"


def table(results):
    lines = ["| world | level | map | dog place | dog time | idle time | gap (s) | unseen (s) | animal 5 | animal 9 |",
             "|---|---|---|---|---|---|---|---|---|---|"]
    for w in range(4):
        for l in range(15):
            dog, idle = results[(w, l, 0, "good")], results[(w, l, 0, "idle")]
            lines.append(f"| {WORLDS[w]} | {l} | {WORLDS[w]}{TEMPLATES[l]} | {dog['place']} | {dog['time']:.2f} | "
                         f"{idle['time']:.2f} | {idle['time'] - dog['time']:.1f} | {fmt_unseen(dog['unseen'])} | "
                         f"{results[(w, l, 5, 'good')]['place']} | {results[(w, l, 9, 'good')]['place']} |")
    lines += ["", "Average place per world (good bot, no upgrades):", "",
              "| animal | " + " | ".join(WORLDS) + " |", "|---|" + "---|" * 4]
    for a in ANIMALS:
        avgs = [sum(results[(w, l, a, "good")]["place"] for l in range(15)) / 15 for w in range(4)]
        lines.append(f"| {a} | " + " | ".join(f"{v:.2f}" for v in avgs) + " |")
    return "\n".join(lines)


def goals(results):
    failed = []
    for l in range(3):
        if results[(0, l, 0, "good")]["place"] > 5:
            failed.append(f"the dog places {results[(0, l, 0, 'good')]['place']} on jungle level {l} (5th or better wanted)")
    for w in range(4):
        for l in range(15):
            gap = results[(w, l, 0, "idle")]["time"] - results[(w, l, 0, "good")]["time"]
            if gap < 8:
                failed.append(f"{WORLDS[w]} level {l}: the bot is only {gap:.1f} s ahead of no input (8 s wanted)")
            unseen = results[(w, l, 0, "good")]["unseen"]
            for a in ANIMALS:
                u = results[(w, l, a, "good")]["unseen"]
                if u is not None and u > 3:
                    failed.append(f"{WORLDS[w]} level {l}, animal {a}: out of view {u:.1f} s without the waiting bar")
    for a in ANIMALS:
        avgs = [sum(results[(w, l, a, "good")]["place"] for l in range(15)) / 15 for w in range(4)]
        for w in range(1, 4):
            if avgs[w] < avgs[w - 1] - PLACE_NOISE:
                failed.append(f"animal {a}: average place improves from {WORLDS[w - 1]} ({avgs[w - 1]:.2f}) "
                              f"to {WORLDS[w]} ({avgs[w]:.2f})")
        if a in CLEARLY_HARDER and avgs[3] < avgs[0] + 1:
            failed.append(f"animal {a}: volcano ({avgs[3]:.2f}) is not clearly worse than jungle ({avgs[0]:.2f})")
    return failed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", default=str(ROOT / "build" / "release" / "critterdash"))
    parser.add_argument("--check", action="store_true", help="measure and print; leave docs/LEVELS.md alone")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    opts = parser.parse_args()
    if not Path(opts.game).is_file():
        raise SystemExit(f"balance.py: no game at {opts.game}; build it first (cmake --build --preset release)")
    results = measure(opts.game, opts.jobs)
    text = table(results)
    print(text)
    failed = goals(results)
    if not opts.check:
        doc = DOC.read_text()
        block = f"{BEGIN}\n{text}\n{END}"
        if BEGIN in doc and END in doc:
            doc = doc[:doc.index(BEGIN)] + block + doc[doc.index(END) + len(END):]
        else:
            doc = doc.rstrip("\n") + "\n\n## Difficulty, measured\n\nWritten by `python3 tools/levels/balance.py` " \
                  "(see its header for what it runs and the goals it checks).\n\n" + block + "\n"
        DOC.write_text(doc)
    print()
    for f in failed:
        print("goal missed:", f)
    print("balance:", "all goals met" if not failed else f"{len(failed)} goals missed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
