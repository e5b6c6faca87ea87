#!/usr/bin/env python3
"""Checks of the shop's pictures: each at the size the shop scene places it for, the committed SVGs
are the generator's output, references resolve, and (with rsvg-convert) every piece has clear
edges, so none shows a cut-off border where it sits on the backdrop.

  python3 -m unittest discover -s tools/art -p 'test_*.py'
"""
import unittest

from artcheck import GeneratedArt, RenderedArt, check_edges

PLANNED = {'stage': (320, 90), 'name_ribbon': (380, 80), 'arrow_left': (72, 92), 'arrow_right': (72, 92),
           'lock': (130, 150), 'panel': (340, 300), 'item_speed': (120, 90), 'item_jump': (120, 90),
           'highlight': (140, 110), 'next_arrow': (40, 30), 'max_badge': (150, 120), 'line_plate': (300, 46),
           'price_board': (200, 56), 'button_upgrade': (130, 66), 'button_buy': (190, 74),
           'button_next': (190, 80), 'skill_board': (440, 250), 'loadout_board': (150, 290), 'slot': (88, 88),
           'desc_board': (440, 130), 'button_play': (210, 100)}
PLANNED.update({'level_%d' % i: (120, 26) for i in range(1, 6)})
PLANNED = {'shop/%s.svg' % k: v for k, v in PLANNED.items()}


class GeneratedShopArt(GeneratedArt, unittest.TestCase):
    GROUP, PLANNED, FOLDERS = 'shop', PLANNED, ('shop',)

    def test_five_different_level_pictures(self):
        self.assertEqual(len({self.files['shop/level_%d.svg' % i] for i in range(1, 6)}), 5)


class RenderedShopArt(RenderedArt, unittest.TestCase):
    GROUPS = ('shop',)

    def test_every_piece_has_clear_edges(self):
        check_edges(self, self.pixels)


if __name__ == '__main__':
    unittest.main()
