"""Pieces shared by the worlds: backdrop width, sky clouds."""
from svgkit import blob, circle, ellipse, group, n, path, poly, tiled, wrapped_distance

WIDTH = 800  # a backdrop tile spans the whole virtual screen and loops every 8 world units


def cloud_circles(cx, cy, s):
    return [(cx - 38 * s, cy + 6 * s, 20 * s), (cx - 14 * s, cy - 8 * s, 28 * s), (cx + 18 * s, cy - 2 * s, 24 * s),
            (cx + 40 * s, cy + 8 * s, 17 * s), (cx, cy + 10 * s, 22 * s)]


def cloud(doc, cx, cy, s, fill, shade, outline, width=2.5, shine=0.8):
    """A puffy cloud: outlined silhouette, a shaded belly and a bright top (clipped inside)."""
    circles = cloud_circles(cx, cy, s)
    items = [blob(circles, shade, outline, width * s)]
    inside = doc.clip(doc.uid("cloud"), "".join(circle(x, y, r) for x, y, r in circles))
    items.append(group([circle(x, y - 6 * s, r * 0.92, fill=fill) for x, y, r in circles], clip_path=inside))
    items.append(ellipse(cx - 16 * s, cy - 18 * s, 12 * s, 6 * s, fill="#ffffff", opacity=shine))
    return items


def sky_clouds(doc, spots, fill, shade, outline):
    """Clouds at (x, y, scale), repeated across the tile's seam where they reach it."""
    items = []
    for x, y, s in spots:
        items += tiled(lambda xx, y=y, s=s: cloud(doc, xx, y, s, fill, shade, outline), x, 70 * s, WIDTH)
    return items


def peak_profile(peaks, width=WIDTH):
    """Sharp-peaked skyline repeating every `width` px: peaks are (x, top y, slope left,
    slope right), slopes in px down per px across. Returns y(x) and the index of the peak
    that forms the skyline there."""
    def f(x):
        best, who = 1e9, -1
        for i, (px, ty, sl, sr) in enumerate(peaks):
            dx = wrapped_distance(x, px, width)
            y = ty + (sr if dx > 0 else sl) * abs(dx)
            if y < best:
                best, who = y, i
        return best, who
    return f


def faceted_range(doc, peaks, height, light, shade, outline, stroke, ident, width=WIDTH, caps=None):
    """Low-poly mountains or icebergs: a lit left face and a shaded right face per peak, split
    by a line from the apex, with optional caps (colour, depth) near the tops."""
    f = peak_profile(peaks, width)
    xs = [x / 2 for x in range(-80, (width + 40) * 2 + 1)]
    sky = [(x, f(x)[0]) for x in xs]
    outline_d = poly(sky, close=False)
    silhouette = outline_d + f" L{n(xs[-1])} {height + 10} L{n(xs[0])} {height + 10} Z"
    items = [path(silhouette, fill=light)]
    clip = doc.clip(ident, path(silhouette))
    faces = []
    for i, (px, ty, sl, sr) in enumerate(peaks):
        for off in (-width, 0, width):
            cx = px + off
            if cx < -200 or cx > width + 200 or f(cx)[1] != i:
                continue
            right = [(cx, ty)]
            x = cx
            while x < cx + 400:
                x += 1
                y, who = f(x)
                if who != i:
                    break
                right.append((x, y))
            foot = cx + (height - ty) * 0.18
            faces.append(path(poly(right + [(right[-1][0], height + 10), (foot, height + 10)]), fill=shade))
            if caps:
                colour, depth = caps
                cap_left = cx - depth / max(sl, 0.01)
                cap_right = cx + depth / max(sr, 0.01)
                zig = [(cap_right, ty + depth)]
                steps = 5
                for k in range(1, steps):
                    t = k / steps
                    zx = cap_right + (cap_left - cap_right) * t
                    zig.append((zx, ty + depth + (6 if k % 2 else -2)))
                zig.append((cap_left, ty + depth))
                faces.append(path(poly([(cx, ty)] + [(cap_right, ty + depth)] + zig + [(cap_left, ty + depth)]),
                                  fill=colour))
    items.append(group(faces, clip_path=clip))
    items.append(path(outline_d, fill="none", stroke=outline, stroke_width=stroke, stroke_linejoin="round"))
    return items, f
