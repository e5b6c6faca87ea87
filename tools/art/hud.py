"""Race displays: the revival bar with its emotion faces, the combo time bar, the "+5" and
"+10" score pop-ups and the small coin that flies to the gold counter.

The two fills are drawn at exactly the size of their frame's trough and are meant to be
scaled along x from their left edge, so they are plain bars: nothing on them minds being
squeezed.

  revival/bar_frame 300 x 36   trough at (10, 6), 280 x 24
  revival/bar_fill  280 x 24
  revival/icon_0..4  56 x 56   sad, smiling, grinning through it (burnt), angry, dizzy
  combo/bar_frame   200 x 20   trough at (5, 4), 190 x 12
  combo/bar_fill    190 x 12
  add5, add10        60 x 36   gold numerals with a thick outline
  gold/fly_coin      24 x 24
"""
import math

from svgkit import Doc, circle, ellipse, group, n, path, rect, star_points, poly
import motifs
from motifs import OUTLINE, SHADE, Pen, place
from items import GOLD

# where each fill sits in its frame (x, y, width, height)
REVIVAL_TROUGH = (10, 6, 280, 24)
COMBO_TROUGH = (5, 4, 190, 12)


def bar_frame(width, height, trough, rim, ow, shadow=2.0, trough_line=None):
    """A gold capsule with a dark trough for the fill; `shadow` is how far its drop shadow
    falls (a slim bar spends that room on its rim instead)."""
    tx, ty, tw, th = trough
    d = Doc(width, height)
    top = ow / 2 + 0.3
    rim_h = height - 2 * top - shadow
    r = rim_h / 2
    if shadow:
        d.add(rect(top, top + shadow, width - 2 * top, rim_h, rx=r, fill="#000000", opacity=0.22))
    d.add(rect(top, top, width - 2 * top, rim_h, rx=r, fill=d.vgrad("rim", rim), stroke=OUTLINE, stroke_width=ow))
    d.add(path(f"M{n(r + 3)} {n(top + ow * 0.9)} L{n(width - r - 3)} {n(top + ow * 0.9)}", stroke="#ffffff",
               stroke_width=max(1.0, ow * 0.5), stroke_linecap="round", opacity=0.6))
    d.add(rect(tx, ty, tw, th, rx=th / 2, fill=d.vgrad("trough", [(0, "#20142e"), (0.35, "#3e2a5c"), (1, "#4e3870")]),
               stroke=OUTLINE, stroke_width=ow * 0.7 if trough_line is None else trough_line))
    # the trough's inner shadow along its top
    d.add(path(f"M{n(tx + th * 0.5)} {n(ty + th * 0.22)} L{n(tx + tw - th * 0.5)} {n(ty + th * 0.22)}",
               stroke="#000000", stroke_width=th * 0.16, stroke_linecap="round", opacity=0.25))
    return d


def bar_fill(width, height, colours, edge):
    """A glossy bar exactly the trough's size."""
    d = Doc(width, height)
    r = height / 2
    d.add(rect(0.6, 0.6, width - 1.2, height - 1.2, rx=r - 0.6, fill=d.vgrad("fill", colours), stroke=edge,
               stroke_width=1.2))
    d.add(rect(r * 0.6, height * 0.14, width - r * 1.2, height * 0.24, rx=height * 0.12, fill="#ffffff",
               opacity=0.55))
    d.add(rect(r * 0.5, height * 0.72, width - r, height * 0.1, rx=height * 0.05, fill=edge, opacity=0.25))
    return d


RIM = [(0, "#fff1a8"), (0.5, "#ffc23a"), (1, "#e88a17")]


def revival_frame():
    return bar_frame(300, 36, REVIVAL_TROUGH, RIM, 3)


def revival_fill():
    return bar_fill(280, 24, [(0, "#d4ff8a"), (0.45, "#6ee04a"), (1, "#2fa82f")], "#1f7a2a")


def combo_frame():
    return bar_frame(200, 20, COMBO_TROUGH, RIM, 2, shadow=0, trough_line=0.8)


def combo_fill():
    return bar_fill(190, 12, [(0, "#fff3a0"), (0.45, "#ffb13a"), (1, "#ff5a2a")], "#b8401a")


# ---- faces -----------------------------------------------------------------------------------

FACE = [(0, "#fff6b8"), (0.5, "#ffd23a"), (1, "#f3a712")]
ANGRY_FACE = [(0, "#ffb08a"), (0.5, "#ff6a45"), (1, "#d8302c")]
C, R = 28, 23


