"""The desert: warm sands, terracotta mesas, green cacti under a hot sky."""
import math
import random

from svgkit import (Doc, circle, ellipse, group, n, path, profile_fill, rect, samples, smooth, tiled,
                    wave)
from ground import Ground, periodic, surface_band
import common

W = common.WIDTH
OUTLINE = "#4a2614"
P = {
    "sky_top": "#f39a45", "sky_mid": "#ffcf7a", "sky_low": "#fff1cc",
    "mesa_far": "#f0b27a", "mesa_far_shade": "#e09a64",
    "mesa": "#d9773f", "mesa_shade": "#b95a2e", "mesa_light": "#f09a5a", "mesa_line": "#9c4a24",
    "dune_back": "#f5c46c", "dune_back_shade": "#e4a850",
    "dune": "#ffd989", "dune_shade": "#f0bb5e",
    "sand": "#ffd27a", "sand_light": "#ffeaa8", "sand_low": "#f2b655",
    "stone": "#d4844a", "stone_dark": "#a85a2e", "stone_light": "#eba46a",
    "cactus": "#4fae4a", "cactus_dark": "#357f37", "cactus_light": "#8bd66a",
    "flower": "#ff5a7a", "wood": "#b27440", "wood_dark": "#7e4b24",
}


def sky():
    d = Doc(W, 480)
    d.add(rect(0, 0, W, 480, fill=d.vgrad("sky", [(0, P["sky_top"]), (0.5, P["sky_mid"]), (1, P["sky_low"])])))
    d.add(circle(600, 150, 130, fill=d.rgrad("halo", [(0, "#fff8d8", 0.95), (0.4, "#fff2b8", 0.45),
                                                       (1, "#fff2b8", 0)])))
    d.add(circle(600, 150, 52, fill="#fff7d0", stroke="#ffe08a", stroke_width=4))
    # Thin sun-bleached cloud streaks.
    for x, y, w in ((120, 80, 160), (330, 130, 120), (760, 60, 140)):
        d.add(*tiled(lambda xx, y=y, w=w: [
            path(f"M{n(xx - w / 2)} {y} C{n(xx - w / 4)} {y - 14} {n(xx + w / 4)} {y - 16} {n(xx + w / 2)} {y} Z",
                 fill="#fff6e0", opacity=0.8),
            path(f"M{n(xx - w / 2 + 20)} {y + 10} L{n(xx + w / 2 - 30)} {y + 10}", stroke="#fff6e0",
                 stroke_width=4, stroke_linecap="round", opacity=0.6)], x, w / 2 + 4, W))
    far = wave(W, 380, [(10, 2, 0.5), (6, 5, 2.0)])
    d.add(path(profile_fill(samples(far, -20, W + 20, 10), 490), fill="#f7cf93"))
    return d


def mesa(doc, cx, top, w, H, colour, shade, line, outline, stroke):
    """A flat-topped butte, wider at the foot, with layered rock bands."""
    foot = w * 0.62
    d = (f"M{n(cx - w / 2 - foot)} {H + 10} L{n(cx - w / 2 - foot * 0.35)} {n(top + (H - top) * 0.55)} "
         f"L{n(cx - w / 2)} {n(top + 14)} Q{n(cx - w / 2)} {n(top)} {n(cx - w / 2 + 12)} {n(top)} "
         f"L{n(cx + w / 2 - 12)} {n(top)} Q{n(cx + w / 2)} {n(top)} {n(cx + w / 2)} {n(top + 14)} "
         f"L{n(cx + w / 2 + foot * 0.3)} {n(top + (H - top) * 0.5)} L{n(cx + w / 2 + foot)} {H + 10} Z")
    items = [path(d, fill=colour)]
    shade_d = (f"M{n(cx + w * 0.18)} {n(top)} L{n(cx + w / 2 - 12)} {n(top)} Q{n(cx + w / 2)} {n(top)} "
               f"{n(cx + w / 2)} {n(top + 14)} L{n(cx + w / 2 + foot * 0.3)} {n(top + (H - top) * 0.5)} "
               f"L{n(cx + w / 2 + foot)} {H + 10} L{n(cx + w * 0.3)} {H + 10} Z")
    items.append(path(shade_d, fill=shade))
    bands = []
    for k, y in enumerate(range(int(top) + 22, H, 26)):
        bands.append(f"M{n(cx - w)} {y + (3 if k % 2 else 0)} Q{n(cx)} {y - 4} {n(cx + w)} {y + 2}")
    inside = doc.clip(doc.uid("mesa"), path(d))
    items.append(group([path(" ".join(bands), fill="none", stroke=line, stroke_width=2.5, opacity=0.6)],
                       clip_path=inside))
    items.append(path(d, fill="none", stroke=outline, stroke_width=stroke, stroke_linejoin="round"))
    return items


