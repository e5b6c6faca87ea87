"""The volcano world: dark basalt, glowing lava, a smoky red sky."""
import math
import random

from svgkit import (Doc, circle, ellipse, group, n, path, poly, profile_fill, rect, samples, smooth, tiled,
                    wave)
from ground import Ground, periodic
import common

W = common.WIDTH
OUTLINE = "#1a0c10"
P = {
    "sky_top": "#2a0c1c", "sky_mid": "#7a1e2a", "sky_low": "#f0703a",
    "far": "#5a2030", "far_shade": "#471826",
    "cone": "#4a2c36", "cone_shade": "#35202a", "cone_light": "#6a3e48",
    "lava": "#ff6a1a", "lava_hot": "#ffd04a", "lava_dark": "#d8380e",
    "basalt": "#574c5e", "basalt_light": "#857a8c", "basalt_low": "#41384a",
    "rock": "#2f2630", "rock_dark": "#1e171f", "rock_light": "#4a3e4a",
    "smoke": "#4a3a44", "smoke_light": "#6a5660",
    "crystal": "#ff5a3a", "crystal_light": "#ffb08a", "crystal_dark": "#b8202a",
    "wood": "#3a2a2a", "ember": "#ffb23a",
}


def sky():
    d = Doc(W, 480)
    d.add(rect(0, 0, W, 480, fill=d.vgrad("sky", [(0, P["sky_top"]), (0.55, P["sky_mid"]), (1, P["sky_low"])])))
    # Heavy smoke clouds drifting across.
    for x, y, s in ((150, 90, 1.3), (420, 60, 1.0), (650, 120, 1.4), (790, 40, 0.8)):
        d.add(*tiled(lambda xx, y=y, s=s: common.cloud(d, xx, y, s, P["smoke_light"], P["smoke"], "#2a1420", 2, 0.12),
                     x, 75 * s, W))
    rnd = random.Random(31)
    for _ in range(34):
        x, y, r = rnd.uniform(0, W), rnd.uniform(150, 420), rnd.uniform(1, 2.6)
        d.add(*tiled(lambda xx, y=y, r=r: [circle(xx, y, r * 2.4, fill="#ff9a3a", opacity=0.25),
                                           circle(xx, y, r, fill="#ffd27a", opacity=0.9)], x, r * 3, W))
    far = wave(W, 360, [(26, 2, 1.2), (12, 5, 0.4), (5, 11, 2.0)])
    d.add(path(profile_fill(samples(far, -20, W + 20, 10), 490), fill=P["far"]))
    d.add(rect(0, 330, W, 150, fill=d.vgrad("glow", [(0, "#ff7a3a", 0), (1, "#ff7a3a", 0.35)])))
    return d