def face_base(d, colours, soot=False):
    items = [ellipse(C + 1, C + 2.5, R, R, fill="#000000", opacity=0.2)]
    items.append(circle(C, C, R, fill=d.vgrad("face", colours)))
    inside = d.clip("face_in", circle(C, C, R))
    crescent = Pen().ellipse(C, C, R + 1, R + 1).d() + " " + Pen().ellipse(C - 3.5, C - 4.5, R, R).d()
    shade = [path(crescent, fill=SHADE, fill_rule="evenodd", opacity=0.2)]
    if soot:
        for x, y, rx, ry in ((17, 33, 7, 5), (40, 20, 6, 4.5), (38, 40, 5, 3.5), (20, 14, 4, 3)):
            shade.append(ellipse(x, y, rx, ry, fill="#3a2e34", opacity=0.5))
    items.append(group(shade, clip_path=inside))
    items.append(circle(C, C, R, fill="none", stroke=OUTLINE, stroke_width=3))
    items.append(path(f"M{C - 15} {C - 9} Q{C - 12} {C - 17} {C - 4} {C - 19}", fill="none", stroke="#ffffff",
                      stroke_width=2.6, stroke_linecap="round", opacity=0.75))
    return items


def eye(d, x, y, r, look=(0.2, 0.1), lid=0.0, tilt=0.0):
    """A white eye with a dark pupil looking `look` (fractions of r) and two glints; `lid`
    (0..1) closes it from the top, its edge tilted by `tilt` (px, + drops the outer side)."""
    inner = [ellipse(x, y, r * 0.84, r, fill="#ffffff")]
    px, py = x + look[0] * r, y + look[1] * r
    inner.append(circle(px, py, r * 0.58, fill="#24161d"))
    inner.append(circle(px - r * 0.2, py - r * 0.24, r * 0.22, fill="#ffffff"))
    inner.append(circle(px + r * 0.18, py + r * 0.22, r * 0.1, fill="#ffffff"))
    if not lid:
        return inner + [ellipse(x, y, r * 0.84, r, fill="none", stroke=OUTLINE, stroke_width=1.8)]
    cut = y - r + 2 * r * lid
    a, b = (x - r, cut - tilt), (x + r, cut + tilt)
    below = f"M{n(a[0])} {n(a[1])} L{n(b[0])} {n(b[1])} L{n(x + r)} {n(y + r + 2)} L{n(x - r)} {n(y + r + 2)} Z"
    open_eye = d.clip(d.uid("lid"), f'<path d="{below}"/>')
    edge = f"M{n(x - r * 0.84)} {n(cut - tilt * 0.84)} L{n(x + r * 0.84)} {n(cut + tilt * 0.84)}"
    return [group(inner + [ellipse(x, y, r * 0.84, r, fill="none", stroke=OUTLINE, stroke_width=1.8)],
                  clip_path=open_eye),
            line(edge, 2.2)]


def line(d, width=2.6, colour=OUTLINE, **kw):
    return path(d, fill="none", stroke=colour, stroke_width=width, stroke_linecap="round", stroke_linejoin="round",
                **kw)


def blush(x, y):
    return ellipse(x, y, 4, 2.4, fill="#ff7e9a", opacity=0.55)


def face_sad():
    d = Doc(56, 56)
    d.add(*face_base(d, FACE))
    # gloom on the forehead
    d.add(group([line(f"M{x} 9 L{x} {15 - abs(x - 28) * 0.2}", 1.8, "#4a6ad8") for x in (22, 28, 34)],
                opacity=0.55))
    d.add(*eye(d, 20, 27, 5.6, (0, 0.32), lid=0.3, tilt=-1.2), *eye(d, 36, 27, 5.6, (0, 0.32), lid=0.3, tilt=1.2))
    d.add(line("M13.5 20.5 L21 17.5", 2.4), line("M42.5 20.5 L35 17.5", 2.4))
    d.add(line("M20 42 Q28 35.5 36 42", 2.8))
    tear = "M16.5 34 C14 38.5 13.5 41 16.5 41.5 C19.5 41 19 38.5 16.5 34 Z"
    d.add(path(tear, fill=d.vgrad("tear", [(0, "#d9f6ff"), (1, "#3aa8e8")]), stroke="#1f6cc0", stroke_width=1.4,
               stroke_linejoin="round"))
    d.add(circle(15.8, 39, 0.9, fill="#ffffff"))
    return d


def face_smile():
    d = Doc(56, 56)
    d.add(*face_base(d, FACE))
    d.add(line("M14.5 27 Q20 20 25.5 27", 3), line("M30.5 27 Q36 20 41.5 27", 3))
    mouth = "M16 33 Q28 34.5 40 33 Q38 45.5 28 45.5 Q18 45.5 16 33 Z"
    d.add(path(mouth, fill="#7a2236", stroke=OUTLINE, stroke_width=2.4, stroke_linejoin="round"))
    d.add(group([ellipse(28, 45, 7, 4.5, fill="#f2728c")], clip_path=d.clip("mouth", path(mouth))))
    d.add(path("M18 33.3 Q28 34.5 38 33.3 L37 36 Q28 37 19 36 Z", fill="#ffffff"))
    d.add(blush(13.5, 34), blush(42.5, 34))
    return d


