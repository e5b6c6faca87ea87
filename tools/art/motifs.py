"""Drawings shared by the skill buttons, the bullets and the effects: a fireball, an ice shard, a
burning rock, a lightning bolt, a bomb, a swirl of two arrows, a shield, speed chevrons, stars
and sparkles. Each one is drawn through an affine placement, so a bullet and its button are the
same drawing at two sizes and angles.

Every function returns a list of SVG elements; gradients go into the Doc it is given. A shape
is outlined by drawing its outline colour first, wider, and its fill on top, so overlapping
parts share one silhouette.
"""
import math

from svgkit import circle, ellipse, group, mat_mul, mix, n, path, smooth

OUTLINE = "#2a1a2e"
SHADE = "#3b2458"  # shades lean violet, as on the animals

FLAME = {"outer": "#ff5a2a", "outer_hi": "#ff8a2a", "mid": "#ffb13a", "mid_hi": "#ffd84a",
         "core": "#fff3b0", "white": "#fffbe8", "ember": "#ffcf4a"}
ICE = {"light": "#dcf8ff", "face": "#8ee0ff", "deep": "#2f9ae6", "dark": "#1f6cc0", "frost": "#d9f6ff"}
ROCK = {"light": "#a88a7a", "face": "#7a5a52", "deep": "#4a3238", "crater": "#5a3e40", "lava": "#ff7a2a"}
BOLT = {"light": "#fffbd0", "face": "#ffe45a", "deep": "#ffb81f", "glow": "#7fe8ff"}
BOMB = {"light": "#6a6a88", "face": "#3a3a52", "deep": "#1e1e2e", "cap": "#c9d3e3", "fuse": "#c8955a"}
SWIRL = {"light": "#ffd0f0", "face": "#ff6ad0", "deep": "#c42f9a", "glow": "#ffb0f0"}
STAR = {"face": "#ffd93b", "deep": "#f5a623", "light": "#fff3a0"}


# ---- placement -------------------------------------------------------------------------------

def place(dx=0.0, dy=0.0, rot=0.0, s=1.0, sy=None):
    """An affine map (a, b, c, d, e, f): scale, then rotate by `rot` degrees, then move."""
    sy = s if sy is None else sy
    r = math.radians(rot)
    co, si = math.cos(r), math.sin(r)
    return (co * s, si * s, -si * sy, co * sy, dx, dy)


def then(m1, m2):
    """m1 applied first, then m2."""
    return mat_mul(m2, m1)


def at(m, p):
    a, b, c, d, e, f = m
    return (a * p[0] + c * p[1] + e, b * p[0] + d * p[1] + f)


def scale_of(m):
    return math.sqrt(abs(m[0] * m[3] - m[1] * m[2]))


class Pen:
    """Path text written through a placement."""

    def __init__(self, m=None):
        self.m = m or place()
        self.parts = []

    def _p(self, p):
        q = at(self.m, p)
        return f"{n(q[0])} {n(q[1])}"

    def M(self, p):
        self.parts.append("M" + self._p(p))
        return self

    def L(self, p):
        self.parts.append("L" + self._p(p))
        return self

    def C(self, c1, c2, p):
        self.parts.append(f"C{self._p(c1)} {self._p(c2)} {self._p(p)}")
        return self

    def Q(self, c, p):
        self.parts.append(f"Q{self._p(c)} {self._p(p)}")
        return self

    def Z(self):
        self.parts.append("Z")
        return self

    def poly(self, pts, close=True):
        self.M(pts[0])
        for p in pts[1:]:
            self.L(p)
        return self.Z() if close else self

    def smooth(self, pts, close=False, tension=1.0):
        """A Catmull-Rom curve through the points (placed first: the curve keeps its shape)."""
        self.parts.append(smooth([at(self.m, p) for p in pts], close=close, tension=tension))
        return self

    def ellipse(self, cx, cy, rx, ry):
        k = 0.5523
        self.M((cx + rx, cy))
        self.C((cx + rx, cy + ry * k), (cx + rx * k, cy + ry), (cx, cy + ry))
        self.C((cx - rx * k, cy + ry), (cx - rx, cy + ry * k), (cx - rx, cy))
        self.C((cx - rx, cy - ry * k), (cx - rx * k, cy - ry), (cx, cy - ry))
        self.C((cx + rx * k, cy - ry), (cx + rx, cy - ry * k), (cx + rx, cy))
        return self.Z()

    def d(self):
        return " ".join(self.parts)


