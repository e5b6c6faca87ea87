"""Track items: coin, booster pad, springs, random-skill box, finish and revival flags.
Sizes fit the race's trigger boxes (100 px per world unit): a coin 0.3 x 0.3, a booster pad
0.9 x 0.2, springs 0.4 x 0.6 and a skill box 0.4 x 0.4, each with its marker at the top-left."""
import math

from svgkit import Doc, circle, ellipse, group, n, path, poly, rect, star_points

OUTLINE = "#2a1a2e"
GOLD = {"light": "#fff09a", "face": "#ffd23a", "deep": "#f3a712", "edge": "#d9870a", "line": "#7a4300"}


def coin(frame):
    """Frame 0 faces the viewer; 1 and 3 are turned, 2 is edge-on: a 4-frame spin."""
    d = Doc(32, 32)
    c, r = 16, 13.5
    squash = (1.0, 0.62, 0.14, 0.62)[frame]
    back = frame == 3
    face = d.vgrad("face", [(0, GOLD["light"]), (0.45, GOLD["face"]), (1, GOLD["deep"])])
    edge_offset = (0, 2.4, 0, -2.4)[frame]
    items = []
    items.append(ellipse(c + 0.5, 30, 9 * max(squash, 0.35), 1.6, fill="#000000", opacity=0.18))
    if frame == 2:
        items.append(rect(c - 3.2, c - r, 6.4, 2 * r, rx=3.2, fill=d.vgrad("edge", [(0, GOLD["face"]),
                                                                                    (1, GOLD["edge"])]),
                          stroke=GOLD["line"], stroke_width=2.2))
        items.append(path(f"M{c - 0.8} {c - r + 4} L{c - 0.8} {c + r - 4}", stroke=GOLD["light"], stroke_width=1.6,
                          stroke_linecap="round"))
        d.add(*items)
        return d
    rx = r * squash
    if edge_offset:
        items.append(ellipse(c + edge_offset, c, rx, r, fill=GOLD["edge"], stroke=GOLD["line"], stroke_width=2.2))
        items.append(rect(min(c, c + edge_offset), c - r, abs(edge_offset), 2 * r, fill=GOLD["edge"]))
    items.append(ellipse(c, c, rx, r, fill=face, stroke=GOLD["line"], stroke_width=2.2))
    items.append(ellipse(c, c, rx * 0.74, r * 0.74, fill="none", stroke=GOLD["edge"], stroke_width=1.5))
    star = [(c + (x - c) * squash, y) for x, y in star_points(c, c + 0.5, 6.5, 2.8)]
    items.append(path(poly(star), fill=GOLD["light"] if not back else GOLD["face"], stroke=GOLD["edge"],
                      stroke_width=1.2, stroke_linejoin="round"))
    # Shine on the lit side; it swaps sides as the coin turns away.
    sx = -1 if not back else 1
    items.append(path(f"M{n(c + sx * rx * 0.55)} {n(c - r * 0.55)} Q{n(c + sx * rx * 0.2)} {n(c - r * 0.85)} "
                      f"{n(c - sx * rx * 0.15)} {n(c - r * 0.8)}", fill="none", stroke="#ffffff", stroke_width=2,
                      stroke_linecap="round", opacity=0.9))
    if frame == 0:
        items.append(path(poly(star_points(26, 6, 3.5, 1, 4)), fill="#ffffff"))
    d.add(*items)
    return d


def chevron(x, cy, w, h):
    return poly([(x, cy - h), (x + w * 0.55, cy - h), (x + w, cy), (x + w * 0.55, cy + h), (x, cy + h),
                 (x + w * 0.45, cy)])


def booster(frame):
    """A pad set into the ground with arrows that pulse between two glows."""
    d = Doc(90, 20)
    d.add(rect(1.5, 2, 87, 16.5, rx=8, fill=d.vgrad("pad", [(0, "#5b6284"), (1, "#2b2f47")]), stroke=OUTLINE,
               stroke_width=2.5))
    d.add(rect(5, 4.5, 80, 3, rx=1.5, fill="#ffffff", opacity=0.18))
    colours = (("#2fd4ff", "#b8f4ff", 0.55), ("#fff27a", "#ffffff", 0.9))[frame]
    glow = d.blur("glow", 2.2 if frame else 1.6)
    arrows = " ".join(chevron(x, 10.5, 14, 5.5) for x in (20, 38, 56))
    d.add(path(arrows, fill=colours[0], opacity=colours[2], filter=glow))
    d.add(path(arrows, fill=colours[0], stroke=OUTLINE, stroke_width=1.4, stroke_linejoin="round"))
    d.add(path(" ".join(chevron(x + 2.5, 9.5, 8, 2.2) for x in (20, 38, 56)), fill=colours[1], opacity=0.8))
    for x in (9, 81):
        d.add(circle(x, 10.5, 2.6, fill=colours[0] if frame else "#ff5a5a", stroke=OUTLINE, stroke_width=1.2))
    return d


