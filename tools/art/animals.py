#!/usr/bin/env python3
"""Builds the animals' SVG art from part descriptions and per-frame poses.

Every animal is a small rig: a body blob, four legs solved with two-bone IK, a head with its own
features (ears, snout, eyes, mouth, mane ...), a tail and extras (spikes, wool, wings, scutes).
A pose moves the rig (body bob and tilt, foot targets, ear/tail/wing angles); a look colours it
(player, rival, stunned, burnt, silhouette) and adds effects (scarf, stars, smoke).

Outputs, under the art folder (default: <repo>/art):
  Animals/<name>/run_0..3.svg              the player's gallop
  Animals/<name>/run_blue_0..3.svg         rival: blue team scarf, cooler tint
  Animals/<name>/run_choang_0..3.svg       stunned: spiral eyes, circling stars, wobble
  Animals/<name>/run_choang_blue_0..3.svg  stunned rival
  Animals/<name>/run_black_0..3.svg        burnt: soot body, white eyes, smoke
  Animals/Shadows/<name>.svg, <name>_blue.svg   speed-trail silhouettes (also dog2, lion2)
  Animals/Portraits/<name>.svg             large standing portrait for the shop

Run frames are 100 x 90 logical px; every state of one animal shares one placement, so the feet
stay on the bottom baseline and the animal does not jump when its state changes.

  python3 tools/art/animals.py                 write everything
  python3 tools/art/animals.py --only dog cat  write some animals
  python3 tools/art/animals.py --check         exit 1 if any file on disk differs from the output
"""

import argparse
import math
import os
import sys
from contextlib import contextmanager

from svgkit import mat_mul

# ----------------------------------------------------------------------------------------------
# Colours

def _rgb(h):
    h = h.lstrip('#')
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def _hex(rgb):
    return '#%02X%02X%02X' % tuple(max(0, min(255, round(v))) for v in rgb)


def mix(a, b, t):
    """Colour a moved a fraction t towards colour b."""
    ra, rb = _rgb(a), _rgb(b)
    return _hex([x + (y - x) * t for x, y in zip(ra, rb)])


def luma(c):
    r, g, b = _rgb(c)
    return (0.299 * r + 0.587 * g + 0.114 * b) / 255.0


def cool(c):
    """The rivals' tint: a little bluer and a little less saturated, same lightness class."""
    r, g, b = _rgb(c)
    grey = 0.299 * r + 0.587 * g + 0.114 * b
    r, g, b = [v + (grey - v) * 0.12 for v in (r, g, b)]
    return mix(_hex((r, g, b)), '#86B4FF', 0.13)


def soot(c):
    """Burnt look: every colour becomes a charcoal grey that keeps a hint of its lightness."""
    return mix('#1E1B1D', '#5E575A', luma(c) ** 1.4)


# ----------------------------------------------------------------------------------------------
# 2D affine maths (SVG matrix order: a b c d e f)

IDENT = (1.0, 0.0, 0.0, 1.0, 0.0, 0.0)


def translate(x, y):
    return (1.0, 0.0, 0.0, 1.0, float(x), float(y))


def rotate(deg, cx=0.0, cy=0.0):
    r = math.radians(deg)
    co, si = math.cos(r), math.sin(r)
    m = (co, si, -si, co, 0.0, 0.0)
    if cx or cy:
        return mat_mul(translate(cx, cy), mat_mul(m, translate(-cx, -cy)))
    return m


def scale(sx, sy=None):
    return (float(sx), 0.0, 0.0, float(sx if sy is None else sy), 0.0, 0.0)


def _inverse(m):
    a, b, c, d, e, f = m
    det = a * d - b * c
    ia, ib, ic, id_ = d / det, -b / det, -c / det, a / det
    return (ia, ib, ic, id_, -(ia * e + ic * f), -(ib * e + id_ * f))


def apply(m, p):
    a, b, c, d, e, f = m
    x, y = p
    return (a * x + c * y + e, b * x + d * y + f)


def mat_scale(m):
    return math.sqrt(abs(m[0] * m[3] - m[1] * m[2]))


def chain(*ms):
    out = IDENT
    for m in ms:
        out = mat_mul(out, m)
    return out


def add(p, q):
    return (p[0] + q[0], p[1] + q[1])


def sub(p, q):
    return (p[0] - q[0], p[1] - q[1])


def mulp(p, k):
    return (p[0] * k, p[1] * k)


def lerp(a, b, t):
    return a + (b - a) * t


def polar(r, deg):
    a = math.radians(deg)
    return (r * math.cos(a), r * math.sin(a))


# ----------------------------------------------------------------------------------------------
# Paths: lists of segments in local coordinates, transformed to output coordinates on emit.

class Path:
    def __init__(self):
        self.segs = []

    def M(self, p):
        self.segs.append(('M', [p]))
        return self

    def L(self, p):
        self.segs.append(('L', [p]))
        return self

    def C(self, c1, c2, p):
        self.segs.append(('C', [c1, c2, p]))
        return self

    def Q(self, c, p):
        self.segs.append(('Q', [c, p]))
        return self

    def Z(self):
        self.segs.append(('Z', []))
        return self

    def extend(self, other):
        self.segs.extend(other.segs)
        return self

    def points(self):
        for _, pts in self.segs:
            yield from pts


def fmt(v):
    s = '%.2f' % v
    if '.' in s:
        s = s.rstrip('0').rstrip('.')
    return '0' if s in ('-0', '') else s


def ellipse_path(cx, cy, rx, ry, rot=0.0):
    k = 0.5523
    m = chain(translate(cx, cy), rotate(rot))
    P = lambda x, y: apply(m, (x, y))
    return (Path().M(P(rx, 0))
            .C(P(rx, k * ry), P(k * rx, ry), P(0, ry))
            .C(P(-k * rx, ry), P(-rx, k * ry), P(-rx, 0))
            .C(P(-rx, -k * ry), P(-k * rx, -ry), P(0, -ry))
            .C(P(k * rx, -ry), P(rx, -k * ry), P(rx, 0)).Z())


def circle_path(cx, cy, r):
    return ellipse_path(cx, cy, r, r)


def blob_path(cx, cy, front, back, top, bottom, rot=0.0, k=(0.5523, 0.5523, 0.5523, 0.5523)):
    """An egg: four quarter-arcs with their own radii (front = +x). k sets each quarter's
    roundness (top-front, front-bottom, bottom-back, back-top); lower is pointier."""
    m = chain(translate(cx, cy), rotate(rot))
    P = lambda x, y: apply(m, (x, y))
    k1, k2, k3, k4 = k
    return (Path().M(P(0, -top))
            .C(P(k1 * front, -top), P(front, -k1 * top), P(front, 0))
            .C(P(front, k2 * bottom), P(k2 * front, bottom), P(0, bottom))
            .C(P(-k3 * back, bottom), P(-back, k3 * bottom), P(-back, 0))
            .C(P(-back, -k4 * top), P(-k4 * back, -top), P(0, -top)).Z())


def smooth_path(pts, closed=False, tension=1.0):
    """Catmull-Rom spline through pts as cubic Beziers."""
    n = len(pts)
    p = Path().M(pts[0])
    last = n if closed else n - 1
    for i in range(last):
        p0 = pts[(i - 1) % n] if (closed or i > 0) else pts[i]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if (closed or i + 2 < n) else pts[(i + 1) % n]
        c1 = add(p1, mulp(sub(p2, p0), tension / 6.0))
        c2 = sub(p2, mulp(sub(p3, p1), tension / 6.0))
        p.C(c1, c2, p2)
    if closed:
        p.Z()
    return p


def poly_path(pts, closed=True):
    p = Path().M(pts[0])
    for q in pts[1:]:
        p.L(q)
    if closed:
        p.Z()
    return p


def star_path(cx, cy, r, rot=0.0, points=5, inner=0.48):
    pts = []
    for i in range(points * 2):
        rr = r if i % 2 == 0 else r * inner
        pts.append(add((cx, cy), polar(rr, rot - 90 + i * 180.0 / points)))
    return poly_path(pts)


def spiral_points(cx, cy, r, turns=2.25, rot=0.0, n=36):
    pts = []
    for i in range(n + 1):
        t = i / n
        pts.append(add((cx, cy), polar(r * (0.08 + 0.92 * t), rot + 360 * turns * t)))
    return pts


def scallop_path(cx, cy, rx, ry, bumps, depth, phase=0.0, rot=0.0, a0=0.0, a1=360.0,
                 closed=True):
    """A cloud/wool/mane outline: round bumps along an ellipse (from angle a0 to a1)."""
    m = chain(translate(cx, cy), rotate(rot))
    P = lambda x, y: apply(m, (x, y))
    span = a1 - a0
    p = Path()
    prev = None
    for i in range(bumps + 1):
        a = math.radians(a0 + span * i / bumps + phase)
        pt = (rx * math.cos(a), ry * math.sin(a))
        if prev is None:
            p.M(P(*pt))
        else:
            mid_a = math.radians(a0 + span * (i - 0.5) / bumps + phase)
            out = (1.0 + depth)
            ctrl = (rx * out * math.cos(mid_a), ry * out * math.sin(mid_a))
            # two control points pushed outward make a round bump
            c1 = lerp_pt(prev, ctrl, 0.9)
            c2 = lerp_pt(pt, ctrl, 0.9)
            p.C(P(*c1), P(*c2), P(*pt))
        prev = pt
    if closed:
        p.Z()
    return p


def lerp_pt(a, b, t):
    return (lerp(a[0], b[0], t), lerp(a[1], b[1], t))


# ----------------------------------------------------------------------------------------------
# Canvas: emits absolute-coordinate SVG and keeps the bounding box of what it drew.

class BBox:
    def __init__(self):
        self.x0 = self.y0 = math.inf
        self.x1 = self.y1 = -math.inf

    def add(self, p, pad=0.0):
        self.x0 = min(self.x0, p[0] - pad)
        self.y0 = min(self.y0, p[1] - pad)
        self.x1 = max(self.x1, p[0] + pad)
        self.y1 = max(self.y1, p[1] + pad)

    def union(self, o):
        self.x0, self.y0 = min(self.x0, o.x0), min(self.y0, o.y0)
        self.x1, self.y1 = max(self.x1, o.x1), max(self.y1, o.y1)

    @property
    def w(self):
        return self.x1 - self.x0

    @property
    def h(self):
        return self.y1 - self.y0


