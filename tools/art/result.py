"""The race's result overlay: a dimming veil, the panel with its score plate and the four figure
plates, the empty and the earned star, and the three round buttons (world map, replay, next).
Texts are drawn by the bitmap fonts, so the plates leave their middle clear.

  result/dim           800 x 480  the race under the overlay, darkened
  result/panel         580 x 360  score plate at (150, 68) 280 x 78; figure plates 250 x 48 at
                                  (35, 170), (305, 170), (35, 230), (305, 230)
  result/star_empty    110 x 106  a slot still waiting for its star
  result/star          110 x 106  an earned star (also the flying sparks, at half size)
  result/button_menu, button_replay, button_next   104 x 104
"""
import math

from svgkit import Doc, circle, ellipse, group, n, path, rect
from motifs import OUTLINE, Pen, place, star_shape, sparkle, at

PANEL_W, PANEL_H = 580, 360
SCORE_PLATE = (150, 68, 280, 78)
FIGURE_PLATES = ((35, 170), (305, 170), (35, 230), (305, 230))
FIGURE_SIZE = (250, 48)
STAR_W, STAR_H = 110, 106
BUTTON = 104

BOARD = [(0, "#ffe27a"), (0.5, "#ffc23a"), (1, "#f59a1f")]
INNER = [(0, "#fff6d0"), (1, "#ffe39a")]
PLATE = [(0, "#5a3a86"), (1, "#3b2458")]


def dim():
    d = Doc(800, 480)
    d.add(rect(0, 0, 800, 480, fill=d.rgrad("veil", [(0, "#2a1a2e", 0.42), (1, "#140a18", 0.72)], r=0.75)))
    return d


def panel():
    d = Doc(PANEL_W, PANEL_H)
    sh = d.shadow("sh", blur=4, dy=6, opacity=0.35)
    items = [rect(6, 6, PANEL_W - 12, PANEL_H - 18, rx=44, fill=d.vgrad("board", BOARD), stroke=OUTLINE,
                  stroke_width=5)]
    items.append(rect(22, 48, PANEL_W - 44, PANEL_H - 74, rx=30, fill=d.vgrad("inner", INNER), stroke="#e88a17",
                      stroke_width=3))
    # gloss along the rim's top
    items.append(path(f"M60 14 L{PANEL_W - 60} 14 C{PANEL_W - 44} 14 {PANEL_W - 40} 26 {PANEL_W - 52} 32 "
                      f"C{PANEL_W - 160} 40 160 40 52 32 C40 26 44 14 60 14 Z", fill="#ffffff", opacity=0.5))
    # score plate: a dark ribbon for the gold numbers
    x, y, w, h = SCORE_PLATE
    for side in (-1, 1):
        ex = x + (w if side > 0 else 0)
        tail = Pen().poly([(ex - side * 12, y + 16), (ex + side * 34, y + 20), (ex + side * 22, y + h / 2 + 6),
                           (ex + side * 34, y + h - 4), (ex - side * 12, y + h - 8)]).d()
        items.append(path(tail, fill="#c2402e", stroke=OUTLINE, stroke_width=3.5, stroke_linejoin="round"))
    items.append(rect(x, y, w, h, rx=h / 2, fill=d.vgrad("plate", PLATE), stroke=OUTLINE, stroke_width=4))
    items.append(path(f"M{x + 30} {y + 10} L{x + w - 30} {y + 10}", stroke="#ffffff", stroke_width=3,
                      stroke_linecap="round", opacity=0.3))
    # figure plates
    fw, fh = FIGURE_SIZE
    for px, py in FIGURE_PLATES:
        items.append(rect(px, py + 3, fw, fh, rx=fh / 2, fill="#c8700f", opacity=0.35))
        items.append(rect(px, py, fw, fh, rx=fh / 2, fill=d.vgrad("fig", [(0, "#8a5ac4"), (1, "#5a3a86")]),
                          stroke=OUTLINE, stroke_width=3))
        items.append(path(f"M{px + 22} {py + 8} L{px + fw - 22} {py + 8}", stroke="#ffffff", stroke_width=2.4,
                          stroke_linecap="round", opacity=0.3))
    # studs in the corners of the inner board
    for sx, sy in ((44, 70), (PANEL_W - 44, 70), (44, PANEL_H - 52), (PANEL_W - 44, PANEL_H - 52)):
        items.append(circle(sx, sy, 5, fill="#fff3c0", stroke="#c8700f", stroke_width=1.8))
    d.add(group(items, filter=sh))
    return d


def _star_doc(earned):
    d = Doc(STAR_W, STAR_H)
    m = place(STAR_W / 2, STAR_H / 2 + 4, s=48)
    body = star_shape(m, 1.0, 0.5, 5)
    d.add(path(star_shape(place(STAR_W / 2 + 2, STAR_H / 2 + 8, s=48), 1.0, 0.5, 5), fill="#000000", opacity=0.25))
    if earned:
        fill = d.vgrad("face", [(0, "#fff3a0"), (0.45, "#ffd93b"), (1, "#f5a623")])
        d.add(path(body, fill=fill, stroke=OUTLINE, stroke_width=5, stroke_linejoin="round"))
        # a lit upper-left half of each ray and an inner bevel
        d.add(path(star_shape(m, 0.62, 0.5, 5), fill="#fff6b8", opacity=0.45))
        hx, hy = at(m, (-0.32, -0.34))
        d.add(ellipse(hx, hy, 7, 4.5, fill="#ffffff", opacity=0.9, transform=f"rotate(-35 {n(hx)} {n(hy)})"))
        d.add(sparkle(STAR_W / 2 + 30, STAR_H / 2 - 26, 9))
    else:
        fill = d.vgrad("socket", [(0, "#3b2458"), (1, "#5a3a86")])
        d.add(path(body, fill=fill, stroke=OUTLINE, stroke_width=5, stroke_linejoin="round"))
        d.add(path(star_shape(m, 0.7, 0.5, 5), fill="none", stroke="#8a6ab8", stroke_width=2.5,
                   stroke_linejoin="round", opacity=0.8))
        # the socket's inner shadow at the top
        d.add(path(star_shape(place(STAR_W / 2, STAR_H / 2 + 1, s=44), 1.0, 0.5, 5), fill="none", stroke="#1a0f24",
                   stroke_width=3, opacity=0.35))
    return d


