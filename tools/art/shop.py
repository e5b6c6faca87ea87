"""The shop's pictures: the roster page (the stage the large animal stands on, the name ribbon, the
browse arrows, the lock, the board that carries the upgrade or the buy panel, the item tabs with
their highlight and level pips, the price plate and the buttons) and the skill page (the board of
eight skill sockets, the loadout slots, the description board and the Play button).

Names, numbers and descriptions come from the bitmap fonts, so the plates keep their middle clear
and nothing here writes text. The animals themselves are the race's portraits
(Animals/Portraits/<name>), the skill faces the race's skill buttons (Textures/skills/skill_N and
skill_N_off).

  shop/stage            320 x 90   the animal's round stage; its top centre at (160, 30)
  shop/name_ribbon      380 x 80   the name's ribbon, the middle 260 px clear
  shop/arrow_left, arrow_right    72 x 92
  shop/lock             130 x 150  a padlock over a locked animal
  shop/panel            340 x 300  the board of the upgrade and buy panels
  shop/item_speed, item_jump      120 x 90   the upgrade items' tabs
  shop/highlight        140 x 110  the selected item's glowing frame
  shop/level_1 ... level_5        120 x 26   the level pips, L of five lit
  shop/max_badge        150 x 120  the medal shown with "MAX LEVEL"
  shop/next_arrow       40 x 30    points from the current level to the next
  shop/line_plate       300 x 46   a plate under a line of text on the panel
  shop/price_board      200 x 56   a dark plate for a price, its left 50 px for the icon
  shop/button_upgrade   130 x 66   green, an up arrow
  shop/button_buy       190 x 74   green, an open padlock
  shop/button_next      190 x 80   green, a big arrow right
  shop/skill_board      440 x 250  eight sockets at 95 px steps, rows 95 px apart
  shop/loadout_board    150 x 290  the loadout's column
  shop/slot             88 x 88    one loadout slot
  shop/desc_board       440 x 130  the skill's name and description lines
  shop/button_play      210 x 100  green, a play sign
"""
import math

from svgkit import Doc, circle, ellipse, group, n, path, poly, rect, star_points
from motifs import OUTLINE, Pen, place, sparkle
import worldmap

BOARD = [(0, "#ffe27a"), (0.5, "#ffc23a"), (1, "#f59a1f")]
INNER = [(0, "#fff6d0"), (1, "#ffe39a")]
PLATE = [(0, "#5a3a86"), (1, "#3b2458")]
GREEN = [(0, "#c8f78a"), (0.45, "#6ad94a"), (1, "#2fa82f")]
ORANGE = [(0, "#ffd36a"), (0.55, "#ffa53a"), (1, "#f57f1f")]

SKILL_COLS, SKILL_ROWS, SKILL_STEP = 4, 2, 95
SLOT = 88


def _gloss(x, y, w, h, opacity=0.45):
    """A white gloss along the top of a rounded shape."""
    return path(f"M{n(x + h * 0.5)} {n(y)} L{n(x + w - h * 0.5)} {n(y)} C{n(x + w - h * 0.15)} {n(y)} "
                f"{n(x + w - h * 0.15)} {n(y + h)} {n(x + w - h * 0.5)} {n(y + h)} L{n(x + h * 0.5)} {n(y + h)} "
                f"C{n(x + h * 0.15)} {n(y + h)} {n(x + h * 0.15)} {n(y)} {n(x + h * 0.5)} {n(y)} Z", fill="#ffffff",
                opacity=opacity)


def board(d, w, h, ident, rx=34):
    """The gold-framed cream board of the menus, with studs in its corners."""
    items = [rect(10, 8, w - 20, h - 26, rx=rx, fill=d.vgrad(ident + "_b", BOARD), stroke=OUTLINE, stroke_width=5),
             rect(22, 20, w - 44, h - 50, rx=rx - 12, fill=d.vgrad(ident + "_i", INNER), stroke="#e88a17",
                  stroke_width=3),
             _gloss(rx + 4, 13, w - 2 * rx - 8, 6, 0.5)]
    for sx, sy in ((33, 32), (w - 33, 32), (33, h - 41), (w - 33, h - 41)):
        items.append(circle(sx, sy, 4.5, fill="#fff3c0", stroke="#c8700f", stroke_width=1.8))
    d.add(group(items, filter=d.shadow("sh", blur=3, dy=4, opacity=0.35)))
    return d