def shape(m, build):
    """Path text of build(pen) through m."""
    pen = Pen(m)
    build(pen)
    return pen.d()


def outlined(shapes, fills, outline, width, **kw):
    """Shapes (path texts) drawn as one silhouette with an outline `width` wide outside it."""
    if isinstance(fills, str):
        fills = [fills] * len(shapes)
    strokes = [path(d, fill=outline, stroke=outline, stroke_width=width * 2, stroke_linejoin="round")
               for d in shapes]
    body = [path(d, fill=f) for d, f in zip(shapes, fills)]
    return [group(strokes + body, **kw)]


def grad_along(doc, ident, m, stops, p0, p1):
    """A linear gradient from p0 to p1 in the drawing's own coordinates, placed by m."""
    a, b = at(m, p0), at(m, p1)
    return doc.ugrad(ident, stops, a[0], a[1], b[0], b[1])


# ---- small pieces ----------------------------------------------------------------------------

def sparkle(x, y, r, fill="#ffffff", rot=0.0, opacity=None, thin=0.28):
    """A four-pointed glint."""
    pts = []
    for i in range(8):
        rr = r if i % 2 == 0 else r * thin
        a = math.radians(rot + i * 45 - 90)
        pts.append((x + rr * math.cos(a), y + rr * math.sin(a)))
    return path(Pen().poly(pts).d(), fill=fill, opacity=opacity)


def star_shape(m, r=1.0, inner=0.5, points=5, rot=0.0, round_=0.18):
    """A plump star with slightly rounded tips, radius r, through m."""
    pts = []
    for i in range(points * 2):
        rr = r if i % 2 == 0 else r * inner
        a = math.radians(rot - 90 + i * 180 / points)
        pts.append((rr * math.cos(a), rr * math.sin(a)))
    return shape(m, lambda p: p.smooth(pts, close=True, tension=round_))


def star(doc, m, ow, rot=0.0, ident="star", palette=STAR, opacity=None):
    """A gold star with an outline, a shaded lower half and a glint."""
    s = scale_of(m)
    d = star_shape(m, 1.0, 0.5, 5, rot)
    fill = grad_along(doc, ident, m, [(0, palette["light"]), (0.45, palette["face"]), (1, palette["deep"])],
                      (0, -1), (0, 1))
    items = outlined([d], fill, OUTLINE, ow)
    hx, hy = at(m, (-0.28, -0.3))
    items.append(circle(hx, hy, 0.16 * s, fill="#ffffff", opacity=0.9))
    return [group(items, opacity=opacity)] if opacity is not None else items


def tongue(pen, base_w, height, sway=0.0, lean=0.0):
    """An upright flame tongue standing on the origin: a round belly and a pointed, swaying tip."""
    k = 0.5523
    w = base_w
    tip = (lean + sway, -height)
    pen.M((-w, -w * 0.9))
    pen.C((-w, -w * 0.9 + w * k * 1.6), (-w * k, 0), (0, 0))
    pen.C((w * k, 0), (w, -w * 0.9 + w * k * 1.6), (w, -w * 0.9))
    pen.C((w, -height * 0.45), (tip[0] + w * 0.3 - sway * 0.6, -height * 0.7), tip)
    pen.C((tip[0] - w * 0.6 - sway * 0.3, -height * 0.68), (-w * 1.05, -height * 0.45), (-w, -w * 0.9))
    return pen.Z()


# ---- the motifs ------------------------------------------------------------------------------

