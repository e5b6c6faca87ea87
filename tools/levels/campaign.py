#!/usr/bin/env python3
"""Plays the campaign with the bot from a fresh store and draws its curve into docs/.

    python3 tools/levels/campaign.py                # play, print, rewrite the picture and table
    python3 tools/levels/campaign.py --check        # play and print only
    python3 tools/levels/campaign.py --races 150 --game PATH

One process plays the road from the main menu through the real screens
(`--autoplay --from-menu --races N`): the frontier level each time, a replay of a level short of
stars for gold after two failures in a row, buying the next animal or an upgrade when it can pay.
The bot logs one "road:" line a race with the totals in the store after it; this script reads them
and draws stars and levels opened against races played as docs/campaign.svg (standard library
only), and replaces the table between the "campaign" markers in docs/LEVELS.md.

The goals it checks (exit 1 if one fails):
- all four worlds are open within the races played (150 by default);
- no level takes more than 8 tries (races on it up to and including the one that first earns a
  star on it);
- the game's own last line agrees with the last race's totals.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
DOC = ROOT / "docs" / "LEVELS.md"
SVG = ROOT / "docs" / "campaign.svg"
BEGIN, END = "<!-- campaign:begin -->", "<!-- campaign:end -->"
WORLDS = ["jungle", "southpole", "desert", "volcano"]
ANIMALS = ["dog", "hedgehog", "sheep", "chicken", "cat", "rabbit", "horse", "crocodile", "hippo", "lion"]
MAX_TRIES = 8
ROAD = re.compile(r"road: race (\d+), world (\d+), level (\d+), stars (\d+), totals (-?\d+) (\d+) (\d+) (-?\d+), "
                  r"animal (\d+)")
CAMPAIGN = re.compile(r"campaign: races (\d+), stars (-?\d+), levels (\d+), worlds (\d+), gold (-?\d+)")


def default_game():
    for preset in ("release", "asan", "debug"):
        path = ROOT / "build" / preset / "critterdash"
        if path.is_file() and os.access(path, os.X_OK):
            return path
    raise SystemExit("campaign.py: no built game; build first or pass --game")


def play(game, races):
    """The races as the bot's log tells them, and the game's own last line."""
    with tempfile.TemporaryDirectory(prefix="cd_campaign_") as tmp:
        log = Path(tmp) / "game.log"
        args = [str(game), "--headless", "--autoplay", "--from-menu", "--races", str(races), "--seed", "1",
                "--data-dir", str(Path(tmp) / "data"), "--log", str(log)]
        done = subprocess.run(args, capture_output=True, text=True, timeout=3600)
        if done.returncode != 0:
            raise SystemExit(f"campaign.py: {' '.join(args)} exited {done.returncode}: {done.stderr.strip()[:400]}")
        rows = []
        for m in ROAD.finditer(log.read_text(errors="replace")):
            race, world, level, stars, total, levels, worlds, gold, animal = map(int, m.groups())
            rows.append({"race": race, "world": world, "level": level, "stars": stars, "total": total,
                         "levels": levels, "worlds": worlds, "gold": gold, "animal": animal})
        last = CAMPAIGN.search(done.stdout)
        if len(rows) != races or not last:
            raise SystemExit(f"campaign.py: expected {races} races and a campaign line, got {len(rows)} races"
                             f"{'' if last else ' and no campaign line'}")
        return rows, [int(g) for g in last.groups()]


def tries(rows):
    """Races on each level up to and including the first that earns a star on it."""
    won, count = set(), {}
    for r in rows:
        key = (r["world"], r["level"])
        if key in won:
            continue
        count[key] = count.get(key, 0) + 1
        if r["stars"] > 0:
            won.add(key)
    return count, won


def svg(rows):
    """Stars and levels opened against races played, with the worlds' openings marked."""
    w, h, left, right, top, bottom = 720, 360, 56, 56, 28, 44
    n = len(rows)
    max_stars = max(180, max(r["total"] for r in rows))
    max_levels = 60
    pw, ph = w - left - right, h - top - bottom

    def x(race):
        return left + pw * race / max(n, 1)

    def ys(v):
        return top + ph * (1 - v / max_stars)

    def yl(v):
        return top + ph * (1 - v / max_levels)

    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}" '
           'font-family="sans-serif" font-size="12">',
           f'<rect width="{w}" height="{h}" fill="#fffaf0"/>',
           f'<rect x="{left}" y="{top}" width="{pw}" height="{ph}" fill="#ffffff" stroke="#2a1a2e"/>']
    for v in range(0, max_levels + 1, 15):
        out.append(f'<line x1="{left}" y1="{yl(v):.1f}" x2="{left + pw}" y2="{yl(v):.1f}" stroke="#e8dcc8"/>')
        out.append(f'<text x="{left + pw + 6}" y="{yl(v) + 4:.1f}" fill="#1f77b4">{v}</text>')
    for v in range(0, max_stars + 1, 30):
        out.append(f'<text x="{left - 6}" y="{ys(v) + 4:.1f}" text-anchor="end" fill="#d35400">{v}</text>')
    for race in range(0, n + 1, 25):
        out.append(f'<text x="{x(race):.1f}" y="{top + ph + 16}" text-anchor="middle">{race}</text>')
    out.append(f'<text x="{left + pw / 2}" y="{h - 8}" text-anchor="middle">races played</text>')
    out.append(f'<text x="{left - 40}" y="{top - 10}" fill="#d35400">stars</text>')
    out.append(f'<text x="{left + pw - 20}" y="{top - 10}" fill="#1f77b4">levels open</text>')
    # A dashed line where each world opens.
    seen = 1
    for r in rows:
        if r["worlds"] > seen:
            seen = r["worlds"]
            out.append(f'<line x1="{x(r["race"]):.1f}" y1="{top}" x2="{x(r["race"]):.1f}" y2="{top + ph}" '
                       'stroke="#7f8c8d" stroke-dasharray="4 3"/>')
            out.append(f'<text x="{x(r["race"]) + 4:.1f}" y="{top + 14}" fill="#7f8c8d">{WORLDS[seen - 1]}</text>')
    stars = [(0, 0)] + [(r["race"], r["total"]) for r in rows]
    levels = [(0, 1)] + [(r["race"], r["levels"]) for r in rows]
    out.append('<polyline fill="none" stroke="#d35400" stroke-width="2.5" points="' +
               " ".join(f"{x(a):.1f},{ys(b):.1f}" for a, b in stars) + '"/>')
    out.append('<polyline fill="none" stroke="#1f77b4" stroke-width="2.5" points="' +
               " ".join(f"{x(a):.1f},{yl(b):.1f}" for a, b in levels) + '"/>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


def table(rows):
    lines = ["| after race | stars | levels open | worlds | gold | animal |", "|---|---|---|---|---|---|"]
    marks = sorted(set([10, 25, 50, 75, 100, 125, len(rows)]) & set(range(1, len(rows) + 1)))
    for m in marks:
        r = rows[m - 1]
        lines.append(f"| {m} | {r['total']} | {r['levels']} | {r['worlds']} | {r['gold']} | {ANIMALS[r['animal']]} |")
    count, _ = tries(rows)
    lines.append("")
    lines.append("Tries per level (races up to the first star), by world:")
    lines.append("")
    lines.append("| world | " + " | ".join(str(l) for l in range(15)) + " |")
    lines.append("|---|" + "---|" * 15)
    for w, name in enumerate(WORLDS):
        lines.append(f"| {name} | " + " | ".join(str(count.get((w, l), "–")) for l in range(15)) + " |")
    opened = {}
    for r in rows:
        opened.setdefault(r["worlds"], r["race"])
    lines.append("")
    lines.append("Worlds open after race: " + ", ".join(f"{WORLDS[k - 1]} {v}" for k, v in sorted(opened.items()) if k > 1))
    return "\n".join(lines)


def goals(rows, last):
    count, won = tries(rows)
    final = rows[-1]
    results = [
        (f"all four worlds open within {len(rows)} races", final["worlds"] == 4),
        (f"no level takes more than {MAX_TRIES} tries (worst: {max(count.values())})",
         max(count.values()) <= MAX_TRIES),
        ("the campaign line matches the last race's totals",
         last == [len(rows), final["total"], final["levels"], final["worlds"], final["gold"]]),
    ]
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="play and print only; write nothing")
    parser.add_argument("--races", type=int, default=150)
    parser.add_argument("--game", type=Path, default=None)
    args = parser.parse_args()
    rows, last = play(args.game or default_game(), args.races)
    text = table(rows)
    print(text)
    if not args.check:
        SVG.write_text(svg(rows), encoding="utf-8")
        doc = DOC.read_text(encoding="utf-8")
        start, end = doc.find(BEGIN), doc.find(END)
        if start < 0 or end < start:
            raise SystemExit(f"campaign.py: no {BEGIN} … {END} in {DOC}")
        DOC.write_text(doc[: start + len(BEGIN)] + "\n" + text + "\n" + doc[end:], encoding="utf-8")
    failed = False
    print()
    for name, ok in goals(rows, last):
        print(("ok   " if ok else "FAIL ") + name)
        failed = failed or not ok
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
