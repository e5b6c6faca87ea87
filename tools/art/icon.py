"""The game's icon, 128 x 128: the dog in full leap over a jungle hill on a rounded badge.

The desktop icons are rasterised from it at several sizes (cmake/icon.cmake), so the shapes are
big and the outlines thick enough to read at 32 px."""
import animals
from svgkit import Doc, circle, ellipse, group, path, rect, samples, profile_fill, wave
import common

SIZE = 128
OUTLINE = "#2a1a2e"
JUNGLE_OUTLINE = "#1f3a22"
BADGE = (6, 5, 116, 116, 30)  # x, y, width, height, corner radius


def _dog(d):
    """The player's dog in the leap of its gallop, fitted into the badge's upper middle with
    outlines a little heavier than in the race."""
    A = animals.ANIMALS["dog"]
    pose = animals.GAITS[A["gait"]]()[2]
    box, margin = (94, 72), dict(left=0, right=0, top=0, bottom=0)
    root, ow = animals.fit(A, [(pose, animals.Look("run", fit=True))], box[0], box[1], margin, 3.6)
    root = animals.chain(animals.translate(14, 20), root)
    cv = animals.draw(A, pose, animals.Look("run"), root, ow, ids="dog")
    d.define("dogsoft", animals.SOFT_SHADOW.format(blur=1.4, dy=1.6).replace('id="soft"', 'id="dogsoft"'))
    return group([cv.text()], filter="url(#dogsoft)")


def _hill(d):
    """Grass over soil across the badge's bottom, rising a little to the right."""
    top = wave(SIZE, 96, [(3, 1, 0.4), (2, 2, 1.3)])
    pts = [(x, top(x) - (x - 64) * 0.06) for x, _ in samples(lambda x: 0, -4, SIZE + 4, 4)]
    grass = d.vgrad("grass", [(0, "#b5f06a"), (0.45, "#7ed640"), (1, "#56b52e")])
    soil = d.vgrad("soil", [(0, "#8b5a36"), (1, "#5e3a22")])
    soil_pts = [(x, y + 14) for x, y in pts]
    return [path(profile_fill(pts, SIZE + 4), fill=grass, stroke=JUNGLE_OUTLINE, stroke_width=3,
                 stroke_linejoin="round"),
            path(profile_fill(soil_pts, SIZE + 4), fill=soil, stroke=JUNGLE_OUTLINE, stroke_width=2.5,
                 stroke_linejoin="round"),
            # tufts on the grass's lit edge
            *[path(f"M{x - 4} {y + 1} L{x - 1} {y - 5} L{x + 1} {y + 1} L{x + 4} {y - 4} L{x + 6} {y + 2}",
                   fill="none", stroke="#3f8f26", stroke_width=1.6, stroke_linecap="round",
                   stroke_linejoin="round")
              for x, y in ((22, pts[6][1] + 4), (104, pts[27][1] + 4))]]


def _coins(d):
    """Two coins in the air ahead of the dog."""
    gold = d.vgrad("coin", [(0, "#fff09a"), (0.5, "#ffd23a"), (1, "#f3a712")])
    out = []
    for cx, cy, r in ((113, 62, 7), (106, 80, 5.5)):
        out += [circle(cx, cy, r, fill=gold, stroke=OUTLINE, stroke_width=2.5),
                circle(cx, cy, r * 0.55, fill="none", stroke="#f3a712", stroke_width=1.5),
                ellipse(cx - r * 0.35, cy - r * 0.4, r * 0.28, r * 0.18, fill="#ffffff", opacity=0.85)]
    return out


def _speed_lines():
    out = []
    for x0, x1, y in ((8, 30, 50), (4, 26, 62), (12, 30, 74)):
        out.append(path(f"M{x0} {y} L{x1} {y}", stroke="#ffffff", stroke_width=4.5, stroke_linecap="round",
                        opacity=0.9))
    return out


def icon():
    d = Doc(SIZE, SIZE)
    x, y, w, h, r = BADGE
    sky = d.vgrad("sky", [(0, "#3fb8f0"), (1, "#d9f7ff")])
    badge_clip = d.clip("badge", rect(x, y, w, h, rx=r))
    shadow = d.shadow("badgeshadow", blur=2.5, dy=3, opacity=0.35)
    inside = [rect(x, y, w, h, fill=sky)]
    inside += common.cloud(d, 34, 25, 0.4, "#ffffff", "#d6f1ff", "#7cc3e6", width=2.5)
    inside += _hill(d)
    inside.append(ellipse(62, 101, 26, 4, fill="#1b0f2a", opacity=0.25, filter=d.blur("dogshade", 2)))
    inside += _speed_lines()
    inside += _coins(d)
    inside.append(_dog(d))
    gloss = path(f"M{x + 14} {y + 10} C{x + 40} {y + 3} {x + 76} {y + 3} {x + w - 14} {y + 10} "
                 f"C{x + 80} {y + 18} {x + 36} {y + 18} {x + 14} {y + 10} Z", fill="#ffffff", opacity=0.4)
    d.add(group([rect(x, y, w, h, rx=r, fill="#3fb8f0"), group(inside, clip_path=badge_clip), gloss,
                 rect(x, y, w, h, rx=r, fill="none", stroke=OUTLINE, stroke_width=5)], filter=shadow))
    return d


def pictures():
    return {"icon": {"critterdash": icon()}}
