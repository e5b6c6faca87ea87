"""The jungle world: bright leaf greens, warm soil, a blue morning sky."""
import math
import random

from svgkit import (Doc, blob, leaf, circle, ellipse, group, n, path, profile_fill, rect, samples, smooth, tiled,
                    wave)
from ground import Ground, periodic, scallops, surface_band
import common

W = common.WIDTH
OUTLINE = "#1f3a22"
P = {
    "sky_top": "#3fb8f0", "sky_mid": "#8fdcfb", "sky_low": "#d9f7ff",
    "far_hill": "#a8dcb0", "far_hill2": "#8acb96",
    "hill_back": "#7cc77a", "hill_back_dark": "#5aa862",
    "hill": "#55ad4f", "hill_dark": "#3b8a3f", "hill_light": "#7fcf5f",
    "leaf": "#3fa33a", "leaf_mid": "#52b83c", "leaf_dark": "#2a7a32", "leaf_light": "#79d44a",
    "grass": "#7ed640", "grass_low": "#56b52e", "grass_light": "#b5f06a",
    "soil": "#8b5a36", "soil_dark": "#5e3a22", "soil_light": "#b07a4c",
    "trunk": "#9a6a3e", "trunk_dark": "#6e4526",
    "flower": "#ff5d8f", "flower_light": "#ffa3c0", "flower_centre": "#ffd23f",
    "water": "#6fd6ff",
}


def sky():
    d = Doc(W, 480)
    d.add(rect(0, 0, W, 480, fill=d.vgrad("sky", [(0, P["sky_top"]), (0.55, P["sky_mid"]), (1, P["sky_low"])])))
    # Sun with a soft halo, away from the seam.
    d.add(circle(560, 110, 90, fill=d.rgrad("halo", [(0, "#fff6c4", 0.9), (0.5, "#fff2a8", 0.35),
                                                       (1, "#fff2a8", 0)])))
    d.add(circle(560, 110, 38, fill="#fff3a6", stroke="#ffd95a", stroke_width=4))
    d.add(circle(550, 100, 22, fill="#fffbe0", opacity=0.8))
    d.add(*common.sky_clouds(d, [(120, 90, 1.0), (330, 150, 0.7), (720, 70, 0.85), (790, 200, 0.55)],
                             "#ffffff", "#c4ecfb", "#9fd4ec"))
    # Distant misty hills that peek over the middle layer.
    far = wave(W, 330, [(18, 2, 0.4), (10, 5, 1.3), (5, 9, 2.0)])
    pts = samples(far, -20, W + 20, 10)
    d.add(path(profile_fill(pts, 490), fill=P["far_hill"]))
    far2 = wave(W, 365, [(14, 3, 2.2), (8, 7, 0.3)])
    pts = samples(far2, -20, W + 20, 10)
    d.add(path(profile_fill(pts, 490), fill=P["far_hill2"]))
    d.add(rect(0, 300, W, 180, fill=d.vgrad("mist", [(0, "#ffffff", 0), (1, "#e8fbff", 0.55)])))
    return d


def middle(height):
    """Rolling hills crowned with round jungle canopies; a waterfall down one cliff."""
    d = Doc(W, height)
    H = height
    back = wave(W, H * 0.42, [(16, 2, 0.9), (9, 5, 0.2), (4, 11, 1.1)])
    pts = samples(back, -30, W + 30, 8)
    d.add(path(profile_fill(pts, H + 10), fill=P["hill_back"]))
    d.add(path(smooth(pts), fill="none", stroke=P["hill_back_dark"], stroke_width=3, stroke_linejoin="round"))
    # Canopy puffs along the back ridge.
    rnd = random.Random(11)
    for x in range(0, W, 46):
        x += rnd.uniform(-10, 10)
        r = rnd.uniform(14, 22)
        d.add(*tiled(lambda xx, r=r: [blob([(xx, back(xx) + 4, r), (xx + r * 0.9, back(xx) + 8, r * 0.8),
                                            (xx - r * 0.8, back(xx) + 9, r * 0.7)],
                                           P["hill_back"], P["hill_back_dark"], 1.5)], x, r * 2, W))
    front = wave(W, H * 0.62, [(22, 2, 2.4), (12, 3, 0.6), (6, 7, 1.9)])
    pts = samples(front, -30, W + 30, 8)
    d.add(path(profile_fill(pts, H + 10), fill=d.ugrad("hill", [(0, P["hill_light"]), (0.45, P["hill"]),
                                                                  (1, P["hill_dark"])], 0, H * 0.4, 0, H)))
    d.add(path(smooth(pts), fill="none", stroke=OUTLINE, stroke_width=3, stroke_linejoin="round", opacity=0.75))
    # Tall jungle trees rising out of the canopy.
    for x, h in ((90, 120), (350, 140), (610, 110)):
        base = front(x) + 20
        d.add(*tiled(lambda xx, h=min(h, base - 34), base=base: jungle_tree(xx, base, h), x, 70, W))
    for x in range(20, W, 70):
        x += rnd.uniform(-15, 15)
        r = rnd.uniform(16, 26)
        yy = front(x)
        d.add(*tiled(lambda xx, r=r, yy=yy: [
            blob([(xx, yy + 2, r), (xx + r, yy + 8, r * 0.75), (xx - r * 0.9, yy + 8, r * 0.7)],
                 P["leaf"], "#24632b", 1.6),
            circle(xx - r * 0.3, yy - r * 0.35, r * 0.35, fill=P["leaf_light"], opacity=0.55)], x, r * 2.2, W))
    # Haze at the foot of the hills, so the layer sits back behind the track.
    d.add(rect(0, H * 0.7, W, H * 0.3, fill=d.vgrad("haze", [(0, "#eafff0", 0), (1, "#eafff0", 0.35)])))
    return d


