"""The world map: a sea backdrop, one island vignette per world in that world's palette, the
same islands drained and padlocked for locked worlds, page dots, the gold bar and the map's
buttons. Words and numbers come from the bitmap fonts, so nothing here writes text."""
import math
import random

from svgkit import Doc, blob, circle, ellipse, group, n, path, poly, rect, smooth, star_points
import common
import jungle
import southpole
import desert
import volcano

OUTLINE = "#2a1a2e"
W, H = 440, 300          # one island page
SHORE_Y = 200            # where the island's top surface meets its front edge, at the middle


def island_base(d, ident, top, side, side_dark, outline):
    """The island's body: a top surface and a rounded front face, standing in a ring of foam."""
    items = [ellipse(220, 262, 200, 30, fill="#0b3a66", opacity=0.35, filter=d.blur("isl_sh", 6)),
             ellipse(220, 250, 206, 36, fill="#bff3ff", stroke="#ffffff", stroke_width=3, opacity=0.9),
             ellipse(220, 250, 188, 28, fill="#7fd6f5", opacity=0.8)]
    face = ("M34 214 C40 238 90 266 220 268 C350 266 400 238 406 214 "
            "C380 200 320 192 220 192 C120 192 60 200 34 214 Z")
    items.append(path(face, fill=d.vgrad(ident + "_face", [(0, side), (1, side_dark)]), stroke=outline,
                      stroke_width=4, stroke_linejoin="round"))
    surface = "M34 214 C60 196 120 184 220 184 C320 184 380 196 406 214 C380 222 320 228 220 228 C120 228 60 222 34 214 Z"
    items.append(path(surface, fill=d.vgrad(ident + "_top", top), stroke=outline, stroke_width=4,
                      stroke_linejoin="round"))
    items.append(path("M70 204 C120 192 170 189 220 189", fill="none", stroke="#ffffff", stroke_width=3,
                      stroke_linecap="round", opacity=0.55))
    return items


def sparkle(x, y, r, fill="#ffffff", outline=OUTLINE):
    return path(poly(star_points(x, y, r, r * 0.32, 4, -90)), fill=fill, stroke=outline, stroke_width=1.6,
                stroke_linejoin="round")


def jungle_island(d):
    P, O = jungle.P, jungle.OUTLINE
    items = island_base(d, "jg", [(0, P["grass_light"]), (0.5, P["grass"]), (1, P["grass_low"])],
                        P["soil_light"], P["soil_dark"], O)
    # Two green hills, the far one lighter, with a waterfall down the near one.
    items.append(blob([(170, 150, 62), (230, 118, 70), (290, 150, 58), (220, 170, 60)], P["hill_back"], O, 3.5))
    items.append(circle(214, 82, 22, fill=P["grass_light"], opacity=0.6))
    falls = "M236 96 C240 130 236 160 242 204 L262 204 C256 160 258 130 254 96 Z"
    items.append(path(falls, fill=d.vgrad("fall", [(0, "#e6fbff"), (1, P["water"])]), stroke=O, stroke_width=2.5))
    items.append(path("M244 110 L246 190 M252 104 L254 196", stroke="#ffffff", stroke_width=2, opacity=0.8,
                      stroke_linecap="round"))
    items.append(ellipse(252, 206, 22, 6, fill="#bff3ff", stroke=O, stroke_width=2))
    items += jungle.bush(118, 204, 26)
    items += jungle.bush(322, 206, 22)
    items += jungle.palm(84, 214, 140, -26, 1.05)
    items += jungle.palm(366, 214, 122, 22, 0.95)
    items += jungle.hibiscus(150, 210, 11)
    items += jungle.hibiscus(300, 214, 9)
    items += jungle.hibiscus(196, 216, 8)
    return items