def pill(w, h, ident, stops=GREEN, rim="#2a8f2a"):
    """A rounded button face with its shadow inside the box."""
    d = Doc(w, h)
    r = (h - 14) / 2
    d.add(rect(8, 12, w - 16, h - 16, rx=r, fill="#000000", opacity=0.28, filter=d.blur("b", 2.5)))
    d.add(rect(6, 5, w - 12, h - 14, rx=r, fill=rim, stroke=OUTLINE, stroke_width=4))
    d.add(rect(9, 6, w - 18, h - 20, rx=r - 3, fill=d.vgrad(ident, stops)))
    d.add(_gloss(12 + r * 0.4, 9, w - 24 - r * 0.8, (h - 20) * 0.32, 0.5))
    return d


def _ink(d_text, fill="#ffffff", width=4.5):
    return path(d_text, fill=fill, stroke=OUTLINE, stroke_width=width, stroke_linejoin="round",
                stroke_linecap="round")


def _with_shadow(shape_d, width=12):
    return path(shape_d, fill=OUTLINE, stroke=OUTLINE, stroke_width=width, stroke_linejoin="round", opacity=0.3,
                transform="translate(2 3)")


# ---- roster page ------------------------------------------------------------------------------


def stage():
    d = Doc(320, 90)
    d.add(ellipse(160, 62, 150, 22, fill="#000000", opacity=0.3, filter=d.blur("b", 4)))
    d.add(path("M12 32 L12 50 C12 66 80 80 160 80 C240 80 308 66 308 50 L308 32 Z",
               fill=d.vgrad("side", [(0, "#8a5ad0"), (1, "#3b2458")]), stroke=OUTLINE, stroke_width=4,
               stroke_linejoin="round"))
    d.add(ellipse(160, 32, 148, 24, fill=d.vgrad("top", [(0, "#fff6d0"), (0.6, "#ffd86a"), (1, "#f3a712")]),
                  stroke=OUTLINE, stroke_width=4))
    d.add(ellipse(160, 32, 120, 16, fill="none", stroke="#ffffff", stroke_width=3, opacity=0.6))
    for i in range(9):
        x = 30 + i * 32.5
        y = 50 + 18 * math.sin(math.pi * (x - 12) / 296)
        d.add(circle(x, y + 4, 3.2, fill="#fff09a", stroke=OUTLINE, stroke_width=1.5))
    return d


def name_ribbon():
    d = Doc(380, 80)
    items = []
    for side in (-1, 1):
        ex = 190 + side * 130
        tail = Pen().poly([(ex - side * 10, 22), (ex + side * 56, 26), (ex + side * 40, 44), (ex + side * 56, 66),
                           (ex - side * 10, 62)]).d()
        items.append(path(tail, fill="#c2402e", stroke=OUTLINE, stroke_width=4, stroke_linejoin="round"))
        items.append(path(Pen().poly([(ex - side * 10, 62), (ex + side * 8, 62), (ex - side * 10, 70)]).d(),
                          fill="#7a1e1e", stroke=OUTLINE, stroke_width=3, stroke_linejoin="round"))
    items.append(rect(52, 8, 276, 56, rx=14, fill=d.vgrad("face", [(0, "#ff8a6a"), (0.5, "#f0563a"), (1, "#c2302e")]),
                      stroke=OUTLINE, stroke_width=4.5))
    items.append(_gloss(70, 13, 240, 8, 0.4))
    items.append(path("M64 56 L316 56", stroke="#7a1e1e", stroke_width=2.5, opacity=0.6))
    d.add(group(items, filter=d.shadow("sh", blur=3, dy=4, opacity=0.3)))
    return d


def arrow(direction):
    d = Doc(72, 92)
    s = 1 if direction > 0 else -1
    c = 36
    pts = [(c - 22 * s, 20), (c - 2 * s, 20), (c + 26 * s, 46), (c - 2 * s, 72), (c - 22 * s, 72), (c + 2 * s, 46)]
    shape = Pen().poly(pts).d()
    d.add(ellipse(c, 84, 24, 4, fill="#000000", opacity=0.3, filter=d.blur("b", 2)))
    d.add(_with_shadow(shape, 14))
    d.add(path(shape, fill=d.vgrad("face", ORANGE), stroke=OUTLINE, stroke_width=5, stroke_linejoin="round"))
    d.add(path(Pen().poly([(c - 14 * s, 25), (c - 3 * s, 25), (c + 17 * s, 44), (c + 10 * s, 44)]).d(),
               fill="#ffffff", opacity=0.5))
    return d


def lock():
    d = Doc(130, 150)
    d.add(group(worldmap.padlock(d, 65, 72, 1.15), filter=d.shadow("lsh", blur=3, dy=4, opacity=0.35)))
    return d


