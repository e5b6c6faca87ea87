"""The main menu: its backdrop (the jungle's own sky and hills over a meadow), the "Critter Dash"
logo, the three intro animals (the shop's standing portraits), the three round buttons, the plate
under the tap-to-play words, the settings panel with its information button, and the
information page with the scrolling credits.

No <text>: the logo and the credits are lettered with `LETTERS`, a small stroke alphabet drawn as
round-capped strokes; the tap-to-play words come from a bitmap font at run time.

  menu/backdrop        800 x 480
  menu/logo            560 x 220   starts scaled to nothing and springs in
  menu/animal_0 .. 2   192 x 176   dog, rabbit, hippo; stand on their bottom edge
  menu/button_store, button_settings, button_gold   110 x 110
  menu/tap_plate       340 x 66    the words go on its middle
  menu/settings_panel  560 x 400   room for a 2 x 2 grid of 110-pixel buttons; a gear badge on top
  menu/button_info     110 x 110
  menu/info_frame      560 x 400   the same board, no badge, with a 300 x 325 window at (130, 46)
  menu/info            300 x 642   the credits; scrolled through the window
"""
import math

from svgkit import Doc, circle, ellipse, group, n, path, poly, rect, star_points
from motifs import OUTLINE
import animals
import jungle
import overlays
from overlays import board, embed, ink, plate

W, H = 800, 480
MEADOW_Y = 392            # where the intro animals stand, from the top
INFO_W, INFO_H = 300, 642
PANEL_W, PANEL_H = 560, 400
WINDOW = (130, 46, 300, 325)  # the information window inside info_frame

# ---- lettering -------------------------------------------------------------------------------
# Strokes on a grid 6 units high (y down); a glyph's width is its first entry.


def arc(cx, cy, rx, ry, a0, a1, steps=10):
    out = []
    for i in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * i / steps)
        out.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return out


def _dot(x, y):
    return [(x, y - 0.05), (x, y + 0.05)]


