"""Small helpers for writing cartoon SVG art as text: documents, smooth paths, periodic
profiles for seamless tiles, outlined blobs and soft shadows.

Coordinates are logical pixels (100 per world unit); the build rasterises at density 2.
"""
import math
from pathlib import Path


def n(v):
    """A number written compactly (one decimal at most)."""
    s = f"{v:.1f}"
    if s.endswith(".0"):
        s = s[:-2]
    return "0" if s == "-0" else s


def pt(p):
    return f"{n(p[0])} {n(p[1])}"


class Doc:
    """One SVG picture: gradients and filters in defs, shapes in the body, in drawing order."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.defs, self.body = [], []
        self._ids = {}
        self._count = 0

    def add(self, *items):
        self.body.extend(items)
        return self

    def uid(self, prefix):
        """A fresh id for a definition used once."""
        self._count += 1
        return f"{prefix}{self._count}"

    def define(self, ident, text):
        """Adds a definition once; a second, different definition under the same id is a mistake
        that would silently draw the first one."""
        known = self._ids.get(ident)
        if known is None:
            self._ids[ident] = text
            self.defs.append(text)
        elif known != text:
            raise ValueError(f"two different definitions named '{ident}'")
        return f"url(#{ident})"

    def vgrad(self, ident, stops, x1=0, y1=0, x2=0, y2=1):
        """A linear gradient, top to bottom by default. stops: [(offset, colour[, opacity])]."""
        body = "".join(_stop(s) for s in stops)
        return self.define(ident, f'<linearGradient id="{ident}" x1="{n(x1)}" y1="{n(y1)}" x2="{n(x2)}" '
                                  f'y2="{n(y2)}">{body}</linearGradient>')

    def ugrad(self, ident, stops, x1, y1, x2, y2):
        """A linear gradient in the picture's own units (for tiles: no per-shape stretching)."""
        body = "".join(_stop(s) for s in stops)
        return self.define(ident, f'<linearGradient id="{ident}" gradientUnits="userSpaceOnUse" x1="{n(x1)}" '
                                  f'y1="{n(y1)}" x2="{n(x2)}" y2="{n(y2)}">{body}</linearGradient>')

    def rgrad(self, ident, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
        body = "".join(_stop(s) for s in stops)
        focus = f' fx="{n(fx)}" fy="{n(fy)}"' if fx is not None else ""
        return self.define(ident, f'<radialGradient id="{ident}" cx="{n(cx)}" cy="{n(cy)}" r="{n(r)}"{focus}>'
                                  f'{body}</radialGradient>')

    def shadow(self, ident="shadow", blur=2.5, dx=0, dy=3, opacity=0.3, colour="#000"):
        """A soft drop shadow under a shape (librsvg has no feDropShadow: built from primitives)."""
        return self.define(ident, (
            f'<filter id="{ident}" x="-30%" y="-30%" width="160%" height="170%" color-interpolation-filters="sRGB">'
            f'<feGaussianBlur in="SourceAlpha" stdDeviation="{n(blur)}"/>'
            f'<feOffset dx="{n(dx)}" dy="{n(dy)}"/>'
            f'<feColorMatrix type="matrix" values="0 0 0 0 {_channel(colour, 0)} 0 0 0 0 {_channel(colour, 1)} '
            f'0 0 0 0 {_channel(colour, 2)} 0 0 0 {_f(opacity)} 0" result="s"/>'
            f'<feMerge><feMergeNode in="s"/><feMergeNode in="SourceGraphic"/></feMerge></filter>'))

    def haze(self, ident, colour, amount):
        """Mixes `amount` of `colour` into what is drawn (air between the viewer and a backdrop
        layer), leaving transparent parts transparent."""
        return self.define(ident, (
            f'<filter id="{ident}" x="0" y="0" width="100%" height="100%" color-interpolation-filters="sRGB">'
            f'<feFlood flood-color="{colour}" flood-opacity="{_f(amount)}"/>'
            f'<feComposite in2="SourceAlpha" operator="in" result="h"/>'
            f'<feMerge><feMergeNode in="SourceGraphic"/><feMergeNode in="h"/></feMerge></filter>'))

    def grade(self, ident, width, height, saturation, brightness, lift=0.0):
        """Drains colour (saturation 0 is grey) and scales brightness, then lifts the darks by
        `lift`: a picture that reads as switched off. The region is the whole picture, so no
        outline near its edge is cut."""
        k, b = _f(brightness), _f(lift)
        return self.define(ident, (
            f'<filter id="{ident}" filterUnits="userSpaceOnUse" x="0" y="0" width="{width}" height="{height}" '
            f'color-interpolation-filters="sRGB">'
            f'<feColorMatrix type="saturate" values="{_f(saturation)}"/>'
            f'<feComponentTransfer><feFuncR type="linear" slope="{k}" intercept="{b}"/>'
            f'<feFuncG type="linear" slope="{k}" intercept="{b}"/>'
            f'<feFuncB type="linear" slope="{k}" intercept="{b}"/></feComponentTransfer></filter>'))

    def blur(self, ident, amount):
        return self.define(ident, f'<filter id="{ident}" x="-50%" y="-50%" width="200%" height="200%">'
                                  f'<feGaussianBlur stdDeviation="{n(amount)}"/></filter>')

    def clip(self, ident, shape):
        self.define(ident, f'<clipPath id="{ident}">{shape}</clipPath>')
        return f"url(#{ident})"

    def text(self):
        defs = f"<defs>{''.join(self.defs)}</defs>\n" if self.defs else ""
        body = "\n".join(self.body)
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.width}" height="{self.height}" '
                f'viewBox="0 0 {self.width} {self.height}">\n{defs}{body}\n</svg>\n')

    def write(self, path: Path):
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(self.text())


