"""Effects that follow an animal (about 100 x 90 px): each is a short loop of frames, centred
on the animal unless told.

  shield_0..3    90 x 90   a see-through bubble round the animal, a shine sweeping across it
  speedup_0..3   90 x 60   wind streaks rushing back past the animal
  fire_0..5      70 x 70   flames licking up over a hit animal, embers rising
  ice_0..3       70 x 70   a see-through block of ice with frost crystals, snowflakes twinkling
  shock_0..3     70 x 70   an impact: a burst with bits of rock flying out
  dizzy_0..3     60 x 30   three stars circling over the head (a third of a turn per loop)
  thunder_0..3   70 x 70   electric sparks crackling round the animal
  smoke_0..5     80 x 80   a puff of smoke that grows and thins out
"""
import math
import random

from svgkit import Doc, circle, ellipse, group, mix, n, path, rect
import motifs
from motifs import OUTLINE, Pen, place, shape

OW = 2
SPARK_EDGE = "#1f4fc0"  # electricity is edged in deep blue, not the usual outline


def shield(frame):
    d = Doc(90, 90)
    c, r = 45, 40.8 + (0, 0.6, 1.0, 0.6)[frame]
    body = d.rgrad("bubble", [(0, "#c8f4ff", 0.06), (0.62, "#9be8ff", 0.14), (0.86, "#5cc8ff", 0.34),
                              (1, "#3aa0e8", 0.62)])
    d.add(circle(c, c, r, fill=body))
    inside = d.clip("in", circle(c, c, r))
    # a faint honeycomb, and a band of light that sweeps across once per loop
    cells = []
    h = 9
    for row in range(-1, 12):
        for col in range(-1, 9):
            x = col * h * 1.5
            y = row * h * math.sqrt(3) + (h * math.sqrt(3) / 2 if col % 2 else 0)
            cells.append(Pen().poly([(x + h * math.cos(math.radians(a)), y + h * math.sin(math.radians(a)))
                                     for a in range(0, 360, 60)]).d())
    band_x = -40 + frame * 45
    d.add(group([path(" ".join(cells), fill="none", stroke="#ffffff", stroke_width=0.9, opacity=0.18),
                 path(f"M{n(band_x)} 90 L{n(band_x + 22)} 90 L{n(band_x + 62)} 0 L{n(band_x + 40)} 0 Z",
                      fill="#ffffff", opacity=0.22)], clip_path=inside))
    d.add(circle(c, c, r, fill="none", stroke="#e9fbff", stroke_width=2.6, opacity=0.95))
    d.add(circle(c, c, r + 1.6, fill="none", stroke="#2f86d0", stroke_width=1.3, opacity=0.85))
    d.add(path(f"M{n(c - r * 0.78)} {n(c - r * 0.2)} A{n(r * 0.8)} {n(r * 0.8)} 0 0 1 {n(c - r * 0.2)} "
               f"{n(c - r * 0.78)}", fill="none", stroke="#ffffff", stroke_width=4.5, stroke_linecap="round",
               opacity=0.85))
    d.add(circle(c - r * 0.62, c - r * 0.02, 2.3, fill="#ffffff", opacity=0.85))
    d.add(path(f"M{n(c + r * 0.72)} {n(c + r * 0.3)} A{n(r * 0.78)} {n(r * 0.78)} 0 0 1 {n(c + r * 0.32)} "
               f"{n(c + r * 0.7)}", fill="none", stroke="#ffffff", stroke_width=2.5, stroke_linecap="round",
               opacity=0.5))
    for k in range(2):
        a = math.radians(-60 + frame * 22.5 + k * 180)
        x, y = c + math.cos(a) * r * 0.9, c + math.sin(a) * r * 0.9
        size = (4.5, 3.2)[k] * (1 + 0.25 * math.sin(frame * math.pi / 2 + k))
        d.add(motifs.sparkle(x, y, size + 1.2, "#2f86d0", rot=frame * 20, opacity=0.6),
              motifs.sparkle(x, y, size, "#ffffff", rot=frame * 20))
    return d


