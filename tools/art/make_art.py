#!/usr/bin/env python3
"""Writes the scenery, track-item and showcase pictures under art/Textures/ as SVG text.

    python3 tools/art/make_art.py            # everything
    python3 tools/art/make_art.py jungle     # one world (jungle, southpole, desert, volcano),
                                             # or "items", "ui", "skills", "bullets", "effects",
                                             # "hud", "overlays", "result", "houseads", "dialog", "worldmap", "board", "menu", "shop", "icon"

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
import skills  # noqa: E402
import bullets  # noqa: E402
import effects  # noqa: E402
import hud  # noqa: E402
import result  # noqa: E402
import houseads  # noqa: E402
import dialog  # noqa: E402
import worldmap  # noqa: E402
import overlays  # noqa: E402
import board  # noqa: E402
import menu  # noqa: E402
import shop  # noqa: E402
import icon  # noqa: E402
import shop  # noqa: E402
import menu  # noqa: E402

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


# Groups written into one folder each, and groups that spread over several (folder: pictures).
FOLDERS = {"items": (items, "items"), "skills": (skills, "skills"), "bullets": (bullets, "bullets"),
           "effects": (effects, "effects")}
SPREAD = {"ui": ui, "hud": hud, "overlays": overlays, "result": result, "houseads": houseads, "dialog": dialog,
          "worldmap": worldmap, "board": board, "menu": menu, "shop": shop, "icon": icon}


def group_files(name):
    """A non-world group's pictures by their path under art/Textures ("skills/skill_0.svg")."""
    if name in FOLDERS:
        mod, folder = FOLDERS[name]
        by_folder = {folder: mod.pictures()}
    else:
        by_folder = SPREAD[name].pictures()
    return {(f"{folder}/" if folder else "") + f"{stem}.svg": doc for folder, pictures in by_folder.items()
            for stem, doc in pictures.items()}


def main(args):
    names = args or list(WORLDS) + list(FOLDERS) + list(SPREAD)
    count = 0
    for name in names:
        if name in WORLDS:
            count += world(name)
        elif name in FOLDERS or name in SPREAD:
            files = group_files(name)
            for rel, doc in files.items():
                doc.write(TEXTURES / rel)
            count += len(files)
        else:
            groups = ", ".join(list(FOLDERS) + list(SPREAD))
            raise SystemExit(f"make_art.py: unknown group '{name}' (worlds: {', '.join(WORLDS)}; {groups})")
    print(f"make_art.py: wrote {count} pictures")


if __name__ == "__main__":
    main(sys.argv[1:])