def _button(face, icon):
    d = Doc(BUTTON, BUTTON)
    c = BUTTON / 2
    d.add(ellipse(c, BUTTON - 8, 38, 6, fill="#000000", opacity=0.25, filter=d.blur("b", 3)))
    d.add(circle(c, c - 1, 44, fill=face[2], stroke=OUTLINE, stroke_width=5))
    d.add(circle(c, c - 4, 40, fill=d.vgrad("face", [(0, face[0]), (0.55, face[1]), (1, face[2])])))
    d.add(path(f"M{c - 32} {c - 12} C{c - 26} {c - 40} {c + 26} {c - 40} {c + 32} {c - 12} "
               f"C{c + 22} {c - 22} {c - 22} {c - 22} {c - 32} {c - 12} Z", fill="#ffffff", opacity=0.45))
    shadow, shape = icon(c, c - 3)
    d.add(group(shadow, transform="translate(2 3)", opacity=0.35))
    d.add(*shape)
    return d


def _ink(d_text, fill="#ffffff", width=4):
    return path(d_text, fill=fill, stroke=OUTLINE, stroke_width=width, stroke_linejoin="round",
                stroke_linecap="round")


def _home(cx, cy):
    roof = Pen().poly([(cx - 24, cy - 2), (cx, cy - 24), (cx + 24, cy - 2), (cx + 17, cy - 2), (cx + 17, cy + 20),
                       (cx - 17, cy + 20), (cx - 17, cy - 2)]).d()
    door = rect(cx - 6, cy + 5, 12, 15, rx=3, fill="#3b8ad8", stroke=OUTLINE, stroke_width=3)
    chimney = rect(cx + 8, cy - 22, 7, 12, fill="#ffffff", stroke=OUTLINE, stroke_width=3)
    return ([path(roof, fill=OUTLINE, stroke=OUTLINE, stroke_width=10, stroke_linejoin="round")],
            [chimney, _ink(roof), door])


def _replay(cx, cy):
    r = 17
    a0, a1 = math.radians(-40), math.radians(215)
    p0 = (cx + r * math.cos(a0), cy + r * math.sin(a0))
    p1 = (cx + r * math.cos(a1), cy + r * math.sin(a1))
    arc = f"M{n(p0[0])} {n(p0[1])} A{r} {r} 0 1 1 {n(p1[0])} {n(p1[1])}"
    # the head at the arc's end, pointing on along the turn
    t = (-math.sin(a1), math.cos(a1))
    nrm = (math.cos(a1), math.sin(a1))
    tip = (p1[0] + t[0] * 13, p1[1] + t[1] * 13)
    wing = [(p1[0] + nrm[0] * k * 11 - t[0] * 3, p1[1] + nrm[1] * k * 11 - t[1] * 3) for k in (1, -1)]
    head = Pen().poly([wing[0], tip, wing[1]]).d()
    under = [path(arc, fill="none", stroke=OUTLINE, stroke_width=14, stroke_linecap="round"),
             path(head, fill=OUTLINE, stroke=OUTLINE, stroke_width=10, stroke_linejoin="round")]
    shape = [path(arc, fill="none", stroke=OUTLINE, stroke_width=14, stroke_linecap="round"),
             path(head, fill="#ffffff", stroke=OUTLINE, stroke_width=4, stroke_linejoin="round"),
             path(arc, fill="none", stroke="#ffffff", stroke_width=6.5, stroke_linecap="round")]
    return under, shape


def _next(cx, cy):
    tri = Pen().poly([(cx - 12, cy - 20), (cx + 20, cy), (cx - 12, cy + 20)]).d()
    bar = rect(cx - 25, cy - 17, 8, 34, rx=3, fill="#ffffff", stroke=OUTLINE, stroke_width=3.5)
    return ([path(tri, fill=OUTLINE, stroke=OUTLINE, stroke_width=12, stroke_linejoin="round")],
            [bar, _ink(tri, width=4.5)])


MENU_FACE = ("#9fe0ff", "#3fa8f0", "#1f6cc0")
REPLAY_FACE = ("#ffd36a", "#ffa53a", "#e86a12")
NEXT_FACE = ("#9cf06a", "#4fcf3a", "#2f9a2f")


def pictures():
    return {"result": {"dim": dim(), "panel": panel(), "star_empty": _star_doc(False), "star": _star_doc(True),
                       "button_menu": _button(MENU_FACE, _home), "button_replay": _button(REPLAY_FACE, _replay),
                       "button_next": _button(NEXT_FACE, _next)}}
