"""The race's overlays: the start panel with its goal stars and start button, the countdown, the
pause button, the pause panel with its six buttons (music and sound each on and off) and the
four pages of the how-to-play guide with their next button.

Words are written over these with the bitmap fonts, so the panels leave room for them; the
countdown's numerals and "GO!" are drawn with strokes. The guide pages are pictures only: the
track items, skill buttons, bullets and animals on them are the race's own drawings, embedded.

  overlay/dim            80 x 48    a dark veil, scaled over the whole screen
  overlay/start_panel   600 x 330   goal board; the title sign (ui/title_panel) sits on its top
  overlay/star_on, star_off  48 x 48  an earned star, an empty socket
  overlay/button_start  240 x 100   green, pulsing
  overlay/count_3, count_2, count_1, count_go  220 x 220
  overlay/button_pause   72 x 72
  overlay/pause_panel   560 x 400
  overlay/pause_<music|sound>_<on|off>, pause_guide, pause_resume, pause_restart, pause_quit  110 x 110
  overlay/guide_0 .. guide_3  620 x 380  the next button sits on the bottom right corner
  overlay/button_next   100 x 100
"""
import math
import re

from svgkit import Doc, circle, ellipse, group, n, path, poly, rect, smooth, star_points
import motifs
from motifs import OUTLINE, Pen, place
import items
import skills
import bullets
import animals

PANEL = [(0, "#ffe27a"), (0.5, "#ffc23a"), (1, "#f59a1f")]
INNER = [(0, "#fff6d0"), (1, "#ffe39a")]
GREEN = [(0, "#9cf06a"), (0.55, "#4fcf3a"), (1, "#2fa82f")]
SKY = [(0, "#3fb8f0"), (1, "#d9f7ff")]

# Pause buttons: (top, middle, bottom, base) of each plate.
PLATES = {
    "music": ("#b7a0ff", "#8a64f0", "#5f3ac8", "#3e2490"),
    "sound": ("#8ad8ff", "#3a9cf0", "#1f62c8", "#143f8c"),
    "guide": ("#ffe48a", "#ffbe3a", "#f08a1f", "#b85a12"),
    "resume": ("#a8f07a", "#5cc84a", "#2c9a3c", "#1c6a2c"),
    "restart": ("#7ae8d0", "#2fbfa8", "#148a80", "#0c5c58"),
    "quit": ("#ff9a8a", "#ff5a4a", "#d8302c", "#9c1f2a"),
}
OFF = ("#d4d4dc", "#a8a8b4", "#80808e", "#5a5a68")


# ---- embedding the race's own pictures -------------------------------------------------------

def embed(svg, x, y, s, prefix):
    """Another picture's SVG text drawn at (x, y) (its top-left corner), scaled by s. Its ids get
    `prefix`, so two embedded pictures never share a gradient or filter."""
    text = svg if isinstance(svg, str) else svg.text()
    text = re.sub(r"<!--.*?-->", "", text, flags=re.S)
    text = re.sub(r"<svg[^>]*>", f'<g transform="translate({n(x)} {n(y)}) scale({s:.4f})">', text, count=1)
    text = text.replace("</svg>", "</g>")
    text = text.replace('id="', f'id="{prefix}').replace("url(#", f"url(#{prefix}").replace('href="#', f'href="#{prefix}')
    return text.strip()


_ANIMALS = {}


def animal(name, state, frame):
    """An animal's race picture ("run", "run_blue", "run_choang_blue" ...), 100 x 90."""
    if name not in _ANIMALS:
        _ANIMALS[name] = animals.animal_files(name)
    return _ANIMALS[name][f"Animals/{name}/{state}_{frame}.svg"]


# ---- pieces ----------------------------------------------------------------------------------

def board(d, x, y, w, h, key, rx=34, ow=5):
    """The overlays' sign: orange rim, cream middle, a gloss along the top."""
    return [rect(x, y + 6, w, h, rx=rx, fill="#000000", opacity=0.25),
            rect(x, y, w, h, rx=rx, fill=d.vgrad(f"{key}rim", PANEL), stroke=OUTLINE, stroke_width=ow),
            rect(x + 14, y + 14, w - 28, h - 28, rx=rx - 10, fill=d.vgrad(f"{key}in", INNER), stroke="#e88a17",
                 stroke_width=3),
            path(f"M{n(x + rx)} {n(y + 7)} L{n(x + w - rx)} {n(y + 7)}", stroke="#ffffff", stroke_width=4,
                 stroke_linecap="round", opacity=0.6)]