def middle(height):
    """Terracotta mesas far back, rolling dunes in front; the sky above is left clear."""
    d = Doc(W, height)
    H = height
    for x, top, w in ((90, 250, 110), (330, 215, 150), (560, 265, 90), (720, 230, 120)):
        for dx in (-W, 0, W):
            cx = x + dx
            if cx + w * 1.4 < 0 or cx - w * 1.4 > W:
                continue
            d.add(*mesa(d, cx, top, w, H, P["mesa"], P["mesa_shade"], P["mesa_line"], OUTLINE, 3))
    back = wave(W, H - 130, [(16, 2, 0.2), (10, 3, 1.6), (4, 7, 0.4)])
    pts = samples(back, -30, W + 30, 8)
    d.add(path(profile_fill(pts, H + 10), fill=d.ugrad("dune_b", [(0, P["dune_back"]), (1, P["dune_back_shade"])],
                                                        0, H - 160, 0, H)))
    d.add(path(smooth(pts), fill="none", stroke=OUTLINE, stroke_width=3, stroke_linejoin="round", opacity=0.8))
    front = wave(W, H - 70, [(14, 2, 2.1), (9, 4, 0.3), (3, 9, 1.0)])
    pts = samples(front, -30, W + 30, 8)
    d.add(path(profile_fill(pts, H + 10), fill=d.ugrad("dune_f", [(0, P["dune"]), (1, P["dune_shade"])],
                                                        0, H - 90, 0, H)))
    # Wind ripples on the dunes.
    for k, y in enumerate((H - 44, H - 26)):
        rip = samples(lambda x, y=y, k=k: y + 4 * math.sin(2 * math.pi * 6 * x / W + k), -20, W + 20, 10)
        d.add(path(smooth(rip), fill="none", stroke=P["dune_shade"], stroke_width=2.5, stroke_linecap="round"))
    d.add(path(smooth(pts), fill="none", stroke=OUTLINE, stroke_width=3, stroke_linejoin="round"))
    return d


def saguaro(cx, base, h, arms, scale=1.0):
    """A saguaro cactus: trunk and up-turned arms; arms are (height fraction, side, length)."""
    w = 22 * scale
    items = []
    shapes = []
    shapes.append(f"M{n(cx - w / 2)} {n(base)} L{n(cx - w / 2)} {n(base - h + w / 2)} "
                  f"A{n(w / 2)} {n(w / 2)} 0 0 1 {n(cx + w / 2)} {n(base - h + w / 2)} L{n(cx + w / 2)} {n(base)} Z")
    for frac, side, length in arms:
        y = base - h * frac
        aw = w * 0.75
        x0 = cx + side * (w / 2 - 2)
        x1 = cx + side * (w / 2 + 16 * scale)
        shapes.append(f"M{n(x0)} {n(y - aw / 2)} L{n(x1)} {n(y - aw / 2)} "
                      f"L{n(x1)} {n(y - length)} A{n(aw / 2)} {n(aw / 2)} 0 0 {1 if side > 0 else 0} "
                      f"{n(x1 + side * aw)} {n(y - length)} L{n(x1 + side * aw)} {n(y + aw / 2 - aw * 0.2)} "
                      f"Q{n(x1 + side * aw)} {n(y + aw / 2)} {n(x1 + side * aw * 0.5)} {n(y + aw / 2)} "
                      f"L{n(x0)} {n(y + aw / 2)} Z")
    d = " ".join(shapes)
    items.append(path(d, fill=OUTLINE, stroke=OUTLINE, stroke_width=6 * scale, stroke_linejoin="round"))
    items.append(path(d, fill=P["cactus"]))
    # Ribs and a lit edge.
    items.append(path(f"M{n(cx)} {n(base - 4)} L{n(cx)} {n(base - h + w * 0.7)}", stroke=P["cactus_dark"],
                      stroke_width=2 * scale, stroke_linecap="round"))
    items.append(path(f"M{n(cx - w * 0.28)} {n(base - 6)} L{n(cx - w * 0.28)} {n(base - h + w * 0.8)}",
                      stroke=P["cactus_light"], stroke_width=3 * scale, stroke_linecap="round"))
    for frac, side, length in arms:
        y = base - h * frac
        x = cx + side * (w / 2 + 16 * scale) + side * w * 0.37
        items.append(path(f"M{n(x)} {n(y)} L{n(x)} {n(y - length + 6)}", stroke=P["cactus_dark"],
                          stroke_width=1.8 * scale, stroke_linecap="round"))
    # Spines.
    rnd = random.Random(int(cx * 7 + h))
    for _ in range(int(h / 12)):
        sy = base - rnd.uniform(8, h - 10)
        sx = cx + rnd.choice((-1, 1)) * w / 2
        items.append(path(f"M{n(sx)} {n(sy)} l{n(3 * (1 if sx > cx else -1))} -2", stroke="#fff3c0",
                          stroke_width=1.4, stroke_linecap="round"))
    return items