def flame_outline(pen, phase, tail=1.0, k=1.0):
    """The silhouette of a fireball heading along +x: a round head of radius 10 at the origin
    and four licks of flame trailing behind it. `phase` (0..1) flickers the licks; `k` shrinks
    the whole shape towards the head's front (for the inner layers)."""
    t = 2 * math.pi * phase

    def q(x, y):
        return (4 + (x - 4) * k, y * k)

    def wob(a, b, amp):
        return amp * math.sin(t + a) + amp * 0.4 * math.sin(2 * t + b)

    L = 27 * tail
    tips = [  # (tip, the notch after it; the last runs back to the top of the head)
        ((-L * 0.5 + wob(0.3, 1, 1.5), 11.5 + wob(1.2, 0, 1.2)), (-9, 5)),
        ((-L + wob(2.0, 2, 2.2), 1.5 + wob(3.1, 1, 2.0)), (-13, -1.5)),
        ((-L * 0.8 + wob(4.1, 3, 2.0), -9.5 + wob(5.0, 2, 1.6)), (-9, -7)),
        ((-L * 0.4 + wob(5.5, 4, 1.3), -13.5 + wob(0.8, 3, 1.0)), None),
    ]
    kk = 0.5523
    R = 10.5
    pen.M(q(0, -R))
    pen.C(q(R * kk, -R), q(R, -R * kk), q(R, 0))
    pen.C(q(R, R * kk), q(R * kk, R), q(0, R))
    prev = (0, R)
    for tip, notch in tips:
        # into the tip: bulging outward, then a sharp point; out of it: a tight inward curl
        mid = ((prev[0] + tip[0]) / 2, (prev[1] + tip[1]) / 2)
        out_dir = (mid[0] * 0.06, mid[1] * 0.35)
        pen.Q(q(mid[0] + out_dir[0], mid[1] + out_dir[1]), q(*tip))
        nxt = notch if notch else (0, -R)
        c = (tip[0] * 0.45 + nxt[0] * 0.55 + 2.5, tip[1] * 0.35 + nxt[1] * 0.65)
        pen.Q(q(*c), q(*nxt))
        prev = nxt
    return pen.Z()


def fireball(doc, m, phase, ow, key="fb", tail=1.0):
    """A ball of fire heading along +x with licks of flame trailing behind it. The head has
    radius 10 in the drawing's units; `phase` (0..1) flickers the flames."""
    outer = grad_along(doc, key + "_o", m, [(0, FLAME["outer"], 0.95), (0.6, FLAME["outer"]),
                                            (1, FLAME["outer_hi"])], (-26 * tail, 0), (10, 0))
    mid = grad_along(doc, key + "_m", m, [(0, FLAME["mid"], 0.2), (0.45, FLAME["mid"]), (1, FLAME["mid_hi"])],
                     (-20 * tail, 0), (8, 0))
    items = outlined([shape(m, lambda p: flame_outline(p, phase, tail))], outer, OUTLINE, ow)
    items.append(path(shape(m, lambda p: flame_outline(p, phase + 0.17, tail * 0.95, 0.66)), fill=mid))
    s = scale_of(m)
    cx, cy = at(m, (2.5, 0.5))
    core = doc.rgrad(key + "_c", [(0, FLAME["white"]), (0.6, FLAME["core"]), (1, FLAME["mid_hi"])], 0.4, 0.35, 0.6)
    items.append(circle(cx, cy, 6 * s, fill=core))
    hx, hy = at(m, (4, -3.5))
    items.append(ellipse(hx, hy, 2.4 * s, 1.5 * s, fill="#ffffff", opacity=0.85))
    return items