def plate(d, cx, cy, r, colours, key):
    """A raised round button face."""
    top, mid, low, base = colours
    return [ellipse(cx, cy + r + 2, r * 0.8, 4, fill="#000000", opacity=0.28, filter=d.blur(f"{key}b", 1.8)),
            circle(cx, cy + 3, r, fill=base, stroke=OUTLINE, stroke_width=4.5),
            circle(cx, cy, r - 1.5, fill=d.vgrad(f"{key}f", [(0, top), (0.5, mid), (1, low)])),
            path(f"M{n(cx - r * 0.62)} {n(cy - r * 0.42)} C{n(cx - r * 0.4)} {n(cy - r * 0.92)} "
                 f"{n(cx + r * 0.4)} {n(cy - r * 0.92)} {n(cx + r * 0.62)} {n(cy - r * 0.42)} "
                 f"C{n(cx + r * 0.3)} {n(cy - r * 0.62)} {n(cx - r * 0.3)} {n(cy - r * 0.62)} "
                 f"{n(cx - r * 0.62)} {n(cy - r * 0.42)} Z", fill="#ffffff", opacity=0.45),
            circle(cx, cy + 1.5, r + 0.5, fill="none", stroke=OUTLINE, stroke_width=4.5)]


def ink(d_text, w, colour="#ffffff", ow=3.2, **kw):
    """A white stroke with an ink outline around it."""
    return [path(d_text, fill="none", stroke=OUTLINE, stroke_width=w + 2 * ow, stroke_linecap="round",
                 stroke_linejoin="round", **kw),
            path(d_text, fill="none", stroke=colour, stroke_width=w, stroke_linecap="round", stroke_linejoin="round",
                 **kw)]


def solid(d_text, colour="#ffffff", ow=3.2):
    """A filled shape with an ink outline."""
    return [path(d_text, fill=colour, stroke=OUTLINE, stroke_width=ow, stroke_linejoin="round")]


def tri(cx, cy, s):
    return poly([(cx - s * 0.42, cy - s * 0.55), (cx + s * 0.58, cy), (cx - s * 0.42, cy + s * 0.55)])


def hand(x, y, s=1.0, press=True):
    """A pointing hand, its fingertip at (x, y), coming up from below right; rings when pressing."""
    m = place(x, y, -18, s)
    pen = Pen(m)
    # finger up from the fist, then the fist and the wrist cuff
    pen.smooth([(-7, 2), (-7, 30), (-16, 38), (-22, 52), (-18, 74), (0, 86), (20, 80), (28, 60), (26, 42),
                (17, 36), (8, 36), (7, 2), (0, -4)], close=True, tension=0.8)
    out = [path(pen.d(), fill="#ffe0c2", stroke=OUTLINE, stroke_width=3.2 * s, stroke_linejoin="round")]
    for k in (0, 1, 2):
        p = Pen(m)
        p.M((8 + k * 6, 38 + k * 1)).Q((14 + k * 6, 44), (12 + k * 6, 52))
        out.append(path(p.d(), fill="none", stroke=OUTLINE, stroke_width=2 * s, stroke_linecap="round"))
    nail = Pen(m)
    nail.ellipse(0, 3, 4, 3.4)
    out.append(path(nail.d(), fill="#ffffff", opacity=0.7))
    cuff = Pen(m)
    cuff.poly([(-20, 76), (24, 72), (26, 92), (-18, 96)])
    out.append(path(cuff.d(), fill="#4fb0ff", stroke=OUTLINE, stroke_width=3.2 * s, stroke_linejoin="round"))
    if press:
        for r, op in ((12, 0.9), (20, 0.55)):
            out.append(circle(x, y, r * s, fill="none", stroke="#ffffff", stroke_width=3.2 * s, opacity=op))
            out.append(circle(x, y, r * s + 2.2 * s, fill="none", stroke=OUTLINE, stroke_width=1.2 * s,
                              opacity=op * 0.6))
    return out


def dashed_arc(points, colour="#ffffff"):
    d_text = smooth(points)
    return [path(d_text, fill="none", stroke=OUTLINE, stroke_width=7, stroke_linecap="round",
                 stroke_dasharray="2 12", opacity=0.55),
            path(d_text, fill="none", stroke=colour, stroke_width=4.5, stroke_linecap="round",
                 stroke_dasharray="2 12")]