def southpole_island(d):
    P, O = southpole.P, southpole.OUTLINE
    items = island_base(d, "sp", [(0, "#ffffff"), (1, P["snow_shade"])], P["ice_shade"], P["ice_deep"], O)
    # A faceted ice peak with a snow cap, lit from the left.
    peak = poly([(120, 206), (176, 110), (204, 128), (236, 60), (292, 140), (312, 126), (350, 206)])
    items.append(path(peak, fill=d.vgrad("peak", [(0, P["ice"]), (1, P["ice_shade"])]), stroke=O,
                      stroke_width=3.5, stroke_linejoin="round"))
    items.append(path(poly([(236, 60), (250, 206), (350, 206), (312, 126), (292, 140)]), fill=P["ice_deep"],
                      opacity=0.45))
    items.append(path(poly([(236, 60), (204, 128), (220, 120), (232, 134), (250, 112), (268, 128), (236, 60)]),
                      fill="#ffffff", stroke=O, stroke_width=2.5, stroke_linejoin="round"))
    items.append(path("M232 74 L214 112", stroke="#ffffff", stroke_width=3, stroke_linecap="round"))
    items += southpole.snow_pine(108, 214, 96)
    items += southpole.snow_pine(136, 216, 70)
    items += southpole.ice_crystal(362, 214, 60, 26)
    # A small igloo in front of the peak.
    dome = "M262 214 C262 186 278 174 296 174 C314 174 330 186 330 214 Z"
    items.append(path(dome, fill=d.vgrad("igloo", [(0, "#ffffff"), (1, P["snow_shade"])]), stroke=O,
                      stroke_width=3, stroke_linejoin="round"))
    items.append(path("M266 196 L326 196 M278 180 L278 196 M296 176 L296 196 M314 180 L314 196 M287 196 L287 214 "
                      "M305 196 L305 214", stroke=P["snow_deep"], stroke_width=1.6, fill="none"))
    items.append(path("M286 214 L286 202 C286 194 306 194 306 202 L306 214 Z", fill="#2c5678", stroke=O,
                      stroke_width=2.5))
    items += [sparkle(170, 80, 7), sparkle(330, 96, 5)]
    return items


def desert_island(d):
    P, O = desert.P, desert.OUTLINE
    items = island_base(d, "ds", [(0, P["sand_light"]), (0.5, P["sand"]), (1, P["sand_low"])],
                        P["stone"], P["stone_dark"], O)
    items += desert.mesa(d, 250, 96, 110, 200, P["mesa"], P["mesa_shade"], P["mesa_line"], O, 3.5)
    items.append(path("M130 212 C160 180 210 178 240 212 Z", fill=P["dune"], stroke=O, stroke_width=3,
                      stroke_linejoin="round"))
    items.append(path("M176 190 C200 184 222 192 236 208", fill="none", stroke=P["dune_shade"], stroke_width=3,
                      stroke_linecap="round"))
    items += desert.saguaro(116, 214, 108, [(0.55, -1, 30), (0.72, 1, 24)], 1.0)
    items += desert.saguaro(364, 214, 78, [(0.6, 1, 20)], 0.8)
    items += desert.desert_rock(318, 216, 46, 26)
    # The hot sun over the mesa.
    items.insert(3, circle(330, 70, 30, fill="#fff2b8", stroke="#ffc23a", stroke_width=4))
    return items


def volcano_island(d):
    P, O = volcano.P, volcano.OUTLINE
    items = island_base(d, "vc", [(0, P["basalt_light"]), (1, P["basalt_low"])], P["rock_light"], P["rock_dark"], O)
    items += volcano.cone(d, 214, 92, 56, 1.15, 204, "vc_cone")
    items += [path(poly([(100, 214), (112, 190), (128, 196), (138, 214)]), fill=P["rock"], stroke=O,
                   stroke_width=3, stroke_linejoin="round"),
              path(poly([(318, 214), (334, 180), (352, 192), (366, 214)]), fill=P["rock"], stroke=O,
                   stroke_width=3, stroke_linejoin="round")]
    # A lava stream across the shore into the sea, steaming.
    items.append(path("M226 204 C236 224 260 230 270 262 L286 262 C276 226 250 218 240 204 Z", fill=P["lava"],
                      stroke=P["lava_dark"], stroke_width=2))
    items.append(path("M234 208 C244 224 262 232 276 258", fill="none", stroke=P["lava_hot"], stroke_width=2.5,
                      stroke_linecap="round"))
    items += common.cloud(d, 292, 258, 0.3, "#f4eef0", "#c8bcc4", "#6a5660", 2, 0.5)
    rnd = random.Random(7)
    for _ in range(10):
        x, y, r = rnd.uniform(150, 290), rnd.uniform(20, 90), rnd.uniform(2, 3.6)
        items += [circle(x, y, r * 2.2, fill="#ff9a3a", opacity=0.3), circle(x, y, r, fill=P["ember"])]
    return items