def _f(v):
    return f"{v:.3f}".rstrip("0").rstrip(".")


def _channel(colour, i):
    c = colour.lstrip("#")
    if len(c) == 3:
        c = "".join(ch * 2 for ch in c)
    return _f(int(c[2 * i:2 * i + 2], 16) / 255)


def _stop(s):
    op = f' stop-opacity="{_f(s[2])}"' if len(s) > 2 else ""
    return f'<stop offset="{_f(s[0])}" stop-color="{s[1]}"{op}/>'


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        out.append(f'{k.rstrip("_").replace("_", "-")}="{v if isinstance(v, str) else n(v)}"')
    return " ".join(out)


def path(d, **kw):
    return f'<path d="{d}" {attrs(**kw)}/>'


def circle(cx, cy, r, **kw):
    return f'<circle cx="{n(cx)}" cy="{n(cy)}" r="{n(r)}" {attrs(**kw)}/>'


def ellipse(cx, cy, rx, ry, **kw):
    return f'<ellipse cx="{n(cx)}" cy="{n(cy)}" rx="{n(rx)}" ry="{n(ry)}" {attrs(**kw)}/>'


def rect(x, y, w, h, **kw):
    return f'<rect x="{n(x)}" y="{n(y)}" width="{n(w)}" height="{n(h)}" {attrs(**kw)}/>'


def group(items, **kw):
    a = attrs(**kw)
    return f"<g{' ' + a if a else ''}>" + "".join(items) + "</g>"


def poly(points, close=True):
    d = "M" + " L".join(pt(p) for p in points)
    return d + (" Z" if close else "")


def mat_mul(m, n):
    """The affine map (a, b, c, d, e, f) that applies n first, then m."""
    a, b, c, d, e, f = m
    A, B, C, D, E, F = n
    return (a * A + c * B, b * A + d * B, a * C + c * D, b * C + d * D,
            a * E + c * F + e, b * E + d * F + f)


def smooth(points, close=False, tension=1.0):
    """A Catmull-Rom curve through the points, written as cubic Beziers."""
    if len(points) < 3:
        return poly(points, close)
    p = list(points)
    m = len(p)
    d = [f"M{pt(p[0])}"]
    segs = m if close else m - 1
    for i in range(segs):
        p0 = p[(i - 1) % m] if (close or i > 0) else p[0]
        p1, p2 = p[i], p[(i + 1) % m]
        p3 = p[(i + 2) % m] if (close or i + 2 < m) else p[-1]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 6, p1[1] + (p2[1] - p0[1]) * tension / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 6, p2[1] - (p3[1] - p1[1]) * tension / 6)
        d.append(f"C{pt(c1)} {pt(c2)} {pt(p2)}")
    return " ".join(d) + (" Z" if close else "")