def arrow_head(x, y, angle, s=1.0, colour="#ffffff"):
    m = place(x, y, angle, s)
    pen = Pen(m)
    pen.poly([(6, 0), (-8, -8), (-4, 0), (-8, 8)])
    return [path(pen.d(), fill=colour, stroke=OUTLINE, stroke_width=2.6, stroke_linejoin="round")]


def tap_badge(cx, cy, count):
    """A small round badge with one or two dots: the first or the second tap."""
    out = [circle(cx, cy, 15, fill="#ff5d8f", stroke=OUTLINE, stroke_width=3)]
    xs = (cx,) if count == 1 else (cx - 5, cx + 5)
    out += [circle(x, cy, 3.6, fill="#ffffff") for x in xs]
    return out


# ---- start overlay ---------------------------------------------------------------------------

def dim():
    d = Doc(80, 48)
    d.add(rect(0, 0, 80, 48, fill="#140a1c", opacity=0.55))
    return d


def start_panel():
    """The board the goals are written on: three rows, each with a star socket at its left; the
    title sign overlaps the top edge."""
    d = Doc(600, 330)
    d.add(*board(d, 10, 20, 580, 296, "sp"))
    for i, y in enumerate((104, 170, 236)):
        d.add(rect(48, y - 26, 504, 52, rx=26, fill="#f7c766", opacity=0.45))
        d.add(rect(48, y - 26, 504, 52, rx=26, fill="none", stroke="#e8a640", stroke_width=2))
    # rivets in the rim
    for x, y in ((30, 40), (570, 40), (30, 296), (570, 296)):
        d.add(circle(x, y, 4.5, fill="#fff3c0", stroke="#c8700f", stroke_width=1.6))
    return d


def star_doc(on):
    d = Doc(48, 48)
    if on:
        d.add(*motifs.star(d, place(24, 25, 0, 20), 2.6, ident="st"))
        d.add(motifs.sparkle(39, 9, 6))
    else:
        sh = star_points(24, 25.5, 20, 9.5)
        d.add(path(poly(sh), fill=d.vgrad("sock", [(0, "#a7876a"), (1, "#d9b88a")]), stroke="#8a5a2e",
                   stroke_width=3, stroke_linejoin="round"))
        d.add(path(poly(star_points(24, 27, 13, 6.2)), fill="#000000", opacity=0.12))
    return d


def button_start():
    """A green pill with a play sign and speed chevrons."""
    d = Doc(240, 100)
    d.add(ellipse(120, 92, 100, 6, fill="#000000", opacity=0.28, filter=d.blur("b", 3)))
    d.add(rect(8, 12, 224, 78, rx=39, fill="#1f7a2a", stroke=OUTLINE, stroke_width=5))
    d.add(rect(10.5, 8, 219, 74, rx=37, fill=d.vgrad("face", GREEN)))
    d.add(path("M40 18 L200 18 C214 18 216 30 206 34 C160 42 80 42 34 34 C24 30 26 18 40 18 Z", fill="#ffffff",
               opacity=0.45))
    d.add(rect(8, 8, 224, 82, rx=41, fill="none", stroke=OUTLINE, stroke_width=5))
    d.add(*solid(tri(112, 47, 46), "#ffffff", 4.5))
    for k, x in enumerate((150, 172)):
        d.add(*ink(f"M{x} 33 L{x + 12} 47 L{x} 61", 6.5, "#fff27a" if k else "#ffffff", 3))
    for k, x in enumerate((54, 74)):
        d.add(path(f"M{x} 38 L{x + 14} 38 M{x - 6} 47 L{x + 14} 47 M{x} 56 L{x + 14} 56", stroke="#ffffff",
                   stroke_width=4, stroke_linecap="round", opacity=0.55 - k * 0.25))
    return d


# ---- countdown -------------------------------------------------------------------------------

