"""The south pole: ice blues and snow whites under a pale sky with an aurora."""
import math
import random

from svgkit import (Doc, circle, ellipse, group, n, path, poly, profile_fill, rect, samples, smooth, tiled,
                    wave, star_points)
from ground import Ground, periodic, scallops, surface_band
import common

W = common.WIDTH
OUTLINE = "#1c3d5a"
P = {
    "sky_top": "#4aa8ec", "sky_mid": "#9fdcfa", "sky_low": "#f0fbff",
    "far_ice": "#e2f3fc", "far_ice_shade": "#c6e4f5",
    "ice": "#f4fbff", "ice_shade": "#b7def4", "ice_deep": "#86c2e6", "ice_line": "#4f8fc0",
    "sea": "#2f86c8", "sea_light": "#5fb3e8",
    "snow": "#ffffff", "snow_shade": "#d2eafa", "snow_deep": "#a9d3ef",
    "rock": "#4f7fa8", "rock_dark": "#355f86", "rock_light": "#78a8d0",
    "crystal": "#8fe3ff", "crystal_light": "#e2f9ff", "crystal_dark": "#3fa6dc",
    "pine": "#2f8a6a", "pine_dark": "#1f6650",
}


def sky():
    d = Doc(W, 480)
    d.add(rect(0, 0, W, 480, fill=d.vgrad("sky", [(0, P["sky_top"]), (0.5, P["sky_mid"]), (1, P["sky_low"])])))
    # Aurora ribbons: soft, repeating bands across the upper sky.
    for i, (base, amp, colour, op) in enumerate(((70, 22, "#7fffd4", 0.45), (100, 18, "#b49bff", 0.3),
                                                 (55, 14, "#d8ffb0", 0.3))):
        f = wave(W, base, [(amp, 2, i * 1.3), (amp * 0.4, 5, i * 0.7)])
        top = samples(f, -40, W + 40, 10)
        bot = samples(lambda x, f=f: f(x) + 34 + 8 * math.sin(2 * math.pi * 3 * x / W + i), -40, W + 40, 10)
        d.add(path(smooth(top) + " L" + smooth(bot[::-1])[1:] + " Z", fill=colour, opacity=op,
                   filter=d.blur("aur", 7)))
    rnd = random.Random(21)
    for _ in range(26):
        x, y, r = rnd.uniform(0, W), rnd.uniform(10, 200), rnd.uniform(1, 2.4)
        d.add(*tiled(lambda xx, y=y, r=r: [path(poly(star_points(xx, y, r * 2, r * 0.6, 4, -90)), fill="#ffffff",
                                                    opacity=0.85)], x, r * 2, W))
    d.add(circle(180, 150, 60, fill=d.rgrad("halo", [(0, "#ffffff", 0.9), (1, "#ffffff", 0)])))
    d.add(circle(180, 150, 26, fill="#fffdf0", stroke="#ffe9a8", stroke_width=3))
    # Far ice peaks.
    peaks = [(60, 300, 1.1, 0.9), (210, 330, 0.9, 1.2), (330, 290, 1.0, 0.8), (480, 320, 1.3, 1.0),
             (610, 285, 0.9, 1.1), (730, 315, 1.0, 1.2)]
    items, _ = common.faceted_range(d, peaks, 480, P["far_ice"], P["far_ice_shade"], "#a9cfe6", 2, "farclip")
    d.add(*items)
    d.add(rect(0, 320, W, 160, fill=d.vgrad("mist", [(0, "#ffffff", 0), (1, "#ffffff", 0.6)])))
    return d


