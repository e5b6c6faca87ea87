"""The level board's pictures: one backdrop per world (its race scenery in one piece), the board
panel, the level cells' open looks per world and their locked look, the stars, the world titles
and the screen's buttons and gold plate.

The titles spell the world's name in stroked letters (no <text>); the level numbers and the gold
are drawn on top with the bitmap fonts, so the cells keep their middle clear.
"""
import math
import re

from svgkit import Doc, circle, ellipse, group, n, path, poly, rect, star_points
import jungle
import southpole
import desert
import volcano

OUTLINE = "#2a1a2e"
WORLDS = ("jungle", "southpole", "desert", "volcano")
MODULES = {"jungle": jungle, "southpole": southpole, "desert": desert, "volcano": volcano}
# Heights of the race's middle and near layers (they rest on the bottom edge).
LAYERS = {"jungle": (250, 125), "southpole": (332, 134), "desert": (480, 304), "volcano": (218, 57)}

CELL_W, CELL_H = 116, 84

# Per world: the open cell's face (top, middle, bottom), its rim and the title's ribbon.
LOOKS = {
    "jungle": {"face": ("#c8f77e", "#7ed640", "#3fa33a"), "rim": "#2a7a32", "gloss": 0.55,
               "ribbon": ("#79d44a", "#3fa33a"), "ribbon_dark": "#1f6a2a", "letters": ("#ffffff", "#e6ffb0"),
               "dots": "#b5f06a"},
    "southpole": {"face": ("#ffffff", "#bfe6fb", "#6fb8ea"), "rim": "#2f86c8", "gloss": 0.7,
                  "ribbon": ("#7cc8f4", "#2f86c8"), "ribbon_dark": "#1c5a8a", "letters": ("#ffffff", "#d6f1ff"),
                  "dots": "#f4fbff"},
    "desert": {"face": ("#fff1b8", "#ffd27a", "#f2a24a"), "rim": "#b95a2e", "gloss": 0.6,
               "ribbon": ("#ffb05a", "#d9773f"), "ribbon_dark": "#8a3a18", "letters": ("#fffbe8", "#ffe9a0"),
               "dots": "#ffeaa8"},
    "volcano": {"face": ("#ffd04a", "#ff8a2a", "#d9401a"), "rim": "#7a1e2a", "gloss": 0.45,
                "ribbon": ("#ff6a1a", "#b8281a"), "ribbon_dark": "#5a0c14", "letters": ("#fff4c0", "#ffd04a"),
                "dots": "#ffd04a"},
}


# ---- backdrops ----------------------------------------------------------------------------------

_ID = re.compile(r'id="([^"]+)"')


def _prefixed(doc, prefix):
    """The doc's defs and body with every id (and its url(#...) uses) given a prefix, so that
    several race layers can share one picture."""
    defs, body = "".join(doc.defs), "\n".join(doc.body)
    for ident in set(_ID.findall(defs)):
        new = prefix + ident
        defs = defs.replace(f'id="{ident}"', f'id="{new}"').replace(f"url(#{ident})", f"url(#{new})")
        body = body.replace(f"url(#{ident})", f"url(#{new})")
    return defs, body


def backdrop(world):
    """800 x 480: the world's sky, middle and near race layers stacked on the bottom edge, softened
    a little so the board in front reads first."""
    mod = MODULES[world]
    mid_h, near_h = LAYERS[world]
    d = Doc(800, 480)
    for k, (layer, height) in enumerate(((mod.sky(), 480), (mod.middle(mid_h), mid_h), (mod.near(near_h), near_h))):
        defs, body = _prefixed(layer, f"l{k}")
        d.defs.append(defs)
        d.add(f'<g transform="translate(0 {480 - height})">{body}</g>')
    # A light veil over the middle, where the board stands, and a darker frame at the edges.
    veil = d.rgrad("veil", [(0, "#ffffff", 0.22), (0.6, "#ffffff", 0.08), (1, "#000000", 0.18)], cx=0.5, cy=0.52,
                   r=0.75)
    d.add(rect(0, 0, 800, 480, fill=veil))
    return d