def cone(d, cx, top, crater_w, slope, H, ident):
    """A volcano with a crater, lava tongues down its slopes and a glow over the rim."""
    half = crater_w / 2
    foot = (H - top) / slope
    body = (f"M{n(cx - half - foot)} {H + 10} C{n(cx - half - foot * 0.5)} {n(top + (H - top) * 0.55)} "
            f"{n(cx - half - 8)} {n(top + 12)} {n(cx - half)} {n(top)} Q{n(cx)} {n(top + 10)} {n(cx + half)} {n(top)} "
            f"C{n(cx + half + 8)} {n(top + 12)} {n(cx + half + foot * 0.5)} {n(top + (H - top) * 0.55)} "
            f"{n(cx + half + foot)} {H + 10} Z")
    items = [circle(cx, top, min(crater_w * 1.1, top + 4), fill=d.rgrad("crater_glow", [(0, "#ffb04a", 0.85),
                                                                              (1, "#ff6a1a", 0)]))]
    items.append(path(body, fill=d.ugrad(ident + "g", [(0, P["cone_light"]), (0.35, P["cone"]), (1, P["cone_shade"])],
                                         0, top, 0, H)))
    clip = d.clip(ident, path(body))
    shade = (f"M{n(cx + half * 0.2)} {n(top + 6)} L{n(cx + half)} {n(top)} C{n(cx + half + 8)} {n(top + 12)} "
             f"{n(cx + half + foot * 0.5)} {n(top + (H - top) * 0.55)} {n(cx + half + foot)} {H + 10} "
             f"L{n(cx + foot * 0.25)} {H + 10} Z")
    flows = []
    for ox, length, wig in ((-half * 0.45, 0.62, 1), (half * 0.4, 0.4, -1), (-half * 0.05, 0.85, 1)):
        x0, y0 = cx + ox, top + 3
        pts, widths = [], []
        for k in range(11):
            t = k / 10
            pts.append((x0 + ox * 1.4 * t + wig * 4 * math.sin(t * 3.2), y0 + (H - top) * length * t))
            widths.append(5 + 3 * t if t < 0.8 else (5 + 2.4) * math.sqrt(max(0.05, (1 - t) / 0.2)))
        left = [(x - w, y) for (x, y), w in zip(pts, widths)]
        right = [(x + w, y) for (x, y), w in zip(pts, widths)]
        tip = pts[-1]
        shape = smooth(left[:-1]) + f" Q{n(tip[0])} {n(tip[1] + 6)} " + pt_str(right[-2]) + " " + \
            "L" + smooth(right[:-1][::-1])[1:] + " Z"
        flows.append(path(shape, fill=P["lava"], stroke=P["lava_dark"], stroke_width=2, stroke_linejoin="round"))
        flows.append(path(smooth(pts[:-3]), fill="none", stroke=P["lava_hot"], stroke_width=2.5,
                          stroke_linecap="round"))
    items.append(group([path(shade, fill=P["cone_shade"], opacity=0.7)] + flows, clip_path=clip))
    items.append(path(body, fill="none", stroke=OUTLINE, stroke_width=3, stroke_linejoin="round"))
    items.append(path(f"M{n(cx - half + 3)} {n(top + 1)} Q{n(cx)} {n(top + 9)} {n(cx + half - 3)} {n(top + 1)} "
                      f"Q{n(cx)} {n(top - 5)} {n(cx - half + 3)} {n(top + 1)} Z", fill=P["lava_hot"], stroke=OUTLINE,
                      stroke_width=2.5))
    # A wisp of smoke from the crater.
    items.append(group(common.cloud(d, cx + 6, top - 20, 0.42, P["smoke_light"], P["smoke"], "#2a1420", 2, 0.12),
                       opacity=0.9))
    return items


def pt_str(p):
    return f"{n(p[0])} {n(p[1])}"


def middle(height):
    d = Doc(W, height)
    H = height
    back = wave(W, H - 80, [(18, 2, 0.6), (10, 5, 2.4), (4, 13, 0.9)])
    pts = samples(back, -30, W + 30, 8)
    d.add(path(profile_fill(pts, H + 10), fill=P["far_shade"]))
    d.add(path(smooth(pts), fill="none", stroke=OUTLINE, stroke_width=2.5, opacity=0.6))
    for i, (x, top, cw, slope) in enumerate(((150, 66, 44, 0.9), (470, 44, 56, 0.85), (700, 92, 36, 1.0))):
        for dx in (-W, 0, W):
            cx = x + dx
            reach = (H - top) / slope + cw
            if cx + reach < 0 or cx - reach > W:
                continue
            d.add(*cone(d, cx, top, cw, slope, H + 6, f"cone{i}{dx + W}"))
    # Lava lake glow at the foot.
    d.add(rect(0, H - 30, W, 30, fill=d.vgrad("foot", [(0, "#ff5a1a", 0), (1, "#ff5a1a", 0.45)])))
    return d