def panel():
    return board(Doc(340, 300), 340, 300, "panel")


def _speed_icon(d, cx, cy):
    """Two booster chevrons with speed streaks."""
    items = []
    for dy, length in ((-12, 20), (0, 28), (12, 20)):
        items.append(path(f"M{n(cx - 34)} {n(cy + dy)} L{n(cx - 34 + length)} {n(cy + dy)}", stroke=OUTLINE,
                          stroke_width=7, stroke_linecap="round"))
        items.append(path(f"M{n(cx - 34)} {n(cy + dy)} L{n(cx - 34 + length)} {n(cy + dy)}", stroke="#b8f4ff",
                          stroke_width=3, stroke_linecap="round"))
    for x in (cx - 6, cx + 12):
        pts = [(x, cy - 18), (x + 10, cy - 18), (x + 24, cy), (x + 10, cy + 18), (x, cy + 18), (x + 13, cy)]
        items.append(path(Pen().poly(pts).d(), fill=d.vgrad("chev", [(0, "#ffffff"), (0.3, "#b8f4ff"),
                                                                     (0.65, "#2fd4ff"), (1, "#1a9ae0")]),
                          stroke=OUTLINE, stroke_width=3.5, stroke_linejoin="round"))
    return items


def _jump_icon(d, cx, cy):
    """A spring with its red cap and a lift arrow."""
    items = []
    pts = []
    for k in range(7):
        y = cy + 18 - 30 * k / 6
        pts.append((cx - 12 if k % 2 else cx + 12, y))
    coil = poly(pts, close=False)
    items.append(path(coil, fill="none", stroke=OUTLINE, stroke_width=8, stroke_linejoin="round", stroke_linecap="round"))
    items.append(path(coil, fill="none", stroke="#c9d3e3", stroke_width=4.5, stroke_linejoin="round",
                      stroke_linecap="round"))
    items.append(rect(cx - 17, cy + 17, 34, 8, rx=3, fill="#4a5070", stroke=OUTLINE, stroke_width=3))
    items.append(rect(cx - 18, cy - 20, 36, 10, rx=5, fill=d.vgrad("cap", [(0, "#ff8a7a"), (0.5, "#ff4d4d"),
                                                                          (1, "#d92f3f")]),
                      stroke=OUTLINE, stroke_width=3))
    up = Pen().poly([(cx + 26, cy - 24), (cx + 36, cy - 10), (cx + 30, cy - 10), (cx + 30, cy + 12),
                     (cx + 22, cy + 12), (cx + 22, cy - 10), (cx + 16, cy - 10)]).d()
    items.append(_ink(up, "#fff27a", 3.5))
    return items


def item(kind):
    d = Doc(120, 90)
    d.add(rect(8, 10, 104, 74, rx=18, fill="#000000", opacity=0.25, filter=d.blur("b", 2.5)))
    d.add(rect(6, 6, 108, 74, rx=18, fill=d.vgrad("tab", [(0, "#8a5ad0"), (0.5, "#6a3fb0"), (1, "#4a2a88")]),
               stroke=OUTLINE, stroke_width=4))
    d.add(_gloss(20, 11, 80, 8, 0.3))
    d.add(*(_speed_icon(d, 60, 44) if kind == "speed" else _jump_icon(d, 58, 45)))
    return d


def highlight():
    d = Doc(140, 110)
    d.add(rect(12, 12, 116, 86, rx=22, fill="none", stroke="#fff27a", stroke_width=8, opacity=0.6,
               filter=d.blur("glow", 2)))
    d.add(rect(12, 12, 116, 86, rx=20, fill="none", stroke=OUTLINE, stroke_width=8))
    d.add(rect(12, 12, 116, 86, rx=20, fill="none", stroke=d.vgrad("rim", [(0, "#fff6b8"), (0.5, "#ffd23a"),
                                                                          (1, "#f3a712")]), stroke_width=4.5))
    for x, y in ((20, 18), (120, 92)):
        d.add(path(poly(star_points(x, y, 8, 2.6, 4, -90)), fill="#ffffff", stroke=OUTLINE, stroke_width=1.5,
                   stroke_linejoin="round"))
    return d