LETTERS = {
    "A": (4, [[(0, 6), (2, 0), (4, 6)], [(0.75, 4), (3.25, 4)]]),
    "B": (4, [[(0, 0), (0, 6)], [(0, 0), (2.5, 0)] + arc(2.5, 1.5, 1.4, 1.5, -90, 90) + [(0, 3)],
              [(0, 3), (2.6, 3)] + arc(2.6, 4.5, 1.4, 1.5, -90, 90) + [(0, 6)]]),
    "C": (4, [arc(2.1, 3, 2.1, 3, -45, -315, 16)]),
    "D": (4, [[(0, 0), (0, 6)], [(0, 0), (1.5, 0)] + arc(1.5, 3, 2.5, 3, -90, 90, 14) + [(0, 6)]]),
    "E": (3.6, [[(3.6, 0), (0, 0), (0, 6), (3.6, 6)], [(0, 3), (2.8, 3)]]),
    "F": (3.6, [[(3.6, 0), (0, 0), (0, 6)], [(0, 3), (2.8, 3)]]),
    "G": (4.2, [arc(2.1, 3, 2.1, 3, -40, -315, 16) + [(4.2, 3.4), (2.5, 3.4)]]),
    "H": (4, [[(0, 0), (0, 6)], [(4, 0), (4, 6)], [(0, 3), (4, 3)]]),
    "I": (0.4, [[(0.2, 0), (0.2, 6)]]),
    "J": (3.2, [[(3.2, 0), (3.2, 4.4)] + arc(1.6, 4.4, 1.6, 1.6, 0, 180)]),
    "K": (3.8, [[(0, 0), (0, 6)], [(3.8, 0), (0, 3.8)], [(1.3, 2.7), (3.9, 6)]]),
    "L": (3.4, [[(0, 0), (0, 6), (3.4, 6)]]),
    "M": (5, [[(0, 6), (0, 0), (2.5, 4), (5, 0), (5, 6)]]),
    "N": (4, [[(0, 6), (0, 0), (4, 6), (4, 0)]]),
    "O": (4.4, [arc(2.2, 3, 2.2, 3, 0, 360, 20)]),
    "P": (3.8, [[(0, 6), (0, 0), (2.2, 0)] + arc(2.2, 1.6, 1.6, 1.6, -90, 90) + [(0, 3.2)]]),
    "Q": (4.4, [arc(2.2, 3, 2.2, 3, 0, 360, 20), [(2.8, 4.4), (4.5, 6.2)]]),
    "R": (3.8, [[(0, 6), (0, 0), (2.2, 0)] + arc(2.2, 1.6, 1.6, 1.6, -90, 90) + [(0, 3.2)], [(1.8, 3.2), (3.8, 6)]]),
    "S": (3.8, [arc(1.9, 1.5, 1.8, 1.5, -20, -270, 10) + arc(1.9, 4.5, 1.9, 1.5, -90, 150, 12)]),
    "T": (4, [[(0, 0), (4, 0)], [(2, 0), (2, 6)]]),
    "U": (4, [[(0, 0), (0, 4)] + arc(2, 4, 2, 2, 180, 0) + [(4, 0)]]),
    "V": (4, [[(0, 0), (2, 6), (4, 0)]]),
    "W": (5.4, [[(0, 0), (1.35, 6), (2.7, 1.6), (4.05, 6), (5.4, 0)]]),
    "X": (4, [[(0, 0), (4, 6)], [(4, 0), (0, 6)]]),
    "Y": (4, [[(0, 0), (2, 3), (4, 0)], [(2, 3), (2, 6)]]),
    "Z": (4, [[(0, 0), (4, 0), (0, 6), (4, 6)]]),
    "2": (3.8, [arc(1.9, 1.8, 1.9, 1.8, -170, 20, 10) + [(0, 6), (3.9, 6)]]),
    "!": (0.4, [[(0.2, 0), (0.2, 4)], _dot(0.2, 5.9)]),
    ",": (0.6, [[(0.5, 5.7), (0.1, 6.9)]]),
    ".": (0.4, [_dot(0.2, 5.9)]),
    "'": (0.4, [[(0.2, 0), (0.2, 1.6)]]),
}
SPACE = 2.4
GAP = 1.7   # between glyphs, in grid units


def word_width(text, h):
    u = h / 6
    width = 0.0
    for i, ch in enumerate(text):
        width += SPACE if ch == " " else LETTERS[ch][0]
        if i + 1 < len(text):
            width += GAP
    return width * u


def letter_paths(ch, x, y, h, tilt=0.0):
    """One glyph's strokes as path data, its top-left corner at (x, y), `h` pixels high, leaning
    `tilt` degrees about its centre."""
    u = h / 6
    w, strokes = LETTERS[ch]
    cx, cy = x + w * u / 2, y + h / 2
    c, s = math.cos(math.radians(tilt)), math.sin(math.radians(tilt))
    out = []
    for stroke in strokes:
        pts = []
        for px, py in stroke:
            dx, dy = x + px * u - cx, y + py * u - cy
            pts.append((cx + dx * c - dy * s, cy + dx * s + dy * c))
        out.append("M" + " L".join(f"{n(p[0])} {n(p[1])}" for p in pts))
    return " ".join(out)


def lettering(text, x, y, h):
    """(glyph, path data, left x) for each glyph of `text`, set from (x, y)."""
    u = h / 6
    out = []
    for ch in text:
        if ch == " ":
            x += (SPACE + GAP) * u
            continue
        out.append((ch, x))
        x += (LETTERS[ch][0] + GAP) * u
    return out


def plain_line(text, cx, y, h, colour, width):
    """A centred line of plain strokes (the credits)."""
    x = cx - word_width(text, h) / 2
    d_all = " ".join(letter_paths(ch, lx, y, h) for ch, lx in lettering(text, x, y, h))
    return path(d_all, fill="none", stroke=colour, stroke_width=width, stroke_linecap="round",
                stroke_linejoin="round")