def panel():
    """The board behind the cells, 760 x 340: a frosted pane (312 tall, centred) with a thick rim
    and studs in the gaps beside the rows."""
    d = Doc(760, 340)
    sh = d.shadow("sh", blur=3, dy=4, opacity=0.35)
    pane = d.vgrad("pane", [(0, "#ffffff", 0.62), (1, "#f3ecff", 0.48)])
    items = [rect(8, 14, 744, 312, rx=34, fill=pane, stroke=OUTLINE, stroke_width=5),
             rect(20, 26, 720, 288, rx=26, fill="none", stroke="#ffffff", stroke_width=3, opacity=0.7),
             path("M52 30 L708 30 C722 30 726 42 716 48 C560 60 200 60 44 48 C34 42 38 30 52 30 Z", fill="#ffffff",
                  opacity=0.45)]
    for x in (30, 730):
        for y in (120, 220):
            items.append(circle(x, y, 7, fill="#ffe27a", stroke=OUTLINE, stroke_width=2.5))
            items.append(circle(x - 2, y - 2, 2.4, fill="#ffffff", opacity=0.8))
    d.add(group(items, filter=sh))
    return d


# ---- cells --------------------------------------------------------------------------------------

def _tile(d, top, mid, low, rim, gloss, ident):
    """A rounded tile with a lit top, a darker base lip and a gloss band; the middle stays clear."""
    face = d.vgrad(ident, [(0, top), (0.55, mid), (1, low)])
    return [ellipse(58, 78, 46, 3, fill="#000000", opacity=0.25, filter=d.blur("b", 2)),
            rect(5, 8, 106, 72, rx=20, fill=rim, stroke=OUTLINE, stroke_width=4),
            rect(7, 5, 102, 66, rx=18, fill=face),
            path("M24 10 L92 10 C101 10 103 19 96 22 C78 27 38 27 20 22 C13 19 15 10 24 10 Z", fill="#ffffff",
                 opacity=gloss),
            rect(5, 5, 106, 75, rx=20, fill="none", stroke=OUTLINE, stroke_width=4)]


def _corner_motif(world, look):
    """A small emblem of the world in the cell's top corners, away from the number."""
    dots = look["dots"]
    out = []
    for x in (20, 96):
        if world == "jungle":
            out.append(path(f"M{x - 6} 22 C{x - 6} 14 {x + 2} 12 {x + 6} 14 C{x + 6} 22 {x - 2} 24 {x - 6} 22 Z",
                            fill="#3fa33a", stroke=OUTLINE, stroke_width=1.8, stroke_linejoin="round"))
            out.append(path(f"M{x - 5} 22 L{x + 4} 15", stroke="#b5f06a", stroke_width=1.2, stroke_linecap="round"))
        elif world == "southpole":
            for a in range(3):
                t = math.radians(a * 60)
                dx, dy = math.cos(t) * 6, math.sin(t) * 6
                out.append(path(f"M{n(x - dx)} {n(18 - dy)} L{n(x + dx)} {n(18 + dy)}", stroke="#2f86c8",
                                stroke_width=2, stroke_linecap="round"))
        elif world == "desert":
            out.append(circle(x, 18, 5, fill="#fff09a", stroke="#d9773f", stroke_width=2))
        else:
            out.append(path(poly(star_points(x, 18, 6, 2.6, 4, -90)), fill=dots, stroke="#7a1e2a", stroke_width=1.5,
                            stroke_linejoin="round"))
    return out


def cell_open(world):
    look = LOOKS[world]
    d = Doc(CELL_W, CELL_H)
    top, mid, low = look["face"]
    d.add(group(_tile(d, top, mid, low, look["rim"], look["gloss"], "face") + _corner_motif(world, look)))
    return d