def springs(frame):
    """Frame 0 compressed, frame 1 stretched; the base stays on the same spot."""
    d = Doc(40, 60)
    top = (30, 4)[frame]
    base_y = 50
    d.add(ellipse(20, 58.5, 16, 1.8, fill="#000000", opacity=0.22))
    turns = 4
    coil_top = top + 9
    pts = []
    for k in range(turns * 2 + 1):
        y = base_y - (base_y - coil_top) * k / (turns * 2)
        x = 8 if k % 2 else 32
        pts.append((x, y))
    coil = poly(pts, close=False)
    d.add(path(coil, fill="none", stroke=OUTLINE, stroke_width=7, stroke_linejoin="round", stroke_linecap="round"))
    d.add(path(coil, fill="none", stroke="#c9d3e3", stroke_width=4, stroke_linejoin="round", stroke_linecap="round"))
    d.add(path(coil, fill="none", stroke="#ffffff", stroke_width=1.4, stroke_linejoin="round", opacity=0.7,
               transform="translate(-0.8 -0.8)"))
    d.add(rect(3, base_y, 34, 8, rx=3, fill=d.vgrad("base", [(0, "#6b7390"), (1, "#3a3f58")]), stroke=OUTLINE,
               stroke_width=2.5))
    d.add(rect(2, top, 36, 10, rx=5, fill=d.vgrad("cap", [(0, "#ff8a7a"), (0.5, "#ff4d4d"), (1, "#d92f3f")]),
               stroke=OUTLINE, stroke_width=2.5))
    d.add(rect(6, top + 2.2, 18, 2.6, rx=1.3, fill="#ffffff", opacity=0.7))
    if frame == 1:
        for x in (4, 36):
            d.add(path(f"M{x} {top - 1} L{x + (-3 if x < 20 else 3)} {top - 4}", stroke="#fff27a", stroke_width=2,
                       stroke_linecap="round"))
    return d


def question_mark(cx, cy, s):
    stroke = (f"M{n(cx - 5 * s)} {n(cy - 5 * s)} C{n(cx - 5 * s)} {n(cy - 11 * s)} {n(cx + 5.5 * s)} "
              f"{n(cy - 11 * s)} {n(cx + 5.5 * s)} {n(cy - 4.5 * s)} C{n(cx + 5.5 * s)} {n(cy - 0.5 * s)} "
              f"{n(cx)} {n(cy - 0.5 * s)} {n(cx)} {n(cy + 4 * s)}")
    return [path(stroke, fill="none", stroke=OUTLINE, stroke_width=8 * s, stroke_linecap="round",
                 stroke_linejoin="round"),
            circle(cx, cy + 9.5 * s, 3.6 * s, fill=OUTLINE),
            path(stroke, fill="none", stroke="#ffffff", stroke_width=4.4 * s, stroke_linecap="round",
                 stroke_linejoin="round"),
            circle(cx, cy + 9.5 * s, 2 * s, fill="#ffffff")]


def skill_box(frame):
    """A "?" crate; the two frames move a glint across it."""
    d = Doc(40, 40)
    d.add(ellipse(20, 38.5, 15, 1.6, fill="#000000", opacity=0.22))
    d.add(rect(2, 2, 36, 35, rx=7, fill=d.vgrad("box", [(0, "#b77bff"), (0.5, "#8a46f0"), (1, "#5f24c4")]),
               stroke=OUTLINE, stroke_width=2.5))
    d.add(rect(5.5, 5.5, 29, 28, rx=4.5, fill="none", stroke="#ffd23a", stroke_width=2))
    for x, y in ((6.5, 6.5), (33.5, 6.5), (6.5, 32.5), (33.5, 32.5)):
        d.add(circle(x, y, 1.6, fill="#fff3b0"))
    d.add(*question_mark(20, 18.5, 1.05))
    box = d.clip("inside", rect(3, 3, 34, 33, rx=6))
    if frame == 0:
        d.add(group([path("M2 20 L20 2 L27 2 L2 27 Z", fill="#ffffff", opacity=0.22)], clip_path=box))
        d.add(path(poly(star_points(9, 9, 4, 1.1, 4)), fill="#ffffff"))
    else:
        d.add(group([path("M14 38 L38 14 L38 22 L22 38 Z", fill="#ffffff", opacity=0.3)], clip_path=box))
        d.add(path(poly(star_points(31, 30, 5, 1.3, 4)), fill="#ffffff"))
        d.add(path(poly(star_points(33, 8, 2.5, 0.8, 4)), fill="#fff3b0"))
    return d