def wave(width, base, terms):
    """A periodic height profile over `width`: base - sum(a * sin(2 pi k x / width + phase)).
    Whole numbers k make the profile repeat exactly every `width` pixels."""
    def f(x):
        return base - sum(a * math.sin(2 * math.pi * k * x / width + ph) for a, k, ph in terms)
    return f


def wrapped_distance(x, x0, width):
    """Signed distance from x0 to x on a loop `width` long."""
    return (x - x0 + width / 2) % width - width / 2


def samples(f, x0, x1, step):
    xs, x = [], x0
    while x < x1:
        xs.append(x)
        x += step
    xs.append(x1)
    return [(x, f(x)) for x in xs]


def profile_fill(points, bottom):
    """Closed area under a profile: the curve, then straight down to `bottom` and back."""
    d = smooth(points)
    return d + f" L{n(points[-1][0])} {n(bottom)} L{n(points[0][0])} {n(bottom)} Z"


def profile_fill_sharp(points, bottom):
    return poly(points, close=False) + f" L{n(points[-1][0])} {n(bottom)} L{n(points[0][0])} {n(bottom)} Z"


def copies(x, reach, width):
    """Offsets at which a shape centred at x with half-extent `reach` must be drawn so that a
    tile `width` wide repeats seamlessly."""
    out = [0]
    if x - reach < 0:
        out.append(width)
    if x + reach > width:
        out.append(-width)
    return out


def tiled(items_at, x, reach, width):
    """items_at(x) drawn at x and wherever else the tile's repetition needs it."""
    out = []
    for dx in copies(x, reach, width):
        out.extend(items_at(x + dx))
    return out


def blob(circles, fill, outline, stroke_width, extra=""):
    """Overlapping circles drawn as one outlined shape: strokes first, then fills on top,
    so only the silhouette is outlined."""
    strokes = "".join(circle(cx, cy, r, fill=outline, stroke=outline, stroke_width=stroke_width * 2)
                      for cx, cy, r in circles)
    fills = "".join(circle(cx, cy, r, fill=fill) for cx, cy, r in circles)
    return f"<g{extra}>{strokes}{fills}</g>"


def star_points(cx, cy, r_out, r_in, count=5, rotation=-90):
    pts = []
    for i in range(count * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rotation + i * 180 / count)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def mix(c1, c2, t):
    """Colour between c1 and c2 (t = 0 gives c1)."""
    a = [int(c1.lstrip("#")[i:i + 2], 16) for i in (0, 2, 4)]
    b = [int(c2.lstrip("#")[i:i + 2], 16) for i in (0, 2, 4)]
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(a, b))


def leaf(p0, p1, p2, width, serrate=0, steps=14):
    """A leaf along the quadratic spine p0 -> p2 (control p1), widest in the middle. With
    `serrate`, the edges are cut into that many fingers (palm fronds, ferns)."""
    def at(t):
        a, b, c = (1 - t) ** 2, 2 * t * (1 - t), t * t
        return (a * p0[0] + b * p1[0] + c * p2[0], a * p0[1] + b * p1[1] + c * p2[1])

    def tangent(t):
        return (2 * (1 - t) * (p1[0] - p0[0]) + 2 * t * (p2[0] - p1[0]),
                2 * (1 - t) * (p1[1] - p0[1]) + 2 * t * (p2[1] - p1[1]))

    left, right = [], []
    count = max(steps, serrate * 2 + 1)
    for i in range(count + 1):
        t = i / count
        x, y = at(t)
        tx, ty = tangent(t)
        ln = math.hypot(tx, ty) or 1
        nx, ny = -ty / ln, tx / ln
        w = width * math.sin(math.pi * min(1, t * 1.08)) ** 0.8 / 2
        if serrate and 0 < i < count:
            w *= 1.0 if i % 2 else 0.45
        left.append((x + nx * w, y + ny * w))
        right.append((x - nx * w, y - ny * w))
    if serrate:
        return poly(left + right[::-1][1:-1] + [p0])
    return smooth(left + right[::-1][1:], close=True, tension=0.9)