def middle(height):
    """Icebergs with lit and shaded faces standing in a dark sea."""
    d = Doc(W, height)
    H = height
    peaks = [(40, 70, 1.2, 1.5), (170, 120, 1.0, 1.1), (300, 40, 1.4, 1.3), (440, 110, 1.1, 1.4),
             (560, 60, 1.3, 1.1), (690, 100, 1.0, 1.2), (790, 150, 1.5, 1.2)]
    items, f = common.faceted_range(d, peaks, H - 60, P["ice"], P["ice_shade"], P["ice_line"], 3, "bergclip")
    d.add(*items)
    # Inner facet lines.
    rnd = random.Random(4)
    for i, (px, ty, sl, sr) in enumerate(peaks):
        for dx in common_offsets(px):
            cx = px + dx
            if f(cx)[1] != i:  # the apex is hidden behind a neighbour
                continue
            y1 = ty + rnd.uniform(40, 70)
            d.add(path(f"M{n(cx)} {n(ty)} L{n(cx - 14)} {n(y1)} L{n(cx - 4)} {n(y1 + 30)}", fill="none",
                       stroke=P["ice_deep"], stroke_width=2, stroke_linejoin="round", opacity=0.7))
    # Sea and its shine.
    sea_top = H - 70
    d.add(rect(0, sea_top, W, 80, fill=d.vgrad("sea", [(0, P["sea_light"]), (1, P["sea"])])))
    d.add(path(f"M-10 {sea_top} L{W + 10} {sea_top}", stroke=OUTLINE, stroke_width=3))
    for x in range(20, W, 90):
        d.add(path(f"M{x} {sea_top + 14} l26 0 M{x + 40} {sea_top + 30} l18 0", stroke="#ffffff", stroke_width=2.5,
                   stroke_linecap="round", opacity=0.6))
    # Iceberg reflections.
    d.add(rect(0, sea_top + 2, W, 18, fill="#ffffff", opacity=0.15))
    return d


def common_offsets(px):
    return [o for o in (-W, 0, W) if -150 < px + o < W + 150]


def ice_crystal(cx, base, h, w):
    """A cluster of three pointed crystals."""
    items = []
    for ox, hh, ww, tilt in ((-w * 0.55, h * 0.6, w * 0.45, -10), (w * 0.55, h * 0.5, w * 0.4, 12),
                             (0, h, w * 0.55, 0)):
        x = cx + ox
        top = (x + math.sin(math.radians(tilt)) * hh, base - hh)
        body = [(x - ww / 2, base), (x - ww / 2, base - hh * 0.55), top, (x + ww / 2, base - hh * 0.55),
                (x + ww / 2, base)]
        items.append(path(poly(body), fill=P["crystal"], stroke=OUTLINE, stroke_width=3, stroke_linejoin="round"))
        items.append(path(poly([(x, base), (x, base - hh * 0.55), top, (x + ww / 2, base - hh * 0.55),
                                (x + ww / 2, base)]), fill=P["crystal_dark"], opacity=0.45))
        items.append(path(poly([(x - ww / 2 + 3, base - hh * 0.5), top, (x - ww / 2 + 6, base - hh * 0.3)]),
                          fill=P["crystal_light"], opacity=0.9))
    return items


def snow_pine(cx, base, h):
    items = [rect(cx - 4, base - h * 0.22, 8, h * 0.22, fill="#7a5236", stroke=OUTLINE, stroke_width=2.5)]
    tiers = 3
    for i in range(tiers):
        t0 = base - h * 0.16 - i * h * 0.24
        wdt = h * (0.36 - i * 0.08)
        top = t0 - h * 0.34
        tri = [(cx - wdt, t0), (cx, top), (cx + wdt, t0)]
        items.append(path(poly(tri), fill=P["pine"], stroke=OUTLINE, stroke_width=3, stroke_linejoin="round"))
        snow = (f"M{n(cx - wdt * 0.62)} {n(top + h * 0.23)} L{n(cx)} {n(top)} L{n(cx + wdt * 0.62)} "
                f"{n(top + h * 0.23)} Q{n(cx + wdt * 0.3)} {n(top + h * 0.17)} {n(cx + wdt * 0.1)} "
                f"{n(top + h * 0.24)} Q{n(cx - wdt * 0.2)} {n(top + h * 0.15)} {n(cx - wdt * 0.62)} "
                f"{n(top + h * 0.23)} Z")
        items.append(path(snow, fill=P["snow"], stroke=OUTLINE, stroke_width=2, stroke_linejoin="round"))
    return items


