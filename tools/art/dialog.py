"""The dialog and the help pages: the dialog's panel and its three buttons, the dimming screen,
the help window's frame and page markers, and the four help pictures.

The dialog's texts are bitmap-font labels laid over the panel, so the panel leaves its middle
clear. The help pictures explain the game without words: tap to jump (and again in the air),
what the track's pick-ups do, firing a skill at a rival, and places that earn stars that open
levels. They reuse the race's own drawings (animals, items, skill faces, bullets, effects,
ground) so the pages show what the player will meet.
"""
import re
from pathlib import Path

from svgkit import Doc, circle, ellipse, group, n, path, poly, rect, smooth
import bullets
import common
import effects
import items
import motifs
import skills
from motifs import OUTLINE, Pen, place

ROOT = Path(__file__).resolve().parents[2]
ART = ROOT / "art"

PANEL_W, PANEL_H = 520, 290
BUTTON_W, BUTTON_H = 150, 72
ROUND = 72
PAGE_W, PAGE_H = 538, 322
FRAME_W, FRAME_H = 574, 358
GROUND_Y = 262  # top of the ground on the help pages

GREEN = ("#c8ff9a", "#7fe05a", "#3fbf3a", "#23862a")
RED = ("#ffb0a0", "#ff6a5a", "#e0353a", "#9c1f2a")
WOOD = ("#ffe27a", "#ffc23a", "#f59a1f", "#c8700f")
CREAM = ("#fffbe8", "#fff0c0", "#ffe39a")
SKIN = ("#ffe6cc", "#ffcfa0", "#f0a874")


# ---- borrowing the race's pictures ---------------------------------------------------------------

def _svg_parts(text):
    """(width, height, defs, body) of an SVG written by the generators."""
    m = re.search(r'<svg[^>]*\bwidth="([\d.]+)"[^>]*\bheight="([\d.]+)"[^>]*>', text)
    text = re.sub(r"<!--.*?-->", "", text, flags=re.S)
    defs = re.search(r"<defs>(.*?)</defs>", text, flags=re.S)
    start = defs.end() if defs else text.index(">", text.index("<svg")) + 1
    body = text[start:text.rindex("</svg>")]
    return float(m.group(1)), float(m.group(2)), defs.group(1) if defs else "", body


def embed(doc, source, key, x, y, s=1.0, flip=False, opacity=None):
    """Another picture (a Doc, or a file under art/ by path) drawn with its top-left corner at
    (x, y) and scaled by s; its ids get the prefix `key` so that they cannot meet this doc's."""
    text = source.text() if isinstance(source, Doc) else (ART / source).read_text()
    w, _, defs, body = _svg_parts(text)

    def rename(t):
        t = re.sub(r'\bid="([^"]+)"', lambda mm: f'id="{key}_{mm.group(1)}"', t)
        return re.sub(r"url\(#([^)]+)\)", lambda mm: f"url(#{key}_{mm.group(1)})", t)

    if defs:
        doc.define(f"{key}__defs", rename(defs))
    turn = f" translate({n(w)} 0) scale(-1 1)" if flip else ""
    extra = f' opacity="{n(opacity)}"' if opacity is not None else ""
    return f'<g transform="translate({n(x)} {n(y)}) scale({n(s)}){turn}"{extra}>{rename(body)}</g>'


def animal(doc, key, name, look, cx, feet_y, s=1.0, opacity=None):
    """An animal's 100 x 90 frame centred on cx with its feet on feet_y."""
    return embed(doc, f"Animals/{name}/{look}.svg", key, cx - 50 * s, feet_y - 89.5 * s, s, opacity=opacity)


# ---- small drawings ------------------------------------------------------------------------------

