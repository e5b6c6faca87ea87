"""Menu and showcase pictures: title panel, buttons, a cloud and a backdrop. Texts are drawn on
top with the bitmap fonts, so the panels leave their middle clear."""
import math

from svgkit import Doc, circle, ellipse, group, path, poly, profile_fill, rect, samples, smooth, wave, blob
import common

OUTLINE = "#2a1a2e"


def title_panel():
    """A rounded sign with ribbon tails and a glossy top, 480 x 160."""
    d = Doc(480, 160)
    sh = d.shadow("sh", blur=3, dy=5, opacity=0.3)
    ribbon = d.vgrad("ribbon", [(0, "#ff6b6b"), (1, "#d93a4a")])
    tails = []
    for side in (-1, 1):
        cx = 240 + side * 190
        tip = 240 + side * 238
        tails.append(path(poly([(cx - side * 10, 62), (tip, 66), (tip - side * 14, 92), (tip, 118),
                                (cx - side * 10, 116)]), fill=ribbon, stroke=OUTLINE, stroke_width=4,
                          stroke_linejoin="round"))
        tails.append(path(poly([(cx - side * 10, 104), (cx + side * 14, 116), (cx - side * 10, 116)]),
                          fill="#9c2433", stroke=OUTLINE, stroke_width=3, stroke_linejoin="round"))
    board = rect(40, 14, 400, 120, rx=36, fill=d.vgrad("board", [(0, "#ffe27a"), (0.5, "#ffc23a"), (1, "#f59a1f")]),
                 stroke=OUTLINE, stroke_width=5)
    inner = rect(54, 27, 372, 94, rx=26, fill=d.vgrad("inner", [(0, "#fff6d0"), (1, "#ffe39a")]),
                 stroke="#e88a17", stroke_width=3)
    gloss = path("M74 34 L406 34 C416 34 418 44 410 50 C330 60 150 60 70 50 C62 44 64 34 74 34 Z", fill="#ffffff",
                 opacity=0.55)
    studs = [circle(x, y, 4, fill="#fff3c0", stroke="#c8700f", stroke_width=1.5)
             for x, y in ((66, 74), (414, 74))]
    sparkles = [path(poly([(x, y - 9), (x + 2.6, y - 2.6), (x + 9, y), (x + 2.6, y + 2.6), (x, y + 9),
                           (x - 2.6, y + 2.6), (x - 9, y), (x - 2.6, y - 2.6)]), fill="#ffffff", stroke=OUTLINE,
                     stroke_width=2, stroke_linejoin="round") for x, y in ((78, 16), (408, 138))]
    d.add(group(tails + [board, inner, gloss] + studs + sparkles, filter=sh))
    return d


def round_button():
    """The big round play button, 128 x 128 (shadow inside the box)."""
    d = Doc(128, 128)
    d.add(ellipse(64, 118, 44, 7, fill="#000000", opacity=0.25, filter=d.blur("b", 3)))
    d.add(circle(64, 62, 54, fill="#2a8f2a", stroke=OUTLINE, stroke_width=5))
    d.add(circle(64, 58, 50, fill=d.vgrad("face", [(0, "#9cf06a"), (0.55, "#4fcf3a"), (1, "#2fa82f")])))
    d.add(path("M26 48 C32 20 96 20 102 48 C92 38 36 38 26 48 Z", fill="#ffffff", opacity=0.5))
    tri = poly([(50, 36), (88, 58), (50, 80)])
    d.add(path(tri, fill=OUTLINE, stroke=OUTLINE, stroke_width=12, stroke_linejoin="round",
               transform="translate(2 3)", opacity=0.35))
    d.add(path(tri, fill="#ffffff", stroke=OUTLINE, stroke_width=4.5, stroke_linejoin="round"))
    d.add(path("M56 46 L56 52", stroke="#cfeec0", stroke_width=3, stroke_linecap="round"))
    return d


