#!/usr/bin/env python3
"""Checks of the game's icon: the committed SVG is the generator's output, square and drawn (no
typeset text), its ids unique though it carries the dog's own drawing, and (with rsvg-convert)
at the smallest desktop size the badge's rounded corners stay clear while its middle is solid.

  python3 -m unittest discover -s tools/art -p 'test_*.py'
"""
import os
import re
import shutil
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ET

import make_art
from artcheck import png_rgba, stale_files

HERE = os.path.dirname(os.path.abspath(__file__))
TEXTURES = os.path.normpath(os.path.join(HERE, '..', '..', 'art', 'Textures'))
ICON = 'icon/critterdash.svg'


def generated():
    return {rel: doc.text() for rel, doc in make_art.group_files('icon').items()}


class GeneratedIcon(unittest.TestCase):
    def test_committed_icon_is_the_generators_output(self):
        files = generated()
        self.assertEqual(sorted(files), [ICON])
        stale = stale_files(files, TEXTURES)
        self.assertFalse(stale, 'art/Textures differs from tools/art/icon.py (run make_art.py icon): %s' % stale)

    def test_icon_is_square_drawn_and_its_references_resolve(self):
        text = generated()[ICON]
        root = ET.fromstring(text)
        self.assertEqual((root.get('width'), root.get('height')), ('128', '128'))
        self.assertNotIn('<text', text, 'words are drawn, not typeset')
        ids = re.findall(r'\bid="([^"]+)"', text)
        self.assertEqual(sorted(i for i in set(ids) if ids.count(i) > 1), [], 'ids defined twice')
        missing = sorted(set(re.findall(r'url\(#([^)]+)\)', text)) - set(ids))
        self.assertEqual(missing, [], 'references to nothing')

    @unittest.skipUnless(shutil.which('rsvg-convert'), 'needs rsvg-convert')
    def test_small_icon_keeps_clear_corners_and_a_solid_middle(self):
        with tempfile.TemporaryDirectory() as tmp:
            svg, png = os.path.join(tmp, 'icon.svg'), os.path.join(tmp, 'icon.png')
            with open(svg, 'w', encoding='utf-8') as fh:
                fh.write(generated()[ICON])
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