def toon_line(d, text, cx, y, h, width, colours, key, ow=None, tilts=None, bounce=0.0):
    """A centred line of fat, outlined, glossy strokes, each glyph in its own colour."""
    ow = ow if ow is not None else width * 0.38
    x = cx - word_width(text, h) / 2
    glyphs = lettering(text, x, y, h)
    under, over, gloss = [], [], []
    for i, (ch, lx) in enumerate(glyphs):
        tilt = tilts[i % len(tilts)] if tilts else 0.0
        dy = bounce * math.sin(i * 1.7)
        d_text = letter_paths(ch, lx, y + dy, h, tilt)
        top, low = colours[i % len(colours)]
        grad = d.ugrad(f"{key}{i}", [(0, top), (1, low)], 0, y + dy - width / 2, 0, y + dy + h + width / 2)
        under.append(path(d_text, fill="none", stroke=OUTLINE, stroke_width=width + 2 * ow, stroke_linecap="round",
                          stroke_linejoin="round"))
        over.append(path(d_text, fill="none", stroke=grad, stroke_width=width, stroke_linecap="round",
                         stroke_linejoin="round"))
        gloss.append(path(d_text, fill="none", stroke="#ffffff", stroke_width=width * 0.22, stroke_linecap="round",
                          stroke_linejoin="round", opacity=0.55, transform=f"translate({n(-width * 0.16)} "
                                                                            f"{n(-width * 0.2)})"))
    return under, over, gloss


# ---- the logo --------------------------------------------------------------------------------

WARM = [("#fff27a", "#ffb21f"), ("#ffb36a", "#ff6a2a"), ("#9cf06a", "#3fb33a"), ("#8ad8ff", "#2f86e8"),
        ("#ff9ac0", "#ff4d7a"), ("#d2b0ff", "#8a5af0")]


def logo():
    d = Doc(560, 220)
    shade = d.blur("lsh", 4)
    # A leafy sign behind the words: a rounded ribbon with a speed swoosh.
    ribbon = "M40 150 C120 120 440 120 520 150 C530 178 520 200 500 206 C380 180 180 180 60 206 C40 200 30 176 40 150 Z"
    d.add(path(ribbon, fill="#000000", opacity=0.25, filter=shade, transform="translate(0 6)"))
    d.add(path(ribbon, fill=d.vgrad("rib", [(0, "#ff9a3a"), (1, "#e0561a")]), stroke=OUTLINE, stroke_width=5,
               stroke_linejoin="round"))
    d.add(path("M70 160 C160 140 400 140 490 160", fill="none", stroke="#ffd08a", stroke_width=4,
               stroke_linecap="round", opacity=0.8))
    for x0, y0, length in ((14, 110, 44), (24, 132, 30), (10, 88, 26)):
        d.add(*ink(f"M{x0} {y0} L{x0 + length} {y0}", 6, "#ffffff", 3))
    u1, o1, g1 = toon_line(d, "CRITTER", 284, 26, 70, 18, WARM, "c", tilts=[-5, 3, -2, 4, -3, 2, -4], bounce=4)
    u2, o2, g2 = toon_line(d, "DASH", 300, 122, 62, 17, [("#fff6c0", "#ffd23a")], "d", tilts=[-3, 2, -2, 3])
    d.add(group(u1 + u2, filter=d.shadow("lt", blur=3, dy=5, opacity=0.35)))
    d.add(*(o1 + o2 + g1 + g2))
    for x, y, r in ((520, 40, 13), (40, 40, 10), (500, 110, 8)):
        d.add(path(poly(star_points(x, y, r, r * 0.42, 5, -90)), fill="#fff09a", stroke=OUTLINE, stroke_width=3,
                   stroke_linejoin="round"))
    return d


# ---- backdrop --------------------------------------------------------------------------------