ISLANDS = (("jungle", jungle_island), ("southpole", southpole_island), ("desert", desert_island),
           ("volcano", volcano_island))


def padlock(d, cx, cy, s=1.0):
    """A big gold padlock with a steel shackle and a keyhole."""
    items = [ellipse(cx, cy + 54 * s, 44 * s, 8 * s, fill="#000000", opacity=0.3, filter=d.blur("lock_sh", 3))]
    shackle = (f"M{n(cx - 26 * s)} {n(cy)} L{n(cx - 26 * s)} {n(cy - 24 * s)} "
               f"A{n(26 * s)} {n(26 * s)} 0 0 1 {n(cx + 26 * s)} {n(cy - 24 * s)} L{n(cx + 26 * s)} {n(cy)}")
    items.append(path(shackle, fill="none", stroke=OUTLINE, stroke_width=17 * s, stroke_linecap="round"))
    items.append(path(shackle, fill="none", stroke=d.vgrad("steel", [(0, "#f2f4f8"), (1, "#8a94a8")]),
                      stroke_width=9 * s, stroke_linecap="round"))
    items.append(path(f"M{n(cx - 18 * s)} {n(cy - 34 * s)} A{n(20 * s)} {n(20 * s)} 0 0 1 {n(cx + 2 * s)} "
                      f"{n(cy - 48 * s)}", fill="none", stroke="#ffffff", stroke_width=3 * s, stroke_linecap="round"))
    items.append(rect(cx - 42 * s, cy - 8 * s, 84 * s, 64 * s, rx=14 * s,
                      fill=d.vgrad("lock_body", [(0, "#fff09a"), (0.45, "#ffd23a"), (1, "#f3a712")]),
                      stroke=OUTLINE, stroke_width=5 * s))
    items.append(path(f"M{n(cx - 32 * s)} {n(cy + 2 * s)} L{n(cx + 32 * s)} {n(cy + 2 * s)}", stroke="#ffffff",
                      stroke_width=4 * s, stroke_linecap="round", opacity=0.7))
    items.append(path(f"M{n(cx + 30 * s)} {n(cy)} L{n(cx + 30 * s)} {n(cy + 46 * s)}", stroke="#c8700f",
                      stroke_width=4 * s, stroke_linecap="round", opacity=0.7))
    items.append(circle(cx, cy + 18 * s, 9 * s, fill=OUTLINE))
    items.append(path(poly([(cx - 5 * s, cy + 20 * s), (cx + 5 * s, cy + 20 * s), (cx + 7 * s, cy + 40 * s),
                            (cx - 7 * s, cy + 40 * s)]), fill=OUTLINE))
    return items


def island(index, locked=False):
    d = Doc(W, H)
    name, draw = ISLANDS[index]
    body = draw(d)
    if not locked:
        d.add(group(body, filter=d.shadow("sh", blur=3, dy=4, opacity=0.25, colour="#0b2a4a")))
        return d
    # Drained and dimmed, with the padlock in front.
    d.add(group(body, filter=d.grade("locked", W, H, 0.12, 0.66, 0.06)))
    d.add(group(padlock(d, 220, 132), filter=d.shadow("lsh", blur=3, dy=4, opacity=0.35)))
    return d