def desert_rock(cx, base, w, h):
    d = (f"M{n(cx - w / 2)} {n(base)} C{n(cx - w / 2 - 4)} {n(base - h * 0.6)} {n(cx - w * 0.25)} {n(base - h)} "
         f"{n(cx)} {n(base - h)} C{n(cx + w * 0.3)} {n(base - h)} {n(cx + w / 2 + 6)} {n(base - h * 0.5)} "
         f"{n(cx + w / 2)} {n(base)} Z")
    return [path(d, fill=P["stone"], stroke=OUTLINE, stroke_width=3.5, stroke_linejoin="round"),
            path(f"M{n(cx + w * 0.05)} {n(base - h + 4)} C{n(cx + w * 0.3)} {n(base - h)} {n(cx + w / 2)} "
                 f"{n(base - h * 0.4)} {n(cx + w / 2 - 2)} {n(base - 2)} L{n(cx + w * 0.15)} {n(base - 2)} Z",
                 fill=P["stone_dark"], opacity=0.45),
            path(f"M{n(cx - w * 0.32)} {n(base - h * 0.55)} Q{n(cx - w * 0.2)} {n(base - h * 0.85)} "
                 f"{n(cx)} {n(base - h * 0.88)}", fill="none", stroke=P["stone_light"], stroke_width=3,
                 stroke_linecap="round")]


def near(height):
    """Saguaros and sandstone rocks on low dunes."""
    d = Doc(W, height)
    H = height
    items = []
    dune = wave(W, H - 42, [(10, 2, 1.0), (6, 5, 0.1), (3, 11, 2.2)])
    pts = samples(dune, -20, W + 20, 6)
    items.append(path(profile_fill(pts, H + 10), fill=P["dune_shade"]))
    items.append(path(smooth(pts), fill="none", stroke=OUTLINE, stroke_width=3, stroke_linejoin="round"))
    for x, h, arms in ((110, 210, [(0.55, -1, 50), (0.42, 1, 40)]), (420, 250, [(0.5, 1, 60), (0.62, -1, 42)]),
                       (650, 170, [(0.5, -1, 36)])):
        items += tiled(lambda xx, h=h, arms=arms: saguaro(xx, H - 20, h, arms), x, 70, W)
    for x, w, h in ((250, 70, 40), (300, 40, 24), (560, 90, 52), (760, 60, 34)):
        items += tiled(lambda xx, w=w, h=h: desert_rock(xx, H - 16, w, h), x, w, W)
    shadowed = group(items, filter=d.shadow("sh", blur=2, dy=2, opacity=0.22, colour="#5a2a00"))
    d.add(group([shadowed], filter=d.haze("haze", P["sky_low"], 0.2)))
    return d


def sand_surface(doc, x0, x1):
    top = periodic([(1.0, 2, 1.1)], 3.5)
    bottom = periodic([(2.5, 2, 0.3), (1.2, 5, 1.0)], 23)
    fill = doc.ugrad("sand", [(0, P["sand_light"]), (0.3, P["sand"]), (1, P["sand_low"])], 0, 0, 0, 26)
    items, area = surface_band(doc, x0, x1, top, bottom, fill, OUTLINE)
    # Wind ripples.
    for k, (y, amp, ph) in enumerate(((10, 1.6, 0.0), (16, 1.3, 1.8))):
        rip = samples(lambda x, y=y, amp=amp, ph=ph: y + amp * math.sin(2 * math.pi * 4 * x / 100 + ph), x0, x1, 2.5)
        items.append(path(smooth(rip), fill="none", stroke=P["sand_low"], stroke_width=1.6, stroke_linecap="round",
                          stroke_dasharray="14 11", opacity=0.9))
    return items