def backdrop():
    d = Doc(W, H)
    d.add(embed(jungle.sky(), 0, 0, 1, "sk"))
    d.add(embed(jungle.middle(250), 0, H - 250 - 40, 1, "md"))
    d.add(embed(jungle.near(125), 0, H - 125 - 62, 1, "nr"))
    # The meadow the animals stand on, with a sandy racing track across it.
    P = jungle.P
    meadow = f"M0 {MEADOW_Y - 14} C200 {MEADOW_Y - 26} 600 {MEADOW_Y - 26} 800 {MEADOW_Y - 14} L800 480 L0 480 Z"
    d.add(path(meadow, fill=d.vgrad("mead", [(0, P["grass_light"]), (0.25, P["grass"]), (1, P["grass_low"])]),
               stroke=jungle.OUTLINE, stroke_width=4))
    track = f"M0 {MEADOW_Y + 6} C240 {MEADOW_Y - 4} 560 {MEADOW_Y - 4} 800 {MEADOW_Y + 6} L800 {MEADOW_Y + 40} " \
            f"C560 {MEADOW_Y + 30} 240 {MEADOW_Y + 30} 0 {MEADOW_Y + 40} Z"
    d.add(path(track, fill=d.vgrad("trk", [(0, "#f6d58e"), (1, "#d9a85a")]), stroke="#8b5a36", stroke_width=3))
    for x in range(30, 800, 90):
        d.add(path(f"M{x} {MEADOW_Y + 20} L{x + 40} {MEADOW_Y + 19}", stroke="#ffffff", stroke_width=4,
                   stroke_linecap="round", opacity=0.7))
    for x, s in ((60, 0.8), (250, 0.6), (560, 0.7), (760, 0.9)):
        d.add(*jungle.hibiscus(x, MEADOW_Y + 62, 9 * s / 0.7))
    d.add(*jungle.bush(710, MEADOW_Y - 8, 24))
    d.add(*jungle.bush(30, MEADOW_Y - 6, 20))
    return d


# ---- the intro animals -----------------------------------------------------------------------

INTRO = ("dog", "rabbit", "hippo")


def intro_animal(name):
    d = Doc(192, 176)
    d.add(embed(animals.animal_files(name)[f"Animals/Portraits/{name}.svg"], 0, 0, 0.8, name[:2]))
    return d


# ---- buttons ---------------------------------------------------------------------------------

def button(kind):
    d = Doc(110, 110)
    cx, cy = 55, 51
    colours = {"store": ("#a8f07a", "#5cc84a", "#2c9a3c", "#1c6a2c"),
               "settings": ("#ffe48a", "#ffbe3a", "#f08a1f", "#b85a12"),
               "gold": ("#d2b0ff", "#a06af5", "#6a34d0", "#45209a"),
               "info": ("#8ad8ff", "#3a9cf0", "#1f62c8", "#143f8c")}[kind]
    d.add(*plate(d, cx, cy, 44, colours, "p"))
    if kind == "store":
        # A game pad with a star over it: more games.
        pad = (f"M{cx - 26} {cy - 4} C{cx - 26} {cy - 16} {cx - 14} {cy - 16} {cx} {cy - 14} "
               f"C{cx + 14} {cy - 16} {cx + 26} {cy - 16} {cx + 26} {cy - 4} C{cx + 28} {cy + 14} {cx + 20} {cy + 20} "
               f"{cx + 12} {cy + 12} C{cx + 6} {cy + 6} {cx - 6} {cy + 6} {cx - 12} {cy + 12} "
               f"C{cx - 20} {cy + 20} {cx - 28} {cy + 14} {cx - 26} {cy - 4} Z")
        d.add(path(pad, fill="#ffffff", stroke=OUTLINE, stroke_width=3.5, stroke_linejoin="round",
                   transform="translate(0 6)"))
        d.add(path(f"M{cx - 18} {cy + 2} L{cx - 8} {cy + 2} M{cx - 13} {cy - 3} L{cx - 13} {cy + 7}",
                   stroke=OUTLINE, stroke_width=3.5, stroke_linecap="round"))
        d.add(circle(cx + 11, cy - 1, 3.2, fill="#ff4d4d"), circle(cx + 17, cy + 5, 3.2, fill="#2fa8ff"))
        d.add(path(poly(star_points(cx + 24, cy - 24, 12, 5, 5, -90)), fill="#fff09a", stroke=OUTLINE,
                   stroke_width=3, stroke_linejoin="round"))
    elif kind == "settings":
        teeth = []
        for k in range(16):
            a = math.radians(k * 22.5)
            r = 27 if k % 2 == 0 else 20
            teeth.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        gear = []
        for k in range(8):
            for da, r in ((-9, 19), (-6, 27), (6, 27), (9, 19)):
                a = math.radians(k * 45 + da)
                gear.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        d.add(path(poly(gear), fill="#ffffff", stroke=OUTLINE, stroke_width=3.5, stroke_linejoin="round"))
        d.add(circle(cx, cy, 8, fill=colours[2], stroke=OUTLINE, stroke_width=3.5))
    elif kind == "gold":
        screen = rect(cx - 26, cy - 20, 46, 38, rx=8, fill="#ffffff", stroke=OUTLINE, stroke_width=3.5)
        d.add(screen)
        d.add(path(poly([(cx - 10, cy - 10), (cx + 6, cy - 1), (cx - 10, cy + 8)]), fill=colours[2], stroke=OUTLINE,
                   stroke_width=2.5, stroke_linejoin="round"))
        d.add(circle(cx + 20, cy + 14, 15, fill=d.vgrad("coin", [(0, "#fff09a"), (0.5, "#ffd23a"), (1, "#f3a712")]),
                     stroke=OUTLINE, stroke_width=3.5))
        d.add(circle(cx + 20, cy + 14, 9, fill="none", stroke="#e08a10", stroke_width=2.2))
        d.add(path(f"M{cx + 20} {cy + 8} L{cx + 20} {cy + 20} M{cx + 14} {cy + 14} L{cx + 26} {cy + 14}",
                   stroke="#ffffff", stroke_width=3.2, stroke_linecap="round"))
    elif kind == "info":
        d.add(*ink(f"M{cx} {cy - 2} L{cx} {cy + 20}", 11, "#ffffff", 3.4))
        d.add(*ink(f"M{cx} {cy - 19} L{cx} {cy - 18.8}", 13, "#ffffff", 3.4))
    return d