def backdrop():
    """The sea under a bright sky, seen from above the islands, 800 x 480."""
    d = Doc(800, 480)
    d.add(rect(0, 0, 800, 480, fill=d.vgrad("sky", [(0, "#3fb0ee"), (0.32, "#bdeeff"), (0.33, "#7fd6f5"),
                                                    (0.7, "#3aa0dc"), (1, "#1f6aa8")])))
    d.add(ellipse(400, 290, 360, 150, fill=d.rgrad("glow", [(0, "#e8fbff", 0.55), (1, "#e8fbff", 0)])))
    # Far islands on the horizon.
    for cx, w, h in ((70, 110, 18), (210, 70, 12), (610, 90, 16), (760, 120, 20)):
        d.add(path(f"M{n(cx - w / 2)} 159 C{n(cx - w / 4)} {159 - h} {n(cx + w / 4)} {159 - h} {n(cx + w / 2)} 159 Z",
                   fill="#8fc7dc", stroke="#6aa9c4", stroke_width=2))
    d.add(path("M0 159 L800 159", stroke="#ffffff", stroke_width=3, opacity=0.8))
    for x, y, s in ((110, 70, 0.9), (420, 38, 0.55), (700, 92, 1.05)):
        d.add(*common.cloud(d, x, y, s, "#ffffff", "#cdeaf8", "#7fb6d6", 2.4))
    # Wave crests, larger toward the viewer.
    rnd = random.Random(11)
    for _ in range(46):
        y = rnd.uniform(175, 470)
        t = (y - 170) / 300
        x = rnd.uniform(0, 800)
        w = 10 + 26 * t
        d.add(path(f"M{n(x - w)} {n(y)} Q{n(x - w / 2)} {n(y - 5 - 5 * t)} {n(x)} {n(y)} "
                   f"Q{n(x + w / 2)} {n(y - 5 - 5 * t)} {n(x + w)} {n(y)}", fill="none", stroke="#ffffff",
                   stroke_width=1.5 + 2 * t, stroke_linecap="round", opacity=0.35 + 0.3 * t))
    for x, y in ((150, 420), (640, 400), (700, 200), (90, 230)):
        d.add(sparkle(x, y, 6, "#ffffff", "#3a8fc4"))
    return d


def dot():
    d = Doc(24, 24)
    d.add(circle(12, 13, 8, fill="#000000", opacity=0.25, filter=d.blur("b", 1.5)))
    d.add(circle(12, 12, 8, fill=d.vgrad("face", [(0, "#ffffff"), (1, "#b9d8ee")]), stroke=OUTLINE, stroke_width=3))
    return d


def dot_marker():
    d = Doc(36, 36)
    d.add(circle(18, 18, 17, fill=d.rgrad("halo", [(0, "#fff7c8", 0.9), (1, "#fff7c8", 0)])))
    d.add(circle(18, 18, 11, fill=d.vgrad("gold", [(0, "#fff09a"), (0.5, "#ffd23a"), (1, "#f3a712")]),
                 stroke=OUTLINE, stroke_width=3.5))
    d.add(path("M12 13 Q15 9 20 9", fill="none", stroke="#ffffff", stroke_width=2.5, stroke_linecap="round"))
    return d


def gold_bar():
    """The gold counter's plate, 200 x 52; the coin sits over its left end."""
    d = Doc(200, 52)
    d.add(rect(10, 12, 182, 36, rx=18, fill="#000000", opacity=0.25, filter=d.blur("b", 2.5)))
    d.add(rect(8, 8, 184, 36, rx=18, fill=d.vgrad("plate", [(0, "#8a5ad0"), (0.5, "#6a3fb0"), (1, "#4a2a88")]),
               stroke=OUTLINE, stroke_width=3.5))
    d.add(path("M28 15 L172 15", stroke="#ffffff", stroke_width=3, stroke_linecap="round", opacity=0.35))
    return d


def round_button(ident, size, top, mid, bottom, rim):
    d = Doc(size, size)
    c, r = size / 2, size / 2 - 6
    d.add(ellipse(c, size - 9, r * 0.8, 3.5, fill="#000000", opacity=0.3, filter=d.blur("b", 2)))
    d.add(circle(c, c - 1, r, fill=rim, stroke=OUTLINE, stroke_width=4))
    d.add(circle(c, c - 3, r - 3, fill=d.vgrad(ident, [(0, top), (0.55, mid), (1, bottom)])))
    d.add(path(f"M{n(c - r * 0.7)} {n(c - r * 0.35)} C{n(c - r * 0.5)} {n(c - r * 0.95)} {n(c + r * 0.5)} "
               f"{n(c - r * 0.95)} {n(c + r * 0.7)} {n(c - r * 0.35)} C{n(c + r * 0.4)} {n(c - r * 0.6)} "
               f"{n(c - r * 0.4)} {n(c - r * 0.6)} {n(c - r * 0.7)} {n(c - r * 0.35)} Z", fill="#ffffff", opacity=0.45))
    return d, c


