"""Ground strips of the race track: a top tile with the world's surface over a soil band, a soil
fill tile that goes under it, and rounded end caps for both. Every piece samples one pattern
that repeats every 100 px across and every 100 px down, so tiles join without seams and the caps
continue the tile they are placed against.
"""
import math
import random

from svgkit import (Doc, ellipse, group, n, path, rect, samples, smooth)

TILE = 100       # pattern period across and down, logical px
TOP_H = 60       # height of the top tile
FILL_H = 100     # height of the fill tile (one vertical period)
CAP_W = 30       # width of an end cap
EDGE_X = 4       # the outline of an end sits this far in from the cap's outer side
SOIL_TOP = 8     # the surface band reaches below this in every world


class Ground:
    """One world's ground: the surface drawer and the soil palette."""

    def __init__(self, name, outline, soil, surface, top, seed):
        self.name = name
        self.top = top              # y of the surface's outline at pattern x
        self.outline = outline
        self.soil = soil            # dict: base, dark, specks (pebble colours), glow (optional drawer)
        self.surface = surface      # function(doc, x0, x1) -> list of SVG items, pattern coordinates
        rnd = random.Random(seed)
        # Pebbles in one 100 x 100 cell of the soil pattern (pattern y 0 = tile top).
        self.pebbles = []
        for _ in range(9):
            self.pebbles.append((rnd.uniform(0, TILE), rnd.uniform(0, TILE), rnd.uniform(2.2, 4.6),
                                 rnd.choice(soil["specks"]), rnd.uniform(0.75, 1.25)))

    # -- the soil pattern ----------------------------------------------------------------------
    def soil_items(self, doc, x0, x1, y0, y1, oy):
        """Soil over tile x in [x0, x1], tile y in [y0, y1]; pattern y = tile y + oy."""
        s = self.soil
        items = [rect(x0 - 1, y0, x1 - x0 + 2, y1 - y0, fill=s["base"])]
        # Two wavy darker layers per period.
        for band_y, thick, phase in ((28, 9, 0.0), (76, 7, 1.7)):
            for k in (-1, 0, 1, 2):
                top_y = band_y + k * TILE - oy
                if top_y + thick + 4 < y0 or top_y - 4 > y1:
                    continue
                f_top = lambda x, ty=top_y, ph=phase: ty + 2.5 * math.sin(2 * math.pi * 2 * x / TILE + ph)
                f_bot = lambda x, ty=top_y, ph=phase, th=thick: ty + th + 2 * math.sin(
                    2 * math.pi * 3 * x / TILE + ph + 0.8)
                top = samples(f_top, x0 - 6, x1 + 6, 5)
                bot = samples(f_bot, x0 - 6, x1 + 6, 5)[::-1]
                items.append(path(smooth(top) + " L" + smooth(bot)[1:] + " Z", fill=s["dark"], opacity=0.55))
        # Pebbles, drawn wherever their repetition reaches into the piece.
        for px, py, r, colour, squash in self.pebbles:
            for kx in (-2, -1, 0, 1, 2):
                for ky in (-1, 0, 1, 2):
                    cx, cy = px + kx * TILE, py + ky * TILE - oy
                    if cx + r + 2 < x0 or cx - r - 2 > x1 or cy + r + 2 < y0 or cy - r - 2 > y1:
                        continue
                    items.append(ellipse(cx, cy, r * squash, r, fill=colour, stroke=s["dark"], stroke_width=1.2))
                    items.append(ellipse(cx - r * 0.3, cy - r * 0.35, r * 0.35, r * 0.22, fill="#ffffff",
                                         opacity=0.35))
        if "glow" in s:
            items.extend(s["glow"](doc, x0, x1, y0, y1, oy))
        return items

    # -- pieces -------------------------------------------------------------------------------
    def top_tile(self):
        d = Doc(TILE, TOP_H)
        # The soil starts under the surface band, so none of it shows above the surface's outline.
        d.add(*self.soil_items(d, -10, TILE + 10, SOIL_TOP, TOP_H, 0))
        d.add(*self.surface(d, -10, TILE + 10))
        return d

    def fill_tile(self):
        d = Doc(TILE, FILL_H)
        d.add(*self.soil_items(d, -10, TILE + 10, -10, FILL_H + 10, TOP_H))
        return d

    def _edge(self, d, right, with_surface):
        """An end cap: the pattern continued CAP_W px past the strip's end, cut by a rounded end
        and outlined there. The left cap joins the tile's left side, the right cap its right."""
        h = TOP_H if with_surface else FILL_H
        r = 16
        # The end as seen in the left cap (outer side at x = 0); the right cap mirrors it. Its top
        # follows the surface's own outline, so the join is invisible.
        if with_surface:
            ytop = (lambda u: self.top(CAP_W - u)) if right else (lambda u: self.top(u - CAP_W))
            c = EDGE_X + r
            along = samples(ytop, c, CAP_W + 2, 2)[::-1]
            top_y = ytop(c)
            corner = f"Q{EDGE_X} {n(top_y)} {EDGE_X} {n(top_y + r)} L{EDGE_X} {h + 2}"
            outline = smooth(along) + " " + corner
            region = (f"M{CAP_W + 2} -20 L{CAP_W + 2} {h + 10} L{EDGE_X} {h + 10} L{EDGE_X} {n(top_y + r)} "
                      f"Q{EDGE_X} {n(top_y)} {c} {n(top_y)} L{c} -20 Z")
        else:
            outline = f"M{EDGE_X} -2 L{EDGE_X} {h + 2}"
            region = f"M{EDGE_X} -10 L{CAP_W + 2} -10 L{CAP_W + 2} {h + 10} L{EDGE_X} {h + 10} Z"
        mirror = f"translate({CAP_W} 0) scale(-1 1)" if right else None
        ident = f"cap-{'top' if with_surface else 'fill'}-{'r' if right else 'l'}"
        clip = d.clip(ident, path(region, transform=mirror))
        oy = 0 if with_surface else TOP_H
        # Pattern x: the left cap shows pattern [-CAP_W, 0], the right cap pattern [0, CAP_W].
        x0, x1 = (-4, CAP_W + 4) if right else (-CAP_W - 4, 4)
        inner = self.soil_items(d, x0, x1, SOIL_TOP if with_surface else -10, h + 10, oy)
        if with_surface:
            inner += self.surface(d, x0, x1)
        d.add(group([group(inner, transform=None if right else f"translate({CAP_W} 0)")], clip_path=clip))
        shade = d.ugrad("cap-shade", [(0, "#000000", 0.3), (1, "#000000", 0)], EDGE_X, 0, EDGE_X + 14, 0)
        d.add(group([path(region, fill=shade),
                     path(outline, fill="none", stroke=self.outline, stroke_width=4, stroke_linecap="round",
                          stroke_linejoin="round")], transform=mirror, clip_path=None))
        return d

    def left_cap(self):
        return self._edge(Doc(CAP_W, TOP_H), right=False, with_surface=True)

    def right_cap(self):
        return self._edge(Doc(CAP_W, TOP_H), right=True, with_surface=True)

    def fill_left(self):
        return self._edge(Doc(CAP_W, FILL_H), right=False, with_surface=False)

    def fill_right(self):
        return self._edge(Doc(CAP_W, FILL_H), right=True, with_surface=False)

    def pieces(self):
        """File stem -> picture."""
        return {
            "ground": self.top_tile(),
            "ground_left": self.left_cap(),
            "ground_right": self.right_cap(),
            "ground_fill": self.fill_tile(),
            "ground_fill_left": self.fill_left(),
            "ground_fill_right": self.fill_right(),
        }


