"""The desktop's house ads: the banner strip, the card the interstitial and rewarded ads show,
their close button and countdown bar, and the pieces of a toast. Words and numbers are drawn on
top with the bitmap fonts, so the panels leave room for them."""
from svgkit import Doc, circle, ellipse, group, path, poly, rect, star_points

OUTLINE = "#2a1a2e"


def sparkle(x, y, r):
    return path(poly(star_points(x, y, r, r * 0.32, count=4, rotation=-90)), fill="#ffffff", stroke=OUTLINE,
                stroke_width=1.8, stroke_linejoin="round")


def banner():
    """The bottom strip, 480 x 64: a sky-blue sign with a round frame for an animal on the
    left and a play badge on the right; the title goes in the middle."""
    d = Doc(480, 64)
    sh = d.shadow("sh", blur=2, dy=2, opacity=0.3)
    face = d.vgrad("face", [(0, "#8fe0ff"), (0.55, "#46b6f2"), (1, "#2a8fd6")])
    items = [rect(3, 5, 474, 56, rx=20, fill=face, stroke=OUTLINE, stroke_width=4),
             path("M22 11 L458 11 C468 11 470 19 462 22 C360 28 120 28 18 22 C10 19 12 11 22 11 Z",
                  fill="#ffffff", opacity=0.45),
             circle(40, 33, 25, fill=d.vgrad("frame", [(0, "#fff6d0"), (1, "#ffd36a")]), stroke=OUTLINE,
                    stroke_width=3.5),
             circle(40, 33, 19, fill=d.vgrad("sky", [(0, "#d9f7ff"), (1, "#9cf06a")]))]
    play = d.vgrad("play", [(0, "#9cf06a"), (0.55, "#4fcf3a"), (1, "#2fa82f")])
    items += [rect(392, 13, 76, 40, rx=20, fill=play, stroke=OUTLINE, stroke_width=3.5),
              path(poly([(420, 23), (442, 33), (420, 43)]), fill="#ffffff", stroke=OUTLINE, stroke_width=3,
                   stroke_linejoin="round"),
              sparkle(86, 15, 6), sparkle(372, 50, 5)]
    d.add(group(items, filter=sh))
    return d


def card():
    """The ad card, 540 x 340: a golden board with a framed window for a scene (30, 74, 480 x
    180); the title goes above the window, a line of text below it."""
    d = Doc(540, 340)
    sh = d.shadow("sh", blur=4, dy=6, opacity=0.35)
    board = d.vgrad("board", [(0, "#ffe27a"), (0.5, "#ffc23a"), (1, "#f59a1f")])
    inner = d.vgrad("inner", [(0, "#fff6d0"), (1, "#ffe39a")])
    items = [rect(6, 6, 528, 322, rx=34, fill=board, stroke=OUTLINE, stroke_width=5),
             rect(18, 18, 504, 298, rx=26, fill=inner, stroke="#e88a17", stroke_width=3),
             path("M44 24 L496 24 C508 24 510 34 500 38 C400 46 140 46 40 38 C30 34 32 24 44 24 Z",
                  fill="#ffffff", opacity=0.55),
             rect(26, 70, 488, 188, rx=14, fill=OUTLINE),
             rect(30, 74, 480, 180, rx=11, fill="#3fb8f0")]
    items += [circle(x, y, 4, fill="#fff3c0", stroke="#c8700f", stroke_width=1.5)
              for x, y in ((40, 44), (500, 44), (40, 296), (500, 296))]
    items += [sparkle(24, 22, 9), sparkle(514, 318, 8)]
    d.add(group(items, filter=sh))
    return d


def close_button():
    """The round close button, 52 x 52, with a white cross drawn by strokes."""
    d = Doc(52, 52)
    d.add(ellipse(26, 47, 17, 3.5, fill="#000000", opacity=0.25, filter=d.blur("b", 2)))
    d.add(circle(26, 25, 21, fill=d.vgrad("face", [(0, "#ff8a8a"), (0.55, "#ff4d4d"), (1, "#d93a4a")]),
                 stroke=OUTLINE, stroke_width=4))
    d.add(path("M12 19 C16 7 36 7 40 19 C34 14 18 14 12 19 Z", fill="#ffffff", opacity=0.5))
    cross = "M18 17 L34 33 M34 17 L18 33"
    d.add(path(cross, stroke=OUTLINE, stroke_width=9, stroke_linecap="round", fill="none"))
    d.add(path(cross, stroke="#ffffff", stroke_width=4.5, stroke_linecap="round", fill="none"))
    return d


def timer_frame():
    """The countdown bar's frame, 300 x 28; the fill fits its trough at (5, 5)."""
    d = Doc(300, 28)
    d.add(rect(2, 2, 296, 24, rx=12, fill="#6b3a1a", stroke=OUTLINE, stroke_width=3.5))
    d.add(rect(5, 5, 290, 18, rx=9, fill="#3a2016"))
    return d


def timer_fill():
    """The countdown bar's fill, 290 x 18, solid from edge to edge (scaled from its left end)."""
    d = Doc(290, 18)
    d.add(rect(0, 0, 290, 18, fill=d.vgrad("gold", [(0, "#fff09a"), (0.5, "#ffd23a"), (1, "#f3a712")])))
    d.add(rect(0, 3, 290, 4, fill="#ffffff", opacity=0.5))
    return d


def toast_piece(kind):
    """A toast's dark pill in three pieces, 40 px tall: the left and right caps (20 wide) and a
    middle (8 wide) stretched to the text's width."""
    w = 8 if kind == "mid" else 20
    d = Doc(w, 40)
    fill, line = "#2a1a2e", "#fff6d0"
    if kind == "mid":
        d.add(rect(0, 2, 8, 36, fill=fill))
        d.add(rect(0, 2, 8, 2, fill=line))
        d.add(rect(0, 36, 8, 2, fill=line))
    else:
        # Half of a 36 px round end whose straight side meets the middle piece.
        sign = 1 if kind == "left" else -1
        x0 = 20 if kind == "left" else 0
        d.add(path(f"M{x0} 2 A18 18 0 0 {0 if sign > 0 else 1} {x0} 38 Z", fill=fill))
        d.add(path(f"M{x0} 3 A17 17 0 0 {0 if sign > 0 else 1} {x0} 37", fill="none", stroke=line,
                   stroke_width=2))
    return d


def pictures():
    return {"houseads": {"banner": banner(), "card": card(), "close": close_button(), "timer_frame": timer_frame(),
                         "timer_fill": timer_fill(), "toast_left": toast_piece("left"),
                         "toast_mid": toast_piece("mid"), "toast_right": toast_piece("right")}}