def rect_button():
    """A wide rounded button, 240 x 80; the pressed look is a tint."""
    d = Doc(240, 80)
    d.add(ellipse(120, 73, 104, 6, fill="#000000", opacity=0.25, filter=d.blur("b", 3)))
    d.add(rect(8, 10, 224, 62, rx=26, fill="#c8560f", stroke=OUTLINE, stroke_width=4.5))
    d.add(rect(11, 8, 218, 56, rx=23, fill=d.vgrad("face", [(0, "#ffd36a"), (0.5, "#ffa53a"), (1, "#f57f1f")])))
    d.add(path("M34 16 L206 16 C216 16 218 26 210 30 C160 36 80 36 30 30 C22 26 24 16 34 16 Z", fill="#ffffff",
               opacity=0.5))
    d.add(rect(8, 8, 224, 64, rx=27, fill="none", stroke=OUTLINE, stroke_width=4.5))
    return d


def cloud():
    """A drifting cloud, 200 x 110."""
    d = Doc(200, 110)
    d.add(group(common.cloud(d, 100, 58, 1.5, "#ffffff", "#cdeaf8", "#7fb6d6", 2.4),
                filter=d.shadow("sh", blur=3, dy=3, opacity=0.15, colour="#1a4a6a")))
    return d


def backdrop():
    """Sky with a sun and three layers of hills, 800 x 480 (not a repeating tile)."""
    d = Doc(800, 480)
    d.add(rect(0, 0, 800, 480, fill=d.vgrad("sky", [(0, "#46b6f2"), (0.6, "#a6e4fb"), (1, "#e6faff")])))
    d.add(circle(640, 110, 120, fill=d.rgrad("halo", [(0, "#fff7c8", 0.9), (1, "#fff7c8", 0)])))
    for k in range(12):
        a = math.radians(k * 30 + 8)
        d.add(path(poly([(640 + math.cos(a - 0.09) * 62, 110 + math.sin(a - 0.09) * 62),
                         (640 + math.cos(a) * 96, 110 + math.sin(a) * 96),
                         (640 + math.cos(a + 0.09) * 62, 110 + math.sin(a + 0.09) * 62)]), fill="#fff3a6",
                   opacity=0.55))
    d.add(circle(640, 110, 48, fill="#fff0a0", stroke="#ffc83a", stroke_width=5))
    d.add(circle(628, 98, 26, fill="#fffbe0", opacity=0.7))
    layers = ((300, [(24, 1, 0.6), (12, 3, 1.2)], "#9ad89a", "#6fb87a", 3),
              (350, [(30, 1, 2.2), (14, 2, 0.4)], "#6cc760", "#3f8f45", 3.5),
              (410, [(22, 1, 4.0), (10, 3, 2.8)], "#4fb043", OUTLINE, 4.5))
    for i, (base, terms, fill, line, width) in enumerate(layers):
        f = wave(800, base, terms)
        pts = samples(f, -20, 820, 10)
        d.add(path(profile_fill(pts, 490), fill=fill))
        d.add(path(smooth(pts), fill="none", stroke=line, stroke_width=width, stroke_linejoin="round"))
        if i == 1:
            for x in (110, 230, 520, 700):
                y = f(x)
                d.add(rect(x - 4, y - 20, 8, 24, fill="#8a5a36", stroke=OUTLINE, stroke_width=2.5))
                d.add(blob([(x, y - 34, 17), (x - 12, y - 24, 12), (x + 12, y - 24, 12)], "#3fa33a", OUTLINE, 2.5))
                d.add(circle(x - 5, y - 40, 5, fill="#79d44a", opacity=0.7))
    for x in (60, 150, 330, 460, 600, 740):
        y = wave(800, 410, layers[2][1])(x) + 22
        for k in range(5):
            a = math.radians(-90 + k * 72)
            d.add(circle(x + math.cos(a) * 4, y + math.sin(a) * 4, 3.4, fill="#ffffff", stroke=OUTLINE,
                         stroke_width=1.2))
        d.add(circle(x, y, 2.4, fill="#ffd23f"))
    return d


def pictures():
    return {"ui": {"title_panel": title_panel(), "button_play": round_button(), "button_rect": rect_button()},
            "demo": {"cloud": cloud(), "backdrop": backdrop()}}
