#!/usr/bin/env python3
"""Checks of the dialog and help pictures: each at the size its prefab and the help window use,
the committed SVGs are the generator's output, references resolve (the borrowed race pictures
get their own ids), and (with rsvg-convert) the pages fill the window to its edges while the
loose pieces are not cut off.

  python3 -m unittest discover -s tools/art -p 'test_*.py'
"""
import unittest

from artcheck import GeneratedArt, RenderedArt, check_edges

PLANNED = {
    'dialog/panel.svg': (520, 290), 'dialog/button_ok.svg': (150, 72), 'dialog/button_close.svg': (150, 72),
    'dialog/button_x.svg': (72, 72), 'dialog/shade.svg': (16, 16),
    # the help window is 538 x 322 of the 800 x 480 screen; the pages are drawn stretched into it
    'help/page_0.svg': (538, 322), 'help/page_1.svg': (538, 322), 'help/page_2.svg': (538, 322),
    'help/page_3.svg': (538, 322), 'help/frame.svg': (574, 358), 'help/dot.svg': (22, 22),
    'help/dot_big.svg': (30, 30),
}
FULL_BLEED = ('help/page_0.svg', 'help/page_1.svg', 'help/page_2.svg', 'help/page_3.svg', 'dialog/shade.svg')

class GeneratedDialogArt(GeneratedArt, unittest.TestCase):
    GROUP, PLANNED, FOLDERS = 'dialog', PLANNED, ('dialog', 'help')

    def test_the_four_pages_are_four_pictures(self):
        pages = [self.files['help/page_%d.svg' % k] for k in range(4)]
        self.assertEqual(len(set(pages)), 4)


class RenderedDialogArt(RenderedArt, unittest.TestCase):
    GROUPS = ('dialog',)

    def test_pages_fill_the_window_and_pieces_are_not_cut_off(self):
        check_edges(self, self.pixels, FULL_BLEED)


if __name__ == '__main__':
    unittest.main()