def speedup(frame):
    d = Doc(90, 60)
    fade = d.ugrad("fade", [(0, "#ffffff", 0.1), (0.4, "#ffffff", 0.8), (1, "#ffffff", 1)], 0, 0, 56, 0)
    edge = d.ugrad("edge", [(0, "#2f86d0", 0.05), (0.4, "#2f86d0", 0.6), (1, "#1f6cc0", 0.95)], 0, 0, 56, 0)
    # (y, front end at frame 0, length, width); each slides back 10 px a frame and wraps
    lines = ((10, 58, 26, 3.2), (20, 66, 36, 4.2), (31, 62, 44, 5), (42, 70, 34, 4.2), (52, 56, 24, 3.2))
    for i, (y, x1, ln, w) in enumerate(lines):
        x1 = 16 + (x1 - 30 - frame * 10) % 40
        x0 = max(1.0, x1 - ln)
        d.add(motifs.streak(x0, x1, y, w + 2.4, edge), motifs.streak(x0, x1, y, w, fade))
    # two swooshes hugging the animal's back, sliding off behind it
    for k, (y0, bend) in enumerate(((15, 1), (47, -1))):
        shift = ((frame + k * 2) % 4) * 4
        op = (1.0, 0.85, 0.65, 0.4)[(frame + k * 2) % 4]
        x1, x0 = 40 - shift, 16 - shift
        arc = f"M{n(x1)} {n(y0 - bend * 7)} Q{n(x1 - 10)} {n(y0 + bend * 3)} {n(x0)} {n(y0 + bend * 2)}"
        d.add(path(arc, fill="none", stroke="#2f9ae6", stroke_width=5, stroke_linecap="round", opacity=op * 0.6),
              path(arc, fill="none", stroke="#ffffff", stroke_width=2.6, stroke_linecap="round", opacity=op))
    return d


def fire(frame, frames=6):
    d = Doc(70, 70)
    t = 2 * math.pi * frame / frames
    base = 64
    d.add(ellipse(35, base - 4, 26, 8, fill=d.rgrad("glow", [(0, "#ffd84a", 0.7), (1, "#ff5a2a", 0)])))
    # (x, height, half-width, phase): a tall middle and shorter sides
    flames = ((13, 26, 7.5, 0.0), (24, 40, 9, 1.7), (35.5, 52, 10.5, 3.1), (47, 39, 9, 4.4), (58, 25, 7.5, 5.5))
    layers = (("outer", 1.0, 1.0), ("mid", 0.7, 0.68), ("core", 0.42, 0.4))
    fills = {"outer": d.ugrad("outer", [(0, "#ff8a2a"), (0.6, motifs.FLAME["outer"]), (1, "#e8352a")],
                              0, base, 0, base - 55),
             "mid": d.ugrad("mid", [(0, motifs.FLAME["mid_hi"]), (1, motifs.FLAME["mid"])], 0, base, 0, base - 38),
             "core": d.ugrad("core", [(0, "#ffffff"), (1, motifs.FLAME["core"])], 0, base, 0, base - 22)}
    for name, hk, wk in layers:
        shapes = []
        for x, h, w, ph in flames:
            hh = h * hk * (0.84 + 0.16 * math.sin(t + ph) + 0.05 * math.sin(2 * t + ph * 1.7))
            sway = 3.5 * math.sin(t + ph * 1.3) * hk
            shapes.append(shape(place(x, base - 2 * (1 - hk)), lambda p, w=w, hh=hh, sway=sway:
                                motifs.tongue(p, w * wk, hh, sway, (35 - x) * 0.06)))
        if name == "outer":
            d.add(*motifs.outlined(shapes, fills[name], OUTLINE, OW))
        else:
            d.add(group([path(s, fill=fills[name]) for s in shapes]))
    # embers rising out of the top
    for k in range(4):
        u = (frame / frames + k / 4) % 1
        x = (20, 50, 33, 42)[k] + math.sin(u * 5 + k) * 3
        y = 30 - u * 26
        r = 1.8 * (1 - u * 0.6)
        d.add(circle(x, y, r + 1.2, fill=motifs.FLAME["outer"], opacity=0.8 * (1 - u)),
              circle(x, y, r, fill="#fff3b0", opacity=1 - u * 0.7))
    return d