def drift(cx, base, w, h):
    d = (f"M{n(cx - w)} {n(base)} C{n(cx - w * 0.7)} {n(base - h)} {n(cx + w * 0.5)} {n(base - h * 1.1)} "
         f"{n(cx + w)} {n(base)} Z")
    return [path(d, fill=P["snow"], stroke=OUTLINE, stroke_width=3, stroke_linejoin="round"),
            path(f"M{n(cx - w * 0.2)} {n(base - h * 0.2)} C{n(cx + w * 0.2)} {n(base - h * 0.5)} "
                 f"{n(cx + w * 0.6)} {n(base - h * 0.4)} {n(cx + w * 0.85)} {n(base)}", fill=P["snow_shade"])]


def near(height):
    """Snow drifts, pines and ice crystals along the track."""
    d = Doc(W, height)
    H = height
    rnd = random.Random(8)
    items = []
    bank = wave(W, H - 34, [(7, 3, 0.6), (4, 8, 1.9), (3, 13, 0.2)])
    pts = samples(bank, -20, W + 20, 6)
    items.append(path(profile_fill(pts, H + 10), fill=P["snow_shade"]))
    items.append(path(smooth(pts), fill="none", stroke=OUTLINE, stroke_width=3, stroke_linejoin="round"))
    for x, h in ((90, 92), (150, 70), (470, 100), (690, 84), (740, 64)):
        items += tiled(lambda xx, h=h: snow_pine(xx, H + 2, h), x, h * 0.45, W)
    for x, h in ((300, 56), (580, 44)):
        items += tiled(lambda xx, h=h: ice_crystal(xx, H - 6, h, h * 0.7), x, h, W)
    for x in range(0, W, 80):
        x += rnd.uniform(-15, 15)
        w = rnd.uniform(34, 50)
        items += tiled(lambda xx, w=w: drift(xx, H + 4, w, w * 0.55), x, w + 4, W)
    shadowed = group(items, filter=d.shadow("sh", blur=2, dy=2, opacity=0.22, colour="#0b2a4a"))
    d.add(group([shadowed], filter=d.haze("haze", P["sky_low"], 0.1)))
    return d


def snow_surface(doc, x0, x1):
    top = periodic([(1.2, 2, 0.5)], 3.5)
    bottom = lambda x: scallops(15, 5, 3, 0.9)(x) + 1.5 * math.sin(2 * math.pi * 5 * x / 100)
    fill = doc.ugrad("snow", [(0, P["snow"]), (0.55, P["snow"]), (1, P["snow_shade"])], 0, 0, 0, 22)
    band, area = surface_band(doc, x0, x1, top, bottom, fill, OUTLINE)
    items = band[:-1]
    # Icicles hang from the snow's edge onto the ice below.
    for px, length, half in ((22, 14, 4.5), (31, 8, 3.2), (58, 11, 4), (84, 16, 5), (93, 8, 3.2)):
        for dx in (-200, -100, 0, 100, 200):
            x = px + dx
            if x0 - 6 < x < x1 + 6:
                y = bottom(x) - 1
                items.append(path(f"M{n(x - half)} {n(y)} Q{n(x - half * 0.3)} {n(y + length * 0.6)} {n(x)} "
                                  f"{n(y + length)} Q{n(x + half * 0.3)} {n(y + length * 0.6)} {n(x + half)} {n(y)} Z",
                                  fill=P["crystal_light"], stroke=OUTLINE, stroke_width=2, stroke_linejoin="round"))
                items.append(path(f"M{n(x - half * 0.35)} {n(y + 2)} L{n(x - half * 0.1)} {n(y + length * 0.55)}",
                                  stroke="#ffffff", stroke_width=1.3, stroke_linecap="round"))
    # The band's fill again over the icicles' roots, then its top outline.
    items.append(path(area, fill=fill))
    items.append(path(smooth(samples(bottom, x0, x1, 2.5)), fill="none", stroke=OUTLINE, stroke_width=3,
                      stroke_linejoin="round"))
    items.append(band[-1])
    for px, py in ((12, 9), (47, 11), (75, 8)):
        for dx in (-200, -100, 0, 100, 200):
            if x0 - 4 < px + dx < x1 + 4:
                items.append(path(poly(star_points(px + dx, py, 3, 0.9, 4)), fill="#bfe6ff"))
    return items


