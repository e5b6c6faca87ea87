#!/usr/bin/env python3
"""Checks of the world map's pictures: each at the size the map scene shows it, the committed
SVGs are the generator's output, references resolve, and (with rsvg-convert) the locked islands
have lost their colour while the open ones keep it, and only the backdrop reaches its edges.

  python3 -m unittest discover -s tools/art -p 'test_*.py'
"""
import colorsys
import unittest

from artcheck import GeneratedArt, RenderedArt, check_edges

PLANNED = {'worldmap/backdrop.svg': (800, 480), 'worldmap/dot.svg': (24, 24), 'worldmap/dot_marker.svg': (36, 36),
           'worldmap/gold_bar.svg': (200, 52), 'worldmap/button_back.svg': (76, 76),
           'worldmap/button_plus.svg': (52, 52), 'worldmap/button_video.svg': (132, 104)}
PLANNED.update({'worldmap/world_%d.svg' % i: (440, 300) for i in range(4)})
PLANNED.update({'worldmap/lock_%d.svg' % i: (440, 300) for i in range(1, 4)})
FULL_BLEED = ('worldmap/backdrop.svg',)


class GeneratedWorldMapArt(GeneratedArt, unittest.TestCase):
    GROUP, PLANNED, FOLDERS = 'worldmap', PLANNED, ('worldmap',)

    def test_four_different_islands(self):
        self.assertEqual(len({self.files['worldmap/world_%d.svg' % i] for i in range(4)}), 4)


def saturation(picture):
    """Mean HSV saturation of the fairly opaque pixels."""
    _, _, rows = picture
    total, count = 0.0, 0
    for row in rows[::3]:
        for r, g, b, a in row[::3]:
            if a > 200:
                total += colorsys.rgb_to_hsv(r / 255, g / 255, b / 255)[1]
                count += 1
    return total / max(count, 1)


class RenderedWorldMapArt(RenderedArt, unittest.TestCase):
    GROUPS = ('worldmap',)

    def test_only_the_backdrop_reaches_its_edges(self):
        check_edges(self, self.pixels, FULL_BLEED, opaque_full_bleed=True)

    def test_locked_islands_are_drained_of_colour(self):
        for i in range(1, 4):
            open_s = saturation(self.pixels['worldmap/world_%d.svg' % i])
            lock = self.pixels['worldmap/lock_%d.svg' % i]
            # the padlock keeps its gold: measure the island around it, below the lock's body
            _, h, rows = lock
            lock_s = saturation((0, h, rows[int(h * 0.62):]))
            self.assertGreater(open_s, 0.25, 'world %d: expected a colourful open island, got %.2f' % (i, open_s))
            self.assertLess(lock_s, 0.12, 'world %d: expected a drained locked island, got %.2f' % (i, lock_s))


if __name__ == '__main__':
    unittest.main()