def ice(frame):
    d = Doc(70, 70)
    # the block: see-through so the animal shows, bright bevelled edges
    d.add(rect(8, 9, 54, 54, rx=10, fill=d.vgrad("blk", [(0, "#e4f9ff", 0.55), (1, "#5cc4f2", 0.5)]),
               stroke="#2f86d0", stroke_width=1.8))
    d.add(rect(11.5, 12.5, 47, 47, rx=7, fill="none", stroke="#ffffff", stroke_width=2.4, opacity=0.7))
    inside = d.clip("in", rect(8, 9, 54, 54, rx=10))
    sweep = -36 + frame * 28
    d.add(group([path(f"M{sweep} 70 L{sweep + 9} 70 L{sweep + 39} 0 L{sweep + 30} 0 Z", fill="#ffffff",
                      opacity=0.4),
                 path(f"M{sweep + 14} 70 L{sweep + 17} 70 L{sweep + 47} 0 L{sweep + 44} 0 Z", fill="#ffffff",
                      opacity=0.3),
                 path("M8 52 C20 47 32 56 44 51 C52 48 58 50 62 49 L62 64 L8 64 Z", fill="#ffffff",
                      opacity=0.35)], clip_path=inside))
    d.add(path("M15 17 L28 15.5 M15 17 L15 29", stroke="#ffffff", stroke_width=3, stroke_linecap="round"))
    # frost crystals grown on its lower corners
    for x, y, rot, s, k in ((15, 63, -34, 0.85, 0), (20, 65, -6, 0.62, 1), (13, 60, -58, 0.42, 2),
                            (55, 63, 34, 0.85, 3), (50, 65, 6, 0.6, 4), (57, 60, 58, 0.42, 5)):
        d.add(*motifs.crystal(d, place(x, y, rot, s), 1.6, f"c{k}"))
    # snowflakes twinkling in turn
    for k, (x, y) in enumerate(((56, 9), (9, 12), (40, 7))):
        size = 4.6 * (0.55 + 0.45 * abs(math.sin((frame + k * 1.3) * math.pi / 4)))
        d.add(*snowflake(x, y, size, frame * 15 + k * 20))
    return d


def snowflake(x, y, r, rot):
    arms = []
    for k in range(6):
        a = math.radians(rot + k * 60)
        ex, ey = x + math.cos(a) * r, y + math.sin(a) * r
        arms.append(f"M{n(x)} {n(y)} L{n(ex)} {n(ey)}")
        for side in (-1, 1):
            b = a + side * math.radians(40)
            mx, my = x + math.cos(a) * r * 0.6, y + math.sin(a) * r * 0.6
            arms.append(f"M{n(mx)} {n(my)} L{n(mx + math.cos(b) * r * 0.32)} {n(my + math.sin(b) * r * 0.32)}")
    d = " ".join(arms)
    return [path(d, fill="none", stroke="#2f86d0", stroke_width=2.8, stroke_linecap="round"),
            path(d, fill="none", stroke="#ffffff", stroke_width=1.3, stroke_linecap="round")]