def raised(doc, key, x, y, w, h, r, colours, ow=4.5):
    """A raised rounded plate: a darker base below a gradient face with a gloss, outlined."""
    top, mid, low, base = colours
    out = [ellipse(x + w / 2, y + h + 1, w * 0.44, 5, fill="#000000", opacity=0.22, filter=doc.blur("b_" + key, 2.5)),
           rect(x, y + 5, w, h - 5, rx=r, fill=base, stroke=OUTLINE, stroke_width=ow),
           rect(x + 2, y + 1, w - 4, h - 8, rx=r - 2, fill=doc.vgrad("f_" + key, [(0, top), (0.45, mid), (1, low)])),
           path(f"M{n(x + r * 0.8)} {n(y + 7)} L{n(x + w - r * 0.8)} {n(y + 7)} "
                f"C{n(x + w - r * 0.4)} {n(y + 7)} {n(x + w - r * 0.4)} {n(y + h * 0.3)} {n(x + w - r)} {n(y + h * 0.32)} "
                f"C{n(x + w * 0.66)} {n(y + h * 0.4)} {n(x + w * 0.34)} {n(y + h * 0.4)} {n(x + r)} {n(y + h * 0.32)} "
                f"C{n(x + r * 0.4)} {n(y + h * 0.3)} {n(x + r * 0.4)} {n(y + 7)} {n(x + r * 0.8)} {n(y + 7)} Z",
                fill="#ffffff", opacity=0.45),
           rect(x, y, w, h, rx=r, fill="none", stroke=OUTLINE, stroke_width=ow)]
    return out


def sign(d, width, colour="#ffffff", ow=3.5):
    """A symbol drawn as a thick white stroke with an ink outline (no text in pictures)."""
    return [path(d, fill="none", stroke=OUTLINE, stroke_width=width + 2 * ow, stroke_linecap="round",
                 stroke_linejoin="round"),
            path(d, fill="none", stroke=colour, stroke_width=width, stroke_linecap="round", stroke_linejoin="round")]


def tick(cx, cy, s):
    return sign(f"M{n(cx - 15 * s)} {n(cy + 1 * s)} L{n(cx - 4 * s)} {n(cy + 12 * s)} L{n(cx + 17 * s)} {n(cy - 12 * s)}",
                8 * s, ow=3.2 * s)


def cross(cx, cy, s):
    a = 11 * s
    return sign(f"M{n(cx - a)} {n(cy - a)} L{n(cx + a)} {n(cy + a)} M{n(cx + a)} {n(cy - a)} L{n(cx - a)} {n(cy + a)}",
                8 * s, ow=3.2 * s)


NUMERALS = {
    "1": "M-3 -7 L2 -10 L2 10",
    "2": "M-6 -5 C-5 -12 6 -12 6 -5 C6 0 -6 4 -6 10 L7 10",
    "3": "M-6 -8 C-3 -12 6 -11 5 -4 C4 0 0 0 -1 0 C6 0 7 4 6 6 C4 12 -4 12 -7 8",
}


def badge(doc, key, cx, cy, numeral, r=15, colours=("#fff3a0", "#ffd93b", "#f5a623")):
    """A round gold badge with a numeral drawn in strokes."""
    s = r / 15
    m = f"translate({n(cx)} {n(cy)}) scale({n(s)})"
    return [circle(cx, cy + 2, r, fill="#000000", opacity=0.2),
            circle(cx, cy, r, fill=doc.vgrad("bd_" + key, [(0, colours[0]), (0.5, colours[1]), (1, colours[2])]),
                   stroke=OUTLINE, stroke_width=3.5),
            path(NUMERALS[numeral], fill="none", stroke=OUTLINE, stroke_width=4.2, stroke_linecap="round",
                 stroke_linejoin="round", transform=m)]