def ice_shard(doc, m, spin, ow, key="ice"):
    """A six-sided crystal pointing along +x (point at x = 19, broken back near x = -16,
    half-height 7). `spin` (0..1) turns it a sixth of a turn about its length, which brings
    the next facet round: four frames loop seamlessly."""
    outline_pts = [(19, 0), (9, -6.6), (-10, -7), (-13.5, -5), (-12, -2.6), (-17, -0.5), (-13, 2.2),
                   (-15.5, 5), (-10, 7), (9, 6.6)]
    body = shape(m, lambda p: p.poly(outline_pts))
    items = outlined([body], ICE["face"], OUTLINE, ow)
    inside = doc.clip(key + "_in", path(body))
    faces = []
    R = 7.4
    theta = spin * 60
    for k in range(6):
        a0 = math.radians(theta + 60 * k - 30)
        a1 = math.radians(theta + 60 * k + 30)
        normal = math.radians(theta + 60 * k)
        if math.cos(normal) <= 0.02:
            continue  # facing away
        y0, y1 = R * math.sin(a0), R * math.sin(a1)
        light = 0.55 * math.cos(normal) - 0.65 * math.sin(normal)  # lit from above and in front
        t = max(0.0, min(1.0, (light + 0.9) / 1.9))
        colour = mix(ICE["deep"], ICE["face"], t * 2) if t < 0.5 else mix(ICE["face"], ICE["light"], t * 2 - 1)
        faces.append(path(shape(m, lambda p, y0=y0, y1=y1: p.poly(
            [(-20, y0), (9, y0 * 0.92), (19, 0), (9, y1 * 0.92), (-20, y1)])), fill=colour))
        faces.append(path(shape(m, lambda p, y0=y0: p.poly([(-20, y0), (9, y0 * 0.92), (19, 0)], close=False)),
                          fill="none", stroke="#ffffff", stroke_width=0.9 * scale_of(m), opacity=0.55,
                          stroke_linejoin="round"))
    # a cold shine running along the top, and the broken back's darker cut
    faces.append(path(shape(m, lambda p: p.poly([(-8, -4.6), (7, -4.4)], close=False)), fill="none",
                      stroke="#ffffff", stroke_width=1.6 * scale_of(m), stroke_linecap="round", opacity=0.85))
    faces.append(path(shape(m, lambda p: p.poly([(-10, -7), (-13.5, -5), (-12, -2.6), (-17, -0.5), (-13, 2.2),
                                                   (-15.5, 5), (-10, 7), (-9, 4), (-10.5, 1), (-8.5, -3)])),
                      fill=ICE["deep"], opacity=0.45))
    items.append(group(faces, clip_path=inside))
    items.append(path(body, fill="none", stroke=OUTLINE, stroke_width=ow, stroke_linejoin="round"))
    return items


def crystal(doc, m, ow, key="crystal"):
    """A pointed crystal standing on the origin, 8 wide and 22 tall, a lit left face and a
    shaded right face."""
    outline_pts = [(-4, 0), (-4.5, -14), (0, -22), (4.5, -14), (4, 0)]
    body = shape(m, lambda p: p.poly(outline_pts))
    items = outlined([body], ICE["face"], OUTLINE, ow)
    items.append(path(shape(m, lambda p: p.poly([(-4, 0), (-4.5, -14), (0, -22), (0.5, -14), (0.5, 0)])),
                      fill=ICE["light"]))
    items.append(path(shape(m, lambda p: p.poly([(0.5, 0), (0.5, -14), (0, -22), (4.5, -14), (4, 0)])),
                      fill=ICE["deep"], opacity=0.55))
    items.append(path(shape(m, lambda p: p.poly([(-2.6, -3), (-2.9, -13)], close=False)), fill="none",
                      stroke="#ffffff", stroke_width=1.1 * scale_of(m), stroke_linecap="round"))
    items.append(path(body, fill="none", stroke=OUTLINE, stroke_width=ow, stroke_linejoin="round"))
    return items


def rock(doc, m, turn, ow, key="rock", glow=True):
    """A lumpy rock of radius about 10 at the origin, turned by `turn` degrees, with glowing
    cracks."""
    pts = []
    bumps = (10.4, 9.2, 10.8, 9.6, 10.6, 8.9, 10.2, 9.8, 10.9, 9.3)
    for i, r in enumerate(bumps):
        a = math.radians(turn + i * 36)
        pts.append((r * math.cos(a), r * math.sin(a)))
    body = shape(m, lambda p: p.smooth(pts, close=True, tension=1.0))
    fill = grad_along(doc, key + "_f", m, [(0, ROCK["light"]), (0.5, ROCK["face"]), (1, ROCK["deep"])],
                      (-7, -9), (6, 10))
    items = outlined([body], fill, OUTLINE, ow)
    s = scale_of(m)
    inside = doc.clip(key + "_in", path(body))
    detail = []
    # shade away from the light (lower right)
    sx, sy = at(m, (4.5, 5.5))
    detail.append(circle(sx + 4 * s, sy + 4 * s, 12 * s, fill=SHADE, opacity=0.3))
    for cx, cy, cr in ((-5, 2.5, 2.4), (4.5, -1.5, 2.0), (3, -6.5, 1.4), (5, 6, 1.3)):
        a = math.radians(turn)
        x = cx * math.cos(a) - cy * math.sin(a)
        y = cx * math.sin(a) + cy * math.cos(a)
        px, py = at(m, (x, y))
        detail.append(circle(px, py, cr * s, fill=ROCK["crater"], stroke=ROCK["deep"], stroke_width=0.8 * s))
        detail.append(circle(px - cr * 0.3 * s, py - cr * 0.3 * s, cr * 0.45 * s, fill=ROCK["light"], opacity=0.5))
    if glow:
        crack = []
        for line in (((-8, -3), (-2.5, -1), (1, 3.5), (7, 4.5)), ((-2.5, -1), (-0.5, -7)), ((1, 3.5), (-1, 8.5))):
            a = math.radians(turn)
            q = [(x * math.cos(a) - y * math.sin(a), x * math.sin(a) + y * math.cos(a)) for x, y in line]
            crack.append(shape(m, lambda p, q=q: p.poly(q, close=False)))
        for d in crack:
            detail.append(path(d, fill="none", stroke=ROCK["lava"], stroke_width=1.8 * s, stroke_linecap="round",
                               stroke_linejoin="round"))
            detail.append(path(d, fill="none", stroke="#ffe27a", stroke_width=0.7 * s, stroke_linecap="round",
                               stroke_linejoin="round"))
    items.append(group(detail, clip_path=inside))
    hx, hy = at(m, (-4, -5.5))
    items.append(path(shape(place(hx, hy, -30, s), lambda p: p.M((-3, 0)).Q((0, -1.6), (3, 0))), fill="none",
                      stroke="#ffffff", stroke_width=1.4 * s, stroke_linecap="round", opacity=0.6))
    return items