def surface_band(doc, x0, x1, top, bottom, fill, outline, under_shadow=True, bottom_stroke=3):
    """A band between the top profile and a bottom profile, outlined on both, with a soft shadow
    cast on the soil below it."""
    tp = samples(top, x0, x1, 2.5)
    bp = samples(bottom, x0, x1, 2.5)
    area = smooth(tp) + " L" + smooth(bp[::-1])[1:] + " Z"
    items = []
    if under_shadow:
        sh = samples(lambda x: bottom(x) + 3.5, x0, x1, 2.5)
        sh_area = smooth(tp) + " L" + smooth(sh[::-1])[1:] + " Z"
        items.append(path(sh_area, fill="#000000", opacity=0.22, filter=doc.blur("soft2", 1.6)))
    items.append(path(area, fill=fill))
    items.append(path(smooth(bp), fill="none", stroke=outline, stroke_width=bottom_stroke, stroke_linejoin="round"))
    items.append(path(smooth(tp), fill="none", stroke=outline, stroke_width=4, stroke_linejoin="round",
                      stroke_linecap="round"))
    return items, area


def periodic(terms, base):
    """y = base + sum(a * sin(2 pi k x / 100 + phase)) over the tile period."""
    return lambda x: base + sum(a * math.sin(2 * math.pi * k * x / TILE + ph) for a, k, ph in terms)


def scallops(base, depth, count, phase=0.0):
    """A hanging edge of `count` rounded lobes per tile."""
    return lambda x: base + depth * abs(math.sin(math.pi * count * x / TILE + phase)) ** 0.7