def hand(doc, key, tip_x, tip_y, s=1.0, rot=-12):
    """A pointing hand whose fingertip taps at (tip_x, tip_y), with ripples under the tip."""
    skin = doc.vgrad("skin_" + key, [(0, SKIN[0]), (0.5, SKIN[1]), (1, SKIN[2])])
    finger = "M-8 -2 C-8 6 8 6 8 -2 L8 -44 C8 -52 -8 -52 -8 -44 Z"
    palm = ("M-22 -40 C-26 -56 -20 -74 -6 -76 L18 -76 C30 -74 32 -58 28 -44 "
            "C26 -34 16 -30 6 -30 L-10 -30 C-16 -30 -20 -34 -22 -40 Z")
    thumb = "M-18 -48 C-30 -44 -36 -34 -30 -28 C-26 -24 -18 -30 -12 -38 Z"
    knuckles = "M-2 -42 C2 -40 8 -40 12 -43 M12 -44 C16 -42 22 -42 26 -46"
    cuff = "M-22 -78 L30 -78 L32 -96 L-20 -96 Z"
    t = f"translate({n(tip_x)} {n(tip_y)}) rotate({n(rot)}) scale({n(s)})"
    body = []
    for d in (cuff, palm, thumb, finger):
        body.append(path(d, fill=OUTLINE, stroke=OUTLINE, stroke_width=7, stroke_linejoin="round"))
    body.append(path(cuff, fill=doc.vgrad("cuff_" + key, [(0, "#7fd0ff"), (1, "#2f7bea")])))
    body += [path(palm, fill=skin), path(thumb, fill=skin), path(finger, fill=skin)]
    body.append(path(knuckles, fill="none", stroke="#c9825a", stroke_width=2.2, stroke_linecap="round"))
    body.append(path("M-3 -40 L-3 -12", fill="none", stroke="#ffffff", stroke_width=3, stroke_linecap="round",
                     opacity=0.6))
    out = []
    for r, o in ((14, 0.95), (24, 0.6)):
        a0, a1 = r * 0.95, r * 0.35
        arc = (f"M{n(tip_x - a0)} {n(tip_y - a1 + 4)} Q{n(tip_x)} {n(tip_y + r)} {n(tip_x + a0)} {n(tip_y - a1 + 4)}")
        out += [path(arc, fill="none", stroke=OUTLINE, stroke_width=6.5 * s, stroke_linecap="round", opacity=o),
                path(arc, fill="none", stroke="#ffffff", stroke_width=3 * s, stroke_linecap="round", opacity=o)]
    out.append(group(body, transform=t, filter=doc.shadow("hand_sh", blur=2, dy=3, opacity=0.3)))
    return out


def arrow(doc, key, x0, y0, x1, y1, bend=0.0, width=12, colours=("#ffffff", "#fff3a0", "#ffc23a")):
    """A fat curved arrow from (x0, y0) to (x1, y1), its head at the end."""
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2
    dx, dy = x1 - x0, y1 - y0
    length = (dx * dx + dy * dy) ** 0.5
    ux, uy = dx / length, dy / length
    cx, cy = mx - uy * bend, my + ux * bend
    # the shaft stops under the head; the head points along the curve's last direction
    tx, ty = x1 - cx, y1 - cy
    tl = (tx * tx + ty * ty) ** 0.5
    tx, ty = tx / tl, ty / tl
    hx, hy = x1 - tx * width * 1.4, y1 - ty * width * 1.4
    shaft = f"M{n(x0)} {n(y0)} Q{n(cx)} {n(cy)} {n(hx)} {n(hy)}"
    px, py = -ty, tx
    head = poly([(x1 + tx * 3, y1 + ty * 3), (hx + px * width * 1.25, hy + py * width * 1.25),
                 (hx - px * width * 1.25, hy - py * width * 1.25)])
    fill = doc.vgrad("ar_" + key, [(0, colours[0]), (0.4, colours[1]), (1, colours[2])])
    return [path(shaft, fill="none", stroke=OUTLINE, stroke_width=width + 7, stroke_linecap="round"),
            path(head, fill=OUTLINE, stroke=OUTLINE, stroke_width=7, stroke_linejoin="round"),
            path(shaft, fill="none", stroke=colours[2], stroke_width=width, stroke_linecap="round"),
            path(head, fill=fill),
            path(shaft, fill="none", stroke=colours[0], stroke_width=width * 0.35, stroke_linecap="round",
                 opacity=0.8, transform="translate(0 -2)")]


def dashed_arc(points):
    """The path of a jump: white dashes with an ink edge."""
    d = smooth(points)
    return [path(d, fill="none", stroke=OUTLINE, stroke_width=7, stroke_linecap="round", stroke_dasharray="1 15",
                 opacity=0.55),
            path(d, fill="none", stroke="#ffffff", stroke_width=4, stroke_linecap="round", stroke_dasharray="1 15")]


# ---- help page backdrop --------------------------------------------------------------------------

def page_base(doc, spans, sky=("#46b6f2", "#a6e4fb", "#e6faff"), clouds=((90, 48, 0.55), (430, 70, 0.45))):
    """Sky, clouds and jungle ground strips over `spans` (x from, x to), cut square at the page."""
    out = [rect(0, 0, PAGE_W, PAGE_H, fill=doc.vgrad("sky", [(0, sky[0]), (0.6, sky[1]), (1, sky[2])]))]
    for x, y, s in clouds:
        out += common.cloud(doc, x, y, s, "#ffffff", "#cdeaf8", "#7fb6d6", 2.4)
    hills = smooth([(-20, 236), (60, 210), (150, 226), (260, 200), (380, 222), (470, 204), (560, 226)])
    out.append(path(hills + f" L560 {PAGE_H} L-20 {PAGE_H} Z", fill="#9ad89a"))
    out.append(path(hills, fill="none", stroke="#6fb87a", stroke_width=3))
    for i, (x0, x1) in enumerate(spans):
        out += ground_strip(doc, f"g{i}", x0, x1)
    return out