def cell_locked():
    """The locked look: grey stone with a padlock where the stars would be."""
    d = Doc(CELL_W, CELL_H)
    items = _tile(d, "#d4cfdc", "#aaa3b8", "#857d93", "#5e566e", 0.4, "face")
    # Cracks in the stone, kept to the corners.
    items.append(path("M14 30 L22 36 L19 44", fill="none", stroke="#6f6782", stroke_width=2, stroke_linecap="round",
                      stroke_linejoin="round"))
    items.append(path("M102 26 L94 32 L98 38", fill="none", stroke="#6f6782", stroke_width=2, stroke_linecap="round",
                      stroke_linejoin="round"))
    # Padlock on the bottom lip, clear of the picture's edge.
    lock = []
    lock.append(path("M50 64 L50 57 C50 49 66 49 66 57 L66 64", fill="none", stroke=OUTLINE, stroke_width=7,
                      stroke_linecap="round"))
    lock.append(path("M50 64 L50 57 C50 49 66 49 66 57 L66 64", fill="none", stroke="#c9c4d4", stroke_width=3.4,
                      stroke_linecap="round"))
    lock.append(rect(44, 62, 28, 20, rx=5, fill=d.vgrad("lock", [(0, "#ffe27a"), (1, "#f3a712")]), stroke=OUTLINE,
                      stroke_width=3))
    lock.append(circle(58, 70, 3, fill=OUTLINE))
    lock.append(path("M58 71 L58 76", stroke=OUTLINE, stroke_width=2.6, stroke_linecap="round"))
    lock.append(path("M48 66 L68 66", stroke="#ffffff", stroke_width=1.6, stroke_linecap="round", opacity=0.6))
    items.append(group(lock, transform="translate(0 -5)"))
    d.add(group(items))
    return d


def star(earned):
    """A star place, 30 x 30: gold when earned, a dark hollow until then."""
    d = Doc(30, 30)
    pts = star_points(15, 16, 13, 5.8)
    if earned:
        d.add(path(poly(pts), fill=d.vgrad("gold", [(0, "#fff09a"), (0.5, "#ffd23a"), (1, "#f3a712")]),
                   stroke=OUTLINE, stroke_width=2.8, stroke_linejoin="round"))
        d.add(path(poly(star_points(13.5, 13.5, 5.5, 2.4)), fill="#ffffff", opacity=0.75))
    else:
        d.add(path(poly(pts), fill="#3a2f4a", fill_opacity=0.55, stroke=OUTLINE, stroke_width=2.4,
                   stroke_linejoin="round", stroke_opacity=0.8))
        d.add(path(poly(star_points(15, 16, 8.5, 3.8)), fill="none", stroke="#ffffff", stroke_width=1.2,
                   opacity=0.35, stroke_linejoin="round"))
    return d


# ---- titles -------------------------------------------------------------------------------------

# Stroked capitals on a 6 x 10 grid (y down).
LETTERS = {
    "J": "M5.5 0 L5.5 6.6 Q5.5 10 2.8 10 Q0 10 0 7.2",
    "U": "M0 0 L0 6.4 Q0 10 3 10 Q6 10 6 6.4 L6 0",
    "N": "M0 10 L0 0 L6 10 L6 0",
    "G": "M6 1.8 Q5 0 3 0 Q0 0 0 5 Q0 10 3 10 Q6 10 6 6.2 L3.4 6.2",
    "L": "M0 0 L0 10 L5.4 10",
    "E": "M5.4 0 L0 0 L0 10 L5.4 10 M0 5 L4.4 5",
    "S": "M5.6 1.6 Q4.6 0 2.9 0 Q0.2 0 0.2 2.6 Q0.2 4.6 3 5 Q5.8 5.4 5.8 7.5 Q5.8 10 2.9 10 Q1 10 0 8.3",
    "O": "M3 0 Q6 0 6 5 Q6 10 3 10 Q0 10 0 5 Q0 0 3 0 Z",
    "T": "M0 0 L6 0 M3 0 L3 10",
    "H": "M0 0 L0 10 M6 0 L6 10 M0 5 L6 5",
    "P": "M0 10 L0 0 L3 0 Q6 0 6 2.8 Q6 5.6 3 5.6 L0 5.6",
    "D": "M0 0 L0 10 L2.4 10 Q6 10 6 5 Q6 0 2.4 0 Z",
    "R": "M0 10 L0 0 L3 0 Q6 0 6 2.8 Q6 5.6 3 5.6 L0 5.6 M3 5.6 L6 10",
    "V": "M0 0 L3 10 L6 0",
    "C": "M6 1.8 Q5 0 3 0 Q0 0 0 5 Q0 10 3 10 Q5 10 6 8.2",
    "A": "M0 10 L3 0 L6 10 M1.1 6.4 L4.9 6.4",
}
ADVANCE, SPACE = 9.4, 4.5
TITLES = {"jungle": "JUNGLE", "southpole": "SOUTH POLE", "desert": "DESERT", "volcano": "VOLCANO"}
TITLE_W, TITLE_H = 420, 100