def finish_flag():
    """A pole with a waving chequered flag."""
    d = Doc(90, 200)
    d.add(ellipse(16, 195, 14, 3, fill="#000000", opacity=0.25, filter=d.blur("b", 1.5)))
    d.add(rect(11, 14, 9, 182, rx=4, fill=d.vgrad("pole", [(0, "#f4f6fb"), (1, "#aab3c6")], 0, 0, 1, 0),
               stroke=OUTLINE, stroke_width=2.5))
    for y in range(30, 190, 22):
        d.add(rect(12.2, y, 6.6, 8, fill="#e8453c"))
    d.add(circle(15.5, 12, 7, fill=d.rgrad("knob", [(0, "#fff6b0"), (1, "#f3a712")], 0.35, 0.35, 0.7),
                 stroke=OUTLINE, stroke_width=2.5))
    cols, rows = 7, 4
    x0, y0, fw, fh = 20, 20, 64, 40

    def at(u, v):
        x = x0 + fw * u
        return x, y0 + fh * v + 5 * math.sin(u * math.pi * 1.6) * u

    cells = []
    for i in range(cols):
        for j in range(rows):
            if (i + j) % 2:
                continue
            quad = [at(i / cols, j / rows), at((i + 1) / cols, j / rows), at((i + 1) / cols, (j + 1) / rows),
                    at(i / cols, (j + 1) / rows)]
            cells.append(poly(quad))
    outline_pts = ([at(k / 20, 0) for k in range(21)] + [at(1, 1)] + [at(k / 20, 1) for k in range(20, -1, -1)])
    shape = poly(outline_pts)
    d.add(path(shape, fill="#ffffff"))
    d.add(path(" ".join(cells), fill="#262633"))
    # Folds: a light and a dark band where the cloth turns.
    d.add(group([path(poly([at(0.28, 0), at(0.4, 0), at(0.4, 1), at(0.28, 1)]), fill="#000000", opacity=0.12),
                 path(poly([at(0.62, 0), at(0.74, 0), at(0.74, 1), at(0.62, 1)]), fill="#ffffff", opacity=0.18)],
                clip_path=d.clip("flag", path(shape))))
    d.add(path(shape, fill="none", stroke=OUTLINE, stroke_width=2.5, stroke_linejoin="round"))
    return d


def finish_strip():
    """A chequered band two squares wide that repeats downwards. The rows start half a square
    above the top, so the picture's top and bottom edges run through squares, not between them."""
    d = Doc(24, 96)
    cells = []
    for j in range(9):
        for i in range(2):
            if (i + j) % 2 == 0:
                cells.append(rect(i * 12, j * 12 - 6, 12, 12, fill="#262633"))
    d.add(rect(0, 0, 24, 96, fill="#ffffff"), *cells)
    d.add(path("M1.2 0 L1.2 96 M22.8 0 L22.8 96", stroke=OUTLINE, stroke_width=2.4))
    return d


def revival_flag():
    """The small flag that marks a revival point."""
    d = Doc(44, 72)
    d.add(ellipse(12, 68, 11, 2.6, fill="#000000", opacity=0.25, filter=d.blur("b", 1.2)))
    d.add(path("M4 70 C4 62 20 62 20 70 Z", fill="#8d8aa0", stroke=OUTLINE, stroke_width=2.2))
    d.add(rect(9.5, 8, 5, 60, rx=2.5, fill=d.vgrad("pole", [(0, "#ffffff"), (1, "#aab3c6")], 0, 0, 1, 0),
               stroke=OUTLINE, stroke_width=2))
    flag = "M14 10 C24 7 32 13 41 10 L41 32 C32 35 24 29 14 32 Z"
    d.add(path(flag, fill=d.vgrad("flag", [(0, "#6cf0a0"), (1, "#1fbf6a")]), stroke=OUTLINE, stroke_width=2.4,
               stroke_linejoin="round"))
    d.add(path("M22 21 L26 25 L34 16", fill="none", stroke="#ffffff", stroke_width=3.2, stroke_linecap="round",
               stroke_linejoin="round"))
    d.add(circle(12, 7, 4, fill="#ffd23a", stroke=OUTLINE, stroke_width=1.8))
    return d


def pictures():
    out = {}
    for i in range(4):
        out[f"coin_{i}"] = coin(i)
    for i in range(2):
        out[f"booster_{i}"] = booster(i)
        out[f"springs_{i}"] = springs(i)
        out[f"skill_box_{i}"] = skill_box(i)
    out["finish_flag"] = finish_flag()
    out["finish_strip"] = finish_strip()
    out["revival_flag"] = revival_flag()
    return out