def face_burnt():
    """Blackened by a fireball and grinning through it."""
    d = Doc(56, 56)
    d.add(*face_base(d, FACE, soot=True))
    # wisps of smoke curling off the top
    for wisp in ("M25 11 C22.5 9 27 7.5 24.5 4.5", "M33 10.5 C31 8.5 35 7 33 4"):
        d.add(line(wisp, 4.4, "#4a4050"), line(wisp, 2.2, "#cfc8da"))
    d.add(*eye(d, 20, 24.5, 5.8, (0.05, 0.0)), *eye(d, 36, 24.5, 5.8, (-0.05, 0.0)))
    d.add(line("M14 17 Q19 15 24 17.5", 2.2), line("M42 17 Q37 15 32 17.5", 2.2))
    grin = "M13 33 Q28 37 43 33 Q41 45 28 45 Q15 45 13 33 Z"
    d.add(path(grin, fill="#ffffff", stroke=OUTLINE, stroke_width=2.4, stroke_linejoin="round"))
    teeth = d.clip("grin", path(grin))
    d.add(group([line("M14 39 Q28 41.5 42 39", 1.6), line("M21 35 L21 45 M28 36 L28 46 M35 35 L35 45", 1.4)],
                clip_path=teeth))
    d.add(path(grin, fill="none", stroke=OUTLINE, stroke_width=2.4, stroke_linejoin="round"))
    sweat = "M45 13 C42.5 17.5 42 20 45 20.5 C48 20 47.5 17.5 45 13 Z"
    d.add(path(sweat, fill="#bfeaff", stroke="#1f6cc0", stroke_width=1.3, stroke_linejoin="round"))
    return d


def face_angry():
    d = Doc(56, 56)
    d.add(*face_base(d, ANGRY_FACE))
    d.add(*eye(d, 20, 28, 5.2, (0.12, 0.1), lid=0.36, tilt=1.8), *eye(d, 36, 28, 5.2, (-0.12, 0.1), lid=0.36,
                                                                    tilt=-1.8))
    d.add(line("M12.5 19 L24.5 24", 3.4), line("M43.5 19 L31.5 24", 3.4))
    mouth = "M18 41 Q28 35 38 41 L37 44.5 Q28 40 19 44.5 Z"
    d.add(path(mouth, fill="#ffffff", stroke=OUTLINE, stroke_width=2.2, stroke_linejoin="round"))
    d.add(line("M23.5 38.8 L24 43 M28 38 L28 42 M32.5 38.8 L32 43", 1.3))
    # the throbbing vein
    vx, vy = 44, 11
    vein = " ".join(f"M{n(vx + dx * 2)} {n(vy + dy * 6)} Q{n(vx + dx * 1.5 + dy * 1.5)} {n(vy + dy * 1.5 + dx * 1.5)} "
                    f"{n(vx + dx * 6)} {n(vy + dy * 2)}" for dx, dy in ((1, 1), (-1, 1), (1, -1), (-1, -1)))
    d.add(line(vein, 4.6, OUTLINE), line(vein, 2.4, "#ff3a4a"))
    return d


def face_dizzy():
    d = Doc(56, 56)
    d.add(*face_base(d, FACE))
    for x in (20, 36):
        pts = []
        for i in range(40):
            t = i / 39
            a = t * math.pi * 2 * 2.2 + (0 if x < 28 else math.pi)
            r = 0.6 + 5.4 * t
            pts.append((x + math.cos(a) * r, 27 + math.sin(a) * r))
        d.add(ellipse(x, 27, 6.6, 7, fill="#ffffff", stroke=OUTLINE, stroke_width=1.8))
        d.add(line(Pen().smooth(pts).d(), 1.7))
    mouth = "M17 40 Q20.5 37 24 40 Q27.5 43 31 40 Q34.5 37 38 40"
    d.add(line(mouth, 2.6))
    d.add(path("M29.5 41 C29.5 47.5 35.5 47.5 35 40.5 Z", fill="#f2728c", stroke=OUTLINE, stroke_width=1.8,
               stroke_linejoin="round"))
    for k, (x, y, r) in enumerate(((12, 8, 5), (44, 7, 4.4))):
        d.add(*motifs.star(d, place(x, y, 0, r), 1.5, rot=k * 25 - 10, ident=f"st{k}"))
    return d


# ---- pop-ups ---------------------------------------------------------------------------------

NUMERAL_W = 5.8   # stroke of a numeral
NUMERAL_OL = 2.4  # its outline, each side
SLANT = 0.14      # lean forward, for pep