def back_button():
    """Round orange button with an arrow pointing left, 76 x 76."""
    d, c = round_button("face", 76, "#ffd36a", "#ffa53a", "#f57f1f", "#c8560f")
    arrow = poly([(c - 18, c - 2), (c - 2, c - 17), (c - 2, c - 8), (c + 16, c - 8), (c + 16, c + 4),
                  (c - 2, c + 4), (c - 2, c + 13)])
    d.add(path(arrow, fill=OUTLINE, stroke=OUTLINE, stroke_width=9, stroke_linejoin="round", opacity=0.3,
               transform="translate(1 3)"))
    d.add(path(arrow, fill="#ffffff", stroke=OUTLINE, stroke_width=4, stroke_linejoin="round"))
    return d


def plus_button():
    """Small green button with a plus, next to the gold counter, 52 x 52."""
    d, c = round_button("face", 52, "#9cf06a", "#4fcf3a", "#2fa82f", "#2a8f2a")
    plus = f"M{n(c)} {n(c - 12)} L{n(c)} {n(c + 10)} M{n(c - 11)} {n(c - 1)} L{n(c + 11)} {n(c - 1)}"
    d.add(path(plus, stroke=OUTLINE, stroke_width=11, stroke_linecap="round"))
    d.add(path(plus, stroke="#ffffff", stroke_width=5, stroke_linecap="round"))
    return d


def video_button():
    """The watch-a-video offer: a screen with a play sign and a coin, 132 x 104."""
    d = Doc(132, 104)
    d.add(ellipse(62, 96, 52, 5, fill="#000000", opacity=0.3, filter=d.blur("b", 3)))
    d.add(rect(8, 18, 108, 74, rx=16, fill="#4a1e9c", stroke=OUTLINE, stroke_width=4.5))
    d.add(rect(11, 16, 102, 70, rx=14, fill=d.vgrad("screen", [(0, "#d0a4ff"), (0.5, "#b77bff"), (1, "#5f24c4")])))
    d.add(path("M24 24 L100 24 C108 24 108 34 100 36 C76 42 48 42 24 36 C16 34 16 24 24 24 Z", fill="#ffffff",
               opacity=0.4))
    tri = poly([(50, 36), (80, 53), (50, 70)])
    d.add(path(tri, fill=OUTLINE, stroke=OUTLINE, stroke_width=11, stroke_linejoin="round", opacity=0.3,
               transform="translate(2 3)"))
    d.add(path(tri, fill="#ffffff", stroke=OUTLINE, stroke_width=4.5, stroke_linejoin="round"))
    # The coin it pays, on the top-right corner.
    d.add(circle(108, 24, 19, fill=d.vgrad("coin", [(0, "#fff09a"), (0.5, "#ffd23a"), (1, "#f3a712")]),
                 stroke=OUTLINE, stroke_width=4))
    d.add(circle(108, 24, 12, fill="none", stroke="#e08a10", stroke_width=2.5))
    d.add(path("M108 16 L108 32 M100 24 L116 24", stroke="#ffffff", stroke_width=4, stroke_linecap="round"))
    d.add(path("M98 14 Q103 9 110 9", fill="none", stroke="#ffffff", stroke_width=2.5, stroke_linecap="round"))
    return d


def pictures():
    out = {f"world_{i}": island(i) for i in range(4)}
    out.update({f"lock_{i}": island(i, locked=True) for i in range(1, 4)})
    out.update({"backdrop": backdrop(), "dot": dot(), "dot_marker": dot_marker(), "gold_bar": gold_bar(),
                "button_back": back_button(), "button_plus": plus_button(), "button_video": video_button()})
    return {"worldmap": out}