def burst_points(cx, cy, r_out, r_in, spikes, rot, rng):
    pts = []
    for i in range(spikes * 2):
        a = math.radians(rot + i * 180 / spikes)
        r = r_out * (0.82 + 0.18 * rng.random()) if i % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def shock(frame):
    d = Doc(70, 70)
    rng = random.Random(7 + frame)
    c = 35
    size = (0.62, 1.0, 0.92, 0.72)[frame]
    rot = frame * 11
    # a ring of air pushed out by the blow
    ring_r = (14, 24, 29, 31)[frame]
    d.add(circle(c, c, ring_r, fill="none", stroke="#ffffff", stroke_width=(4, 3.5, 2.5, 1.5)[frame],
                 opacity=(0.6, 0.85, 0.6, 0.35)[frame]))
    outer = burst_points(c, c, 30 * size, 15 * size, 9, rot, rng)
    inner = burst_points(c, c, 19 * size, 10 * size, 9, rot + 10, rng)
    d.add(*motifs.outlined([Pen().poly(outer).d()],
                           d.rgrad("b", [(0, "#fff3b0"), (0.55, "#ffb13a"), (1, "#ff5a2a")]), OUTLINE, OW))
    d.add(path(Pen().poly(inner).d(), fill=d.rgrad("i", [(0, "#ffffff"), (0.7, "#fff6c0"), (1, "#ffe27a")])))
    # bits of rock and sparks thrown out
    for k in range(5):
        a = math.radians(k * 72 + 20 + frame * 6)
        dist = (15, 22, 26, 28)[frame] + (k % 2) * 2
        x, y = c + math.cos(a) * dist, c + math.sin(a) * dist
        if k % 2 == 0:
            d.add(*motifs.rock(d, place(x, y, 0, 0.28 - 0.03 * frame), k * 50 + frame * 40, 1.4, f"r{k}",
                               glow=False))
        else:
            d.add(motifs.sparkle(x, y, 4.5 - frame * 0.6, "#ffffff", rot=frame * 15))
    if frame in (1, 2):
        for k in range(3):
            a = math.radians(rot + k * 120 + 40)
            x, y = c + math.cos(a) * 8, c + math.sin(a) * 8
            d.add(motifs.sparkle(x, y, 5, "#ffffff", rot=15))
    return d


def dizzy(frame):
    d = Doc(60, 30)
    cx, cy, rx, ry = 30, 14.5, 23, 6.5
    d.add(ellipse(cx, cy, rx, ry, fill="none", stroke="#fff3a0", stroke_width=1.4, opacity=0.7))
    stars = []
    for k in range(3):
        a = math.radians(frame * 30 + k * 120 + 15)
        depth = math.sin(a)  # > 0: in front of the head
        x, y = cx + rx * math.cos(a), cy + ry * math.sin(a)
        r = 6.2 * (0.78 + 0.22 * depth)
        stars.append((depth, x, y, r, k))
    for depth, x, y, r, k in sorted(stars):
        d.add(*motifs.star(d, place(x, y, 0, r), 1.6, rot=frame * 18 + k * 40, ident=f"s{k}",
                           opacity=None if depth >= 0 else 0.9))
    return d


def thunder(frame):
    d = Doc(70, 70)
    rng = random.Random(31 + frame * 5)
    c = 35
    d.add(circle(c, c, 32, fill=d.rgrad("aura", [(0, "#7fe8ff", 0), (0.6, "#7fe8ff", 0.22), (1, "#7fe8ff", 0)])))
    glow = d.blur("glow", 1.8)
    for k in range(3):
        # an arc crawling round the animal, kinked every few px
        a0 = math.radians(frame * 47 + k * 120 + rng.uniform(-15, 15))
        span = math.radians(rng.uniform(55, 80))
        radius = rng.uniform(18, 22)
        steps = 6
        pts = []
        for i in range(steps + 1):
            t = i / steps
            kink = (1 if i % 2 else -1) * rng.uniform(2.5, 4) if 0 < i < steps else 0
            a = a0 + span * t
            pts.append((c + math.cos(a) * (radius + kink), c + math.sin(a) * (radius + kink)))
        line = Pen().poly(pts, close=False).d()
        d.add(path(line, fill="none", stroke="#5cd8ff", stroke_width=6.5, stroke_linecap="round",
                   stroke_linejoin="round", opacity=0.9, filter=glow))
        d.add(path(line, fill="none", stroke=SPARK_EDGE, stroke_width=4.6, stroke_linecap="round",
                   stroke_linejoin="round"))
        d.add(path(line, fill="none", stroke="#fff27a", stroke_width=2.6, stroke_linecap="round",
                   stroke_linejoin="round"))
        d.add(path(line, fill="none", stroke="#ffffff", stroke_width=1.1, stroke_linecap="round",
                   stroke_linejoin="round"))
        # a short fork off the middle, reaching in
        mx, my = pts[3]
        fa = a0 + span * 0.5 + math.pi + rng.choice((-1, 1)) * 0.6  # towards the animal
        fork = [(mx, my), (mx + math.cos(fa) * 3.5 + 1.5, my + math.sin(fa) * 3.5 - 1.2),
                (mx + math.cos(fa) * 6.5, my + math.sin(fa) * 6.5 + 1.2)]
        fl = Pen().poly(fork, close=False).d()
        d.add(path(fl, fill="none", stroke=SPARK_EDGE, stroke_width=3.6, stroke_linecap="round",
                   stroke_linejoin="round"),
              path(fl, fill="none", stroke="#fff27a", stroke_width=1.8, stroke_linecap="round",
                   stroke_linejoin="round"))
    for k in range(4):
        a = rng.uniform(0, 2 * math.pi)
        r = rng.uniform(12, 25)
        d.add(motifs.sparkle(c + math.cos(a) * r, c + math.sin(a) * r, rng.uniform(3.2, 4.5), "#ffffff",
                             rot=rng.uniform(0, 45)))
    return d