def jungle_tree(cx, base, height):
    """A tall tree of the middle distance: slim trunk, wide flat crown."""
    top = base - height
    items = [path(f"M{n(cx - 6)} {n(base)} C{n(cx - 4)} {n(base - height * 0.5)} {n(cx - 3)} {n(top + 30)} "
                  f"{n(cx - 2)} {n(top + 14)} L{n(cx + 3)} {n(top + 14)} C{n(cx + 4)} {n(top + 30)} "
                  f"{n(cx + 5)} {n(base - height * 0.5)} {n(cx + 7)} {n(base)} Z",
                  fill="#8a6a4a", stroke="#2a5a30", stroke_width=2.5),
             path(f"M{n(cx)} {n(top + 30)} L{n(cx - 16)} {n(top + 14)} M{n(cx + 1)} {n(top + 34)} "
                  f"L{n(cx + 18)} {n(top + 16)}", stroke="#8a6a4a", stroke_width=3, stroke_linecap="round")]
    crown = [(cx - 30, top + 10, 16), (cx - 10, top, 20), (cx + 14, top + 2, 19), (cx + 32, top + 11, 14),
             (cx, top + 12, 18)]
    items.append(blob(crown, P["hill"], "#24632b", 1.6))
    items.append(circle(cx - 12, top - 6, 8, fill=P["hill_light"], opacity=0.7))
    items.append(circle(cx + 14, top - 4, 6, fill=P["hill_light"], opacity=0.6))
    return items


def palm(cx, base, height, lean, scale=1.0):
    """A palm tree standing at (cx, base)."""
    items = []
    top = (cx + lean, base - height)
    trunk = (f"M{n(cx - 7 * scale)} {n(base)} Q{n(cx + lean * 0.2 - 6 * scale)} {n(base - height * 0.55)} "
             f"{n(top[0] - 4 * scale)} {n(top[1])} L{n(top[0] + 4 * scale)} {n(top[1])} "
             f"Q{n(cx + lean * 0.2 + 6 * scale)} {n(base - height * 0.55)} {n(cx + 7 * scale)} {n(base)} Z")
    items.append(path(trunk, fill=P["trunk"], stroke=OUTLINE, stroke_width=3 * scale, stroke_linejoin="round"))
    for i in range(1, 6):
        t = i / 6
        x = cx + (top[0] - cx) * t * t * 0.9 + lean * 0.1 * t
        y = base - height * t
        w = 7 * scale * (1 - t * 0.4)
        items.append(path(f"M{n(x - w)} {n(y + 2)} Q{n(x)} {n(y - 3)} {n(x + w)} {n(y + 2)}", fill="none",
                          stroke=P["trunk_dark"], stroke_width=2 * scale, stroke_linecap="round"))
    # Fronds back to front: the drooping side fronds first, the upright ones last.
    for i, (ang, length, droop) in enumerate(((-200, 46, 30), (10, 46, 30), (-160, 52, 22), (-20, 52, 22),
                                              (-125, 42, 10), (-58, 42, 10), (-92, 32, 4))):
        a = math.radians(ang)
        L = length * scale
        ex, ey = top[0] + L * math.cos(a), top[1] + L * math.sin(a) + droop * scale
        mx, my = top[0] + L * 0.55 * math.cos(a), top[1] + L * 0.55 * math.sin(a) - 12 * scale
        shape = leaf(top, (mx, my), (ex, ey), 22 * scale)
        colour = P["leaf_dark"] if i < 2 else (P["leaf"] if i < 4 else P["leaf_mid"])
        items.append(path(shape, fill=colour, stroke=OUTLINE, stroke_width=2.6 * scale, stroke_linejoin="round"))
        items.append(path(f"M{n(top[0])} {n(top[1])} Q{n(mx)} {n(my)} {n(ex)} {n(ey)}", fill="none",
                          stroke=OUTLINE, stroke_width=1.6 * scale, stroke_linecap="round", opacity=0.6))
    items.append(circle(top[0] - 3 * scale, top[1] + 4 * scale, 5 * scale, fill="#6b4a2a", stroke=OUTLINE,
                        stroke_width=2 * scale))
    items.append(circle(top[0] + 4 * scale, top[1] + 5 * scale, 5 * scale, fill="#7d5632", stroke=OUTLINE,
                        stroke_width=2 * scale))
    return items