def numeral(ch, cx, cy, h):
    """The centre line of a countdown numeral, h tall, centred on (cx, cy)."""
    t, b, w = cy - h / 2, cy + h / 2, h * 0.56
    l, r = cx - w / 2, cx + w / 2
    if ch == "1":
        return f"M{n(cx - w * 0.3)} {n(t + h * 0.18)} L{n(cx + w * 0.08)} {n(t)} L{n(cx + w * 0.08)} {n(b)}"
    if ch == "2":
        return (f"M{n(l + w * 0.04)} {n(t + h * 0.24)} C{n(l + w * 0.1)} {n(t - h * 0.04)} {n(r)} {n(t - h * 0.04)} "
                f"{n(r)} {n(t + h * 0.28)} C{n(r)} {n(t + h * 0.5)} {n(l + w * 0.2)} {n(t + h * 0.7)} "
                f"{n(l)} {n(b)} L{n(r + w * 0.04)} {n(b)}")
    if ch == "3":
        return (f"M{n(l + w * 0.02)} {n(t + h * 0.16)} C{n(l + w * 0.2)} {n(t - h * 0.05)} {n(r)} {n(t - h * 0.02)} "
                f"{n(r - w * 0.02)} {n(t + h * 0.24)} C{n(r - w * 0.04)} {n(t + h * 0.42)} {n(cx)} {n(cy - h * 0.04)} "
                f"{n(cx - w * 0.12)} {n(cy - h * 0.04)} C{n(r + w * 0.1)} {n(cy - h * 0.04)} {n(r + w * 0.06)} "
                f"{n(b + h * 0.04)} {n(cx - w * 0.04)} {n(b)} C{n(l + w * 0.3)} {n(b + h * 0.02)} {n(l)} "
                f"{n(b - h * 0.08)} {n(l - w * 0.04)} {n(b - h * 0.2)}")
    raise ValueError(ch)


def go_lines(cx, cy, h):
    """ "GO!" as centre lines."""
    w = h * 0.72
    gx, ox, ex = cx - w * 1.2, cx + w * 0.2, cx + w * 1.12
    r = h / 2
    a0, a1 = math.radians(-42), math.radians(18)
    g = (f"M{n(gx + r * math.cos(a0))} {n(cy + r * math.sin(a0))} A{n(r)} {n(r)} 0 1 0 "
         f"{n(gx + r * math.cos(a1))} {n(cy + r * math.sin(a1))} L{n(gx + r * 0.96)} {n(cy + r * 0.02)} "
         f"L{n(gx + r * 0.3)} {n(cy + r * 0.02)}")
    o = Pen().ellipse(ox, cy, r * 0.8, r).d()
    bang = f"M{n(ex)} {n(cy - r)} L{n(ex - 3)} {n(cy + r * 0.35)}"
    dot = (ex - 5, cy + r * 0.9)
    return [g, o, bang], dot


def burst(d, cx, cy, r, key, colours):
    """A starburst badge behind a numeral."""
    pts = []
    for i in range(28):
        rr = r if i % 2 == 0 else r * 0.84
        a = math.radians(i * 360 / 28 - 90)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return [path(poly(pts), fill="#000000", opacity=0.22, transform="translate(0 6)"),
            path(poly(pts), fill=d.vgrad(key, colours), stroke=OUTLINE, stroke_width=5, stroke_linejoin="round"),
            circle(cx, cy, r * 0.7, fill="#ffffff", opacity=0.22),
            path(f"M{n(cx - r * 0.55)} {n(cy - r * 0.5)} Q{n(cx)} {n(cy - r * 0.86)} {n(cx + r * 0.55)} "
                 f"{n(cy - r * 0.5)}", fill="none", stroke="#ffffff", stroke_width=5, stroke_linecap="round",
                 opacity=0.55)]


COUNT_COLOURS = {"3": [(0, "#ff9a8a"), (1, "#e8303a")], "2": [(0, "#ffe48a"), (1, "#f08a1f")],
                 "1": [(0, "#8ad8ff"), (1, "#1f62c8")], "go": [(0, "#b8ff8a"), (1, "#2fa82f")]}


def count(ch):
    d = Doc(220, 220)
    d.add(*burst(d, 110, 106, 96, "bg", COUNT_COLOURS[ch]))
    if ch == "go":
        lines, dot = go_lines(110, 106, 54)
        for ln in lines:
            d.add(*ink(ln, 15, "#ffffff", 5))
        d.add(circle(dot[0], dot[1], 12.5, fill=OUTLINE), circle(dot[0], dot[1], 7.5, fill="#ffffff"))
    else:
        ln = numeral(ch, 110, 106, 112)
        d.add(path(ln, fill="none", stroke=OUTLINE, stroke_width=38, stroke_linecap="round", stroke_linejoin="round",
                   transform="translate(3 5)", opacity=0.35))
        d.add(*ink(ln, 26, "#ffffff", 6))
        d.add(path(ln, fill="none", stroke="#fff6c0", stroke_width=8, stroke_linecap="round", stroke_linejoin="round",
                   transform="translate(-3 -4)", opacity=0.6))
    return d


