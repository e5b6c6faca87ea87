"""The skill bar's button faces, 80 x 80 each: a coloured plate with the skill's picture on it,
and the same face greyed out for when the skill cannot be used; and the small board behind a
button's count.

Faces by number: 0 fire, 1 ice, 2 meteor, 3 thunder, 4 bomb, 5 swap, 6 shield, 7 speed-up.
The pictures are the bullets' own drawings (motifs.py), larger and tilted.
"""
from svgkit import Doc, ellipse, group, path, rect
import motifs
from motifs import OUTLINE, place

SIZE = 80
NAMES = ("fire", "ice", "meteor", "thunder", "bomb", "swap", "shield", "speed")

# top, middle, bottom of the plate's face, and its darker base
PLATES = {
    "fire": ("#ff9a6a", "#ff5a3a", "#d8302c", "#9c1f2a"),
    "ice": ("#8ad8ff", "#3a9cf0", "#1f62c8", "#143f8c"),
    "meteor": ("#d2a0ff", "#a064f0", "#6a30c8", "#44208e"),
    "thunder": ("#8a9aff", "#5062e8", "#2e36a8", "#1e2270"),
    "bomb": ("#7ae8d0", "#2fbfa8", "#148a80", "#0c5c58"),
    "swap": ("#ffb0e0", "#ff6ac4", "#cc2f90", "#8c1f66"),
    "shield": ("#a8f07a", "#5cc84a", "#2c9a3c", "#1c6a2c"),
    "speed": ("#ffe48a", "#ffbe3a", "#f08a1f", "#b85a12"),
}
OFF_PLATE = ("#d4d4dc", "#a8a8b4", "#80808e", "#5a5a68")


def icon(doc, name):
    """The skill's picture, centred on (40, 37) and about 50 px across."""
    if name == "fire":
        return motifs.fireball(doc, place(47, 31, -42, 1.22), 0.15, 3, "i_fire")
    if name == "ice":
        items = motifs.ice_shard(doc, place(40, 38, -42, 1.42), 0.35, 3, "i_ice")
        items.append(motifs.sparkle(20, 24, 5.5, "#ffffff", opacity=0.95))
        items.append(motifs.sparkle(60, 54, 4, "#ffffff", opacity=0.9))
        return items
    if name == "meteor":
        return motifs.meteor(doc, place(45, 42, 38, 1.12), 0.1, 3, "i_met")
    if name == "thunder":
        return motifs.bolt(doc, place(40, 37, 118, 1.0, 1.08), 0.2, 3, "i_bolt")
    if name == "bomb":
        return motifs.bomb(doc, place(36, 44, 0, 1.16), 0.25, 3, "i_bomb")
    if name == "swap":
        return motifs.swirl(doc, place(40, 37, 0, 1.5), 20, 3, "i_swap")
    if name == "shield":
        return motifs.shield(doc, place(40, 37.5, 0, 1.3), 3, "i_shield")
    if name == "speed":
        items = []
        for y, x0, x1 in ((26, 14, 26), (37, 9, 25), (48, 14, 26)):
            stroke = f"M{x0} {y} L{x1} {y}"
            items.append(path(stroke, stroke=OUTLINE, stroke_width=7.5, stroke_linecap="round"))
            items.append(path(stroke, stroke="#ffffff", stroke_width=3.5, stroke_linecap="round"))
        items += motifs.chevrons(doc, place(47, 37, 0, 1.45), 3, "i_speed", count=2, glow=0.6)
        return items
    raise KeyError(name)


def face(index, enabled=True):
    """Button face `index`: a raised rounded plate with its picture; off, the plate is grey and
    the picture drained of colour and dimmed."""
    name = NAMES[index]
    top, mid, low, base = PLATES[name] if enabled else OFF_PLATE
    d = Doc(SIZE, SIZE)
    d.add(ellipse(40, 73.5, 31, 3.5, fill="#000000", opacity=0.28, filter=d.blur("b", 1.6)))
    d.add(rect(5, 7, 70, 67, rx=18, fill=base, stroke=OUTLINE, stroke_width=4))
    d.add(rect(6.5, 5.5, 67, 62, rx=16.5, fill=d.vgrad("face", [(0, top), (0.5, mid), (1, low)])))
    d.add(rect(11, 10, 58, 53, rx=12.5, fill="none", stroke="#ffffff", stroke_width=1.8,
               opacity=0.35 if enabled else 0.25))
    d.add(path("M16 9 L64 9 C71 9 72 15 68 19 C56 24 24 24 12 19 C8 15 9 9 16 9 Z", fill="#ffffff",
               opacity=0.4 if enabled else 0.25))
    pic = icon(d, name)
    if enabled:
        d.add(group(pic))
    else:
        d.add(group(pic, filter=d.grade("off", SIZE, SIZE, saturation=0.0, brightness=0.62, lift=0.16),
                    opacity=0.75))
    d.add(rect(5, 5, 70, 69, rx=18, fill="none", stroke=OUTLINE, stroke_width=4))
    return d


def count_board():
    """The little dark board that the count's digits are written on, 36 x 28."""
    d = Doc(36, 28)
    d.add(rect(2.5, 4.5, 31, 21.5, rx=9, fill="#000000", opacity=0.25))
    d.add(rect(2.5, 2.5, 31, 21.5, rx=9, fill=d.vgrad("board", [(0, "#7a5a9c"), (0.5, "#5a3e7c"), (1, "#3e2a5c")]),
               stroke=OUTLINE, stroke_width=2.5))
    d.add(path("M9 6.5 L27 6.5", stroke="#ffffff", stroke_width=2, stroke_linecap="round", opacity=0.4))
    return d


def pictures():
    out = {}
    for i in range(len(NAMES)):
        out[f"skill_{i}"] = face(i, True)
        out[f"skill_{i}_off"] = face(i, False)
    out["count_board"] = count_board()
    return out