def smoke(frame, frames=6):
    """A puff that swells, then thins by breaking into shrinking wisps (rather than by turning
    see-through, which would leave nothing to see over a bright sky)."""
    d = Doc(80, 80)
    u = frame / (frames - 1)
    s = 0.42 + 0.58 * u ** 0.8
    fade = (1.0, 0.95, 0.88, 0.78, 0.68, 0.58)[frame]
    kept = (8, 8, 8, 8, 7, 6)[frame]
    shrink = (1, 1, 1, 0.95, 0.86, 0.76)[frame]
    cx, cy = 40, 44 - 6 * u
    spread = 1 + 0.2 * u  # the lumps drift apart a little as they thin
    lumps = ((0, -6, 15), (-14, 4, 12), (14, 2, 12.5), (-20, -4, 8), (19, -7, 8.5), (-6, 9, 11), (8, 10, 11),
             (0, 2, 13))
    circles = [(cx + x * s * spread, cy + y * s * spread, r * s * shrink) for x, y, r in lumps[:kept]]
    outline = mix("#6a5e7a", "#b0a8bc", u)
    inner = d.clip("puff", "".join(circle(x, y, r) for x, y, r in circles))
    items = [group([circle(x, y, r, fill=outline, stroke=outline, stroke_width=4 - 2 * u) for x, y, r in circles]
                   + [circle(x, y, r, fill="#cfc8da") for x, y, r in circles])]
    items.append(group([circle(x - r * 0.12, y - r * 0.22, r * 0.86, fill="#f4f1f8") for x, y, r in circles],
                       clip_path=inner))
    for x, y, r in circles[:3]:
        items.append(ellipse(x - r * 0.3, y - r * 0.45, r * 0.32, r * 0.18, fill="#ffffff",
                             opacity=0.9 * (1 - u * 0.8)))
    d.add(group(items, opacity=fade))
    # a few twinkles as the swap happens
    if frame < 4:
        for k in range(3):
            a = math.radians(k * 120 - 60 + frame * 25)
            rr = 16 + 22 * u
            d.add(motifs.sparkle(cx + math.cos(a) * rr, cy + math.sin(a) * rr * 0.9, 5 - frame * 0.8, "#ffffff",
                                 rot=frame * 20, opacity=0.95))
    return d


FRAMES = {"shield": 4, "speedup": 4, "fire": 6, "ice": 4, "shock": 4, "dizzy": 4, "thunder": 4, "smoke": 6}
SIZES = {"shield": (90, 90), "speedup": (90, 60), "fire": (70, 70), "ice": (70, 70), "shock": (70, 70),
         "dizzy": (60, 30), "thunder": (70, 70), "smoke": (80, 80)}
MAKERS = {"shield": shield, "speedup": speedup, "fire": fire, "ice": ice, "shock": shock, "dizzy": dizzy,
          "thunder": thunder, "smoke": smoke}


def pictures():
    return {f"{name}_{f}": make(f) for name, make in MAKERS.items() for f in range(FRAMES[name])}