def ground_strip(doc, key, x0, x1):
    """The jungle ground from x0 to x1 at GROUND_Y: surface tiles over soil, rounded caps at the
    ends that stay inside the page."""
    out = []
    inner0 = x0 + (30 if x0 > 0 else 0)
    inner1 = x1 - (30 if x1 < PAGE_W else 0)
    x = inner0
    k = 0
    while x < inner1:
        out.append(embed(doc, "Textures/Game/jungle/ground_fill.svg", "gf", x, GROUND_Y + 50, 1.0))
        out.append(embed(doc, "Textures/Game/jungle/ground.svg", "gt", x, GROUND_Y - 3, 1.0))
        x += 100
        k += 1
    clip = doc.clip(f"gc_{key}", rect(inner0, GROUND_Y - 10, inner1 - inner0, PAGE_H))
    out = [group(out, clip_path=clip)]
    if x0 > 0:
        out.append(embed(doc, "Textures/Game/jungle/ground_fill_left.svg", "gfl", x0, GROUND_Y + 50))
        out.append(embed(doc, "Textures/Game/jungle/ground_left.svg", "gl", x0, GROUND_Y - 3))
    if x1 < PAGE_W:
        out.append(embed(doc, "Textures/Game/jungle/ground_fill_right.svg", "gfr", x1 - 30, GROUND_Y + 50))
        out.append(embed(doc, "Textures/Game/jungle/ground_right.svg", "gr", x1 - 30, GROUND_Y - 3))
    return out


def card(x, y, w, h):
    """A light frame around one example on a page."""
    return [rect(x, y, w, h, rx=18, fill="#ffffff", opacity=0.35),
            rect(x, y, w, h, rx=18, fill="none", stroke="#ffffff", stroke_width=3, opacity=0.9)]


# ---- the help pages ------------------------------------------------------------------------------

def page_jump():
    """Tap to jump over a gap; tap again in the air to jump once more."""
    d = Doc(PAGE_W, PAGE_H)
    d.add(*page_base(d, [(-10, 215), (345, PAGE_W + 10)]))
    take_off, kink, land = (150, GROUND_Y - 34), (262, 126), (420, GROUND_Y - 34)
    d.add(*dashed_arc([take_off, (196, 158), kink]))
    d.add(*dashed_arc([kink, (300, 62), (352, 78), land]))
    d.add(animal(d, "d0", "dog", "run_0", 108, GROUND_Y, 0.95, opacity=0.5))
    d.add(animal(d, "d2", "dog", "run_3", 464, GROUND_Y, 0.95, opacity=0.5))
    d.add(motifs.sparkle(kink[0], kink[1] + 14, 13, "#ffffff"), motifs.sparkle(kink[0] - 16, kink[1] + 24, 6, "#fff3a0"))
    d.add(animal(d, "d1", "dog", "run_1", 318, 110, 1.0))
    d.add(*hand(d, "h1", 66, 188, 0.8, rot=-16))
    d.add(*badge(d, "b1", 30, 142, "1"))
    d.add(*hand(d, "h2", 210, 102, 0.8, rot=-16))
    d.add(*badge(d, "b2", 172, 56, "2"))
    return d