# ---- pause -----------------------------------------------------------------------------------

def button_pause():
    d = Doc(72, 72)
    d.add(*plate(d, 36, 33, 28, PLATES["guide"], "p"))
    for x in (28, 44):
        d.add(*ink(f"M{x} 23 L{x} 43", 7, "#ffffff", 3.2))
    return d


def pause_panel():
    """The pause board with a round badge on its top edge showing the pause sign."""
    d = Doc(560, 400)
    d.add(*board(d, 10, 40, 540, 346, "pp"))
    d.add(*plate(d, 280, 42, 34, PLATES["resume"], "badge"))
    for x in (270, 290):
        d.add(*ink(f"M{x} 30 L{x} 52", 8, "#ffffff", 3.2))
    d.add(path("M40 214 L520 214", stroke="#e8a640", stroke_width=3, stroke_linecap="round",
               stroke_dasharray="2 10"))
    for x, y in ((32, 62), (528, 62), (32, 364), (528, 364)):
        d.add(circle(x, y, 4.5, fill="#fff3c0", stroke="#c8700f", stroke_width=1.6))
    return d


def note(cx, cy, s):
    """A double eighth note."""
    m = place(cx, cy, 0, s)
    heads = [(-9, 10), (9, 6)]
    out = []
    beam = Pen(m)
    beam.poly([(-4.5, -12), (13.5, -16), (13.5, -10), (-4.5, -6)])
    stems = Pen(m)
    stems.M((-4.5, 10)).L((-4.5, -10)).M((13.5, 6)).L((13.5, -14))
    for lw, col in ((4 + 6.4, OUTLINE), (4, "#ffffff")):
        out.append(path(stems.d(), fill="none", stroke=col, stroke_width=lw * s, stroke_linecap="round"))
    out.append(path(beam.d(), fill="#ffffff", stroke=OUTLINE, stroke_width=3.2 * s, stroke_linejoin="round"))
    for hx, hy in heads:
        p = Pen(place(cx + hx * s, cy + hy * s, -20, s))
        p.ellipse(0, 0, 7, 5.4)
        out.append(path(p.d(), fill="#ffffff", stroke=OUTLINE, stroke_width=3.2 * s))
    return out


def speaker(cx, cy, s, waves=True):
    pen = Pen(place(cx, cy, 0, s))
    pen.poly([(-17, -6), (-8, -6), (3, -16), (3, 16), (-8, 6), (-17, 6)])
    out = [path(pen.d(), fill="#ffffff", stroke=OUTLINE, stroke_width=3.2 * s, stroke_linejoin="round")]
    if waves:
        for r in (10, 18):
            out += ink(f"M{n(cx + 8 * s)} {n(cy - r * 0.7 * s)} Q{n(cx + (8 + r * 0.7) * s)} {n(cy)} "
                       f"{n(cx + 8 * s)} {n(cy + r * 0.7 * s)}", 4 * s, "#ffffff", 2.8 * s)
    return out


def slash(cx, cy, r):
    """The red "off" stroke across a switch."""
    return ink(f"M{n(cx - r)} {n(cy + r)} L{n(cx + r)} {n(cy - r)}", 8, "#ff4d4d", 3.4)