class Canvas:
    """Drawing in design units (y down, ground at y = 0); `root` maps design units to the
    picture's pixels. `mono`, when set, paints every fill and stroke in that one colour."""

    def __init__(self, root=IDENT, mono=None, ids='c'):
        self.root = root
        self.id_prefix = ids  # keeps ids unique when several canvases share one document
        self.stack = [IDENT]
        self.out = []
        self.box = BBox()  # in design units, strokes included
        self.mono = mono
        self._ids = 0
        self.shift = (0.0, 0.0)  # design-space offset applied after the local transform

    # -- transforms
    @contextmanager
    def at(self, m):
        self.stack.append(mat_mul(self.stack[-1], m))
        try:
            yield
        finally:
            self.stack.pop()

    @contextmanager
    def shifted(self, dx, dy):
        old = self.shift
        self.shift = (old[0] + dx, old[1] + dy)
        try:
            yield
        finally:
            self.shift = old

    def design(self):
        return mat_mul(translate(*self.shift), self.stack[-1])

    # -- groups
    def new_id(self, prefix):
        self._ids += 1
        return '%s%d' % (prefix, self._ids)

    @contextmanager
    def group(self, **attrs):
        if self.mono:
            attrs.pop('opacity', None)
        a = ''.join(' %s="%s"' % (k.replace('_', '-'), v) for k, v in attrs.items())
        self.out.append('<g%s>' % a)
        try:
            yield
        finally:
            self.out.append('</g>')

    @contextmanager
    def clip(self, path):
        cid = self.new_id(self.id_prefix)
        self.out.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, self._d(path, False)))
        self.out.append('<g clip-path="url(#%s)">' % cid)
        try:
            yield
        finally:
            self.out.append('</g>')

    # -- shapes
    def _d(self, path, track=True, pad=0.0, dm=None):
        """Path data in picture pixels; dm maps the path to design units (default: the current
        transform). Tracked points grow the bounding box."""
        dm = self.design() if dm is None else dm
        fm = mat_mul(self.root, dm)
        parts = []
        for op, pts in path.segs:
            coords = []
            for p in pts:
                if track:
                    self.box.add(apply(dm, p), pad)
                q = apply(fm, p)
                coords.append('%s %s' % (fmt(q[0]), fmt(q[1])))
            parts.append(op + ' '.join(coords))
        return ''.join(parts)

    def path(self, path, fill='none', stroke=None, sw=0.0, opacity=None, track=True):
        """sw is in local units; it scales with the transform like the shape does."""
        k = mat_scale(self.stack[-1])
        pad = (sw * k / 2.0) if stroke else 0.0
        d = self._d(path, track, pad)
        if self.mono:
            fill = self.mono if fill != 'none' else 'none'
            stroke = self.mono if stroke else None
            opacity = None
        a = ['d="%s"' % d, 'fill="%s"' % fill]
        if stroke:
            a.append('stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"'
                     % (stroke, fmt(sw * k * mat_scale(self.root))))
        if opacity is not None:
            a.append('opacity="%s"' % fmt(opacity))
        self.out.append('<path %s/>' % ' '.join(a))

    def line(self, pts, stroke, sw, smooth=False, **kw):
        p = smooth_path(pts) if smooth and len(pts) > 2 else poly_path(pts, closed=False)
        self.path(p, stroke=stroke, sw=sw, **kw)

    def toon(self, path, fill, ol, ow, off=(-1.6, -2.8), hl=None, track=True):
        """A filled shape with a cel-shaded rim away from the light, details (hl) drawn inside
        it, and an outline. off is the light's offset in design units."""
        if self.mono:
            self.path(path, fill=fill, stroke=ol, sw=ow, track=track)
            return
        self.path(path, fill=fill, track=track)
        with self.clip(path):
            if hl:
                hl()
            # the rim: everything of the shape outside a copy moved towards the light
            pts = [apply(self.design(), p) for p in path.points()]
            x0 = min(p[0] for p in pts) - 20
            x1 = max(p[0] for p in pts) + 20
            y0 = min(p[1] for p in pts) - 20
            y1 = max(p[1] for p in pts) + 20
            rect = poly_path([(x0, y0), (x1, y0), (x1, y1), (x0, y1)])
            d_rect = self._d(rect, False, dm=IDENT)
            with self.shifted(*off):
                d_in = self._d(path, False)
            self.out.append('<path d="%s%s" fill="%s" fill-rule="evenodd" opacity="0.24"/>'
                            % (d_rect, d_in, SHADE_TO))
        self.path(path, stroke=ol, sw=ow, track=False)

    def text(self):
        return '\n'.join(self.out)


# ----------------------------------------------------------------------------------------------
# Poses. Foot targets are (dx, lift) in units of the leg's reach: dx from the leg's rest attach
# point along x, lift above the ground. bob is down-positive, tilt is clockwise (nose down).

class Pose:
    def __init__(self, frame=0, bob=0.0, tilt=0.0, sway=0.0, feet=None, head=0.0, ear=0.0,
                 tail=0.0, wing=0.0, phase=0.0, squash=1.0):
        self.frame = frame
        self.bob, self.tilt, self.sway = bob, tilt, sway
        self.feet = feet or {}
        self.head, self.ear, self.tail, self.wing = head, ear, tail, wing
        self.phase = phase      # 0..1 around the loop, for secondary motion (hair, scarf, smoke)
        self.squash = squash    # body height factor (1 = rest)


def gait_gallop():
    """A rotary gallop in four keys: gathered, hind push, flight, front landing."""
    keys = [
        # bob  tilt  fn            ff            hn            hf            head ear tail
        (1.6,  2.0, (-0.30, 0.00), (-0.12, 0.14), (0.36, 0.00), (0.48, 0.10), 2,  -8,  10),
        (-0.6, -4.5, (0.42, 0.36), (0.28, 0.46), (-0.20, 0.00), (-0.04, 0.00), -3, 2, -4),
        (-3.2, -1.0, (0.62, 0.22), (0.50, 0.34), (-0.56, 0.28), (-0.44, 0.18), -1, 12, -14),
        (-0.8, 4.0, (0.16, 0.00), (0.32, 0.06), (-0.22, 0.48), (-0.02, 0.50), 3,  4,   2),
    ]
    return [Pose(i, bob=k[0], tilt=k[1], feet=dict(fn=k[2], ff=k[3], hn=k[4], hf=k[5]),
                 head=k[6], ear=k[7], tail=k[8], phase=i / 4.0) for i, k in enumerate(keys)]


def gait_bound():
    """Rabbit hop: hind feet together, front feet together, a big flight."""
    keys = [
        (2.4,  3.0, (-0.12, 0.00), (-0.04, 0.00), (0.40, 0.00), (0.46, 0.00), 3, -10, 6),
        (-1.0, -9.0, (0.40, 0.40), (0.32, 0.44), (-0.44, 0.02), (-0.38, 0.02), -4, 6, -6),
        (-4.6, -3.0, (0.56, 0.26), (0.48, 0.30), (-0.52, 0.36), (-0.46, 0.32), -2, 16, -10),
        (-1.2, 6.0, (0.14, 0.00), (0.22, 0.02), (-0.06, 0.52), (0.02, 0.52), 4, 6, 2),
    ]
    return [Pose(i, bob=k[0], tilt=k[1], feet=dict(fn=k[2], ff=k[3], hn=k[4], hf=k[5]),
                 head=k[6], ear=k[7], tail=k[8], phase=i / 4.0) for i, k in enumerate(keys)]


def _cycle_foot(phase, reach, lift):
    """A foot over one stride: stance sweeps from +reach to -reach, swing returns it lifted."""
    phase %= 1.0
    if phase < 0.5:
        return (reach * (1 - 4 * phase), 0.0)
    s = (phase - 0.5) * 2
    return (-reach + 2 * reach * s, lift * math.sin(math.pi * s))


def gait_trot(reach=0.34, lift=0.5, bob=1.4, tilt=1.5, wiggle=3.0):
    """Diagonal pairs (crocodile, hedgehog scurry). Offsets by quarter cycles so each of the
    four frames has a different stance."""
    poses = []
    for i in range(4):
        ph = i / 4.0 + 0.125
        feet = dict(fn=_cycle_foot(ph, reach, lift), hf=_cycle_foot(ph + 0.04, reach, lift),
                    ff=_cycle_foot(ph + 0.5, reach, lift), hn=_cycle_foot(ph + 0.54, reach, lift))
        w = math.sin(2 * math.pi * ph * 2)
        poses.append(Pose(i, bob=bob * w, tilt=tilt * math.cos(2 * math.pi * ph), feet=feet,
                          head=-1.5 * w, ear=6 * w, tail=wiggle * math.sin(2 * math.pi * ph),
                          phase=i / 4.0))
    return poses


def gait_biped():
    """Chicken run: the legs alternate, the body bobs twice per cycle, wings flap."""
    poses = []
    for i in range(4):
        ph = i / 4.0
        feet = dict(hn=_cycle_foot(ph, 0.42, 0.55), hf=_cycle_foot(ph + 0.5, 0.42, 0.55))
        up = math.cos(2 * math.pi * ph * 2)  # 1 at contacts (0, .5), -1 at passing
        poses.append(Pose(i, bob=-2.2 * up, tilt=1.5 + 1.5 * up, feet=feet, head=-3 * up,
                          ear=0, tail=-6 * up, wing=(-38 if i % 2 == 0 else 16),
                          phase=ph))
    return poses


GAITS = dict(gallop=gait_gallop, bound=gait_bound, trot=gait_trot, biped=gait_biped,
             scurry=lambda: gait_trot(reach=0.55, lift=0.7, bob=1.2, tilt=1.0, wiggle=0))


def pose_dizzy():
    """Stunned: feet planted wide, the body rocks, the head wobbles the other way."""
    out = []
    for i in range(4):
        s = [0.0, 1.0, 0.0, -1.0][i]
        c = [1.0, 0.0, -1.0, 0.0][i]
        feet = dict(fn=(0.14 + 0.04 * s, 0.0), ff=(0.26, 0.0), hn=(-0.16 + 0.04 * s, 0.0),
                    hf=(-0.02, 0.0))
        out.append(Pose(i, bob=0.8 + 0.8 * abs(c), tilt=3.5 * s, sway=1.6 * s, feet=feet,
                        head=-7 * s, ear=10 * c, tail=-8 * s, wing=30, phase=i / 4.0,
                        squash=1.0 - 0.02 * abs(c)))
    return out


def pose_burnt():
    """Burnt: stiff, legs locked, a small shiver; smoke does the moving."""
    out = []
    for i in range(4):
        j = [1.0, -1.0, 0.6, -0.6][i]
        feet = dict(fn=(0.10, 0.0), ff=(0.22, 0.0), hn=(-0.12, 0.0), hf=(0.0, 0.0))
        out.append(Pose(i, bob=0.3 * abs(j), tilt=0.6 * j, sway=0.5 * j, feet=feet, head=2.0,
                        ear=18, tail=20, wing=40, phase=i / 4.0, squash=0.98))
    return out


def pose_stand():
    feet = dict(fn=(0.12, 0.0), ff=(0.24, 0.0), hn=(-0.10, 0.0), hf=(0.04, 0.0))
    return Pose(0, bob=0.0, tilt=-1.0, feet=feet, head=-6.0, ear=-6, tail=10, wing=-10,
                phase=0.1)


# ----------------------------------------------------------------------------------------------
# Looks: how a pose is painted.

class Look:
    def __init__(self, state='run', rival=False, mono=None, portrait=False, fit=False):
        self.state = state          # run, dizzy, burnt, stand
        self.rival = rival
        self.mono = mono            # silhouette colour, or None
        self.portrait = portrait
        self.fit = fit              # measuring for placement: effects are left out

    @property
    def burnt(self):
        return self.state == 'burnt'

    @property
    def effects(self):
        return self.mono is None and not self.fit


# ----------------------------------------------------------------------------------------------
# Palettes

OUTLINE = '#2A1A2E'
SHADE_TO = '#3B2458'      # shades lean violet rather than grey: livelier on bright fills
FIXED = dict(white='#FFFFFF', pupil='#24161D', mouth='#7A2236', tongue='#F2728C',
             tooth='#FFFFFF', blush='#FF7E9A')
SCARF = dict(scarf='#2F7BEA', scarf_s='#1C56B8', scarf_ol='#0F2A5C')
STAR = dict(star='#FFD93B', star_s='#F5A623')
SOOT_OL = '#110D0F'


class Pal(dict):
    """Colour lookups; k + '_s' is the shade of colour k."""

    def __missing__(self, key):
        if key.endswith('_s') and key[:-2] in self:
            return mix(self[key[:-2]], SHADE_TO, 0.24)
        raise KeyError(key)


def palette(A, look):
    pal = Pal()
    for k, v in A['pal'].items():
        if look.burnt:
            v = soot(v)
        elif look.rival:
            v = cool(v)
        pal[k] = v
    pal['ol'] = SOOT_OL if look.burnt else A['pal'].get('ol', OUTLINE)
    for k, v in FIXED.items():
        pal.setdefault(k, v)
    if look.burnt:
        pal['mouth'] = '#0B0809'
        pal['tongue'] = '#5A3A40'
    pal.update(SCARF)
    pal.update(STAR)
    pal['far'] = mix(pal['main'], SHADE_TO, 0.32)
    return pal


# ----------------------------------------------------------------------------------------------
# The rig

def ik(a, t, l1, l2, bend):
    """Knee point of a two-bone limb from a to t. bend > 0 puts the joint forward (+x)."""
    dx, dy = t[0] - a[0], t[1] - a[1]
    d = math.hypot(dx, dy)
    d = min(max(d, abs(l1 - l2) + 1e-3), l1 + l2 - 1e-3)
    base = math.atan2(dy, dx)
    cos_a = (l1 * l1 + d * d - l2 * l2) / (2 * l1 * d)
    ang = math.acos(max(-1.0, min(1.0, cos_a)))
    # with the leg pointing down (base ~ 90 deg) a smaller angle points forward
    ang = base - ang if bend > 0 else base + ang
    knee = (a[0] + l1 * math.cos(ang), a[1] + l1 * math.sin(ang))
    to = sub(t, knee)
    n = math.hypot(*to) or 1.0
    foot = add(knee, mulp(to, l2 / n))
    return knee, foot