def page_items():
    """What the track's pick-ups do: coins are gold, a pad speeds up, springs throw high and the
    box gives a skill for the buttons."""
    d = Doc(PAGE_W, PAGE_H)
    d.add(*page_base(d, [(-10, PAGE_W + 10)], clouds=((70, 40, 0.4), (460, 34, 0.4))))
    cw, top, h = 122, 14, 236
    xs = [12 + k * (cw + 8) for k in range(4)]
    for x in xs:
        d.add(*card(x, top, cw, h))
    # coin: a big coin rising into a pile of gold
    c0 = xs[0] + cw / 2
    d.add(embed(d, items.coin(0), "coin", c0 - 30, 170, 1.9))
    d.add(*arrow(d, "a0", c0, 160, c0, 110, width=10))
    for i, (dx, dy) in enumerate(((-24, 0), (0, 0), (24, 0), (-12, -14), (12, -14), (0, -28))):
        d.add(embed(d, items.coin(0), f"pile{i}", c0 + dx - 19, 64 + dy, 1.2))
    d.add(motifs.sparkle(c0 + 34, 48, 9), motifs.sparkle(c0 - 36, 70, 6, "#fff3a0"))
    # booster: the dog shoots ahead over the pad
    c1 = xs[1] + cw / 2
    d.add(embed(d, items.booster(1), "boost", c1 - 52, GROUND_Y - 14, 1.15))
    for y, x0 in ((150, c1 - 62), (172, c1 - 56), (194, c1 - 64)):
        d.add(motifs.streak(x0, x0 + 34, y, 7, "#ffffff", opacity=0.9))
    d.add(animal(d, "dog_b", "dog", "run_2", c1 + 8, GROUND_Y - 18, 0.9))
    d.add(*motifs.chevrons(d, place(c1 + 10, 88, 0, 1.5), 3, "chev_b", count=3, glow=0.5))
    # springs: thrown high
    c2 = xs[2] + cw / 2
    d.add(embed(d, items.springs(1), "spring", c2 - 26, GROUND_Y - 76, 1.3))
    d.add(*arrow(d, "a2", c2 - 34, 182, c2 - 34, 40, width=10))
    d.add(animal(d, "dog_s", "dog", "run_1", c2 + 18, 96, 0.75))
    d.add(motifs.sparkle(c2 + 2, GROUND_Y - 86, 8))
    # skill box: a skill for the buttons
    c3 = xs[3] + cw / 2
    d.add(embed(d, items.skill_box(0), "box", c3 - 34, 150, 1.7))
    d.add(*arrow(d, "a3", c3, 144, c3, 112, width=10))
    d.add(embed(d, skills.face(0), "face", c3 - 40, 28, 1.0))
    d.add(motifs.sparkle(c3 + 40, 34, 8), motifs.sparkle(c3 - 42, 100, 6, "#fff3a0"))
    return d


def page_skills():
    """A tap on a skill button fires at a rival ahead, who is stopped in his tracks."""
    d = Doc(PAGE_W, PAGE_H)
    d.add(*page_base(d, [(-10, PAGE_W + 10)], clouds=((300, 44, 0.45),)))
    # the skill bar: every skill the game has, one picked
    d.add(rect(14, 12, 510, 62, rx=20, fill="#ffffff", opacity=0.35))
    d.add(rect(14, 12, 510, 62, rx=20, fill="none", stroke="#ffffff", stroke_width=3))
    for i in range(8):
        d.add(embed(d, skills.face(i, True), f"bar{i}", 24 + i * 63, 15, 0.7))
    # the button being tapped
    d.add(embed(d, skills.face(0), "big", 26, 104, 1.3))
    d.add(*hand(d, "h", 112, 186, 0.8, rot=28))
    # the shot
    d.add(animal(d, "me", "dog", "run_1", 210, GROUND_Y, 0.95))
    for y, x0 in ((206, 262), (218, 250)):
        d.add(motifs.streak(x0, x0 + 60, y, 6, "#ffd84a", opacity=0.8))
    d.add(embed(d, bullets.pictures()["fire_1"], "shot", 300, 190, 1.5))
    # the rival, hit
    d.add(animal(d, "rv", "cat", "run_black_0", 448, GROUND_Y, 0.95))
    d.add(embed(d, effects.pictures()["fire_2"], "burn", 410, 170, 1.05))
    d.add(motifs.sparkle(492, 150, 10), motifs.sparkle(404, 160, 7, "#fff3a0"))
    return d