def tap_plate():
    d = Doc(340, 66)
    d.add(rect(8, 10, 324, 50, rx=25, fill="#000000", opacity=0.25, filter=d.blur("b", 2.5)))
    d.add(rect(6, 6, 328, 50, rx=25, fill=d.vgrad("pl", [(0, "#8a5ad0"), (0.5, "#6a3fb0"), (1, "#4a2a88")]),
               stroke=OUTLINE, stroke_width=4, opacity=0.92))
    d.add(path("M30 14 L310 14", stroke="#ffffff", stroke_width=3, stroke_linecap="round", opacity=0.35))
    for x in (26, 314):
        d.add(path(poly(star_points(x, 31, 9, 3.6, 4, -90)), fill="#fff09a", stroke=OUTLINE, stroke_width=2,
                   stroke_linejoin="round"))
    return d


# ---- settings panel and information page -----------------------------------------------------

def gear_badge(d, cx, cy):
    out = [circle(cx, cy + 4, 38, fill="#000000", opacity=0.25),
           circle(cx, cy, 38, fill=d.vgrad("bdg", [(0, "#9cf06a"), (0.55, "#4fcf3a"), (1, "#2fa82f")]),
                  stroke=OUTLINE, stroke_width=5)]
    gear = []
    for k in range(8):
        for da, r in ((-9, 16), (-6, 24), (6, 24), (9, 16)):
            a = math.radians(k * 45 + da + 10)
            gear.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    out.append(path(poly(gear), fill="#ffffff", stroke=OUTLINE, stroke_width=3.5, stroke_linejoin="round"))
    out.append(circle(cx, cy, 7, fill="#2fa82f", stroke=OUTLINE, stroke_width=3))
    return out


def settings_panel():
    d = Doc(PANEL_W, PANEL_H)
    d.add(*board(d, 10, 30, PANEL_W - 20, PANEL_H - 44, "s", rx=40))
    # Two sunken rows where the switches and the page buttons sit.
    for y in (90, 220):
        d.add(rect(110, y, PANEL_W - 220, 120, rx=30, fill="#f7d9a0", stroke="#e8a850", stroke_width=3))
    d.add(*gear_badge(d, PANEL_W / 2, 46))
    return d


