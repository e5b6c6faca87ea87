"""What the skills throw: six kinds, four frames each, all flying to the right (towards the
finish). Sizes are the pictures' logical px at 100 per world unit; an animal is about 0.6
units tall, so a bullet is half an animal or less.

  fire_0..3     50 x 30   fireball, its flames flickering, embers left behind
  ice_0..3      50 x 30   ice shard turning about its length, frost glittering behind
  meteor_0..3   36 x 36   burning rock, a quarter turn per frame
  thunder_0..3  60 x 30   lightning bolt crackling in a blue glow
  bomb_0..3     36 x 40   round bomb rocking, its fuse spitting sparks
  swap_0..3     44 x 30   two arrows whirling (an eighth of a turn per frame)
"""
import math

from svgkit import Doc, circle, ellipse, path
import motifs
from motifs import place

FRAMES = 4
OW = 2  # outline of things flying across the track


def looped(frame, k, period):
    """Position (0..1) of the k-th of several particles that drift backwards through a loop."""
    return ((frame / FRAMES) + k / period) % 1.0


def fire(frame):
    d = Doc(50, 30)
    for k in range(3):
        u = looped(frame, k, 3)
        x = 12 - u * 10
        y = 15 + (-5, 4, -1)[k] + math.sin(u * 6) * 1.5
        r = (1.9, 1.5, 1.2)[k] * (1 - u * 0.5)
        d.add(circle(x, y, r + 1.3, fill=motifs.FLAME["outer"], opacity=0.75 * (1 - u * 0.6)),
              circle(x, y, r, fill="#fff3b0", opacity=1 - u * 0.5))
    d.add(*motifs.fireball(d, place(36, 15, 0, 0.84), frame / FRAMES, OW, "fire"))
    return d


def ice(frame):
    d = Doc(50, 30)
    mist = d.ugrad("mist", [(0, "#ffffff", 0), (1, "#e9fbff", 0.8)], 2, 0, 20, 0)
    for y, w in ((11, 3), (19, 2.4)):
        d.add(motifs.streak(2, 16, y, w, mist))
    for k in range(3):
        u = looped(frame, k, 3)
        x = 14 - u * 12
        y = 15 + (-7, 6, 0.5)[k]
        r = (3.2, 2.6, 2.2)[k] * (1 - u * 0.45)
        d.add(motifs.sparkle(x, y, r + 0.9, "#2277c8", rot=u * 90, opacity=0.55 * (1 - u * 0.5)),
              motifs.sparkle(x, y, r, "#ffffff", rot=u * 90, opacity=1 - u * 0.5))
    d.add(*motifs.ice_shard(d, place(26.5, 15, 0, 1.05), frame / FRAMES, OW, "ice"))
    return d


def meteor(frame):
    d = Doc(36, 36)
    d.add(*motifs.meteor(d, place(25, 18, 0, 0.66), frame / FRAMES, OW, "meteor"))
    return d


def thunder(frame):
    d = Doc(60, 30)
    j = frame / FRAMES
    glow = d.blur("glow", 2.6)
    d.add(ellipse(30, 15, 24, 9, fill=motifs.BOLT["glow"], opacity=(0.55, 0.75, 0.5, 0.7)[frame], filter=glow))
    d.add(*motifs.bolt(d, place(30, 15, 0, 0.98, 1.15), j, OW, "bolt"))
    # sparks jumping off the bolt
    spots = [(7, 6, 20), (45, 25, -30), (21, 25, 200), (50, 5, 130), (13, 24, 160), (38, 4, 60)]
    for k in range(2):
        x, y, a = spots[(frame * 2 + k) % len(spots)]
        d.add(*spark(x, y, a, 6.5))
    return d


def spark(x, y, angle, length):
    """A little zigzag of electricity leaving (x, y) at `angle` degrees."""
    a = math.radians(angle)
    ux, uy = math.cos(a), math.sin(a)
    px, py = -uy, ux
    pts = [(x, y), (x + ux * length * 0.4 + px * 2, y + uy * length * 0.4 + py * 2),
           (x + ux * length * 0.6 - px * 2, y + uy * length * 0.6 - py * 2), (x + ux * length, y + uy * length)]
    d = motifs.Pen().poly(pts, close=False).d()
    return [path(d, fill="none", stroke="#1f8fc8", stroke_width=3, stroke_linecap="round", stroke_linejoin="round"),
            path(d, fill="none", stroke="#ffffff", stroke_width=1.4, stroke_linecap="round", stroke_linejoin="round")]


def bomb(frame):
    d = Doc(36, 40)
    tilt = (0, 7, 0, -7)[frame]
    d.add(*motifs.bomb(d, place(15, 25, tilt, 0.8), frame / FRAMES, OW, "bomb"))
    return d


def swap(frame):
    d = Doc(44, 30)
    trail = d.ugrad("trail", [(0, motifs.SWIRL["face"], 0), (1, motifs.SWIRL["face"], 0.85)], 1, 0, 17, 0)
    for y, w, x0 in ((8.5, 2.6, 4), (15, 3.4, 1), (21.5, 2.6, 4)):
        d.add(motifs.streak(x0, 16, y, w, trail))
    d.add(*motifs.swirl(d, place(28.5, 15, 0, 0.8), -frame * 45, OW, "swap"))
    return d


MAKERS = {"fire": fire, "ice": ice, "meteor": meteor, "thunder": thunder, "bomb": bomb, "swap": swap}
SIZES = {"fire": (50, 30), "ice": (50, 30), "meteor": (36, 36), "thunder": (60, 30), "bomb": (36, 40),
         "swap": (44, 30)}


def pictures():
    return {f"{name}_{f}": make(f) for name, make in MAKERS.items() for f in range(FRAMES)}