def word(d, text, cx, cy, max_width, max_scale, fill_stops, ident):
    """`text` in chunky stroked letters centred on (cx, cy): ink, a darker under-stroke for depth,
    the gradient face and a thin white shine."""
    width = sum(SPACE if c == " " else ADVANCE for c in text) - (ADVANCE - 6)
    s = min(max_scale, max_width / width)
    x0, y0 = cx - width * s / 2, cy - 5 * s
    strokes = []
    x = 0
    for c in text:
        if c == " ":
            x += SPACE
            continue
        strokes.append((x, LETTERS[c]))
        x += ADVANCE
    face = d.vgrad(ident, [(0, fill_stops[0]), (1, fill_stops[1])])

    def layer(width_units, colour, dy=0.0, **kw):
        return group([path(p, transform=f"translate({n(lx)} 0)") for lx, p in strokes],
                     transform=f"translate({n(x0)} {n(y0 + dy * s)}) scale({s:.3f})", fill="none", stroke=colour,
                     stroke_width=width_units, stroke_linecap="round", stroke_linejoin="round", **kw)

    return [layer(3.3, OUTLINE, 0.45), layer(3.3, OUTLINE), layer(1.7, face),
            layer(0.5, "#ffffff", -0.35, opacity=0.7)]


def title(world):
    """The world's name on a ribbon banner, 420 x 100."""
    look = LOOKS[world]
    d = Doc(TITLE_W, TITLE_H)
    sh = d.shadow("sh", blur=3, dy=4, opacity=0.35)
    ribbon = d.vgrad("ribbon", [(0, look["ribbon"][0]), (1, look["ribbon"][1])])
    items = []
    for side in (-1, 1):
        inner, tip = 210 + side * 150, 210 + side * 206
        items.append(path(poly([(inner, 34), (tip, 38), (tip - side * 16, 60), (tip, 84), (inner, 82)]),
                          fill=ribbon, stroke=OUTLINE, stroke_width=4, stroke_linejoin="round"))
        items.append(path(poly([(inner, 74), (inner + side * 18, 84), (inner, 84)]), fill=look["ribbon_dark"],
                          stroke=OUTLINE, stroke_width=3, stroke_linejoin="round"))
    items.append(rect(46, 8, 328, 78, rx=30, fill=ribbon, stroke=OUTLINE, stroke_width=4.5))
    items.append(path("M74 14 L346 14 C358 14 360 24 350 28 C290 36 130 36 70 28 C60 24 62 14 74 14 Z",
                      fill="#ffffff", opacity=0.4))
    items += word(d, TITLES[world], 210, 47, 292, 4.6, look["letters"], "letters")
    d.add(group(items, filter=sh))
    return d


# ---- buttons and gold ---------------------------------------------------------------------------

def button_back():
    """Round orange button with a left arrow, 76 x 76."""
    d = Doc(76, 76)
    d.add(ellipse(38, 70, 26, 4, fill="#000000", opacity=0.25, filter=d.blur("b", 2.5)))
    d.add(circle(38, 37, 32, fill="#c8560f", stroke=OUTLINE, stroke_width=4))
    d.add(circle(38, 34, 29, fill=d.vgrad("face", [(0, "#ffd36a"), (0.55, "#ffa53a"), (1, "#f57f1f")])))
    d.add(path("M16 28 C20 12 56 12 60 28 C52 22 24 22 16 28 Z", fill="#ffffff", opacity=0.5))
    arrow = "M48 37 L27 37 M36 26 L25 37 L36 48"
    d.add(path(arrow, fill="none", stroke=OUTLINE, stroke_width=12, stroke_linecap="round", stroke_linejoin="round"))
    d.add(path(arrow, fill="none", stroke="#ffffff", stroke_width=5.5, stroke_linecap="round",
               stroke_linejoin="round"))
    d.add(circle(38, 37, 32, fill="none", stroke=OUTLINE, stroke_width=4))
    return d