def level(lit):
    d = Doc(120, 26)
    d.add(rect(4, 4, 112, 18, rx=9, fill="#3b2458", stroke=OUTLINE, stroke_width=3))
    for i in range(5):
        x = 16 + i * 22
        if i < lit:
            d.add(rect(x - 7, 7.5, 14, 11, rx=4.5, fill=d.vgrad("pip", [(0, "#fff6b8"), (0.5, "#ffd23a"), (1, "#f3a712")]),
                       stroke=OUTLINE, stroke_width=1.8))
            d.add(rect(x - 4.5, 9, 7, 2.6, rx=1.3, fill="#ffffff", opacity=0.7))
        else:
            d.add(rect(x - 7, 7.5, 14, 11, rx=4.5, fill="#5a3a86", stroke="#2a1a3e", stroke_width=1.5))
    return d


def max_badge():
    """The medal under "MAX LEVEL": a gold star on a rosette with two ribbon tails."""
    d = Doc(150, 120)
    for side in (-1, 1):
        tail = Pen().poly([(75 + side * 8, 70), (75 + side * 34, 70), (75 + side * 44, 114), (75 + side * 30, 104),
                           (75 + side * 20, 116), (75 + side * 8, 76)]).d()
        d.add(path(tail, fill="#c2402e" if side < 0 else "#e0563a", stroke=OUTLINE, stroke_width=3.5,
                   stroke_linejoin="round"))
    d.add(circle(75, 54, 44, fill="#000000", opacity=0.25, filter=d.blur("b", 3)))
    rosette = Pen().poly([(75 + (44 if k % 2 == 0 else 38) * math.cos(math.pi * k / 12),
                           52 + (44 if k % 2 == 0 else 38) * math.sin(math.pi * k / 12)) for k in range(24)]).d()
    d.add(path(rosette, fill=d.vgrad("ros", [(0, "#8a5ad0"), (1, "#4a2a88")]), stroke=OUTLINE, stroke_width=3.5,
               stroke_linejoin="round"))
    d.add(circle(75, 52, 30, fill=d.vgrad("disc", [(0, "#fff6b8"), (0.5, "#ffd23a"), (1, "#f3a712")]), stroke=OUTLINE,
                 stroke_width=3.5))
    d.add(path(poly(star_points(75, 54, 20, 9, 5, -90)), fill="#ffffff", stroke=OUTLINE, stroke_width=3,
               stroke_linejoin="round"))
    d.add(path("M56 38 Q64 28 78 27", fill="none", stroke="#ffffff", stroke_width=3, stroke_linecap="round", opacity=0.8))
    d.add(sparkle(122, 22, 8), sparkle(26, 30, 6))
    return d


def next_arrow():
    d = Doc(40, 30)
    shape = Pen().poly([(10, 3), (30, 3), (30, 12), (37, 12), (20, 27), (3, 12), (10, 12)]).d()
    d.add(path(shape, fill=d.vgrad("g", GREEN), stroke=OUTLINE, stroke_width=3, stroke_linejoin="round"))
    return d


def line_plate():
    d = Doc(300, 46)
    d.add(rect(4, 6, 292, 36, rx=18, fill="#c8700f", opacity=0.3))
    d.add(rect(4, 4, 292, 36, rx=18, fill=d.vgrad("plate", [(0, "#7a52b8"), (1, "#4a2a88")]), stroke="#2a1a3e",
               stroke_width=2.5))
    d.add(path("M26 10 L274 10", stroke="#ffffff", stroke_width=2.5, stroke_linecap="round", opacity=0.25))
    return d


def price_board():
    d = Doc(200, 56)
    d.add(rect(6, 10, 190, 40, rx=20, fill="#000000", opacity=0.25, filter=d.blur("b", 2.5)))
    d.add(rect(4, 6, 192, 40, rx=20, fill=d.vgrad("plate", PLATE), stroke=OUTLINE, stroke_width=3.5))
    d.add(path("M30 13 L170 13", stroke="#ffffff", stroke_width=3, stroke_linecap="round", opacity=0.3))
    d.add(circle(30, 26, 17, fill="#2a1a3e", opacity=0.6))
    return d


def button_upgrade():
    d = pill(130, 66, "face")
    up = Pen().poly([(65, 12), (86, 32), (74, 32), (74, 46), (56, 46), (56, 32), (44, 32)]).d()
    d.add(_with_shadow(up), _ink(up))
    return d


def button_buy():
    d = pill(190, 74, "face")
    cx, cy = 95, 32
    shackle = f"M{cx - 13} {cy - 2} L{cx - 13} {cy - 12} A13 13 0 0 1 {cx + 13} {cy - 12} L{cx + 13} {cy - 16}"
    d.add(path(shackle, fill="none", stroke=OUTLINE, stroke_width=10, stroke_linecap="round"))
    d.add(path(shackle, fill="none", stroke="#ffffff", stroke_width=4.5, stroke_linecap="round"))
    d.add(rect(cx - 21, cy - 4, 42, 28, rx=7, fill="#ffd23a", stroke=OUTLINE, stroke_width=4))
    d.add(circle(cx, cy + 8, 4.5, fill=OUTLINE))
    for x in (cx - 46, cx + 46):
        d.add(path(poly(star_points(x, cy + 4, 11, 4.5, 4, -90)), fill="#ffffff", stroke=OUTLINE, stroke_width=2,
                   stroke_linejoin="round"))
    return d


