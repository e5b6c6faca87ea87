#!/usr/bin/env python3
"""Checks of the game's icon: the committed SVG is the generator's output, square and drawn (no
typeset text), its ids unique though it carries the dog's own drawing, and (with rsvg-convert)
at the smallest desktop size the badge's rounded corners stay clear while its middle is solid.

  python3 -m unittest discover -s tools/art -p 'test_*.py'
"""
import os
import shutil
import subprocess
import tempfile
import unittest

from artcheck import GeneratedArt, png_rgba

ICON = 'icon/critterdash.svg'


class GeneratedIcon(GeneratedArt, unittest.TestCase):
    GROUP, PLANNED, FOLDERS = 'icon', {ICON: (128, 128)}, ('icon',)

    @unittest.skipUnless(shutil.which('rsvg-convert'), 'needs rsvg-convert')
    def test_small_icon_keeps_clear_corners_and_a_solid_middle(self):
        with tempfile.TemporaryDirectory() as tmp:
            svg, png = os.path.join(tmp, 'icon.svg'), os.path.join(tmp, 'icon.png')
            with open(svg, 'w', encoding='utf-8') as fh:
                fh.write(self.files[ICON])
            subprocess.run(['rsvg-convert', '--width=32', '--height=32', '--format=png', '--output', png, svg],
                           check=True)
            with open(png, 'rb') as fh:
                w, h, rows = png_rgba(fh.read())
        self.assertEqual((w, h), (32, 32))
        for x, y in ((0, 0), (31, 0), (0, 31), (31, 31)):
            self.assertEqual(rows[y][x][3], 0, 'expected a clear corner at (%d, %d), got %s' % (x, y, rows[y][x]))
        middle = [rows[y][x][3] for y in range(8, 24) for x in range(8, 24)]
        self.assertEqual(min(middle), 255, 'expected a solid middle, got alpha %d' % min(middle))


if __name__ == '__main__':
    unittest.main()