def meteor(doc, m, phase, ow, key="met"):
    """A burning rock heading along +x: fire trails behind it, the rock turns with `phase`."""
    items = fireball(doc, then(place(-1, 0, 0, 1.12), m), phase, ow, key + "_fire", tail=0.95)
    items += rock(doc, then(place(1.5, 0, 0, 0.86), m), phase * 360, ow, key + "_rock")
    return items


def bolt(doc, m, jitter, ow, key="bolt"):
    """A lightning bolt along +x, from x = -26 to its point at x = 27; `jitter` (0..1) shifts
    its kinks a little so that it crackles."""
    j = math.sin(2 * math.pi * jitter)
    k = math.cos(2 * math.pi * jitter)
    pts = [(-26, -6.5 + j * 0.8), (-3 + k, -9.5), (-5.5, -3.2), (14 + j, -6.8), (11.5, -1.6), (27, 2.5 + k * 0.8),
           (2 - j, 7), (4.5, 1.2 + k * 0.4), (-13, 5.5 - j * 0.6), (-10.5, -0.5), (-26, 2 + j * 0.5)]
    body = shape(m, lambda p: p.poly(pts))
    fill = grad_along(doc, key + "_f", m, [(0, BOLT["light"]), (0.45, BOLT["face"]), (1, BOLT["deep"])],
                      (0, -9), (0, 6))
    items = outlined([body], fill, OUTLINE, ow)
    s = scale_of(m)

    def inset(a, b, c, t):
        # a point just inside the top edge between a and b (c: a point below, towards the middle)
        return (a[0] + (b[0] - a[0]) * t + (c[0] - a[0]) * 0.18, a[1] + (b[1] - a[1]) * t + (c[1] - a[1]) * 0.18)

    for a, b, c, t0, t1 in ((pts[0], pts[1], pts[9], 0.12, 0.8), (pts[2], pts[3], pts[7], 0.15, 0.78)):
        q0, q1 = inset(a, b, c, t0), inset(a, b, c, t1)
        items.append(path(shape(m, lambda p, q0=q0, q1=q1: p.poly([q0, q1], close=False)), fill="none",
                          stroke="#ffffff", stroke_width=1.5 * s, stroke_linecap="round", opacity=0.9))
    return items