def pause_button(kind, on=True):
    d = Doc(110, 110)
    colours = PLATES[kind] if on else OFF
    d.add(*plate(d, 55, 51, 44, colours, "b"))
    cx, cy = 55, 51
    if kind == "music":
        d.add(*note(cx - 3, cy, 1.45))
    elif kind == "sound":
        d.add(*speaker(cx - 2, cy, 1.2, waves=on))
    elif kind == "guide":
        d.add(*items.question_mark(cx, cy - 6, 1.9))
    elif kind == "resume":
        d.add(*solid(tri(cx + 2, cy, 42), "#ffffff", 4))
    elif kind == "restart":
        r = 19
        a0, a1 = math.radians(-60), math.radians(220)
        p0 = (cx + r * math.cos(a0), cy + r * math.sin(a0))
        p1 = (cx + r * math.cos(a1), cy + r * math.sin(a1))
        d.add(*ink(f"M{n(p0[0])} {n(p0[1])} A{r} {r} 0 1 1 {n(p1[0])} {n(p1[1])}", 7, "#ffffff", 3.2))
        d.add(*arrow_head(p0[0] + 1, p0[1] - 1, -30 + 90, 1.25))
    elif kind == "quit":
        # a door with an arrow leaving it
        d.add(*solid(poly([(cx - 20, cy - 22), (cx + 4, cy - 22), (cx + 4, cy + 22), (cx - 20, cy + 22)]), "#8a5a36",
                     3.2))
        d.add(*solid(poly([(cx - 20, cy - 22), (cx - 4, cy - 16), (cx - 4, cy + 26), (cx - 20, cy + 22)]), "#c8955a",
                     3))
        d.add(circle(cx - 8, cy + 4, 2.4, fill=OUTLINE))
        d.add(*ink(f"M{cx + 2} {cy} L{cx + 22} {cy}", 6, "#ffffff", 3))
        d.add(*arrow_head(cx + 24, cy, 0, 1.2))
    if not on:
        d.add(*slash(cx, cy, 24))
    return d


# ---- guide -----------------------------------------------------------------------------------

GW, GH = 620, 380
VIEW = (40, 40, 540, 262)  # the picture window in each page


def ground(d, x0, x1, top, key):
    """A strip of jungle ground from x0 to x1 with its grass top at `top`."""
    return [rect(x0, top, x1 - x0, 400, fill=d.vgrad(f"{key}soil", [(0, "#8b5a36"), (1, "#5e3a22")]), stroke="#1f3a22",
                 stroke_width=4),
            rect(x0, top - 2, x1 - x0, 16, rx=7, fill=d.vgrad(f"{key}grass", [(0, "#b5f06a"), (0.5, "#7ed640"),
                                                                             (1, "#56b52e")]),
                 stroke="#1f3a22", stroke_width=4)]


def guide_page(index, scene):
    d = Doc(GW, GH)
    d.add(*board(d, 10, 12, GW - 20, GH - 24, "g", rx=38))
    x, y, w, h = VIEW
    window = d.clip("view", rect(x, y, w, h, rx=22))
    inside = [rect(x, y, w, h, fill=d.vgrad("sky", SKY))]
    inside += [ellipse(x + 90, y + 50, 46, 16, fill="#ffffff", opacity=0.8),
               ellipse(x + 120, y + 40, 30, 16, fill="#ffffff", opacity=0.8),
               ellipse(x + 420, y + 60, 40, 13, fill="#ffffff", opacity=0.7)]
    inside += scene(d)
    d.add(group(inside, clip_path=window))
    d.add(rect(x, y, w, h, rx=22, fill="none", stroke=OUTLINE, stroke_width=5))
    # the page dots, left of the next button's corner
    for k in range(4):
        cx = GW / 2 - 54 + k * 36
        d.add(circle(cx, 336, 10 if k == index else 8, fill="#ff8a2a" if k == index else "#f7d9a0", stroke=OUTLINE,
                     stroke_width=3))
    return d


def page_tap(d):
    top = 240
    out = ground(d, 20, 250, top, "a") + ground(d, 330, 600, top, "b")
    out += dashed_arc([(150, top - 40), (235, top - 140), (330, top - 130), (390, top - 50)])
    out.append(embed(animal("dog", "run", 1), 220, top - 210, 1.05, "dg"))
    out += arrow_head(392, top - 46, 62, 1.2)
    out.append(ellipse(140, top - 2, 30, 5, fill="#000000", opacity=0.2))
    out += hand(470, 118, 1.3)
    out += tap_badge(505, 82, 1)
    return out


def page_double(d):
    top = 244
    out = ground(d, 20, 170, top, "a") + ground(d, 440, 600, top, "b")
    out += dashed_arc([(120, top - 36), (180, top - 100), (235, top - 110)])
    out += dashed_arc([(237, top - 110), (300, top - 165), (380, top - 150), (470, top - 44)], "#fff27a")
    out += arrow_head(472, top - 40, 70, 1.2)
    out += tap_badge(112, top - 62, 1)
    out += tap_badge(232, top - 136, 2)
    out.append(embed(animal("dog", "run", 2), 292, top - 212, 1.0, "dg"))
    out += hand(520, 110, 1.1)
    out += hand(470, 148, 0.9, press=False)
    return out