def ground():
    soil = {"base": P["rock"], "dark": P["rock_dark"], "light": P["rock_light"],
            "specks": ["#a9dcf5", "#cdeeff", "#6f9fc8"]}
    return Ground("southpole", OUTLINE, soil, snow_surface, periodic([(1.2, 2, 0.5)], 3.5), seed=9)


def props():
    out = {}
    d = Doc(70, 100)
    d.add(ellipse(35, 95, 28, 4, fill="#0b2a4a", opacity=0.25, filter=d.blur("b", 2)))
    d.add(group(ice_crystal(35, 96, 88, 34), filter=d.shadow("sh", dy=2, opacity=0.22, colour="#0b2a4a")))
    out["ice_crystal"] = d
    d = Doc(120, 170)
    d.add(ellipse(60, 164, 36, 5, fill="#0b2a4a", opacity=0.25, filter=d.blur("b", 2)))
    d.add(group(snow_pine(60, 165, 160), filter=d.shadow("sh", dy=2, opacity=0.22, colour="#0b2a4a")))
    out["snow_pine"] = d
    d = Doc(140, 90)
    d.add(ellipse(70, 85, 62, 5, fill="#0b2a4a", opacity=0.25, filter=d.blur("b", 2)))
    dome = "M10 86 C10 30 42 10 70 10 C98 10 130 30 130 86 Z"
    bricks = []
    for y in (32, 50, 68):
        bricks.append(f"M14 {y} L126 {y}")
    for row, y0, y1 in ((0, 14, 32), (1, 32, 50), (2, 50, 68), (3, 68, 86)):
        for k in range(6):
            x = 20 + k * 22 + (11 if row % 2 else 0)
            bricks.append(f"M{x} {y0} L{x} {y1}")
    igloo = [path(dome, fill=d.vgrad("igloo", [(0, "#ffffff"), (1, P["snow_shade"])]), stroke=OUTLINE,
                  stroke_width=3.5, stroke_linejoin="round"),
             group([path(" ".join(bricks), fill="none", stroke=P["snow_deep"], stroke_width=2)],
                   clip_path=d.clip("dome", path(dome))),
             path("M52 86 L52 62 C52 48 88 48 88 62 L88 86 Z", fill="#2c5678", stroke=OUTLINE, stroke_width=3),
             path("M30 30 C40 20 54 16 64 16", fill="none", stroke="#ffffff", stroke_width=4, stroke_linecap="round")]
    d.add(group(igloo, filter=d.shadow("sh", dy=2, opacity=0.22, colour="#0b2a4a")))
    out["igloo"] = d
    d = Doc(90, 80)
    d.add(ellipse(45, 75, 40, 5, fill="#0b2a4a", opacity=0.25, filter=d.blur("b", 2)))
    blocks = []
    for x, y, w, h in ((6, 40, 42, 36), (44, 44, 40, 32), (24, 8, 40, 34)):
        blocks.append(rect(x, y, w, h, rx=6, fill=P["crystal"], stroke=OUTLINE, stroke_width=3))
        blocks.append(path(f"M{x + 6} {y + 8} L{x + 16} {y + 6} M{x + 6} {y + 14} L{x + 10} {y + 13}",
                           stroke="#ffffff", stroke_width=3, stroke_linecap="round"))
        blocks.append(rect(x + w * 0.55, y + 3, w * 0.4, h - 6, rx=4, fill=P["crystal_dark"], opacity=0.3))
    blocks.append(path("M24 14 C30 4 58 4 64 14 C56 10 32 10 24 14 Z", fill="#ffffff", stroke=OUTLINE,
                       stroke_width=2))
    d.add(group(blocks, filter=d.shadow("sh", dy=2, opacity=0.22, colour="#0b2a4a")))
    out["ice_block"] = d
    return out