def bomb(doc, m, spark, ow, key="bomb"):
    """A round bomb of radius 13 at the origin with its fuse up and to the right; `spark` (0..1)
    flickers the flame on the fuse."""
    s = scale_of(m)
    items = []
    # the fuse
    fuse = shape(m, lambda p: p.M((6.5, -11)).C((9, -17), (14, -16), (13.5, -20)))
    items.append(path(fuse, fill="none", stroke=OUTLINE, stroke_width=2.4 * s + ow * 2,
                      stroke_linecap="round"))
    items.append(path(fuse, fill="none", stroke=BOMB["fuse"], stroke_width=2.4 * s, stroke_linecap="round"))
    items.append(path(fuse, fill="none", stroke="#7a5230", stroke_width=2.4 * s, stroke_linecap="butt",
                      stroke_dasharray=f"{n(1 * s)} {n(1.6 * s)}"))
    body = shape(m, lambda p: p.ellipse(0, 0, 13, 13))
    cap = shape(then(place(5.5, -10.5, 35), m), lambda p: p.poly([(-4.5, -3), (4.5, -3), (4.5, 3), (-4.5, 3)]))
    fill = doc.rgrad(key + "_f", [(0, BOMB["light"]), (0.55, BOMB["face"]), (1, BOMB["deep"])], 0.38, 0.32, 0.75)
    items += outlined([cap, body], [doc.vgrad(key + "_cap", [(0, "#ffffff"), (1, BOMB["cap"])]), fill], OUTLINE, ow)
    cx, cy = at(m, (-5, -5.5))
    items.append(ellipse(cx, cy, 4 * s, 2.6 * s, fill="#ffffff", opacity=0.55,
                         transform=f"rotate(-35 {n(cx)} {n(cy)})"))
    items.append(circle(cx + 5.5 * s, cy - 2 * s, 1.2 * s, fill="#ffffff", opacity=0.7))
    # the spark
    tx, ty = at(m, (13.5, -20.5))
    t = 2 * math.pi * spark
    r = (5.5 + 1.6 * math.sin(t)) * s
    glow = doc.rgrad(key + "_g", [(0, "#fff6b0", 0.95), (0.5, "#ffb13a", 0.55), (1, "#ff5a2a", 0)])
    items.append(circle(tx, ty, r * 1.3, fill=glow))
    items.append(path(shape(place(tx, ty, spark * 90, r), lambda p: p.smooth(
        [(math.cos(math.radians(i * 30)) * (1 if i % 2 == 0 else 0.42),
          math.sin(math.radians(i * 30)) * (1 if i % 2 == 0 else 0.42)) for i in range(12)],
        close=True, tension=0.2)), fill="#ffd84a", stroke="#ff6a2a", stroke_width=0.8 * s))
    items.append(circle(tx, ty, r * 0.32, fill="#ffffff"))
    for i in range(3):
        a = t + i * 2.1
        items.append(circle(tx + math.cos(a) * r * 1.25, ty + math.sin(a) * r * 1.25, 0.8 * s, fill="#fff3b0"))
    return items


def swirl(doc, m, turn, ow, key="swirl"):
    """Two curved arrows chasing each other round a circle of radius 10, turned by `turn`
    degrees (the picture repeats every 180)."""
    s = scale_of(m)
    items = []
    glow = doc.rgrad(key + "_g", [(0, "#ffffff", 0.9), (0.45, SWIRL["glow"], 0.6), (1, SWIRL["glow"], 0)])
    cx, cy = at(m, (0, 0))
    items.append(circle(cx, cy, 8 * s, fill=glow))
    shapes = []
    for k in range(2):
        a0 = turn + k * 180
        r_out, r_in = 12.5, 7
        pts_out = [(r_out * math.cos(math.radians(a0 + t)), r_out * math.sin(math.radians(a0 + t)))
                   for t in range(0, 121, 15)]
        pts_in = [(r_in * math.cos(math.radians(a0 + t)), r_in * math.sin(math.radians(a0 + t)))
                  for t in range(120, -1, -15)]
        ah = math.radians(a0 + 118)
        rad = ((math.cos(ah), math.sin(ah)))
        tang = (-math.sin(ah), math.cos(ah))
        mid_r = (r_out + r_in) / 2
        head = [(rad[0] * (r_out + 3.2), rad[1] * (r_out + 3.2)),
                (rad[0] * mid_r + tang[0] * 8, rad[1] * mid_r + tang[1] * 8),
                (rad[0] * (r_in - 3.2), rad[1] * (r_in - 3.2))]
        # the tail is cut at an angle, the head is a wide triangle
        body_pts = pts_out + [head[0], head[1], head[2]] + pts_in
        shapes.append(shape(m, lambda p, q=body_pts: p.poly(q)))
    fill = grad_along(doc, key + "_f", m, [(0, SWIRL["light"]), (0.5, SWIRL["face"]), (1, SWIRL["deep"])],
                      (0, -14), (0, 14))
    items += outlined(shapes, fill, OUTLINE, ow)
    for k in range(2):
        a0 = turn + k * 180
        hl = [(11 * math.cos(math.radians(a0 + t)), 11 * math.sin(math.radians(a0 + t))) for t in range(10, 81, 14)]
        items.append(path(shape(m, lambda p, q=hl: p.smooth(q)), fill="none", stroke="#ffffff",
                          stroke_width=1.2 * s, stroke_linecap="round", opacity=0.8))
    return items