def button_video():
    """The watch-a-video offer, 120 x 120 (shown at about half size): a green round button with a
    film camera and a gold coin."""
    d = Doc(120, 120)
    d.add(ellipse(60, 111, 40, 6, fill="#000000", opacity=0.25, filter=d.blur("b", 3)))
    d.add(circle(60, 58, 50, fill="#2a8f2a", stroke=OUTLINE, stroke_width=6))
    d.add(circle(60, 54, 46, fill=d.vgrad("face", [(0, "#9cf06a"), (0.55, "#4fcf3a"), (1, "#2fa82f")])))
    d.add(path("M24 44 C30 16 90 16 96 44 C86 34 34 34 24 44 Z", fill="#ffffff", opacity=0.5))
    # Camera body, lens and reels.
    d.add(circle(42, 36, 10, fill="#ffffff", stroke=OUTLINE, stroke_width=4))
    d.add(circle(64, 34, 12, fill="#ffffff", stroke=OUTLINE, stroke_width=4))
    d.add(circle(42, 36, 3, fill=OUTLINE))
    d.add(circle(64, 34, 3.5, fill=OUTLINE))
    d.add(rect(28, 46, 50, 30, rx=7, fill="#ffffff", stroke=OUTLINE, stroke_width=4.5))
    d.add(path(poly([(78, 55), (94, 46), (94, 76), (78, 67)]), fill="#ffffff", stroke=OUTLINE, stroke_width=4.5,
               stroke_linejoin="round"))
    d.add(path(poly([(46, 53), (60, 61), (46, 69)]), fill="#ff5d5d", stroke=OUTLINE, stroke_width=3,
               stroke_linejoin="round"))
    # Coin badge.
    d.add(circle(86, 88, 17, fill=d.vgrad("coin", [(0, "#fff09a"), (0.5, "#ffd23a"), (1, "#f3a712")]),
                 stroke=OUTLINE, stroke_width=4))
    d.add(circle(86, 88, 10, fill="none", stroke="#c8700f", stroke_width=2.4))
    d.add(path("M80 82 C83 78 88 78 90 80", fill="none", stroke="#ffffff", stroke_width=2.4, stroke_linecap="round",
               opacity=0.8))
    d.add(circle(60, 58, 50, fill="none", stroke=OUTLINE, stroke_width=6))
    return d


def gold_plate():
    """Dark rounded plate for the gold count with a coin on its left end, 180 x 56 (room for the
    shadow below)."""
    d = Doc(180, 56)
    sh = d.shadow("sh", blur=2.5, dy=3, opacity=0.3)
    items = [rect(14, 8, 160, 34, rx=17, fill=d.vgrad("plate", [(0, "#4a3a5e"), (1, "#2a1a2e")]), fill_opacity=0.85,
                  stroke=OUTLINE, stroke_width=3.5),
             path("M40 13 L160 13 C166 13 167 18 162 20 C130 23 70 23 36 20 C32 18 34 13 40 13 Z", fill="#ffffff",
                  opacity=0.18),
             circle(24, 24, 19, fill=d.vgrad("coin", [(0, "#fff09a"), (0.5, "#ffd23a"), (1, "#f3a712")]),
                    stroke=OUTLINE, stroke_width=4),
             circle(24, 24, 11.5, fill="none", stroke="#c8700f", stroke_width=2.6),
             path("M24 17 L24 31 M20 20 L28 20 M20 28 L28 28", fill="none", stroke="#c8700f", stroke_width=2.4,
                  stroke_linecap="round"),
             path("M13 17 C16 11 24 9 29 11", fill="none", stroke="#ffffff", stroke_width=2.6, stroke_linecap="round",
                  opacity=0.85)]
    d.add(group(items, filter=sh))
    return d


def pictures():
    board = {"panel": panel(), "cell_locked": cell_locked(), "star_on": star(True), "star_off": star(False),
             "button_back": button_back(), "button_video": button_video(), "gold_plate": gold_plate()}
    for k, world in enumerate(WORLDS):
        board[f"cell_open_{k}"] = cell_open(world)
        board[f"title_{k}"] = title(world)
    return {"": {f"bg{k + 1}": backdrop(world) for k, world in enumerate(WORLDS)}, "board": board}