def glyph(ch, x, y0, h):
    """The centre line of a numeral (or "+") whose box starts at x, y0 and is h tall."""
    p = Pen()
    if ch == "+":
        cy, a = y0 + h * 0.52, h * 0.25
        cx = x + a
        p.M((cx - a, cy)).L((cx + a, cy)).M((cx, cy - a)).L((cx, cy + a))
        return p.d(), 2 * a
    if ch == "1":
        p.M((x, y0 + h * 0.2)).L((x + 4.5, y0)).L((x + 4.5, y0 + h))
        return p.d(), 4.5
    if ch == "0":
        rx = h * 0.3
        p.ellipse(x + rx, y0 + h / 2, rx, h / 2)
        return p.d(), 2 * rx
    if ch == "5":
        w = h * 0.6
        p.M((x + w * 0.95, y0)).L((x + w * 0.05, y0)).L((x, y0 + h * 0.45))
        p.C((x + w * 0.35, y0 + h * 0.33), (x + w * 1.05, y0 + h * 0.36), (x + w, y0 + h * 0.68))
        p.C((x + w * 0.95, y0 + h * 1.05), (x + w * 0.15, y0 + h * 1.05), (x - w * 0.05, y0 + h * 0.8))
        return p.d(), w
    raise KeyError(ch)


def popup(text):
    """Chunky gold numerals: a dark outline with a drop below it, a gradient fill and a glint."""
    d = Doc(60, 36)
    h, y0, gap = 19, 7.2, NUMERAL_W + NUMERAL_OL * 2 - 3.5
    widths = [glyph(ch, 0, y0, h)[1] for ch in text]
    total = sum(widths) + gap * (len(text) - 1)
    x = (60 - total) / 2 + SLANT * h / 2 * 0 - 0.5
    lines = []
    for ch, w in zip(text, widths):
        lines.append(glyph(ch, x, y0, h)[0])
        x += w + gap
    mid = y0 + h / 2
    lean = f"matrix(1 0 {n(-SLANT)} 1 {n(SLANT * mid)} 0)"
    d_all = " ".join(lines)
    wide = NUMERAL_W + NUMERAL_OL * 2
    gold = d.ugrad("gold", [(0, "#fffbe0"), (0.3, GOLD["light"]), (0.6, GOLD["face"]), (1, "#f08a12")],
                   0, y0 - 2, 0, y0 + h + 2)
    body = [line(d_all, wide, "#000000", opacity=0.25, transform="translate(0.5 3.2)"),
            line(d_all, wide, GOLD["line"], transform="translate(0 1.8)"),
            line(d_all, wide, OUTLINE),
            line(d_all, NUMERAL_W, gold),
            line(d_all, 1.5, "#ffffff", opacity=0.75, transform="translate(-0.7 -1.1)",
                 clip_path=d.clip("inside", line(d_all, NUMERAL_W - 1.6, "#000000")))]
    d.add(group(body, transform=lean))
    d.add(motifs.sparkle(54, 7, 4.5, "#ffffff"), motifs.sparkle(6, 29, 3, "#fff6b0"))
    return d


def fly_coin():
    """The coin at a glance: the track coin's face, drawn a little bolder for its small size."""
    d = Doc(24, 24)
    c, r = 12, 9.8
    d.add(circle(c, c, r, fill=d.vgrad("face", [(0, GOLD["light"]), (0.45, GOLD["face"]), (1, GOLD["deep"])]),
                 stroke=GOLD["line"], stroke_width=2))
    d.add(circle(c, c, r * 0.72, fill="none", stroke=GOLD["edge"], stroke_width=1.3))
    d.add(path(poly(star_points(c, c + 0.4, 4.8, 2.1)), fill=GOLD["light"], stroke=GOLD["edge"], stroke_width=1,
               stroke_linejoin="round"))
    d.add(path(f"M{n(c - r * 0.55)} {n(c - r * 0.5)} Q{n(c - r * 0.3)} {n(c - r * 0.82)} {n(c + r * 0.1)} "
               f"{n(c - r * 0.8)}", fill="none", stroke="#ffffff", stroke_width=1.7, stroke_linecap="round",
               opacity=0.9))
    d.add(motifs.sparkle(19.5, 4.5, 3.5, "#ffffff"))
    return d


def pictures():
    return {"revival": {"bar_frame": revival_frame(), "bar_fill": revival_fill(), "icon_0": face_sad(),
                        "icon_1": face_smile(), "icon_2": face_burnt(), "icon_3": face_angry(),
                        "icon_4": face_dizzy()},
            "combo": {"bar_frame": combo_frame(), "bar_fill": combo_fill()},
            "": {"add5": popup("+5"), "add10": popup("+10")},
            "gold": {"fly_coin": fly_coin()}}