def shield(doc, m, ow, key="shield"):
    """A heater shield 30 wide and 34 tall centred at the origin: a blue field in a gold rim
    with a white star."""
    outer = [(-15, -14), (0, -18), (15, -14), (14, 2), (0, 17), (-14, 2)]
    inner = [(-10.5, -10.8), (0, -13.6), (10.5, -10.8), (9.8, 0.8), (0, 11.5), (-9.8, 0.8)]
    d_out = shape(m, lambda p: p.smooth(outer, close=True, tension=0.35))
    d_in = shape(m, lambda p: p.smooth(inner, close=True, tension=0.35))
    rim = grad_along(doc, key + "_r", m, [(0, "#fff09a"), (0.5, "#ffd23a"), (1, "#e0900f")], (0, -18), (0, 17))
    field = grad_along(doc, key + "_f", m, [(0, "#7fd8ff"), (0.5, "#2f8fe8"), (1, "#1c56b8")], (0, -14), (0, 12))
    items = outlined([d_out], rim, OUTLINE, ow)
    items.append(path(d_in, fill=field, stroke="#b8700a", stroke_width=1.2 * scale_of(m)))
    s = scale_of(m)
    inside = doc.clip(key + "_in", path(d_in))
    items.append(group([path(shape(m, lambda p: p.poly([(0, -14), (12, -14), (12, 12), (0, 12)])), fill=SHADE,
                             opacity=0.22)], clip_path=inside))
    items += star(doc, then(place(0, -0.5, 0, 6.8), m), 1.3 * s, ident=key + "_star",
                  palette={"light": "#ffffff", "face": "#ffffff", "deep": "#d6ecff"})
    items.append(path(shape(m, lambda p: p.M((-12.5, -11.5)).Q((-6, -15), (0, -16))), fill="none",
                      stroke="#ffffff", stroke_width=1.6 * s, stroke_linecap="round", opacity=0.8))
    return items


def chevrons(doc, m, ow, key="chev", count=2, glow=0.0, colours=("#ffffff", "#b8f4ff", "#2fd4ff", "#1a9ae0")):
    """Arrow heads pointing along +x, each 14 long and 20 tall, 9 apart, centred on x = 0;
    cyan like the booster pad's arrows unless told."""
    s = scale_of(m)
    shapes = []
    for i in range(count):
        x = i * 9 - (count - 1) * 4.5 - 6
        pts = [(x, -10), (x + 6, -10), (x + 14, 0), (x + 6, 10), (x, 10), (x + 8, 0)]
        shapes.append(shape(m, lambda p, q=pts: p.poly(q)))
    fill = grad_along(doc, key + "_f", m, [(0, colours[0]), (0.3, colours[1]), (0.65, colours[2]), (1, colours[3])],
                      (0, -10), (0, 10))
    items = []
    if glow:
        items.append(group([path(d, fill="#ffffff", stroke="#ffffff", stroke_width=4 * s, opacity=glow)
                            for d in shapes], filter=doc.blur(key + "_blur", 2.5 * s)))
    for d in shapes:
        items += outlined([d], fill, OUTLINE, ow)
    return items


def streak(x0, x1, y, width, colour, opacity=None):
    """A speed line, round at its front end and thinning away behind."""
    w = width / 2
    d = (f"M{n(x1)} {n(y - w)} C{n(x1 + w * 1.3)} {n(y - w)} {n(x1 + w * 1.3)} {n(y + w)} {n(x1)} {n(y + w)} "
         f"L{n(x0)} {n(y + w * 0.15)} L{n(x0)} {n(y - w * 0.15)} Z")
    return path(d, fill=colour, opacity=opacity)