def bush(cx, base, size, fill=None, dark=None):
    fill = fill or P["leaf"]
    r = size
    circles = [(cx - r * 0.9, base - r * 0.6, r * 0.7), (cx, base - r * 0.95, r), (cx + r * 0.95, base - r * 0.6,
                                                                                  r * 0.72),
               (cx + r * 0.3, base - r * 0.45, r * 0.8), (cx - r * 0.35, base - r * 0.4, r * 0.75)]
    items = [blob(circles, fill, OUTLINE, 3)]
    items.append(circle(cx - r * 0.25, base - r * 1.2, r * 0.35, fill=P["leaf_light"], opacity=0.6))
    items.append(circle(cx + r * 0.9, base - r * 0.85, r * 0.22, fill=P["leaf_light"], opacity=0.5))
    return items


def hibiscus(cx, cy, r):
    petals = []
    for i in range(5):
        a = math.radians(-90 + i * 72)
        petals.append(circle(cx + math.cos(a) * r * 0.62, cy + math.sin(a) * r * 0.62, r * 0.55))
    strokes = "".join(p.replace("/>", f' fill="{OUTLINE}" stroke="{OUTLINE}" stroke-width="4"/>') for p in petals)
    fills = "".join(p.replace("/>", f' fill="{P["flower"]}"/>') for p in petals)
    return [f"<g>{strokes}{fills}</g>", circle(cx, cy, r * 0.32, fill=P["flower_light"]),
            circle(cx, cy, r * 0.16, fill=P["flower_centre"], stroke=OUTLINE, stroke_width=1.5)]


def near(height):
    """Bushes, ferns, flowers and a few palms along the track."""
    d = Doc(W, height)
    H = height
    rnd = random.Random(5)
    items = []
    # A continuous hedge so the band has no gaps at its foot.
    hedge = wave(W, H - 38, [(8, 4, 0.2), (5, 9, 1.0), (3, 15, 2.0)])
    pts = samples(hedge, -20, W + 20, 6)
    items.append(path(profile_fill(pts, H + 10), fill=P["leaf_dark"]))
    items.append(path(smooth(pts), fill="none", stroke=OUTLINE, stroke_width=3, stroke_linejoin="round"))
    for x, h, lean in ((130, 66, 8), (520, 58, -8), (700, 70, 6)):
        items += tiled(lambda xx, h=h, lean=lean: palm(xx, H + 4, h, lean, 0.72), x, 50, W)
    for x in range(10, W, 64):
        x += rnd.uniform(-12, 12)
        s = rnd.uniform(20, 30)
        items += tiled(lambda xx, s=s: bush(xx, H + 6, s), x, s * 2, W)
    for x in (70, 260, 420, 610, 760):
        yy = H - rnd.uniform(22, 40)
        items += tiled(lambda xx, yy=yy: hibiscus(xx, yy, 9), x, 12, W)
    shadowed = group(items, filter=d.shadow("sh", blur=2, dy=2, opacity=0.25))
    d.add(group([shadowed], filter=d.haze("haze", P["sky_low"], 0.12)))
    return d


def grass_surface(doc, x0, x1):
    top = periodic([(0.8, 3, 0.3)], 3)
    bottom = lambda x: scallops(19, 6, 4, 0.4)(x) + 1.2 * math.sin(2 * math.pi * 2 * x / 100)
    fill = doc.ugrad("grass", [(0, P["grass_light"]), (0.25, P["grass"]), (1, P["grass_low"])], 0, 0, 0, 26)
    items, area = surface_band(doc, x0, x1, top, bottom, fill, OUTLINE)
    # A bright rim just under the outline.
    rim = samples(lambda x: top(x) + 4, x0, x1, 2.5)
    items.insert(-1, path(smooth(rim), fill="none", stroke=P["grass_light"], stroke_width=2.5, opacity=0.9))
    # Blade marks inside the band.
    for px, py, h in ((8, 13, 5), (21, 10, 4), (40, 14, 5), (57, 11, 4), (76, 13, 5), (90, 9, 4)):
        for dx in (-200, -100, 0, 100, 200):
            x = px + dx
            if x0 - 4 < x < x1 + 4:
                items.append(path(f"M{n(x - 2)} {n(py + h)} L{n(x)} {n(py)} L{n(x + 2)} {n(py + h)}", fill="none",
                                  stroke=P["grass_low"], stroke_width=1.6, stroke_linecap="round",
                                  stroke_linejoin="round", opacity=0.8))
    # Small clover dots.
    for px, py in ((30, 12), (68, 14), (93, 11)):
        for dx in (-200, -100, 0, 100, 200):
            if x0 - 4 < px + dx < x1 + 4:
                items.append(circle(px + dx, py, 1.8, fill=P["grass_light"], opacity=0.8))
    return items