def page_items(d):
    top = 250
    out = ground(d, 0, 640, top, "a")
    # coins in a little arc, then a booster pad, a spring and a skill box, each with what it gives
    for k in range(4):
        out.append(embed(items.coin(k % 2 * 0 + (0 if k % 2 == 0 else 1)), 60 + k * 34, top - 92 + abs(k - 1.5) * 10,
                         1.0, f"c{k}"))
    out.append(motifs.sparkle(56, top - 104, 8))
    out.append(embed(items.booster(0), 210, top - 20, 1.0, "bo"))
    for k in range(3):
        out += ink(f"M{238 + k * 18} {top - 58} L{250 + k * 18} {top - 44} L{238 + k * 18} {top - 30}", 5,
                   "#2fd4ff" if k % 2 else "#fff27a", 2.6)
    out.append(embed(items.springs(1), 340, top - 60, 1.0, "sp"))
    out += ink(f"M360 {top - 78} L360 {top - 128}", 5, "#fff27a", 2.6)
    out += arrow_head(360, top - 132, -90, 1.1, "#fff27a")
    out.append(embed(items.skill_box(0), 440, top - 110, 1.5, "sb"))
    out += ink(f"M505 {top - 80} Q530 {top - 110} 520 {top - 150}", 4.5, "#ffffff", 2.6)
    out += arrow_head(519, top - 152, -100, 1.1)
    out.append(embed(skills.face(0), 488, top - 222, 0.8, "sk"))
    out.append(embed(animal("dog", "run", 0), 100, top - 176, 0.9, "dg"))
    return out


def page_skills(d):
    top = 200
    out = ground(d, 0, 640, top, "a")
    out.append(embed(animal("dog", "run", 1), 52, top - 88, 0.95, "dg"))
    # two fireballs on their way, the rival hit and dazed
    out.append(embed(bullets.MAKERS["fire"](0), 160, top - 64, 1.3, "f0"))
    out.append(embed(bullets.MAKERS["fire"](2), 248, top - 64, 1.3, "f1"))
    out.append(embed(animal("cat", "run_choang_blue", 1), 318, top - 88, 0.95, "ct"))
    for k, (sx, sy, r) in enumerate(((330, top - 70, 12), (398, top - 90, 9), (402, top - 30, 7))):
        out += motifs.star(d, place(sx, sy, 0, r), 2, rot=k * 20, ident=f"hit{k}")
    # the skill buttons, bottom right as in the race, one of them tapped
    bx = 300
    for k, face in enumerate((0, 6, 7)):
        out.append(embed(skills.face(face), bx + k * 78, 214, 0.85, f"s{k}"))
    out.append(rect(bx - 10, 206, 250, 86, rx=18, fill="none", stroke="#ffffff", stroke_width=3,
                    stroke_dasharray="8 8", opacity=0.85))
    out += hand(bx + 34, 248, 1.0)
    out += ink(f"M{bx + 10} 212 Q{bx - 60} 180 {bx - 120} {top - 40}", 4.5, "#fff27a", 2.6)
    out += arrow_head(bx - 122, top - 44, -130, 1.1, "#fff27a")
    return out


PAGES = (page_tap, page_double, page_items, page_skills)


def button_next():
    d = Doc(100, 100)
    d.add(*plate(d, 50, 46, 40, PLATES["resume"], "n"))
    d.add(*ink("M40 28 L58 46 L40 64", 9, "#ffffff", 3.4))
    d.add(*ink("M26 34 L38 46 L26 58", 5.5, "#d6ffc0", 2.8))
    return d


def pictures():
    out = {"dim": dim(), "start_panel": start_panel(), "star_on": star_doc(True), "star_off": star_doc(False),
           "button_start": button_start(), "button_pause": button_pause(), "pause_panel": pause_panel(),
           "button_next": button_next()}
    for ch in ("3", "2", "1", "go"):
        out[f"count_{ch}"] = count(ch)
    for kind in ("music", "sound"):
        out[f"pause_{kind}_on"] = pause_button(kind, True)
        out[f"pause_{kind}_off"] = pause_button(kind, False)
    for kind in ("guide", "resume", "restart", "quit"):
        out[f"pause_{kind}"] = pause_button(kind)
    for i, scene in enumerate(PAGES):
        out[f"guide_{i}"] = guide_page(i, scene)
    return {"overlay": out}
