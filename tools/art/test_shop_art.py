#!/usr/bin/env python3
"""Checks of the shop's pictures: each at the size the shop scene places it for, the committed SVGs
are the generator's output, references resolve, and (with rsvg-convert) every piece has clear
edges, so none shows a cut-off border where it sits on the backdrop.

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

PLANNED = {'stage': (320, 90), 'name_ribbon': (380, 80), 'arrow_left': (72, 92), 'arrow_right': (72, 92),
           'lock': (130, 150), 'panel': (340, 300), 'item_speed': (120, 90), 'item_jump': (120, 90),
           'highlight': (140, 110), 'next_arrow': (40, 30), 'max_badge': (150, 120), 'line_plate': (300, 46),
           'price_board': (200, 56), 'button_upgrade': (130, 66), 'button_buy': (190, 74),
           'button_next': (190, 80), 'skill_board': (440, 250), 'loadout_board': (150, 290), 'slot': (88, 88),
           'desc_board': (440, 130), 'button_play': (210, 100)}
PLANNED.update({'level_%d' % i: (120, 26) for i in range(1, 6)})
PLANNED = {'shop/%s.svg' % k: v for k, v in PLANNED.items()}

_FILES = {}


def generated():
    if not _FILES:
        _FILES.update({rel: doc.text() for rel, doc in make_art.group_files('shop').items()})
    return _FILES


class GeneratedShopArt(unittest.TestCase):
    def test_every_planned_picture_is_generated_at_its_size(self):
        files = generated()
        for rel, want in sorted(PLANNED.items()):
            self.assertIn(rel, files, 'expected %s to be generated' % rel)
            root = ET.fromstring(files[rel])
            got = (root.get('width'), root.get('height'))
            self.assertEqual(got, tuple(str(v) for v in want), '%s: expected size %s, got %s' % (rel, want, got))
        self.assertEqual(sorted(set(files) - set(PLANNED)), [], 'generated but never loaded')

    def test_committed_art_is_the_generators_output(self):
        files = generated()
        stale = stale_files(files, TEXTURES)
        for name in sorted(os.listdir(os.path.join(TEXTURES, 'shop'))):
            if name.endswith('.svg') and 'shop/' + name not in files:
                stale.append('shop/' + name + ' (not made by the generator)')
        self.assertFalse(stale, 'art/Textures differs from tools/art/shop.py (run make_art.py shop): %s'
                         % ', '.join(stale[:5]))

    def test_documents_are_well_formed_with_resolvable_references(self):
        for rel, text in generated().items():
            root = ET.fromstring(text)
            ids = [e.get('id') for e in root.iter() if e.get('id')]
            self.assertEqual(len(ids), len(set(ids)), '%s: duplicate ids' % rel)
            for ref in re.findall(r'url\(#([^)]+)\)', text):
                self.assertIn(ref, ids, '%s: url(#%s) points nowhere' % (rel, ref))
            self.assertNotIn('<text', text, '%s: words and numbers are drawn, not typeset' % rel)

    def test_five_different_level_pictures(self):
        self.assertEqual(len({generated()['shop/level_%d.svg' % i] for i in range(1, 6)}), 5)


@unittest.skipUnless(shutil.which('rsvg-convert'), 'rsvg-convert is not installed')
class RenderedShopArt(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix='shop_art_')
        cls.pixels = {}
        for rel, text in generated().items():
            svg = os.path.join(cls.tmp, rel.replace('/', '_'))
            with open(svg, 'w', encoding='utf-8') as fh:
                fh.write(text)
            png = subprocess.run(['rsvg-convert', svg], check=True, stdout=subprocess.PIPE).stdout
            cls.pixels[rel] = 'opaque' if png[25] == 2 else png_rgba(png)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def test_every_piece_has_clear_edges(self):
        for rel, picture in sorted(self.pixels.items()):
            self.assertNotEqual(picture, 'opaque', '%s: expected a loose piece, got no transparency' % rel)
            _, _, rows = picture
            edges = {'top': [p[3] for p in rows[0]], 'bottom': [p[3] for p in rows[-1]],
                     'left': [r[0][3] for r in rows], 'right': [r[-1][3] for r in rows]}
            for edge, alphas in edges.items():
                self.assertLess(max(alphas), 16, '%s: expected a clear %s edge, got alpha %d' % (rel, edge, max(alphas)))


if __name__ == '__main__':
    unittest.main()