def ground():
    soil = {"base": P["soil"], "dark": P["soil_dark"], "light": P["soil_light"],
            "specks": ["#a8754a", "#c08a58", "#77502f"]}
    return Ground("jungle", OUTLINE, soil, grass_surface, periodic([(0.8, 3, 0.3)], 3), seed=3)


def props():
    out = {}
    d = Doc(160, 220)
    d.add(ellipse(72, 214, 34, 5, fill="#000000", opacity=0.22, filter=d.blur("b", 2)))
    d.add(group(palm(70, 214, 170, 10, 1.25), filter=d.shadow("sh", dy=2, opacity=0.25)))
    out["palm"] = d
    d = Doc(120, 80)
    d.add(ellipse(60, 75, 50, 5, fill="#000000", opacity=0.22, filter=d.blur("b", 2)))
    d.add(group(bush(60, 66, 28), filter=d.shadow("sh", dy=2, opacity=0.25)))
    out["bush"] = d
    d = Doc(60, 90)
    d.add(ellipse(30, 86, 16, 3.5, fill="#000000", opacity=0.22, filter=d.blur("b", 1.5)))
    leaves = [path("M30 86 C28 70 30 55 31 38", fill="none", stroke=OUTLINE, stroke_width=6, stroke_linecap="round"),
              path("M30 86 C28 70 30 55 31 38", fill="none", stroke="#4c9a36", stroke_width=3,
                   stroke_linecap="round"),
              path("M30 70 C16 66 8 56 6 48 C18 48 27 58 30 70 Z", fill=P["leaf"], stroke=OUTLINE, stroke_width=3,
                   stroke_linejoin="round"),
              path("M31 62 C44 58 52 48 54 40 C42 40 33 50 31 62 Z", fill=P["leaf_light"], stroke=OUTLINE,
                   stroke_width=3, stroke_linejoin="round")]
    d.add(group(leaves + hibiscus(31, 26, 20), filter=d.shadow("sh", dy=2, opacity=0.25)))
    out["flower"] = d
    d = Doc(110, 70)
    d.add(ellipse(55, 64, 48, 5, fill="#000000", opacity=0.25, filter=d.blur("b", 2)))
    rock = "M10 64 C4 50 12 30 30 24 C44 12 70 12 84 24 C100 30 108 50 100 64 Z"
    moss = ("M0 0 L110 0 L110 36 C104 40 100 34 96 38 C92 44 88 46 86 40 C80 34 74 40 68 36 C62 32 58 42 52 40 "
            "C46 38 44 30 38 34 C32 38 30 46 26 42 C22 38 18 40 14 44 C10 46 4 42 0 40 Z")
    inside = d.clip("inside", path(rock))
    d.add(group([path(rock, fill=d.vgrad("rock", [(0, "#c4bfae"), (1, "#8a8576")]), stroke=OUTLINE,
                      stroke_width=3.5, stroke_linejoin="round"),
                 path("M66 58 C82 56 94 48 98 40", fill="none", stroke="#6f6a5e", stroke_width=2.5,
                      stroke_linecap="round", opacity=0.6),
                 group([path(moss, fill=d.vgrad("moss", [(0, P["grass_light"]), (1, P["grass"])]), stroke=OUTLINE,
                             stroke_width=2.5, stroke_linejoin="round")], clip_path=inside),
                 path(rock, fill="none", stroke=OUTLINE, stroke_width=3.5, stroke_linejoin="round"),
                 path("M30 26 C40 18 52 16 62 17", fill="none", stroke="#ffffff", stroke_width=3,
                      stroke_linecap="round", opacity=0.6),
                 circle(44, 26, 2.5, fill="#ffffff", opacity=0.5), circle(78, 24, 2, fill="#ffffff", opacity=0.5)],
                filter=d.shadow("sh", dy=2, opacity=0.25)))
    out["mossy_rock"] = d
    return out