def page_stars():
    """Places earn stars at the finish, and stars open the next levels."""
    d = Doc(PAGE_W, PAGE_H)
    d.add(*page_base(d, [(-10, PAGE_W + 10)], clouds=((120, 36, 0.4), (470, 52, 0.4))))
    d.add(embed(d, items.finish_flag(), "flag", 2, GROUND_Y - 196, 0.98))
    # podium: 2nd, 1st, 3rd
    blocks = ((96, 84, "2", 2), (168, 120, "1", 3), (240, 64, "3", 2))
    for i, (x, hgt, numeral, stars) in enumerate(blocks):
        y = GROUND_Y - hgt
        d.add(*raised(d, f"pod{i}", x, y, 70, hgt + 6, 10, ("#fff6d0", "#ffd36a", "#f5a623", "#c8700f"), ow=4))
        d.add(*badge(d, f"pb{i}", x + 35, y + 34, numeral, r=17, colours=("#ffffff", "#fff3c0", "#ffd36a")))
        for k in range(stars):
            off = (k - (stars - 1) / 2) * 24
            lift = 112 if numeral == "1" else 60  # above the winner's head
            d.add(*motifs.star(d, place(x + 35 + off, y - lift - (8 if stars == 3 and k == 1 else 0), 0, 11), 2.6,
                               ident=f"st{i}_{k}"))
    d.add(animal(d, "win", "dog", "run_0", 203, GROUND_Y - 120, 0.8))
    d.add(motifs.sparkle(150, 40, 9), motifs.sparkle(262, 54, 7, "#fff3a0"))
    # stars open levels
    d.add(*arrow(d, "a", 318, 150, 372, 150, bend=-14, width=12))
    tiles = ((392, 58, 3, False), (458, 58, 2, False), (392, 150, 0, False), (458, 150, 0, True))
    for i, (x, y, got, locked) in enumerate(tiles):
        colours = ("#d8d8e4", "#b0b0c0", "#8a8a9e", "#5a5a6e") if locked else ("#c8ff9a", "#7fe05a", "#3fbf3a", "#23862a")
        d.add(*raised(d, f"lv{i}", x, y, 58, 64, 14, colours, ow=4))
        if locked:
            d.add(rect(x + 17, y + 26, 24, 20, rx=4, fill="#ffd93b", stroke=OUTLINE, stroke_width=3))
            d.add(path(f"M{x + 22} {y + 26} L{x + 22} {y + 19} C{x + 22} {y + 10} {x + 36} {y + 10} {x + 36} {y + 19} "
                       f"L{x + 36} {y + 26}", fill="none", stroke=OUTLINE, stroke_width=4, stroke_linecap="round"))
            d.add(circle(x + 29, y + 35, 3, fill=OUTLINE))
        else:
            for k in range(3):
                lit = k < got
                pal = motifs.STAR if lit else {"face": "#c8c8d4", "deep": "#9a9aa8", "light": "#ececf4"}
                d.add(*motifs.star(d, place(x + 13 + k * 16, y + 30 - (4 if k == 1 else 0), 0, 7.5), 2,
                                   ident=f"ls{i}_{k}", palette=pal))
    return d


# ---- the dialog ----------------------------------------------------------------------------------

def panel():
    """The dialog's board: a gold frame around a cream middle where the two lines go."""
    d = Doc(PANEL_W, PANEL_H)
    sh = d.shadow("sh", blur=4, dy=6, opacity=0.35)
    board = [rect(10, 12, PANEL_W - 20, PANEL_H - 26, rx=40, fill=WOOD[3], stroke=OUTLINE, stroke_width=5),
             rect(12, 8, PANEL_W - 24, PANEL_H - 30, rx=38,
                  fill=d.vgrad("board", [(0, WOOD[0]), (0.5, WOOD[1]), (1, WOOD[2])])),
             rect(10, 8, PANEL_W - 20, PANEL_H - 22, rx=40, fill="none", stroke=OUTLINE, stroke_width=5),
             rect(30, 26, PANEL_W - 60, PANEL_H - 68, rx=26,
                  fill=d.vgrad("inner", [(0, CREAM[0]), (0.6, CREAM[1]), (1, CREAM[2])]), stroke="#e88a17",
                  stroke_width=3.5),
             path(f"M54 34 L{PANEL_W - 54} 34 C{PANEL_W - 40} 34 {PANEL_W - 40} 48 {PANEL_W - 52} 52 "
                  f"C{PANEL_W * 0.66} 62 {PANEL_W * 0.34} 62 52 52 C40 48 40 34 54 34 Z", fill="#ffffff",
                  opacity=0.6)]
    studs = [circle(x, y, 5, fill="#fff3c0", stroke="#c8700f", stroke_width=2)
             for x, y in ((24, 24), (PANEL_W - 24, 24), (24, PANEL_H - 36), (PANEL_W - 24, PANEL_H - 36))]
    sparkles = [motifs.sparkle(40, 14, 11, "#ffffff"), motifs.sparkle(PANEL_W - 34, PANEL_H - 20, 9, "#fff6b0")]
    d.add(group(board + studs, filter=sh), *sparkles)
    return d