def jagged(cx, base, w, h, seed):
    rnd = random.Random(seed)
    pts = [(cx - w / 2, base)]
    steps = 5
    for k in range(1, steps):
        t = k / steps
        pts.append((cx - w / 2 + w * t, base - h * (0.55 + 0.45 * math.sin(math.pi * t)) * rnd.uniform(0.75, 1.05)))
    pts.append((cx + w / 2, base))
    return pts


def near(height):
    """A low band of jagged basalt with glowing cracks."""
    d = Doc(W, height)
    H = height
    items = []
    for x, w, h, seed in ((40, 90, 40, 1), (150, 70, 30, 2), (260, 110, 48, 3), (380, 60, 26, 4), (470, 96, 44, 5),
                          (590, 80, 34, 6), (700, 110, 46, 7), (790, 64, 30, 8)):
        def rock(xx, w=w, h=h, seed=seed):
            pts = jagged(xx, H + 2, w, h, seed)
            out = [path(poly(pts), fill=P["rock_light"], stroke=OUTLINE, stroke_width=3, stroke_linejoin="round")]
            mid = pts[len(pts) // 2]
            out.append(path(poly([mid] + pts[len(pts) // 2 + 1:] + [(mid[0], H + 2)]), fill=P["rock"], opacity=0.8))
            out.append(path(f"M{n(xx - w * 0.15)} {n(H)} L{n(xx - w * 0.05)} {n(H - h * 0.35)} "
                            f"L{n(xx + w * 0.08)} {n(H - h * 0.5)}", fill="none", stroke=P["lava"], stroke_width=2.5,
                            stroke_linecap="round", stroke_linejoin="round"))
            return out
        items += tiled(rock, x, w / 2 + 2, W)
    d.add(group(items, filter=d.shadow("sh", blur=2, dy=2, opacity=0.35)))
    return d


def basalt_surface(doc, x0, x1):
    # A faceted top edge: straight runs between corners, repeating every 100 px.
    corners = [(0, 3.2), (14, 2.2), (31, 3.8), (47, 2.4), (63, 3.6), (80, 2.0), (100, 3.2)]

    def top(x):
        x = x % 100
        for (ax, ay), (bx, by) in zip(corners, corners[1:]):
            if ax <= x <= bx:
                return ay + (by - ay) * (x - ax) / (bx - ax)
        return corners[0][1]

    bottom = periodic([(2.0, 3, 0.4), (1.5, 7, 1.2)], 21)
    fill = doc.ugrad("basalt", [(0, P["basalt_light"]), (0.3, P["basalt"]), (1, P["basalt_low"])], 0, 0, 0, 24)
    xs = sorted({x0, x1} | {c[0] + k * 100 for c in corners for k in (-2, -1, 0, 1, 2) if x0 < c[0] + k * 100 < x1})
    tp = [(x, top(x)) for x in xs]
    bp = samples(bottom, x0, x1, 2.5)
    area = poly(tp, close=False) + " L" + smooth(bp[::-1])[1:] + " Z"
    items = [path(smooth(samples(lambda x: bottom(x) + 3.5, x0, x1, 2.5)) + f" L{n(x1)} 0 L{n(x0)} 0 Z",
                  fill="#000000", opacity=0.3, filter=doc.blur("soft2", 1.6)),
             path(area, fill=fill),
             path(smooth(bp), fill="none", stroke=OUTLINE, stroke_width=3)]
    # Glowing cracks running down from the surface, one with a branch.
    glow = doc.blur("crackglow", 1.6)
    for px, shape in ((9, ((0, 0), (2.5, 5), (1, 10), (4, 15))), (44, ((0, 0), (-2, 6), (1, 11), (-1, 16))),
                      (72, ((0, 0), (3, 4), (2.5, 9), (6, 13)))):
        for dx in (-200, -100, 0, 100, 200):
            x = px + dx
            if not (x0 - 20 < x < x1 + 20):
                continue
            y0 = top(x) + 2
            pts = [(x + ox, y0 + oy) for ox, oy in shape]
            crack = smooth(pts, tension=0.6) + f" M{n(pts[1][0])} {n(pts[1][1])} l{n(-4 if px != 44 else 4)} 3"
            items.append(path(crack, fill="none", stroke=P["lava"], stroke_width=4, opacity=0.7, filter=glow))
            items.append(path(crack, fill="none", stroke=P["lava_hot"], stroke_width=1.6, stroke_linecap="round",
                              stroke_linejoin="round"))
    items.append(path(poly(tp, close=False), fill="none", stroke=OUTLINE, stroke_width=4, stroke_linejoin="round",
                      stroke_linecap="round"))
    rim = [(x, y + 4) for x, y in tp]
    items.insert(-1, path(poly(rim, close=False), fill="none", stroke=P["basalt_light"], stroke_width=2, opacity=0.9))
    return items


def lava_veins(doc, x0, x1, y0, y1, oy):
    """A few thin lava veins winding through the dark rock."""
    items = []
    glow = doc.blur("veinglow", 2)
    for vx, vy, flip in ((22, 46, 1), (70, 92, -1)):
        for kx in (-2, -1, 0, 1, 2):
            for ky in (-1, 0, 1, 2):
                x, y = vx + kx * 100, vy + ky * 100 - oy
                if x + 30 < x0 or x - 30 > x1 or y + 20 < y0 or y - 20 > y1:
                    continue
                vein = (f"M{n(x - 15)} {n(y - 4 * flip)} C{n(x - 8)} {n(y + 3 * flip)} {n(x - 3)} {n(y - 5 * flip)} "
                        f"{n(x + 3)} {n(y)} S{n(x + 10)} {n(y + 4 * flip)} {n(x + 15)} {n(y - 1 * flip)}")
                items.append(path(vein, fill="none", stroke=P["lava"], stroke_width=3.5, opacity=0.5, filter=glow))
                items.append(path(vein, fill="none", stroke=P["ember"], stroke_width=1.3, stroke_linecap="round",
                                  opacity=0.85))
    return items


def top_line():
    corners = [(0, 3.2), (14, 2.2), (31, 3.8), (47, 2.4), (63, 3.6), (80, 2.0), (100, 3.2)]

    def top(x):
        x = x % 100
        for (ax, ay), (bx, by) in zip(corners, corners[1:]):
            if ax <= x <= bx:
                return ay + (by - ay) * (x - ax) / (bx - ax)
        return corners[0][1]
    return top


def ground():
    soil = {"base": P["rock"], "dark": P["rock_dark"], "light": P["rock_light"],
            "specks": ["#4a3e4a", "#5a4a56", "#3a2e38"], "glow": lava_veins}
    return Ground("volcano", OUTLINE, soil, basalt_surface, top_line(), seed=23)


def props():
    out = {}
    d = Doc(90, 64)
    d.add(ellipse(45, 59, 40, 5, fill="#000000", opacity=0.35, filter=d.blur("b", 2)))
    rock = "M8 60 L4 40 L16 20 L38 10 L62 14 L80 30 L86 60 Z"
    glow = d.blur("g", 2)
    cr = "M30 60 L34 44 L26 32 L38 20 M34 44 L50 40 L58 26 M50 40 L60 60"
    d.add(group([path(rock, fill=P["basalt"], stroke=OUTLINE, stroke_width=3.5, stroke_linejoin="round"),
                 path("M38 10 L62 14 L80 30 L86 60 L58 60 L54 30 Z", fill=P["rock"], opacity=0.6),
                 path("M12 38 L20 24 L36 16", fill="none", stroke=P["basalt_light"], stroke_width=3,
                      stroke_linecap="round", stroke_linejoin="round"),
                 path(cr, fill="none", stroke=P["lava"], stroke_width=5, filter=glow),
                 path(cr, fill="none", stroke=P["lava_hot"], stroke_width=2, stroke_linecap="round",
                      stroke_linejoin="round")], filter=d.shadow("sh", dy=2, opacity=0.3)))
    out["lava_rock"] = d
    d = Doc(100, 150)
    d.add(ellipse(50, 145, 30, 5, fill="#000000", opacity=0.35, filter=d.blur("b", 2)))
    tree = ("M42 146 L44 96 L22 70 L14 44 L20 42 L28 64 L44 80 L46 40 L40 22 L46 20 L52 38 L54 70 L70 50 L76 28 "
            "L82 30 L78 56 L56 88 L58 146 Z")
    d.add(group([path(tree, fill=P["wood"], stroke=OUTLINE, stroke_width=3.5, stroke_linejoin="round"),
                 path("M50 144 L50 96 M47 80 L48 50", fill="none", stroke="#5a4040", stroke_width=2.5,
                      stroke_linecap="round"),
                 circle(58, 112, 3, fill=P["ember"]), circle(44, 60, 2.2, fill=P["ember"]),
                 circle(73, 44, 2, fill=P["ember"])], filter=d.shadow("sh", dy=2, opacity=0.3)))
    out["dead_tree"] = d
    d = Doc(90, 110)
    d.add(ellipse(45, 105, 40, 5, fill="#000000", opacity=0.35, filter=d.blur("b", 2)))
    vent = "M6 106 C14 92 22 74 30 64 L60 64 C68 74 76 92 84 106 Z"
    d.add(group([circle(45, 62, 26, fill=d.rgrad("vg", [(0, "#ffb04a", 0.9), (1, "#ff6a1a", 0)])),
                 path(vent, fill=P["basalt"], stroke=OUTLINE, stroke_width=3.5, stroke_linejoin="round"),
                 path("M45 64 L60 64 C68 74 76 92 84 106 L56 106 Z", fill=P["rock"], opacity=0.6),
                 ellipse(45, 64, 16, 5, fill=P["lava_hot"], stroke=OUTLINE, stroke_width=2.5),
                 path("M36 66 C34 80 40 90 38 104 L46 104 C46 90 42 80 44 66 Z", fill=P["lava"], stroke=OUTLINE,
                      stroke_width=2)]
                + common.cloud(d, 44, 30, 0.5, P["smoke_light"], P["smoke"], "#2a1420", 2.5, 0.12),
                filter=d.shadow("sh", dy=2, opacity=0.3)))
    out["lava_vent"] = d
    d = Doc(70, 100)
    d.add(ellipse(35, 95, 28, 4, fill="#000000", opacity=0.35, filter=d.blur("b", 2)))
    shards = []
    for ox, hh, ww in ((-16, 52, 18), (15, 44, 16), (0, 86, 24)):
        x = 35 + ox
        base = 96
        body = [(x - ww / 2, base), (x - ww / 2, base - hh * 0.6), (x, base - hh), (x + ww / 2, base - hh * 0.6),
                (x + ww / 2, base)]
        shards.append(path(poly(body), fill=P["crystal"], stroke=OUTLINE, stroke_width=3, stroke_linejoin="round"))
        shards.append(path(poly([(x, base), (x, base - hh * 0.6), (x, base - hh), (x + ww / 2, base - hh * 0.6),
                                 (x + ww / 2, base)]), fill=P["crystal_dark"], opacity=0.5))
        shards.append(path(poly([(x - ww / 2 + 3, base - hh * 0.55), (x, base - hh + 4),
                                 (x - ww / 2 + 5, base - hh * 0.3)]), fill=P["crystal_light"]))
    d.add(group([circle(35, 60, 34, fill=d.rgrad("cg", [(0, "#ff7a4a", 0.5), (1, "#ff7a4a", 0)]))] + shards,
                filter=d.shadow("sh", dy=2, opacity=0.3)))
    out["fire_crystal"] = d
    return out