def button_next():
    d = pill(190, 80, "face")
    cy = 35
    shape = Pen().poly([(58, cy - 9), (108, cy - 9), (108, cy - 22), (136, cy), (108, cy + 22), (108, cy + 9),
                        (58, cy + 9)]).d()
    d.add(_with_shadow(shape), _ink(shape, width=5))
    for x in (34, 46):
        d.add(path(f"M{x} {cy - 10} L{x + 6} {cy} L{x} {cy + 10}", fill="none", stroke="#ffffff", stroke_width=4,
                   stroke_linecap="round", stroke_linejoin="round", opacity=0.8))
    return d


# ---- skill page -------------------------------------------------------------------------------


def skill_board():
    w, h = 440, 250
    d = board(Doc(w, h), w, h, "sk")
    x0 = w / 2 - SKILL_STEP * (SKILL_COLS - 1) / 2
    y0 = (h - 10) / 2 - SKILL_STEP * (SKILL_ROWS - 1) / 2
    for r in range(SKILL_ROWS):
        for c in range(SKILL_COLS):
            x, y = x0 + c * SKILL_STEP, y0 + r * SKILL_STEP
            d.add(rect(x - 42, y - 40, 84, 84, rx=20, fill="#c8700f", opacity=0.35))
            d.add(rect(x - 42, y - 42, 84, 84, rx=20, fill="#f3c46a", stroke="#c8700f", stroke_width=2.5))
    return d


def loadout_board():
    w, h = 150, 290
    d = board(Doc(w, h), w, h, "ld", rx=30)
    return d


def slot():
    d = Doc(SLOT, SLOT)
    c = SLOT / 2
    d.add(circle(c, c + 2, c - 4, fill="#2a1a3e", opacity=0.35))
    d.add(circle(c, c, c - 5, fill=d.rgrad("well", [(0, "#6a3fb0"), (1, "#3b2458")]), stroke=OUTLINE, stroke_width=4))
    d.add(circle(c, c, c - 12, fill="none", stroke="#fff27a", stroke_width=2.5, stroke_dasharray="7 6", opacity=0.8))
    plus = f"M{c} {c - 10} L{c} {c + 10} M{c - 10} {c} L{c + 10} {c}"
    d.add(path(plus, stroke="#8a6ab8", stroke_width=5, stroke_linecap="round"))
    return d


def desc_board():
    w, h = 440, 130
    d = Doc(w, h)
    d.add(rect(8, 12, w - 16, h - 16, rx=26, fill="#000000", opacity=0.28, filter=d.blur("b", 3)))
    d.add(rect(6, 6, w - 12, h - 16, rx=26, fill=d.vgrad("plate", [(0, "#6a4a9a"), (1, "#3b2458")]), stroke=OUTLINE,
               stroke_width=4.5))
    d.add(rect(16, 16, w - 32, h - 36, rx=18, fill="none", stroke="#ffd23a", stroke_width=2.5, opacity=0.7))
    d.add(_gloss(40, 10, w - 80, 5, 0.3))
    return d


def button_play():
    d = pill(210, 100, "face")
    cy = 42
    tri = Pen().poly([(88, cy - 24), (128, cy), (88, cy + 24)]).d()
    d.add(_with_shadow(tri, 14), _ink(tri, width=5))
    d.add(sparkle(170, 22, 9), sparkle(40, 62, 6))
    return d


def pictures():
    out = {"stage": stage(), "name_ribbon": name_ribbon(), "arrow_left": arrow(-1), "arrow_right": arrow(1),
           "lock": lock(), "panel": panel(), "item_speed": item("speed"), "item_jump": item("jump"),
           "highlight": highlight(), "next_arrow": next_arrow(), "max_badge": max_badge(), "price_board": price_board(), "line_plate": line_plate(),
           "button_upgrade": button_upgrade(), "button_buy": button_buy(), "button_next": button_next(),
           "skill_board": skill_board(), "loadout_board": loadout_board(), "slot": slot(), "desc_board": desc_board(),
           "button_play": button_play()}
    out.update({f"level_{i}": level(i) for i in range(1, 6)})
    return {"shop": out}
