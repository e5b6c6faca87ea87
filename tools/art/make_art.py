#!/usr/bin/env python3
"""Writes the scenery, track-item and showcase pictures under art/Textures/ as SVG text.

    python3 tools/art/make_art.py            # everything
    python3 tools/art/make_art.py jungle     # one world (jungle, southpole, desert, volcano),
                                             # or "items", or "ui"

The SVGs it writes are the sources the build rasterises (cmake/art.cmake); edit this script and
run it again rather than editing its output by hand.
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import jungle  # noqa: E402
import southpole  # noqa: E402
import desert  # noqa: E402
import volcano  # noqa: E402
import items  # noqa: E402
import ui  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
TEXTURES = ROOT / "art" / "Textures"

# Heights of the middle and near backdrop layers per world: each layer's bottom sits on the
# screen's bottom edge, so these are fixed by where the race places them.
LAYER_HEIGHTS = {"jungle": (250, 125), "southpole": (332, 134), "desert": (480, 304), "volcano": (218, 57)}
WORLDS = {"jungle": jungle, "southpole": southpole, "desert": desert, "volcano": volcano}


def world(name):
    mod = WORLDS[name]
    mid_h, near_h = LAYER_HEIGHTS[name]
    out = TEXTURES / "Game" / name
    written = {"bg": mod.sky(), "bg1": mod.middle(mid_h), "bg2": mod.near(near_h)}
    written.update(mod.ground().pieces())
    written.update(mod.props())
    for stem, doc in written.items():
        doc.write(out / f"{stem}.svg")
    return len(written)


def write_all(folder, pictures):
    for stem, doc in pictures.items():
        doc.write(folder / f"{stem}.svg")
    return len(pictures)


def main(args):
    names = args or list(WORLDS) + ["items", "ui"]
    count = 0
    for name in names:
        if name in WORLDS:
            count += world(name)
        elif name == "items":
            count += write_all(TEXTURES / "items", items.pictures())
        elif name == "ui":
            for folder, pictures in ui.pictures().items():
                count += write_all(TEXTURES / folder, pictures)
        else:
            raise SystemExit(f"make_art.py: unknown group '{name}' (worlds: {', '.join(WORLDS)}; items; ui)")
    print(f"make_art.py: wrote {count} pictures")


if __name__ == "__main__":
    main(sys.argv[1:])