def info_frame():
    d = Doc(PANEL_W, PANEL_H)
    d.add(*board(d, 10, 30, PANEL_W - 20, PANEL_H - 44, "i", rx=40))
    x, y, w, h = WINDOW
    d.add(rect(x - 6, y - 6, w + 12, h + 12, rx=12, fill="#e8a850", stroke=OUTLINE, stroke_width=4))
    d.add(rect(x, y, w, h, fill=d.vgrad("pap", PAPER)))
    # Portraits of two more racers on either side of the window.
    for name, px, key in (("cat", 14, "ca"), ("lion", 430, "li")):
        d.add(embed(animals.animal_files(name)[f"Animals/Portraits/{name}.svg"], px, 240, 0.48, key))
    return d


PAPER = [(0, "#fffaf0"), (1, "#fff0c8")]
CREDITS = [
    ("title", "CRITTER DASH"),
    ("animals", None),
    ("head", "RACE TEN ANIMALS"),
    ("line", "THROUGH FOUR WORLDS"),
    ("gap", None),
    ("world", "JUNGLE"), ("world", "SOUTH POLE"), ("world", "DESERT"), ("world", "VOLCANO"),
    ("star", None),
    ("head", "TAP TO JUMP"),
    ("line", "TAP AGAIN IN THE AIR"),
    ("line", "TO JUMP ONCE MORE"),
    ("gap", None),
    ("head", "PICK UP SKILLS"),
    ("line", "AND HIT YOUR RIVALS"),
    ("star", None),
    ("line", "MADE WITH SDL2,"),
    ("line", "BOX2D AND SQLITE"),
    ("gap", None),
    ("head", "THANKS FOR PLAYING!"),
]
WORLD_INK = {"JUNGLE": "#2f8a2a", "SOUTH POLE": "#2f6ab0", "DESERT": "#c8601f", "VOLCANO": "#b0242a"}


def info():
    d = Doc(INFO_W, INFO_H)
    d.add(rect(0, 0, INFO_W, INFO_H, fill=d.vgrad("pap", PAPER)))
    cx, y = INFO_W / 2, 24
    for kind, text in CREDITS:
        if kind == "title":
            u, o, g = toon_line(d, text, cx, y, 24, 6.5, WARM, "t", ow=2.6)
            d.add(*(u + o + g))
            y += 52
        elif kind == "animals":
            for i, name in enumerate(INTRO):
                d.add(embed(animals.animal_files(name)[f"Animals/Portraits/{name}.svg"], 28 + i * 84, y, 0.34,
                            f"a{i}"))
            y += 88
        elif kind == "head":
            d.add(plain_line(text, cx, y, 17, "#e0561a", 3.6))
            y += 28
        elif kind == "line":
            d.add(plain_line(text, cx, y, 14, "#4a2a1a", 2.8))
            y += 24
        elif kind == "world":
            d.add(plain_line(text, cx, y, 15, WORLD_INK[text], 3.4))
            y += 25
        elif kind == "star":
            for k in (-1, 0, 1):
                x = cx + k * 30
                d.add(path(poly(star_points(x, y + 10, 8 if k == 0 else 6, 3, 5, -90)), fill="#ffd23a",
                           stroke=OUTLINE, stroke_width=2, stroke_linejoin="round"))
            y += 30
        elif kind == "gap":
            y += 14
    if y > INFO_H - 10:
        raise ValueError(f"the credits run to {y}, past the image's {INFO_H} pixels")
    return d


def pictures():
    out = {"backdrop": backdrop(), "logo": logo(), "tap_plate": tap_plate(), "settings_panel": settings_panel(),
           "info_frame": info_frame(), "info": info(), "button_info": button("info")}
    for kind in ("store", "settings", "gold"):
        out[f"button_{kind}"] = button(kind)
    for i, name in enumerate(INTRO):
        out[f"animal_{i}"] = intro_animal(name)
    return {"menu": out}