def strata_glow(doc, x0, x1, y0, y1, oy):
    """Bright sandstone streaks between the darker layers."""
    items = []
    for band_y in (50, 98):
        for k in (-1, 0, 1, 2):
            y = band_y + k * 100 - oy
            if y < y0 - 4 or y > y1 + 4:
                continue
            line = samples(lambda x, y=y: y + 1.5 * math.sin(2 * math.pi * 3 * x / 100 + 0.5), x0, x1, 5)
            items.append(path(smooth(line), fill="none", stroke=P["stone_light"], stroke_width=3, opacity=0.7))
    return items


def ground():
    soil = {"base": P["stone"], "dark": P["stone_dark"], "light": P["stone_light"],
            "specks": ["#e9a870", "#c47040", "#f2c08a"], "glow": strata_glow}
    return Ground("desert", OUTLINE, soil, sand_surface, periodic([(1.0, 2, 1.1)], 3.5), seed=17)


def props():
    out = {}
    d = Doc(110, 160)
    d.add(ellipse(55, 154, 34, 5, fill="#5a2a00", opacity=0.25, filter=d.blur("b", 2)))
    d.add(group(saguaro(55, 155, 148, [(0.55, -1, 40), (0.45, 1, 30)], 1.05),
                filter=d.shadow("sh", dy=2, opacity=0.22, colour="#5a2a00")))
    out["cactus"] = d
    d = Doc(60, 60)
    d.add(ellipse(30, 55, 22, 4, fill="#5a2a00", opacity=0.25, filter=d.blur("b", 1.5)))
    barrel = "M10 56 C4 44 6 22 18 16 C26 12 34 12 42 16 C54 22 56 44 50 56 Z"
    parts = [path(barrel, fill=P["cactus"], stroke=OUTLINE, stroke_width=3.5, stroke_linejoin="round"),
             path("M30 16 L30 55 M19 19 C14 30 15 46 18 55 M41 19 C46 30 45 46 42 55", fill="none",
                  stroke=P["cactus_dark"], stroke_width=2, stroke_linecap="round"),
             path("M14 26 C12 34 12 42 14 48", fill="none", stroke=P["cactus_light"], stroke_width=3,
                  stroke_linecap="round")]
    for i in range(5):
        a = math.radians(-90 + i * 72)
        parts.append(ellipse(30 + math.cos(a) * 5, 11 + math.sin(a) * 4, 5, 4, fill=P["flower"], stroke=OUTLINE,
                             stroke_width=1.5))
    parts.append(circle(30, 11, 3, fill="#ffd23f", stroke=OUTLINE, stroke_width=1.2))
    d.add(group(parts, filter=d.shadow("sh", dy=2, opacity=0.22, colour="#5a2a00")))
    out["barrel_cactus"] = d
    d = Doc(120, 70)
    d.add(ellipse(60, 65, 52, 5, fill="#5a2a00", opacity=0.25, filter=d.blur("b", 2)))
    d.add(group(desert_rock(46, 66, 70, 52) + desert_rock(88, 66, 40, 26),
                filter=d.shadow("sh", dy=2, opacity=0.22, colour="#5a2a00")))
    out["rock"] = d
    d = Doc(70, 90)
    d.add(ellipse(34, 86, 20, 4, fill="#5a2a00", opacity=0.25, filter=d.blur("b", 1.5)))
    sign = [rect(29, 30, 9, 58, rx=2, fill=P["wood"], stroke=OUTLINE, stroke_width=3),
            path("M6 12 L52 12 L66 26 L52 40 L6 40 Z", fill=P["wood"], stroke=OUTLINE, stroke_width=3.5,
                 stroke_linejoin="round"),
            path("M10 20 L50 20 M10 31 L46 31", stroke=P["wood_dark"], stroke_width=2, stroke_linecap="round",
                 opacity=0.6),
            path("M22 26 L44 26 M36 19 L44 26 L36 33", fill="none", stroke="#fff3d6", stroke_width=4,
                 stroke_linecap="round", stroke_linejoin="round"),
            circle(12, 26, 2, fill=P["wood_dark"])]
    d.add(group(sign, filter=d.shadow("sh", dy=2, opacity=0.22, colour="#5a2a00")))
    out["sign"] = d
    return out
