#!/usr/bin/env python3
"""Checks of the main menu's pictures: each at the size the menu scene shows it (the credits at
the 300 x 642 the scrolling window is cut from), the committed SVGs are the generator's output,
references resolve, no <text>, and (with rsvg-convert) only the backdrop and the credits' paper
reach their edges.

  python3 -m unittest discover -s tools/art -p 'test_*.py'
"""
import unittest

import menu
from artcheck import GeneratedArt, RenderedArt, check_edges

PLANNED = {'menu/backdrop.svg': (800, 480), 'menu/logo.svg': (560, 220), 'menu/tap_plate.svg': (340, 66),
           'menu/settings_panel.svg': (560, 400), 'menu/info_frame.svg': (560, 400), 'menu/info.svg': (300, 642),
           'menu/button_info.svg': (110, 110), 'menu/button_store.svg': (110, 110),
           'menu/button_settings.svg': (110, 110), 'menu/button_gold.svg': (110, 110)}
PLANNED.update({'menu/animal_%d.svg' % i: (192, 176) for i in range(3)})
FULL_BLEED = ('menu/backdrop.svg', 'menu/info.svg')


class GeneratedMenuArt(GeneratedArt, unittest.TestCase):
    GROUP, PLANNED, FOLDERS = 'menu', PLANNED, ('menu',)

    def test_lettering_knows_every_character_it_is_asked_for(self):
        for kind, text in menu.CREDITS:
            for ch in text or '':
                self.assertTrue(ch == ' ' or ch in menu.LETTERS, 'no stroke glyph for %r in %r' % (ch, text))
        with self.assertRaises(KeyError):
            menu.word_width('a', 10)  # lower case is not drawn: a missing glyph is an error, not a gap


class RenderedMenuArt(RenderedArt, unittest.TestCase):
    GROUPS = ('menu',)

    def test_only_the_backdrop_and_the_credits_reach_their_edges(self):
        check_edges(self, self.pixels, FULL_BLEED, opaque_full_bleed=True)


if __name__ == '__main__':
    unittest.main()