class Rig:
    """One animal in one pose and look, drawn onto a canvas."""

    def __init__(self, A, pose, look, cv):
        self.A, self.pose, self.look, self.cv = A, pose, look, cv
        self.pal = palette(A, look)
        self.ow = A['ow']           # outline width in design units (set by the fitter)
        b = A['body']
        self.bc = b['c']
        p = pose
        self.Mb = chain(translate(p.sway, p.bob), rotate(p.tilt, *self.bc),
                        translate(self.bc[0], self.bc[1] * (1 - p.squash)),
                        scale(1.0, p.squash))
        h = A['head']
        hp = add(self.bc, h['pos'])
        self.Mh = chain(self.Mb, translate(*hp), rotate(p.head + h.get('rot', 0.0)))

    # -- helpers for features
    def body_space(self):
        return self.cv.at(chain(self.Mb, translate(*self.bc)))

    def head_space(self):
        return self.cv.at(self.Mh)

    def body_path(self):
        b = self.A['body']
        if 'path' in b:
            return b['path'](self)
        return blob_path(0, 0, b['front'], b['back'], b['top'], b['bottom'], b.get('rot', 0.0),
                         b.get('k', (0.5523,) * 4))

    def head_path(self):
        h = self.A['head']
        return blob_path(0, 0, h['front'], h['back'], h['top'], h['bottom'], 0.0,
                         h.get('k', (0.5523,) * 4))

    def features(self, layer, inline=False):
        """Draws the animal's features of one layer. Inline layers (body_detail, head_detail)
        run inside their shape's clip and space; the others get their own space."""
        head = layer in ('head_back', 'face')
        for f in self.A['features']:
            if f['layer'] != layer:
                continue
            params = {k: v for k, v in f.items() if k not in ('kind', 'layer')}
            if inline:
                FEATURES[f['kind']](self, **params)
                continue
            with (self.head_space() if head else self.body_space()):
                FEATURES[f['kind']](self, **params)

    # -- legs
    def leg(self, key):
        A, cv, pal, ow = self.A, self.cv, self.pal, self.ow
        legs = A['legs']
        limb = legs['front' if key[0] == 'f' else 'hind']
        near = key[1] == 'n'
        at = limb['at'] if near else add(limb['at'], legs.get('far_off', (-3.0, -1.0)))
        rest = add(self.bc, at)
        attach = apply(self.Mb, rest)
        l1, l2 = limb['l1'], limb['l2']
        reach = l1 + l2
        dx, lift = self.pose.feet[key]
        foot_h = limb['r']  # the ankle sits one foot radius above the ground
        target = (rest[0] + dx * reach, -lift * reach - foot_h)
        bend = limb.get('bend', 1 if key[0] == 'f' else -1)
        knee, ankle = ik(attach, target, l1, l2, bend)
        col = pal[limb.get('col', 'main')] if near else pal['far']
        fcol_key = limb.get('foot_col', limb.get('col', 'main'))
        fcol = pal[fcol_key] if near else mix(pal[fcol_key], SHADE_TO, 0.32)
        seg = math.degrees(math.atan2(ankle[1] - knee[1], ankle[0] - knee[0]))
        lifted = min(1.0, max(0.0, (-ankle[1] - foot_h) / (0.25 * reach)))
        fang = (seg - 90.0) * 0.6 * lifted
        foot = FEET[limb['foot']]
        w1, w2 = limb['w1'], limb['w2']
        # outline pass, then fill pass: the limb reads as one outlined shape
        cv.line([attach, knee], pal['ol'], w1 + 2 * ow)
        cv.line([knee, ankle], pal['ol'], w2 + 2 * ow)
        foot(self, ankle, fang, limb, fcol, outline=True)
        cv.line([attach, knee], col, w1)
        cv.line([knee, ankle], col, w2)
        foot(self, ankle, fang, limb, fcol, outline=False)

    # -- the whole animal
    def draw(self):
        A, cv, pal, look = self.A, self.cv, self.pal, self.look
        # a biped has only hind legs; every pose names all four feet
        legs = [k for k in ('hf', 'ff', 'hn', 'fn')
                if ('front' if k[0] == 'f' else 'hind') in A['legs']]
        for k in legs[:len(legs) // 2]:
            self.leg(k)
        self.features('behind')
        for k in legs[len(legs) // 2:]:
            self.leg(k)
        with self.body_space():
            body = self.body_path()
            b = A['body']
            cv.toon(body, pal[b.get('col', 'main')], pal['ol'],
                    self.ow, hl=lambda: self.features('body_detail', inline=True))
        self.features('over_body')
        dizzy = look.effects and look.state == 'dizzy'
        self.features('head_back')
        if dizzy:
            fx_stars(self, front=False)
        with self.head_space():
            hcol = A['head'].get('col', 'main')
            cv.toon(self.head_path(), pal[hcol], pal['ol'], self.ow,
                    hl=lambda: self.features('head_detail', inline=True))
        self.features('face')
        if look.rival and look.effects and not look.burnt:
            fx_scarf(self)
        if look.effects and look.burnt:
            fx_frizz(self)
            fx_smoke(self)
        if dizzy:
            fx_stars(self, front=True)


# ----------------------------------------------------------------------------------------------
# Feet: fn(rig, ankle, angle, limb, colour, outline) in design space.

def _foot_shape(rig, ankle, ang, limb, col, outline, path):
    cv, ow = rig.cv, rig.ow
    with cv.at(chain(translate(*ankle), rotate(ang))):
        if outline:
            cv.path(path, fill=rig.pal['ol'], stroke=rig.pal['ol'], sw=2 * ow)
        else:
            cv.path(path, fill=col)


def foot_paw(rig, ankle, ang, limb, col, outline):
    r = limb['r']
    _foot_shape(rig, ankle, ang, limb, col, outline,
                blob_path(r * 0.35, 0.0, r * 1.05, r * 0.85, r * 0.85, r * 1.0))
    if not outline and not rig.cv.mono:
        cv = rig.cv
        with cv.at(chain(translate(*ankle), rotate(ang))):
            for tx in (0.55, 0.95):
                cv.line([(r * tx, r * 0.35), (r * tx, r * 0.95)], rig.pal['ol'], rig.ow * 0.55)


def foot_hoof(rig, ankle, ang, limb, col, outline):
    r = limb['r']
    cv = rig.cv
    if outline:
        return
    with cv.at(chain(translate(*ankle), rotate(ang))):
        hoof = Path().M((-r * 0.85, -r * 0.2)).L((r * 0.85, -r * 0.2)) \
            .C((r * 1.05, r * 0.3), (r * 1.15, r * 0.9), (r * 1.1, r * 1.0)) \
            .L((-r * 0.9, r * 1.0)).C((-r * 0.95, r * 0.5), (-r * 0.95, r * 0.2),
                                      (-r * 0.85, -r * 0.2)).Z()
        cv.toon(hoof, rig.pal['hoof'], rig.pal['ol'], rig.ow,
                off=(-0.8, -1.2))


def foot_bird(rig, ankle, ang, limb, col, outline):
    r = limb['r']
    cv = rig.cv
    toes = [(r * 1.9, r * 0.9), (r * 1.3, r * 1.0), (-r * 1.1, r * 0.8)]
    with cv.at(chain(translate(*ankle), rotate(ang))):
        for t in toes:
            if outline:
                cv.line([(0, 0), t], rig.pal['ol'], limb['w2'] * 0.9 + 2 * rig.ow)
            else:
                cv.line([(0, 0), t], col, limb['w2'] * 0.9)


def foot_big(rig, ankle, ang, limb, col, outline):
    r = limb['r']
    _foot_shape(rig, ankle, ang * 0.5, limb, col, outline,
                blob_path(r * 0.9, 0.0, r * 1.7, r * 0.8, r * 0.8, r * 1.0,
                          k=(0.6, 0.6, 0.55, 0.55)))


def foot_claw(rig, ankle, ang, limb, col, outline):
    r = limb['r']
    cv = rig.cv
    _foot_shape(rig, ankle, ang, limb, col, outline,
                blob_path(r * 0.3, 0.0, r * 1.1, r * 0.8, r * 0.8, r * 1.0))
    if not outline:
        with cv.at(chain(translate(*ankle), rotate(ang))):
            for i, tx in enumerate((0.7, 1.05, 1.35)):
                claw = poly_path([(r * (tx - 0.28), r * 0.55), (r * (tx + 0.42), r * 0.95),
                                  (r * (tx - 0.1), r * 1.0)])
                cv.path(claw, fill=rig.pal['tooth'] if not rig.look.burnt else '#BDB6B8',
                        stroke=rig.pal['ol'], sw=rig.ow * 0.6)


def foot_stump(rig, ankle, ang, limb, col, outline):
    r = limb['r']
    cv = rig.cv
    _foot_shape(rig, ankle, ang, limb, col, outline,
                blob_path(r * 0.2, 0.1 * r, r * 1.15, r * 1.05, r * 0.7, r * 0.9,
                          k=(0.7, 0.75, 0.75, 0.7)))
    if not outline and not cv.mono:
        with cv.at(chain(translate(*ankle), rotate(ang))):
            for tx in (0.1, 0.6, 1.05):
                cv.path(ellipse_path(r * tx, r * 0.72, r * 0.22, r * 0.16),
                        fill=rig.pal.get('nail', '#FFF4F0'))


FEET = dict(paw=foot_paw, hoof=foot_hoof, bird=foot_bird, big=foot_big, claw=foot_claw,
            stump=foot_stump)


# ----------------------------------------------------------------------------------------------
# Shape helpers for features

def bend_chain(base, angle, seg, n, curl, wave=0.0, phase=0.0):
    """Centre line that starts at base heading `angle` and turns `curl` degrees per segment;
    `wave` (degrees) adds a travelling undulation driven by phase 0..1."""
    pts = [base]
    for i in range(n):
        a = angle + curl * i + wave * math.sin(2 * math.pi * (phase - i / max(n, 1)))
        pts.append(add(pts[-1], polar(seg, a)))
    return pts


def tube_path(pts, widths, tip=True):
    """A tapered tube around a centre line; widths per point (full width)."""
    left, right = [], []
    n = len(pts)
    for i, p in enumerate(pts):
        a = pts[max(0, i - 1)]
        b = pts[min(n - 1, i + 1)]
        tx, ty = b[0] - a[0], b[1] - a[1]
        ln = math.hypot(tx, ty) or 1.0
        nx, ny = -ty / ln, tx / ln
        w = widths[i] / 2.0
        left.append((p[0] + nx * w, p[1] + ny * w))
        right.append((p[0] - nx * w, p[1] - ny * w))
    outline = left
    if tip:
        a, b = pts[-2], pts[-1]
        d = sub(b, a)
        ln = math.hypot(*d) or 1.0
        outline = left + [add(b, mulp(d, widths[-1] * 0.5 / ln + 0.01))]
    outline = outline + right[::-1]
    return smooth_path(outline, closed=True)


def ribbon_path(pts, widths):
    """A cloth strip along a centre line with a forked (swallow-tail) end."""
    left, right = [], []
    n = len(pts)
    for i, p in enumerate(pts):
        a = pts[max(0, i - 1)]
        b = pts[min(n - 1, i + 1)]
        tx, ty = b[0] - a[0], b[1] - a[1]
        ln = math.hypot(tx, ty) or 1.0
        nx, ny = -ty / ln, tx / ln
        w = widths[i] / 2.0
        left.append((p[0] + nx * w, p[1] + ny * w))
        right.append((p[0] - nx * w, p[1] - ny * w))
    d = sub(pts[-1], pts[-2])
    ln = math.hypot(*d) or 1.0
    notch = sub(pts[-1], mulp(d, widths[-1] * 0.55 / ln))
    return poly_path(left + [notch] + right[::-1])


def taper(n, w0, w1, power=1.0):
    return [w0 + (w1 - w0) * (i / max(n - 1, 1)) ** power for i in range(n)]


def teardrop(length, width, point=0.0):
    """Teardrop hanging from (0, 0) along +y: narrow at the top, round at the bottom."""
    w = width / 2.0
    return (Path().M((-w * 0.35, 0)).C((-w * 0.9, length * 0.25), (-w * 1.05, length * 0.8),
                                        (-w * 0.3 + point, length))
            .C((w * 0.3 + point, length * 1.08), (w * 1.1, length * 0.75), (w * 0.9, length * 0.35))
            .C((w * 0.75, length * 0.1), (w * 0.5, 0), (w * 0.35, 0)).Z())


# ----------------------------------------------------------------------------------------------
# Features: fn(rig, **params), drawn in body space (origin at the body centre) or head space.

def f_eye(rig, at, r, iris=None, brow=(0.0, 0.0)):
    cv, pal, look, ow = rig.cv, rig.pal, rig.look, rig.ow
    x, y = at
    sclera = ellipse_path(x, y, r * 0.84, r)
    if look.burnt:
        if rig.pose.frame == 2:
            cv.line([(x - r * 0.75, y + r * 0.05), (x, y + r * 0.4), (x + r * 0.75, y + r * 0.05)],
                    '#FFFFFF', ow * 1.15, smooth=True)
        else:
            cv.path(sclera, fill='#FFFFFF', stroke=SOOT_OL, sw=ow * 0.55)
            cv.path(circle_path(x + r * 0.22, y + r * 0.12, r * 0.2), fill=pal['pupil'])
        return
    cv.path(sclera, fill=pal['white'])
    with cv.clip(sclera):
        if look.state == 'dizzy':
            rot = rig.pose.frame * 90.0
            cv.line(spiral_points(x, y, r * 0.82, turns=2.0, rot=rot), pal['pupil'], ow * 0.55,
                    smooth=True)
        else:
            ix, iy = x + r * 0.28, y + r * 0.06
            if iris:
                cv.path(circle_path(ix, iy, r * 0.64), fill=pal[iris])
                cv.path(ellipse_path(ix + r * 0.05, iy, r * 0.3, r * 0.5), fill=pal['pupil'])
            else:
                cv.path(circle_path(ix, iy, r * 0.6), fill=pal['pupil'])
            cv.path(circle_path(ix - r * 0.2, iy - r * 0.26, r * 0.24), fill='#FFFFFF')
            cv.path(circle_path(ix + r * 0.2, iy + r * 0.24, r * 0.1), fill='#FFFFFF')
            if look.portrait:
                cv.path(circle_path(ix - r * 0.3, iy + r * 0.2, r * 0.08), fill='#FFFFFF')
    cv.path(sclera, stroke=pal['ol'], sw=ow * 0.8, track=False)
    if look.rival and look.state != 'dizzy':
        # a determined brow: rivals mean business
        bx, by = brow
        cv.line([(x - r * 0.75 + bx, y - r * 1.25 + by), (x + r * 0.75 + bx, y - r * 0.85 + by)],
                pal['ol'], ow * 1.3)


def f_mouth(rig, at, w, depth, tongue=True, tilt=0.0):
    """Mouth from its back corner `at`, w long, opening `depth` downward."""
    cv, pal, look, ow = rig.cv, rig.pal, rig.look, rig.ow
    with cv.at(chain(translate(*at), rotate(tilt))):
        if look.state == 'dizzy':
            cv.line([(0, 0), (w * 0.3, depth * 0.25), (w * 0.6, -depth * 0.05), (w, depth * 0.2)],
                    pal['ol'], ow * 0.8, smooth=True)
            t = (Path().M((w * 0.55, depth * 0.05)).C((w * 0.55, depth * 0.9), (w * 0.95, depth * 0.9),
                                                      (w * 0.95, depth * 0.15)).Z())
            cv.path(t, fill=pal['tongue'], stroke=pal['ol'], sw=ow * 0.7)
            return
        if look.burnt:
            o = ellipse_path(w * 0.55, depth * 0.3, w * 0.16, depth * 0.32)
            cv.path(o, fill=pal['mouth'], stroke=SOOT_OL, sw=ow * 0.6)
            return
        d = depth * (1.2 if look.state == 'stand' else 1.0)
        m = (Path().M((0, 0)).C((w * 0.3, -d * 0.08), (w * 0.7, -d * 0.12), (w, -d * 0.1))
             .C((w * 0.98, d * 0.7), (w * 0.35, d * 1.05), (0, 0)).Z())
        cv.path(m, fill=pal['mouth'])
        if tongue:
            with cv.clip(m):
                cv.path(ellipse_path(w * 0.5, d * 0.85, w * 0.32, d * 0.4), fill=pal['tongue'])
        cv.path(m, stroke=pal['ol'], sw=ow * 0.75, track=False)


def f_blob(rig, at, front, back, top, bottom, col, rot=0.0, k=None):
    """An outlined, shaded egg: snouts, jaws, haunches, bumps."""
    p = blob_path(at[0], at[1], front, back, top, bottom, rot, k or (0.5523,) * 4)
    rig.cv.toon(p, rig.pal[col], rig.pal['ol'], rig.ow, off=(-0.8, -1.6))


def f_nose(rig, at, rx, ry, col='nose'):
    cv, pal = rig.cv, rig.pal
    x, y = at
    p = blob_path(x, y, rx, rx, ry * 0.9, ry, k=(0.6, 0.5, 0.5, 0.6))
    cv.path(p, fill=pal[col], stroke=pal['ol'], sw=rig.ow * 0.6)
    if not rig.look.burnt:
        cv.path(ellipse_path(x - rx * 0.2, y - ry * 0.35, rx * 0.35, ry * 0.22), fill='#FFFFFF',
                opacity=0.7)


def f_blush(rig, at, r):
    if rig.look.burnt or rig.cv.mono:
        return
    rig.cv.path(ellipse_path(at[0], at[1], r * 1.2, r * 0.75), fill=rig.pal['blush'],
                opacity=0.55 if rig.look.portrait else 0.35)


def f_whiskers(rig, at, length, spread=12.0):
    cv, pal = rig.cv, rig.pal
    if cv.mono:
        return  # a trail is a soft silhouette: no hairlines
    for a in (-spread, 0.0, spread):
        p0 = add(at, polar(length * 0.15, a))
        p1 = add(at, polar(length, a + a * 0.3))
        cv.line([p0, p1], pal['ol'], rig.ow * 0.4, opacity=0.8)


def f_floppy_ear(rig, at, length, width, angle=20.0, col='dark', swing=1.0, far=False):
    """A hanging ear; pose.ear swings it back (positive) or forward."""
    cv, pal = rig.cv, rig.pal
    a = angle + rig.pose.ear * swing
    with cv.at(chain(translate(*at), rotate(a))):
        p = teardrop(length, width, point=-width * 0.1)
        fill = mix(pal[col], SHADE_TO, 0.32) if far else pal[col]
        if far:
            cv.path(p, fill=fill, stroke=pal['ol'], sw=rig.ow)
        else:
            cv.toon(p, fill, pal['ol'], rig.ow, off=(-0.6, -1.4))


def f_point_ear(rig, at, length, width, angle=-20.0, col='main', inner='inner', swing=0.5,
                far=False, round_tip=0.25):
    cv, pal = rig.cv, rig.pal
    a = angle + rig.pose.ear * swing
    w = width / 2.0
    with cv.at(chain(translate(*at), rotate(a))):
        outer = (Path().M((-w, 0)).C((-w * 0.9, -length * 0.5), (-w * round_tip, -length),
                                     (0, -length))
                 .C((w * round_tip, -length), (w * 0.9, -length * 0.5), (w, 0)).Z())
        fill = mix(pal[col], SHADE_TO, 0.32) if far else pal[col]
        cv.path(outer, fill=fill, stroke=pal['ol'], sw=rig.ow)
        if inner and not far:
            ip = (Path().M((-w * 0.55, -length * 0.05))
                  .C((-w * 0.5, -length * 0.45), (-w * 0.2, -length * 0.78), (0, -length * 0.8))
                  .C((w * 0.2, -length * 0.78), (w * 0.5, -length * 0.45), (w * 0.55, -length * 0.05))
                  .Z())
            cv.path(ip, fill=pal[inner])


def f_tail(rig, base, angle, length, n=6, curl=0.0, w0=6.0, w1=2.0, col='main', tip=None,
           tip_len=0.3, wave=0.0, swing=1.0, tuft=None):
    """A tapered tail; pose.tail swings it, wave makes it whip."""
    cv, pal = rig.cv, rig.pal
    a = angle + rig.pose.tail * swing
    pts = bend_chain(base, a, length / n, n, curl, wave, rig.pose.phase)
    ws = taper(n + 1, w0, w1, 0.8)
    body = tube_path(pts, ws)
    cv.toon(body, pal[col], pal['ol'], rig.ow, off=(-0.6, -1.2))
    if tip:
        k = max(2, int(round((n + 1) * tip_len)))
        tp = tube_path(pts[-k:], ws[-k:])
        cv.path(tp, fill=pal[tip], stroke=pal['ol'], sw=rig.ow)
    if tuft:
        end = pts[-1]
        d = sub(pts[-1], pts[-2])
        ta = math.degrees(math.atan2(d[1], d[0]))
        with cv.at(chain(translate(*end), rotate(ta))):
            tuft_p = (Path().M((-2, -tuft * 0.45)).C((tuft * 0.6, -tuft * 0.9), (tuft * 1.5, -tuft * 0.3),
                                                    (tuft * 1.3, 0))
                      .C((tuft * 1.6, tuft * 0.2), (tuft * 0.8, tuft * 0.9), (-2, tuft * 0.45)).Z())
            cv.toon(tuft_p, pal['mane'], pal['ol'], rig.ow, off=(-0.5, -1.0))


def f_patch(rig, at, rx, ry, col='light', rot=0.0, opacity=None):
    """A colour patch drawn inside the clip of the shape it sits on."""
    rig.cv.path(ellipse_path(at[0], at[1], rx, ry, rot), fill=rig.pal[col], opacity=opacity)


def f_highlight(rig, at, rx, ry, rot=-20.0, opacity=0.35):
    if rig.look.burnt:
        opacity *= 0.4
    rig.cv.path(ellipse_path(at[0], at[1], rx, ry, rot), fill='#FFFFFF', opacity=opacity)


# ----------------------------------------------------------------------------------------------
# Look effects, placed from each animal's anchors (A['fx']).

def fx_scarf(rig):
    """Team scarf: a band round the neck, knotted at the nape, two tails streaming back."""
    cv, pal, ow = rig.cv, rig.pal, rig.ow
    s = rig.A['fx']['scarf']
    nape, throat = s['nape'], s['throat']
    bw = s.get('w', 5.5)
    ph = rig.pose.phase
    flutter = 1.0 if rig.look.state == 'run' else 0.3
    droop = 0.0 if rig.look.state == 'run' else -30.0  # hangs down when standing
    with rig.body_space():
        for i, (ta, ln, w) in enumerate(((174.0, 18.0, 5.2), (190.0, 14.0, 4.6))):
            pts = bend_chain(nape, ta + droop + s.get('tail_tilt', 0.0), ln / 8, 8, 0.0,
                             wave=10.0 * flutter, phase=ph + i * 0.3)
            tp = ribbon_path(pts, taper(9, w * 0.7, w, 1.0))
            cv.toon(tp, pal['scarf'] if i == 0 else pal['scarf_s'], pal['scarf_ol'],
                    ow * 0.85, off=(-0.4, -1.0))
        mid = lerp_pt(nape, throat, 0.5)
        d = sub(throat, nape)
        ln = math.hypot(*d)
        nrm = (-d[1] / ln, d[0] / ln)       # points to the back-bottom side of the neck
        ctrl = add(mid, mulp(nrm, -s.get('bulge', 3.0)))
        band = Path().M(nape).Q(ctrl, throat)
        cv.path(band, stroke=pal['scarf_ol'], sw=bw + 2 * ow * 0.85)
        cv.path(band, stroke=pal['scarf'], sw=bw)
        stripe = Path().M(lerp_pt(nape, ctrl, 0.15)).Q(ctrl, lerp_pt(throat, ctrl, 0.15))
        with cv.shifted(0.0, -bw * 0.12):
            cv.path(stripe, stroke='#FFFFFF', sw=bw * 0.26, opacity=0.9, track=False)
        cv.toon(circle_path(nape[0], nape[1], bw * 0.55), pal['scarf'], pal['scarf_ol'],
                ow * 0.85, off=(-0.3, -0.8))


def fx_stars(rig, front):
    cv, pal, ow = rig.cv, rig.pal, rig.ow
    c = rig.A['fx']['crown']
    rx, ry = c['rx'], c['ry']
    with rig.head_space():
        with cv.at(rotate(-rig.pose.head * 0.6)):
            for k in range(3):
                a = math.radians(rig.pose.frame * 30.0 + k * 120.0 + 15.0)
                depth = math.sin(a)  # > 0: in front of the head
                if (depth >= 0) != front:
                    continue
                x = c['at'][0] + rx * math.cos(a)
                y = c['at'][1] - 2.5 + ry * math.sin(a)  # float just clear of the eyes
                size = c.get('size', 5.6) * (0.8 + 0.2 * depth)
                st = star_path(x, y, size, rot=rig.pose.frame * 18.0 + k * 40.0, inner=0.5)
                cv.toon(st, pal['star'], pal['ol'], ow * 0.8, off=(-0.5, -0.9))
            if not front:
                # a faint orbit ring behind the stars
                cv.path(ellipse_path(c['at'][0], c['at'][1] - 2.5, rx, ry), stroke='#FFF3A0',
                        sw=0.9, opacity=0.55, track=False)


def fx_smoke(rig):
    with rig.body_space():
        _smoke(rig)


def _smoke(rig):
    cv, ow = rig.cv, rig.ow
    f = rig.pose.frame
    # the picture's top edge in this space: puffs rise towards it but never cross it
    top = apply(_inverse(mat_mul(cv.root, cv.design())), (0.0, 1.0))[1]
    lumps = ((0, 0, 1.0), (0.8, 0.3, 0.72), (-0.75, 0.32, 0.7))
    for si, src in enumerate(rig.A['fx']['smoke']):
        for j in range(2):
            t = (f / 4.0 + j / 2.0 + si * 0.25) % 1.0
            rr = 2.8 + 3.4 * t
            p = add(src, (-3.5 * t - 1.5 * math.sin(2 * math.pi * t), -24.0 * t))
            p = (p[0], max(p[1], top + rr * 1.05))
            op = 0.95 * (1.0 - t) ** 0.7
            grey = mix('#B9B3B6', '#EEEBEC', t)
            with cv.group(opacity=fmt(op)):
                puff = Path()
                for dx, dy, k in lumps:
                    puff.extend(circle_path(p[0] + dx * rr, p[1] + dy * rr, rr * k))
                cv.path(puff, fill=grey, stroke='#5E575B', sw=ow * 0.6)
                for dx, dy, k in lumps:
                    cv.path(circle_path(p[0] + dx * rr, p[1] + dy * rr, rr * k), fill=grey,
                            track=False)
                cv.path(circle_path(p[0] - rr * 0.3, p[1] - rr * 0.35, rr * 0.35), fill='#FFFFFF',
                        opacity=0.6, track=False)
    # embers
    for i, src in enumerate(rig.A['fx']['smoke']):
        if (f + i) % 2 == 0:
            e = add(src, (4.0 + 2 * i, 3.0 - 2.0 * ((f + i) % 4)))
            cv.path(star_path(e[0], e[1], 2.0, rot=f * 25, points=4, inner=0.35), fill='#FFB347',
                    track=False)


def fx_frizz(rig):
    """Singed fur standing up on the crown."""
    cv, ow = rig.cv, rig.ow
    c = rig.A['fx']['crown']
    x, y = c['at']
    with rig.head_space():
        pts = []
        n = 5
        for i in range(n * 2 + 1):
            t = i / (n * 2)
            px = x - c['rx'] * 0.55 + t * c['rx'] * 1.1
            py = y + c['ry'] * 0.6 - (3.8 if i % 2 else 0.3) - 1.2 * math.sin(math.pi * t)
            pts.append((px, py))
        cv.line(pts, SOOT_OL, ow * 0.8)



def union(cv, paths, fill, ol, ow):
    """Several shapes outlined as one: outline strokes first, then all the fills."""
    for p in paths:
        cv.path(p, fill=ol, stroke=ol, sw=2 * ow)
    for p in paths:
        cv.path(p, fill=fill, track=False)


def f_round_ear(rig, at, r, col='main', inner='inner', far=False, squash=1.0, angle=0.0):
    cv, pal = rig.cv, rig.pal
    a = angle + rig.pose.ear * 0.3
    with cv.at(chain(translate(*at), rotate(a))):
        fill = mix(pal[col], SHADE_TO, 0.32) if far else pal[col]
        cv.path(ellipse_path(0, 0, r * squash, r), fill=fill, stroke=pal['ol'], sw=rig.ow)
        if inner and not far:
            cv.path(ellipse_path(r * 0.12, r * 0.1, r * 0.55 * squash, r * 0.58),
                    fill=pal[inner])


def f_puff(rig, at, r, col='light', n=5):
    """A cotton tail or wool tuft: a ring of round lumps around a core."""
    cv, pal = rig.cv, rig.pal
    wob = 0.6 * math.sin(2 * math.pi * rig.pose.phase)
    lumps = [circle_path(at[0], at[1] + wob, r * 0.75)]
    for i in range(n):
        a = i * 360.0 / n + 20
        p = add(at, polar(r * 0.55, a))
        lumps.append(circle_path(p[0], p[1] + wob, r * 0.55))
    union(cv, lumps, pal[col], pal['ol'], rig.ow)
    if not rig.look.burnt and not cv.mono:
        cv.path(ellipse_path(at[0] - r * 0.25, at[1] - r * 0.3 + wob, r * 0.4, r * 0.22, -20),
                fill='#FFFFFF', opacity=0.5)


def f_spikes(rig, rx, ry, a0, a1, n, length, col='spike', tip='spike_tip', lean=-28.0,
             at=(0.0, 0.0), inner=0.55):
    """A hedgehog's coat: a zigzag of spikes over an elliptic arc (angles in degrees, 0 =
    forward, -90 = up), leaning back; the coat bounces with the run."""
    cv, pal, ow = rig.cv, rig.pal, rig.ow
    ph = rig.pose.phase
    for row, (grow, c, shift) in enumerate(((1.0, tip, 0.5), (0.72, col, 0.0))):
        pts = []
        for i in range(2 * n + 1):
            t = (i + shift) / (2 * n)
            a = math.radians(a0 + (a1 - a0) * t)
            base = (at[0] + rx * math.cos(a), at[1] + ry * math.sin(a))
            if i % 2:
                bounce = 1.0 + 0.1 * math.sin(2 * math.pi * (ph + t * 1.5))
                d = polar(length * grow * bounce * (0.75 + 0.35 * math.sin(math.pi * t)),
                          math.degrees(a) + lean)
                pts.append(add(base, d))
            else:
                pts.append(base)
        back = []
        for i in range(12, -1, -1):
            a = math.radians(a0 + (a1 - a0) * i / 12)
            back.append((at[0] + rx * inner * math.cos(a), at[1] + ry * inner * math.sin(a)))
        coat = poly_path(pts + back)
        cv.path(coat, fill=pal[c], stroke=pal['ol'], sw=ow)
        if row == 1 and not cv.mono:
            with cv.clip(coat):
                cv.path(ellipse_path(at[0] - rx * 0.2, at[1] - ry * 0.55, rx * 0.55, ry * 0.2, -12),
                        fill='#FFFFFF', opacity=0.18 if not rig.look.burnt else 0.06)


def f_wing(rig, pivot, length, width, col='wing', rest=10.0):
    """A bird's wing hinged at pivot; pose.wing flaps it (negative = up)."""
    cv, pal, ow = rig.cv, rig.pal, rig.ow
    a = 180.0 + rest + rig.pose.wing
    with cv.at(chain(translate(*pivot), rotate(a))):
        w = width / 2
        L = length
        wing = (Path().M((0, -w * 0.6)).C((L * 0.4, -w * 1.1), (L * 0.85, -w * 0.6), (L, 0))
                .C((L * 0.9, w * 0.35), (L * 0.8, w * 0.5), (L * 0.72, w * 0.3))
                .C((L * 0.68, w * 0.8), (L * 0.55, w * 0.9), (L * 0.46, w * 0.55))
                .C((L * 0.4, w * 1.05), (L * 0.22, w * 1.1), (L * 0.15, w * 0.7))
                .C((0, w * 0.8), (-w * 0.3, 0), (0, -w * 0.6)).Z())
        cv.toon(wing, pal[col], pal['ol'], ow, off=(-0.5, -1.2))


def f_feathers(rig, base, angle, length, width, col='wing', n=3, spread=24.0):
    cv, pal, ow = rig.cv, rig.pal, rig.ow
    a = angle + rig.pose.tail
    for i in range(n):
        fa = a + (i - (n - 1) / 2) * spread
        with cv.at(chain(translate(*base), rotate(fa - 90))):
            p = teardrop(length * (1.0 - 0.12 * abs(i - (n - 1) / 2)), width)
            shade = i % 2 == 0
            fill = pal[col] if shade else pal['main']
            cv.path(p, fill=fill, stroke=pal['ol'], sw=ow)


def f_comb(rig, at, r, n=3, col='comb', spread=0.9):
    cv, pal = rig.cv, rig.pal
    lumps = []
    for i in range(n):
        t = i - (n - 1) / 2
        rr = r * (1.0 - 0.16 * abs(t))
        lumps.append(circle_path(at[0] + t * r * spread * 1.5, at[1] - rr * 0.6 + abs(t) * r * 0.3,
                                 rr))
    union(cv, lumps, pal[col], pal['ol'], rig.ow)


def f_beak(rig, at, length, height, col='beak'):
    cv, pal, ow, look = rig.cv, rig.pal, rig.ow, rig.look
    x, y = at
    L, h = length, height
    gape = {'run': 0.5 + 0.5 * (rig.pose.frame % 2), 'dizzy': 1.0, 'burnt': 0.0,
            'stand': 0.8}[look.state]
    lower = (Path().M((x, y)).L((x + L * 0.8, y + h * 0.15 + gape * h * 0.45))
             .C((x + L * 0.5, y + h * 0.55 + gape * h * 0.5), (x + L * 0.1, y + h * 0.55),
                (x, y + h * 0.35)).Z())
    cv.toon(lower, pal[col + '_s'], pal['ol'], ow * 0.85, off=(-0.3, -0.6))
    if gape > 0.6 and look.state != 'burnt':
        cv.path(ellipse_path(x + L * 0.45, y + h * 0.25 + gape * h * 0.2, L * 0.2, h * 0.12),
                fill=pal['tongue'], track=False)
    upper = (Path().M((x, y - h * 0.55)).C((x + L * 0.5, y - h * 0.55), (x + L * 0.9, y - h * 0.1),
                                           (x + L, y + h * 0.2))
             .C((x + L * 0.6, y + h * 0.15), (x + L * 0.3, y + h * 0.12), (x, y + h * 0.15)).Z())
    cv.toon(upper, pal[col], pal['ol'], ow * 0.85, off=(-0.3, -0.8))


def f_stripes(rig, lines, col='stripe', w=2.4):
    for pts in lines:
        rig.cv.line(pts, rig.pal[col], w, smooth=True)


def _head_to_body(rig, p):
    """A head-space point in body space (for shapes that join head and body)."""
    h = rig.A['head']
    return add(h['pos'], apply(rotate(rig.pose.head + h.get('rot', 0.0)), p))


def f_neck(rig, base, top, w0, w1, col='main'):
    cv, pal = rig.cv, rig.pal
    t = _head_to_body(rig, top)
    pts = [base, lerp_pt(base, t, 0.5), t]
    cv.toon(tube_path(pts, [w0, (w0 + w1) / 2, w1], tip=False), pal[col], pal['ol'],
            rig.ow, off=(-1.0, -1.8))


def f_strands(rig, roots, length, w, angle, col='mane', n=4, curl=6.0, wave=10.0, head_roots=False,
              droop=0.0):
    """Hair: tapered locks from each root, flowing towards `angle` and waving with the run,
    outlined together so they read as one mane or tail."""
    cv, pal, ow = rig.cv, rig.pal, rig.ow
    flutter = {'run': 1.0, 'dizzy': 0.4, 'burnt': 0.0, 'stand': 0.3}[rig.look.state]
    extra = 0.0 if rig.look.state == 'run' else droop
    locks = []
    for i, r in enumerate(roots):
        root = _head_to_body(rig, r) if head_roots else r
        ln = length[i] if isinstance(length, (list, tuple)) else length
        pts = bend_chain(root, angle + extra + rig.pose.tail * 0.3, ln / n, n, curl,
                         wave * flutter, rig.pose.phase + i * 0.17)
        locks.append(tube_path(pts, taper(n + 1, w, w * 0.25, 0.9)))
    for p in locks:
        cv.path(p, fill=pal['ol'], stroke=pal['ol'], sw=2 * ow)
    for i, p in enumerate(locks):
        cv.path(p, fill=pal[col] if i % 2 == 0 else pal[col + '_s'], track=False)


def f_neck_mane(rig, poll, withers, n, length, w, angle=172.0, col='mane'):
    """A mane along the back of the neck: locks rooted from the poll (head space) down to the
    withers (body space), shortening towards the withers."""
    p0 = _head_to_body(rig, poll)
    roots = [lerp_pt(p0, withers, i / max(n - 1, 1)) for i in range(n)]
    lengths = [length * (1.0 - 0.45 * i / max(n - 1, 1)) for i in range(n)]
    f_strands(rig, roots, lengths, w, angle, col=col, n=4, curl=4.0, wave=9.0, droop=-35.0)


def f_mane_ring(rig, at, r, bumps, depth=0.28, col='mane', inner='mane_in', squash=1.0):
    cv, pal, ow = rig.cv, rig.pal, rig.ow
    spin = 6.0 * math.sin(2 * math.pi * rig.pose.phase)
    outer = scallop_path(at[0], at[1], r, r * squash, bumps, depth, phase=spin)
    cv.toon(outer, pal[col], pal['ol'], ow, off=(-1.0, -2.0))
    if inner:
        inn = scallop_path(at[0] + r * 0.12, at[1] + r * 0.05, r * 0.74, r * 0.74 * squash,
                           bumps, depth * 0.9, phase=spin + 180.0 / bumps)
        cv.path(inn, fill=pal[inner], stroke=pal['ol'], sw=ow * 0.6)


def f_teeth(rig, start, end, n, size, down=True):
    cv, pal = rig.cv, rig.pal
    col = pal['tooth'] if not rig.look.burnt else '#CFC8CB'
    for i in range(n):
        t0 = i / n
        t1 = (i + 1) / n
        a = lerp_pt(start, end, t0 + 0.1 / n)
        b = lerp_pt(start, end, t1 - 0.1 / n)
        m = lerp_pt(a, b, 0.5)
        tip = (m[0], m[1] + (size if down else -size))
        cv.path(poly_path([a, tip, b]), fill=col, stroke=pal['ol'], sw=rig.ow * 0.55)


def f_ridge(rig, pts, size, col='ridge', every=1):
    """Scutes along a line in the current space (crocodile back)."""
    cv, pal = rig.cv, rig.pal
    for i in range(0, len(pts) - 1, every):
        a, b = pts[i], pts[i + 1]
        m = lerp_pt(a, b, 0.5)
        d = sub(b, a)
        ln = math.hypot(*d) or 1.0
        nrm = (d[1] / ln, -d[0] / ln)
        tip = add(m, mulp(nrm, size))
        cv.path(poly_path([lerp_pt(a, b, 0.05), tip, lerp_pt(a, b, 0.95)]), fill=pal[col],
                stroke=pal['ol'], sw=rig.ow * 0.8)


def f_tube(rig, pts, widths, col='main', head_pts=False):
    cv, pal = rig.cv, rig.pal
    if head_pts:
        pts = [_head_to_body(rig, p) for p in pts]
    cv.toon(tube_path(pts, widths), pal[col], pal['ol'], rig.ow, off=(-0.8, -1.4))


def f_croc_tail(rig, base, angle, length, n=7, curl=-4.0, w0=17.0, w1=3.0, col='main',
                ridge='ridge'):
    cv, pal = rig.cv, rig.pal
    a = angle + rig.pose.tail
    pts = bend_chain(base, a, length / n, n, curl, 5.0 if rig.look.state == 'run' else 1.5,
                     rig.pose.phase)
    ws = taper(n + 1, w0, w1, 0.9)
    # scutes on the upper edge
    top = []
    for i, p in enumerate(pts):
        j0, j1 = pts[max(0, i - 1)], pts[min(len(pts) - 1, i + 1)]
        d = sub(j1, j0)
        ln = math.hypot(*d) or 1.0
        nrm = (d[1] / ln, -d[0] / ln)
        if nrm[1] > 0:
            nrm = mulp(nrm, -1)
        top.append(add(p, mulp(nrm, ws[i] * 0.42)))
    f_ridge(rig, top[:-1], 3.4, ridge)
    cv.toon(tube_path(pts, ws), pal[col], pal['ol'], rig.ow, off=(-0.8, -1.8))


FEATURES = dict(eye=f_eye, mouth=f_mouth, blob=f_blob, nose=f_nose, blush=f_blush,
                whiskers=f_whiskers, floppy_ear=f_floppy_ear, point_ear=f_point_ear, tail=f_tail,
                patch=f_patch, highlight=f_highlight, round_ear=f_round_ear, puff=f_puff,
                spikes=f_spikes, wing=f_wing, feathers=f_feathers, comb=f_comb, beak=f_beak,
                stripes=f_stripes, neck=f_neck, strands=f_strands, neck_mane=f_neck_mane, mane_ring=f_mane_ring,
                teeth=f_teeth, ridge=f_ridge, tube=f_tube, croc_tail=f_croc_tail)

# ----------------------------------------------------------------------------------------------
# The animals. Body-space features are relative to the body centre; head-space ones to the head
# centre. Sizes are design units (about a logical pixel before fitting); the ground is y = 0.

ANIMALS = {}

ANIMALS['dog'] = dict(
    pal=dict(main='#DE9E5E', light='#FFF1DC', dark='#8C5433', spot='#B9743D', nose='#2B1B24',
             inner='#F4A3B4'),
    gait='gallop',
    body=dict(c=(0, -37), front=24, back=22, top=14, bottom=13),
    legs=dict(front=dict(at=(14, 7), l1=13.5, l2=13.5, w1=9, w2=7.5, r=5, foot='paw',
                         foot_col='light'),
              hind=dict(at=(-14, 6), l1=14, l2=14, w1=10, w2=7.5, r=5, foot='paw',
                        foot_col='light'),
              far_off=(-3.5, -1.5)),
    head=dict(pos=(25, -18), front=18, back=17.5, top=17.5, bottom=16.5),
    features=[
        dict(kind='floppy_ear', layer='head_back', at=(-3, -13), length=17, width=11, angle=40,
             far=True, swing=0.8),
        dict(kind='tail', layer='behind', base=(-19, -5), angle=-140, length=18, n=6, curl=9,
             w0=7, w1=3, tip='light', tip_len=0.35, wave=8),
        dict(kind='patch', layer='body_detail', at=(6, 11), rx=21, ry=8, col='light'),
        dict(kind='patch', layer='body_detail', at=(-9, -9), rx=10, ry=8, col='spot', rot=-10),
        dict(kind='highlight', layer='body_detail', at=(2, -9), rx=11, ry=3.2),
        dict(kind='highlight', layer='head_detail', at=(-5, -9), rx=6, ry=3.2, opacity=0.3),
        dict(kind='blob', layer='face', at=(12, 6), front=11, back=9, top=7.5, bottom=7.5,
             col='light'),
        dict(kind='mouth', layer='face', at=(9, 9.5), w=12, depth=6.5, tilt=-6),
        dict(kind='nose', layer='face', at=(22, 1.5), rx=4.4, ry=3.3),
        dict(kind='blush', layer='face', at=(2, 8), r=3.2),
        dict(kind='eye', layer='face', at=(4, -4), r=6.8),
        dict(kind='floppy_ear', layer='face', at=(-7, -12), length=19, width=12.5, angle=26,
             col='dark'),
    ],
    fx=dict(scarf=dict(nape=(11, -11), throat=(23, 0)),
            crown=dict(at=(-1, -15), rx=15, ry=4.5), smoke=[(-8, -14), (8, -16)]),
)



def _arc(rx, ry, a0, a1, n, at=(0.0, 0.0)):
    """Points on an elliptic arc, angles in degrees (0 = forward, -90 = up)."""
    return [(at[0] + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             at[1] + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


ANIMALS['hedgehog'] = dict(
    pal=dict(main='#F4D0A2', light='#FFEBCF', dark='#B98B62', spike='#8C6651',
             spike_tip='#5F4537', nose='#2B1B24', inner='#F0A0A8'),
    gait='scurry',
    body=dict(c=(0, -25), front=24, back=26, top=21, bottom=14),
    legs=dict(front=dict(at=(13, 8), l1=7, l2=7, w1=8, w2=7, r=4.5, foot='paw',
                         foot_col='dark'),
              hind=dict(at=(-12, 8), l1=7, l2=7, w1=8.5, w2=7, r=4.5, foot='paw',
                        foot_col='dark'),
              far_off=(-3.0, -1.0)),
    head=dict(pos=(19, -3), front=17, back=12, top=13.5, bottom=11.5, k=(0.42, 0.5, 0.55, 0.55)),
    features=[
        dict(kind='patch', layer='body_detail', at=(9, 9), rx=17, ry=8, col='light'),
        dict(kind='spikes', layer='over_body', at=(-1, 1), rx=24, ry=21, a0=-62, a1=-205, n=9,
             length=12, lean=-30),
        dict(kind='spikes', layer='head_back', at=(-2, 0), rx=10, ry=11.5, a0=-95, a1=-190, n=3,
             length=8, lean=-35, inner=0.3),
        dict(kind='highlight', layer='head_detail', at=(2, -7), rx=6, ry=2.6, opacity=0.35),
        dict(kind='round_ear', layer='face', at=(-5, -9), r=4.2, col='main'),
        dict(kind='mouth', layer='face', at=(7, 5.5), w=8, depth=4.6, tilt=-12),
        dict(kind='nose', layer='face', at=(17.5, -1), rx=3.8, ry=3.3),
        dict(kind='blush', layer='face', at=(3, 6), r=2.8),
        dict(kind='eye', layer='face', at=(4, -3), r=6.2),
    ],
    fx=dict(scarf=dict(nape=(6, -16), throat=(12, 8)), crown=dict(at=(-1, -13), rx=13, ry=4),
            smoke=[(-12, -22), (4, -22)]),
)

ANIMALS['sheep'] = dict(
    pal=dict(main='#F8F3E8', light='#FFFFFF', dark='#4C4058', hoof='#2C2433', nose='#2B1B24',
             inner='#F2A6B6', curl='#DED4C6'),
    gait='gallop',
    body=dict(c=(0, -39), front=27, back=27, top=19, bottom=18,
              path=lambda rig: scallop_path(0, 0, 27, 18.5, 14, 0.2)),
    legs=dict(front=dict(at=(14, 10), l1=13.5, l2=13.5, w1=6.5, w2=5.5, r=3.8, foot='hoof',
                         col='dark'),
              hind=dict(at=(-14, 10), l1=13.5, l2=13.5, w1=7, w2=5.5, r=3.8, foot='hoof',
                        col='dark'),
              far_off=(-3.5, -1.5)),
    head=dict(pos=(25, -11), rot=22, col='dark', front=13.5, back=10, top=11, bottom=12),
    features=[
        dict(kind='puff', layer='behind', at=(-26, -6), r=6, col='main'),
        dict(kind='stripes', layer='body_detail', col='curl', w=1.6,
             lines=[[(-16, -6), (-12, -9), (-8, -6)], [(-4, 2), (0, -1), (4, 2)],
                    [(8, -8), (12, -11), (16, -8)], [(-14, 6), (-10, 3), (-6, 6)]]),
        dict(kind='highlight', layer='body_detail', at=(-2, -10), rx=12, ry=3.5, opacity=0.5),
        dict(kind='floppy_ear', layer='head_back', at=(-4, -6), length=11, width=7, angle=75,
             col='dark', far=True),
        dict(kind='highlight', layer='head_detail', at=(0, -6), rx=6, ry=2.4, opacity=0.25),
        dict(kind='eye', layer='face', at=(4, -2), r=6.0),
        dict(kind='nose', layer='face', at=(12.5, 4), rx=1.8, ry=1.4, col='hoof'),
        dict(kind='mouth', layer='face', at=(5, 8), w=7.5, depth=4.2, tilt=-16),
        dict(kind='blush', layer='face', at=(2, 5), r=2.6),
        dict(kind='floppy_ear', layer='face', at=(-7, -4), length=12, width=7.5, angle=70,
             col='dark'),
        dict(kind='puff', layer='face', at=(-3, -10), r=7, col='main', n=6),
    ],
    fx=dict(scarf=dict(nape=(14, -15), throat=(22, 3)), crown=dict(at=(-3, -14), rx=13, ry=4),
            smoke=[(-10, -16), (6, -18)]),
)

ANIMALS['chicken'] = dict(
    pal=dict(main='#FFD84D', light='#FFF4B8', wing='#F7B52E', comb='#E8383D', beak='#FF9A1F',
             leg='#FF9A1F', nose='#2B1B24'),
    gait='biped',
    body=dict(c=(0, -34), front=20, back=23, top=19, bottom=18, k=(0.55, 0.6, 0.5, 0.5)),
    legs=dict(hind=dict(at=(2, 14), l1=10, l2=11, w1=4, w2=3.6, r=2.5, foot='bird', col='leg'),
              far_off=(4.0, -1.0)),
    head=dict(pos=(14, -22), front=13, back=13, top=13, bottom=12),
    features=[
        dict(kind='feathers', layer='behind', base=(-19, -8), angle=-135, length=16, width=9,
             col='wing'),
        dict(kind='patch', layer='body_detail', at=(7, 10), rx=16, ry=9, col='light'),
        dict(kind='highlight', layer='body_detail', at=(-4, -10), rx=10, ry=3.5),
        dict(kind='wing', layer='over_body', pivot=(5, -5), length=22, width=14, rest=14),
        dict(kind='comb', layer='head_back', at=(-1, -11), r=4.6),
        dict(kind='highlight', layer='head_detail', at=(-4, -6), rx=5, ry=2.5, opacity=0.35),
        dict(kind='floppy_ear', layer='face', at=(12, 4), length=7.5, width=5.5, angle=-12,
             col='comb', swing=0.2),
        dict(kind='beak', layer='face', at=(11, 0), length=10, height=7),
        dict(kind='blush', layer='face', at=(3, 5.5), r=2.6),
        dict(kind='eye', layer='face', at=(3, -3), r=6.2),
    ],
    fx=dict(scarf=dict(nape=(3, -17), throat=(14, -7)), crown=dict(at=(-1, -17), rx=12, ry=4),
            smoke=[(-10, -15), (6, -18)]),
)

ANIMALS['cat'] = dict(
    pal=dict(main='#F59A45', light='#FFEBD4', stripe='#D6681F', inner='#F7A7B8',
             nose='#F06E8E', iris='#8CCB3F'),
    gait='gallop',
    body=dict(c=(0, -34), front=24, back=24, top=12, bottom=11),
    legs=dict(front=dict(at=(15, 7), l1=12.5, l2=12.5, w1=7.5, w2=6.5, r=4.4, foot='paw',
                         foot_col='light'),
              hind=dict(at=(-15, 6), l1=12.5, l2=12.5, w1=8.5, w2=6.5, r=4.4, foot='paw',
                        foot_col='light'),
              far_off=(-3.5, -1.5)),
    head=dict(pos=(26, -15), front=16.5, back=16, top=14.5, bottom=14),
    features=[
        dict(kind='tail', layer='behind', base=(-21, -5), angle=-160, length=28, n=8, curl=10,
             w0=6.5, w1=4, wave=10, tip='stripe', tip_len=0.25),
        dict(kind='patch', layer='body_detail', at=(16, 6), rx=11, ry=8, col='light'),
        dict(kind='patch', layer='body_detail', at=(2, 10), rx=17, ry=5, col='light'),
        dict(kind='stripes', layer='body_detail', w=2.6,
             lines=[[(-15, -13), (-13, -6), (-15, 0)], [(-6, -13), (-4, -6), (-6, -1)],
                    [(3, -13), (4, -7)]]),
        dict(kind='highlight', layer='body_detail', at=(0, -8), rx=11, ry=2.8),
        dict(kind='point_ear', layer='head_back', at=(6, -10), length=13, width=12, angle=20,
             far=True, swing=-0.4),
        dict(kind='point_ear', layer='head_back', at=(-5, -10), length=14, width=13, angle=-16,
             swing=-0.4),
        dict(kind='stripes', layer='head_detail', w=2.2,
             lines=[[(-4, -15), (-2.5, -10)], [(1, -15.5), (1.5, -10.5)], [(-9, -12), (-6, -8)]]),
        dict(kind='highlight', layer='head_detail', at=(-6, -5), rx=6, ry=2.6, opacity=0.3),
        dict(kind='blob', layer='face', at=(10, 5), front=8.5, back=7.5, top=5.5, bottom=5.5,
             col='light'),
        dict(kind='mouth', layer='face', at=(8, 7.5), w=8.5, depth=5, tilt=-8),
        dict(kind='nose', layer='face', at=(16.5, 1.5), rx=2.8, ry=2.1),
        dict(kind='whiskers', layer='face', at=(13, 5), length=11),
        dict(kind='blush', layer='face', at=(1, 6.5), r=3),
        dict(kind='eye', layer='face', at=(4, -3), r=6.8, iris='iris'),
    ],
    fx=dict(scarf=dict(nape=(14, -9), throat=(24, 1)), crown=dict(at=(-1, -14), rx=15, ry=4.5),
            smoke=[(-8, -12), (8, -12)]),
)

ANIMALS['rabbit'] = dict(
    pal=dict(main='#F7BFD3', light='#FFF5F8', inner='#EC6E98', nose='#E2557F',
             dark='#E59DB8'),
    gait='bound',
    body=dict(c=(-2, -31), front=20, back=21, top=15, bottom=13),
    legs=dict(front=dict(at=(12, 9), l1=10, l2=10, w1=6.5, w2=5.5, r=3.8, foot='paw',
                         foot_col='light'),
              hind=dict(at=(-12, 8), l1=10, l2=10, w1=9, w2=6.5, r=4.2, foot='big',
                        foot_col='light'),
              far_off=(-3.0, -1.0)),
    head=dict(pos=(20, -16), front=15.5, back=15, top=14.5, bottom=14),
    features=[
        dict(kind='puff', layer='behind', at=(-22, -3), r=6.5, col='light'),
        dict(kind='patch', layer='body_detail', at=(8, 9), rx=15, ry=7, col='light'),
        dict(kind='highlight', layer='body_detail', at=(-2, -9), rx=10, ry=3),
        dict(kind='blob', layer='over_body', at=(-11, 2), front=11, back=10, top=10, bottom=9,
             col='main'),
        dict(kind='point_ear', layer='head_back', at=(3, -11), length=27, width=9, angle=-4,
             far=True, swing=-1.0, round_tip=0.7),
        dict(kind='point_ear', layer='head_back', at=(-4, -11), length=30, width=10.5, angle=-18,
             swing=-1.0, round_tip=0.7),
        dict(kind='highlight', layer='head_detail', at=(-5, -6), rx=6, ry=2.6, opacity=0.3),
        dict(kind='blob', layer='face', at=(10, 5), front=7, back=6.5, top=5, bottom=5.5,
             col='light'),
        dict(kind='mouth', layer='face', at=(8, 8), w=7, depth=4.5, tilt=-8, tongue=False),
        dict(kind='teeth', layer='face', start=(11.5, 8.2), end=(15.5, 8.2), n=2, size=3.2),
        dict(kind='nose', layer='face', at=(15.5, 2), rx=2.6, ry=2),
        dict(kind='whiskers', layer='face', at=(13, 5), length=9),
        dict(kind='blush', layer='face', at=(1, 6), r=3),
        dict(kind='eye', layer='face', at=(3, -3), r=6.6),
    ],
    fx=dict(scarf=dict(nape=(10, -11), throat=(19, -1)), crown=dict(at=(-1, -13), rx=13, ry=4),
            smoke=[(-10, -12), (6, -12)]),
)

ANIMALS['horse'] = dict(
    pal=dict(main='#B8683C', light='#F1C9A5', mane='#4B2B22', hoof='#3A2A26', muzzle='#E3A982',
             nose='#2B1B24', blaze='#FFF4E6', inner='#E0907A'),
    gait='gallop',
    body=dict(c=(-4, -45), front=25, back=24, top=15, bottom=14),
    legs=dict(front=dict(at=(15, 8), l1=17, l2=18, w1=9, w2=7, r=4.2, foot='hoof'),
              hind=dict(at=(-16, 7), l1=17.5, l2=18.5, w1=10.5, w2=7, r=4.2, foot='hoof'),
              far_off=(-4.0, -1.5)),
    head=dict(pos=(29, -31), rot=30, front=21, back=14, top=14, bottom=13,
              k=(0.55, 0.6, 0.55, 0.55)),
    features=[
        dict(kind='strands', layer='behind', roots=[(-24, -8), (-25, -5), (-24, -2), (-23, 1)],
             length=[20, 24, 21, 17], w=7.5, angle=160, n=5, curl=6, wave=8, droop=-30),
        dict(kind='neck', layer='behind', base=(13, -4), top=(-5, 5), w0=21, w1=16),
        dict(kind='patch', layer='body_detail', at=(4, 10), rx=18, ry=5, col='light'),
        dict(kind='highlight', layer='body_detail', at=(-2, -9), rx=11, ry=3),
        dict(kind='neck_mane', layer='over_body', poll=(-9, -9), withers=(6, -13), n=4,
             length=13, w=8.5),
        dict(kind='point_ear', layer='head_back', at=(-2, -11), length=11, width=7, angle=-30,
             far=True, swing=-0.6),
        dict(kind='point_ear', layer='head_back', at=(-7, -10), length=12, width=7.5, angle=-44,
             swing=-0.6),
        dict(kind='highlight', layer='head_detail', at=(-5, -7), rx=5, ry=2.2, opacity=0.25),
        dict(kind='blob', layer='face', at=(14, 2), front=8, back=7, top=8, bottom=8,
             col='muzzle'),
        dict(kind='nose', layer='face', at=(18, -1), rx=2, ry=1.6),
        dict(kind='mouth', layer='face', at=(10, 7), w=9, depth=4.5, tilt=-6),
        dict(kind='blush', layer='face', at=(3, 4), r=2.8),
        dict(kind='eye', layer='face', at=(-1, -3.5), r=7.4),
        dict(kind='strands', layer='face', roots=[(-5, -10), (-2, -11)], length=[9, 8], w=6,
             angle=-150, n=3, curl=25, wave=6),
    ],
    fx=dict(scarf=dict(nape=(13, -20), throat=(26, -11)), crown=dict(at=(-3, -15), rx=14, ry=4),
            smoke=[(-12, -14), (6, -15)]),
)

ANIMALS['crocodile'] = dict(
    pal=dict(main='#5CBF5E', light='#E3EFA0', ridge='#3D8F45', dark='#3D8F45',
             nose='#2B1B24', inner='#F27B8E'),
    gait='trot',
    body=dict(c=(-2, -24), front=23, back=22, top=12.5, bottom=10.5),
    legs=dict(front=dict(at=(13, 6), l1=7.5, l2=7.5, w1=8, w2=7, r=4.2, foot='claw'),
              hind=dict(at=(-13, 6), l1=7.5, l2=7.5, w1=9, w2=7.5, r=4.2, foot='claw'),
              far_off=(-3.0, -1.0)),
    head=dict(pos=(21, -8), front=13, back=11, top=11, bottom=10),
    features=[
        dict(kind='croc_tail', layer='behind', base=(-16, 1), angle=172, length=32, n=7,
             curl=-6, w0=18, w1=3),
        dict(kind='patch', layer='body_detail', at=(4, 8), rx=20, ry=5, col='light'),
        dict(kind='patch', layer='body_detail', at=(-8, -4), rx=3, ry=2, col='dark'),
        dict(kind='patch', layer='body_detail', at=(2, -6), rx=2.6, ry=1.8, col='dark'),
        dict(kind='patch', layer='body_detail', at=(-14, 2), rx=2.4, ry=1.6, col='dark'),
        dict(kind='highlight', layer='body_detail', at=(-2, -7), rx=11, ry=2.6),
        dict(kind='ridge', layer='over_body', pts=_arc(23, 12.5, 205, 285, 6), size=3.6),
        dict(kind='blob', layer='face', at=(13, 5), front=15, back=8, top=3, bottom=4.5,
             col='light', k=(0.45, 0.55, 0.55, 0.55)),
        dict(kind='blob', layer='face', at=(14, -1), front=18, back=10, top=6, bottom=4.5,
             col='main', k=(0.45, 0.55, 0.55, 0.55)),
        dict(kind='teeth', layer='face', start=(9, 3.2), end=(27, 2.6), n=5, size=2.4),
        dict(kind='blob', layer='face', at=(29, -5), front=3.2, back=3.2, top=2.8, bottom=2,
             col='main'),
        dict(kind='nose', layer='face', at=(29.5, -5.5), rx=1.2, ry=0.9),
        dict(kind='mouth', layer='face', at=(4, 4), w=6, depth=3.5, tilt=-10),
        dict(kind='blob', layer='face', at=(-1, -8), front=8, back=8, top=8, bottom=6,
             col='main'),
        dict(kind='blush', layer='face', at=(3, 2), r=2.4),
        dict(kind='eye', layer='face', at=(-0.5, -9), r=6.2),
    ],
    fx=dict(scarf=dict(nape=(10, -12), throat=(16, 5)), crown=dict(at=(-1, -17), rx=12, ry=4),
            smoke=[(-10, -12), (6, -12)]),
)

ANIMALS['hippo'] = dict(
    pal=dict(main='#9C87D1', light='#D4C6F5', muzzle='#B9A7EA', inner='#F5A3BE',
             nose='#4B3566', nail='#EEE8FF', mane='#6F5AA8'),
    gait='gallop',
    body=dict(c=(0, -34), front=27, back=28, top=21, bottom=18),
    legs=dict(front=dict(at=(15, 12), l1=9, l2=9, w1=12, w2=11, r=5.5, foot='stump'),
              hind=dict(at=(-16, 12), l1=9, l2=9, w1=13, w2=11, r=5.5, foot='stump'),
              far_off=(-4.0, -1.5)),
    head=dict(pos=(25, -11), front=13, back=13, top=13, bottom=12),
    features=[
        dict(kind='tail', layer='behind', base=(-27, -4), angle=165, length=8, n=3, curl=10,
             w0=4, w1=2.5, tuft=4.5),
        dict(kind='patch', layer='body_detail', at=(4, 11), rx=22, ry=8, col='light'),
        dict(kind='highlight', layer='body_detail', at=(-4, -12), rx=13, ry=4),
        dict(kind='round_ear', layer='head_back', at=(0, -12), r=3.6, far=True),
        dict(kind='round_ear', layer='head_back', at=(-6, -11), r=4, squash=0.85),
        dict(kind='highlight', layer='head_detail', at=(-5, -6), rx=5, ry=2.4, opacity=0.3),
        dict(kind='blob', layer='face', at=(13, 5), front=14, back=11, top=11, bottom=10.5,
             col='muzzle', k=(0.62, 0.6, 0.55, 0.55)),
        dict(kind='patch', layer='face', at=(21, -1), rx=1.6, ry=2.2, col='nose', rot=20),
        dict(kind='patch', layer='face', at=(16, -3), rx=1.4, ry=2, col='nose', rot=20),
        dict(kind='mouth', layer='face', at=(9, 10), w=15, depth=4.5, tilt=-4),
        dict(kind='blush', layer='face', at=(9, 6), r=3),
        dict(kind='eye', layer='face', at=(1, -5), r=6.4),
    ],
    fx=dict(scarf=dict(nape=(14, -15), throat=(21, 4)), crown=dict(at=(-2, -14), rx=13, ry=4),
            smoke=[(-12, -18), (6, -20)]),
)

ANIMALS['lion'] = dict(
    pal=dict(main='#F5BA45', light='#FFE8AE', mane='#C25A22', mane_in='#E5833A',
             nose='#6B2E1A', inner='#E5833A'),
    gait='gallop',
    body=dict(c=(0, -35), front=24, back=23, top=13.5, bottom=12.5),
    legs=dict(front=dict(at=(15, 7), l1=12.5, l2=12.5, w1=9.5, w2=8, r=5.4, foot='paw',
                         foot_col='light'),
              hind=dict(at=(-14, 6), l1=12.5, l2=12.5, w1=10.5, w2=8, r=5.4, foot='paw',
                        foot_col='light'),
              far_off=(-3.5, -1.5)),
    head=dict(pos=(25, -17), front=15, back=14, top=14.5, bottom=14),
    features=[
        dict(kind='tail', layer='behind', base=(-21, -5), angle=-165, length=24, n=7, curl=12,
             w0=4.5, w1=3, wave=10, tuft=6),
        dict(kind='patch', layer='body_detail', at=(4, 9), rx=18, ry=5.5, col='light'),
        dict(kind='highlight', layer='body_detail', at=(-2, -8), rx=11, ry=3),
        dict(kind='mane_ring', layer='head_back', at=(-3, 1), r=23, bumps=12),
        dict(kind='round_ear', layer='head_back', at=(-3, -13), r=4.6, col='main'),
        dict(kind='highlight', layer='head_detail', at=(-4, -6), rx=5.5, ry=2.4, opacity=0.3),
        dict(kind='blob', layer='face', at=(9, 5), front=9, back=8, top=6, bottom=6,
             col='light'),
        dict(kind='mouth', layer='face', at=(7, 8), w=9, depth=5, tilt=-8),
        dict(kind='nose', layer='face', at=(15, 1.5), rx=3.6, ry=2.8),
        dict(kind='blush', layer='face', at=(1, 6.5), r=3),
        dict(kind='eye', layer='face', at=(3, -3), r=6.6),
    ],
    fx=dict(scarf=dict(nape=(12, -10), throat=(23, 3)), crown=dict(at=(-3, -21), rx=17, ry=4.5),
            smoke=[(-10, -12), (4, -14)]),
)


# ----------------------------------------------------------------------------------------------
# Placement and files

RUN_W, RUN_H = 100, 90
RUN_MARGIN = dict(left=3.5, right=3.5, top=8.0, bottom=0.5)
RUN_OW = 2.8              # outline width in logical pixels
PORTRAIT_W, PORTRAIT_H = 240, 220
PORTRAIT_MARGIN = dict(left=10.0, right=10.0, top=12.0, bottom=14.0)
PORTRAIT_OW = 5.0

HEADER = '<!-- Generated by tools/art/animals.py; edit the generator, not this file. -->'


def draw(A, pose, look, root=IDENT, ow=1.0, ids='c'):
    cv = Canvas(root=root, mono=look.mono, ids=ids)
    Rig(dict(A, ow=ow), pose, look, cv).draw()
    return cv


def fit(A, poses_looks, w, h, margin, ow_px):
    """Uniform scale and offset that fit every pose into w x h: centred horizontally, lowest
    point on the bottom margin. Outlines keep ow_px whatever the animal's scale."""
    s = 1.0
    for _ in range(4):
        box = BBox()
        for pose, look in poses_looks:
            box.union(draw(A, pose, look, ow=ow_px / s).box)
        s = min((w - margin['left'] - margin['right']) / box.w,
                (h - margin['top'] - margin['bottom']) / box.h)
    cx = (box.x0 + box.x1) / 2.0
    root = chain(translate(w / 2.0 - s * cx, h - margin['bottom'] - s * box.y1), scale(s))
    return root, ow_px / s


def gameplay_poses(A):
    run = GAITS[A['gait']]()
    looks = []
    for state, poses in (('run', run), ('dizzy', pose_dizzy()), ('burnt', pose_burnt())):
        for p in poses:
            for rival in (False, True):
                looks.append((p, Look(state, rival=rival, fit=True)))
    return looks


SOFT_SHADOW = ('<filter id="soft" x="-20%" y="-20%" width="140%" height="140%" '
               'color-interpolation-filters="sRGB">'
               '<feGaussianBlur in="SourceAlpha" stdDeviation="{blur}"/>'
               '<feOffset dy="{dy}" result="b"/>'
               '<feFlood flood-color="#1B0F2A" flood-opacity="0.26"/>'
               '<feComposite in2="b" operator="in"/>'
               '<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>')


def svg_doc(w, h, body, defs='', group_attrs=''):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '%s\n<defs>%s</defs>\n<g%s>\n%s\n</g>\n</svg>\n'
            % (w, h, w, h, HEADER, defs, group_attrs, body))


def run_file(A, pose, look, root, ow):
    cv = draw(A, pose, look, root, ow)
    return svg_doc(RUN_W, RUN_H, cv.text(), SOFT_SHADOW.format(blur=1.1, dy=1.2), ' filter="url(#soft)"'), cv


TRAIL = dict(player=('#FFFBEA', '#FFDD55'), rival=('#E4F3FF', '#5FB0FF'))


def shadow_file(A, root, ow, rival):
    """Speed trail: the gallop's flight key as a soft, glowing silhouette, a little smaller than
    the animal so the glow stays inside the picture."""
    core, glow = TRAIL['rival' if rival else 'player']
    pose = GAITS[A['gait']]()[2]
    c = (RUN_W / 2.0, RUN_H / 2.0)
    root = chain(translate(*c), scale(0.9), translate(-c[0], -c[1]), root)
    halo = draw(A, pose, Look('run', mono=glow), root, ow * 2.2, ids='h').text()
    body = draw(A, pose, Look('run', mono=core), root, ow, ids='b').text()
    defs = ('<filter id="glow" x="-20%" y="-20%" width="140%" height="140%">'
            '<feGaussianBlur stdDeviation="2.2"/></filter>'
            '<filter id="edge" x="-10%" y="-10%" width="120%" height="120%">'
            '<feGaussianBlur stdDeviation="0.7"/></filter>')
    content = ('<g filter="url(#glow)" opacity="0.55">\n%s\n</g>\n'
               '<g filter="url(#edge)" opacity="0.62">\n%s\n</g>' % (halo, body))
    return svg_doc(RUN_W, RUN_H, content, defs)


def portrait_file(A):
    pose = pose_stand()
    look = Look('stand', portrait=True)
    root, ow = fit(A, [(pose, Look('stand', portrait=True, fit=True))], PORTRAIT_W, PORTRAIT_H,
                   PORTRAIT_MARGIN, PORTRAIT_OW)
    cv = draw(A, pose, look, root, ow)
    # soft ground shadow under the feet
    gy = PORTRAIT_H - PORTRAIT_MARGIN['bottom'] - 1.0
    ground = ('<ellipse cx="%s" cy="%s" rx="%s" ry="7" fill="#1B0F2A" opacity="0.22" '
              'filter="url(#blur)"/>' % (fmt(PORTRAIT_W / 2), fmt(gy), fmt(PORTRAIT_W * 0.36)))
    defs = ('<filter id="blur" x="-20%" y="-50%" width="140%" height="200%">'
            '<feGaussianBlur stdDeviation="3"/></filter>' + SOFT_SHADOW.format(blur=2, dy=2.5))
    content = '%s\n<g filter="url(#soft)">\n%s\n</g>' % (ground, cv.text())
    return svg_doc(PORTRAIT_W, PORTRAIT_H, content, defs)


VARIANTS = (('run', 'run', False), ('run_blue', 'run', True), ('run_choang', 'dizzy', False),
            ('run_choang_blue', 'dizzy', True), ('run_black', 'burnt', False))


# The race names the player's dog and lion "dog2" and "lion2" and loads their trails by those
# names; they are the same animals.
PLAYER_ALIASES = dict(dog='dog2', lion='lion2')


def animal_files(name):
    """All files of one animal: {relative path: svg text}."""
    A = ANIMALS[name]
    root, ow = fit(A, gameplay_poses(A), RUN_W, RUN_H, RUN_MARGIN, RUN_OW)
    files = {}
    state_poses = dict(run=GAITS[A['gait']](), dizzy=pose_dizzy(), burnt=pose_burnt())
    for prefix, state, rival in VARIANTS:
        for pose in state_poses[state]:
            text, _ = run_file(A, pose, Look(state, rival=rival), root, ow)
            files['Animals/%s/%s_%d.svg' % (name, prefix, pose.frame)] = text
    files['Animals/Shadows/%s.svg' % name] = shadow_file(A, root, ow, rival=False)
    if name in PLAYER_ALIASES:
        files['Animals/Shadows/%s.svg' % PLAYER_ALIASES[name]] = files['Animals/Shadows/%s.svg'
                                                                      % name]
    files['Animals/Shadows/%s_blue.svg' % name] = shadow_file(A, root, ow, rival=True)
    files['Animals/Portraits/%s.svg' % name] = portrait_file(A)
    return files


def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description='Generate the animals\' SVG art.')
    ap.add_argument('--out', default=os.path.normpath(os.path.join(here, '..', '..', 'art')),
                    help='art folder to write into (default: the repository\'s art/)')
    ap.add_argument('--only', nargs='+', metavar='NAME', help='animals to build (default: all)')
    ap.add_argument('--check', action='store_true',
                    help='write nothing; exit 1 if a file is missing or differs')
    args = ap.parse_args(argv)
    names = args.only or list(ANIMALS)
    unknown = [n for n in names if n not in ANIMALS]
    if unknown:
        ap.error('unknown animal(s): %s (known: %s)' % (', '.join(unknown), ', '.join(ANIMALS)))
    stale = []
    made = set()
    for name in names:
        for rel, text in animal_files(name).items():
            made.add(rel)
            path = os.path.join(args.out, rel)
            if args.check:
                try:
                    with open(path, encoding='utf-8') as fh:
                        if fh.read() != text:
                            stale.append(rel + ' (differs)')
                except OSError:
                    stale.append(rel + ' (missing)')
                continue
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'w', encoding='utf-8') as fh:
                fh.write(text)
    if not args.check:
        print('wrote %d files under %s' % (len(made), args.out))
        return 0
    if not args.only:
        stale += [rel + ' (not made by this script)' for rel in sorted(leftovers(args.out, made))]
    for rel in stale:
        print('out of date: %s' % rel, file=sys.stderr)
    if stale:
        print('%d file(s) out of date; run tools/art/animals.py' % len(stale), file=sys.stderr)
        return 1
    return 0


def leftovers(art, made):
    """SVGs under art/Animals that the generator does not make (e.g. of a removed animal)."""
    found = set()
    top = os.path.join(art, 'Animals')
    for d, _, files in os.walk(top):
        for f in files:
            if f.endswith('.svg'):
                found.add(os.path.relpath(os.path.join(d, f), art).replace(os.sep, '/'))
    return found - made


if __name__ == '__main__':
    sys.exit(main())