def button(colours, symbol):
    d = Doc(BUTTON_W, BUTTON_H)
    d.add(*raised(d, "btn", 6, 4, BUTTON_W - 12, BUTTON_H - 14, 24, colours))
    d.add(*symbol(BUTTON_W / 2, BUTTON_H / 2 - 6, 1.15))
    return d


def round_button(colours, symbol):
    d = Doc(ROUND, ROUND)
    c = ROUND / 2
    d.add(ellipse(c, ROUND - 6, 24, 4, fill="#000000", opacity=0.25, filter=d.blur("b", 2.5)))
    d.add(circle(c, c + 1, 29, fill=colours[3], stroke=OUTLINE, stroke_width=4.5))
    d.add(circle(c, c - 2, 26, fill=d.vgrad("face", [(0, colours[0]), (0.45, colours[1]), (1, colours[2])])))
    d.add(path(f"M{c - 18} {c - 12} C{c - 12} {c - 28} {c + 12} {c - 28} {c + 18} {c - 12} "
               f"C{c + 8} {c - 18} {c - 8} {c - 18} {c - 18} {c - 12} Z", fill="#ffffff", opacity=0.5))
    d.add(circle(c, c - 1, 29, fill="none", stroke=OUTLINE, stroke_width=4.5))
    d.add(*symbol(c, c - 1, 0.85))
    return d


def shade():
    """A white square: tinted dark and stretched over the screen behind the help pages."""
    d = Doc(16, 16)
    d.add(rect(0, 0, 16, 16, fill="#ffffff"))
    return d


def frame():
    """The help window's frame; the pages are drawn over its trough."""
    d = Doc(FRAME_W, FRAME_H)
    sh = d.shadow("sh", blur=3, dy=4, opacity=0.35)
    ring = [rect(8, 9, FRAME_W - 16, FRAME_H - 20, rx=30, fill=WOOD[3], stroke=OUTLINE, stroke_width=5),
            rect(10, 6, FRAME_W - 20, FRAME_H - 24, rx=28, fill=d.vgrad("wood", [(0, WOOD[0]), (0.5, WOOD[1]), (1, WOOD[2])])),
            rect(8, 6, FRAME_W - 16, FRAME_H - 18, rx=30, fill="none", stroke=OUTLINE, stroke_width=5),
            rect(16, 14, FRAME_W - 32, FRAME_H - 30, rx=12, fill="#2a1a2e", stroke="#c8700f", stroke_width=3),
            path(f"M40 10 L{FRAME_W - 40} 10", stroke="#ffffff", stroke_width=3, stroke_linecap="round", opacity=0.6)]
    d.add(group(ring, filter=sh))
    return d


def dot(big):
    size = 30 if big else 22
    d = Doc(size, size)
    c, r = size / 2, size / 2 - 3
    if big:
        c, r = size / 2 - 1, size / 2 - 4  # room for the darker rim below
        d.add(circle(c, c + 1.5, r, fill="#c8700f", stroke=OUTLINE, stroke_width=3))
        d.add(circle(c, c, r - 1.5, fill=d.vgrad("face", [(0, "#fff3a0"), (0.5, "#ffd93b"), (1, "#f5a623")])))
        d.add(circle(c, c, r, fill="none", stroke=OUTLINE, stroke_width=3))
        d.add(circle(c - 4, c - 4, 3.2, fill="#ffffff", opacity=0.9))
    else:
        d.add(circle(c, c, r, fill=d.vgrad("face", [(0, "#ffffff"), (1, "#d2c8dc")]), stroke=OUTLINE,
                     stroke_width=3))
    return d


def pictures():
    return {"dialog": {"panel": panel(), "button_ok": button(GREEN, tick), "button_close": button(RED, cross),
                       "button_x": round_button(RED, cross), "shade": shade()},
            "help": {"page_0": page_jump(), "page_1": page_items(), "page_2": page_skills(),
                     "page_3": page_stars(), "frame": frame(), "dot": dot(False), "dot_big": dot(True)}}
