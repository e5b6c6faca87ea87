#!/usr/bin/env python3
"""Checks of the level board's pictures: each at the size the board scene and its cell template
use, the committed SVGs are the generator's output, references resolve (the borrowed race layers
get their own ids), and (with rsvg-convert) the backdrops fill the screen while the loose pieces
are not cut off at an edge.

  python3 -m unittest discover -s tools/art -p 'test_*.py'
"""
import unittest

from artcheck import GeneratedArt, RenderedArt, check_edges

PLANNED = {'board/panel.svg': (760, 340), 'board/cell_locked.svg': (116, 84), 'board/star_on.svg': (30, 30),
           'board/star_off.svg': (30, 30), 'board/button_back.svg': (76, 76), 'board/button_video.svg': (120, 120),
           'board/gold_plate.svg': (180, 56)}
for _k in range(4):
    PLANNED['bg%d.svg' % (_k + 1)] = (800, 480)
    PLANNED['board/cell_open_%d.svg' % _k] = (116, 84)
    PLANNED['board/title_%d.svg' % _k] = (420, 100)
FULL_BLEED = tuple('bg%d.svg' % k for k in range(1, 5))


class GeneratedBoardArt(GeneratedArt, unittest.TestCase):
    GROUP, PLANNED, FOLDERS = 'board', PLANNED, ('board',)

    def test_each_world_has_its_own_backdrop_cell_and_title(self):
        files = self.files
        for stem in ('bg%d.svg', 'board/cell_open_%d.svg', 'board/title_%d.svg'):
            first = 1 if stem.startswith('bg') else 0
            looks = [files[stem % (k + first)] for k in range(4)]
            self.assertEqual(len(set(looks)), 4, '%s: expected four different pictures' % stem)


class RenderedBoardArt(RenderedArt, unittest.TestCase):
    GROUPS = ('board',)

    def test_backdrops_fill_the_screen_and_pieces_are_not_cut_off(self):
        check_edges(self, self.pixels, FULL_BLEED)


if __name__ == '__main__':
    unittest.main()
