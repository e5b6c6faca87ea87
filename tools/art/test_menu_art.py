#!/usr/bin/env python3
"""Checks of the main menu's pictures: each at the size the menu scene shows it (the credits at
the 300 x 642 the scrolling window is cut from), the committed SVGs are the generator's output,
references resolve, no <text>, and (with rsvg-convert) only the backdrop and the credits' paper
reach their edges.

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
import menu
from artcheck import png_rgba, stale_files

HERE = os.path.dirname(os.path.abspath(__file__))
TEXTURES = os.path.normpath(os.path.join(HERE, '..', '..', 'art', 'Textures'))

PLANNED = {'menu/backdrop.svg': (800, 480), 'menu/logo.svg': (560, 220), 'menu/tap_plate.svg': (340, 66),
           'menu/settings_panel.svg': (560, 400), 'menu/info_frame.svg': (560, 400), 'menu/info.svg': (300, 642),
           'menu/button_info.svg': (110, 110), 'menu/button_store.svg': (110, 110),
           'menu/button_settings.svg': (110, 110), 'menu/button_gold.svg': (110, 110)}
PLANNED.update({'menu/animal_%d.svg' % i: (192, 176) for i in range(3)})
FULL_BLEED = ('menu/backdrop.svg', 'menu/info.svg')

_FILES = {}


def generated():
    if not _FILES:
        _FILES.update({rel: doc.text() for rel, doc in make_art.group_files('menu').items()})
    return _FILES


class GeneratedMenuArt(unittest.TestCase):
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
        for name in sorted(os.listdir(os.path.join(TEXTURES, 'menu'))):
            if name.endswith('.svg') and 'menu/' + name not in files:
                stale.append('menu/' + name + ' (not made by the generator)')
        self.assertFalse(stale, 'art/Textures differs from tools/art/menu.py (run make_art.py menu): %s'
                         % ', '.join(stale[:5]))

    def test_documents_are_well_formed_with_resolvable_references(self):
        for rel, text in generated().items():
            root = ET.fromstring(text)
            ids = [e.get('id') for e in root.iter() if e.get('id')]
            self.assertEqual(len(ids), len(set(ids)), '%s: duplicate ids' % rel)
            for ref in re.findall(r'url\(#([^)]+)\)', text):
                self.assertIn(ref, ids, '%s: url(#%s) points nowhere' % (rel, ref))
            self.assertNotIn('<text', text, '%s: words are lettered with strokes, not typeset' % rel)

    def test_lettering_knows_every_character_it_is_asked_for(self):
        for kind, text in menu.CREDITS:
            for ch in text or '':
                self.assertTrue(ch == ' ' or ch in menu.LETTERS, 'no stroke glyph for %r in %r' % (ch, text))
        with self.assertRaises(KeyError):
            menu.word_width('a', 10)  # lower case is not drawn: a missing glyph is an error, not a gap


@unittest.skipUnless(shutil.which('rsvg-convert'), 'rsvg-convert is not installed')
class RenderedMenuArt(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix='menu_art_')
        cls.pixels = {}
        for rel, text in generated().items():
            svg = os.path.join(cls.tmp, rel.replace('/', '_'))
            with open(svg, 'w', encoding='utf-8') as fh:
                fh.write(text)
            png = subprocess.run(['rsvg-convert', svg], check=True, stdout=subprocess.PIPE).stdout
            # rsvg-convert writes a picture with no transparent pixel as RGB (colour type 2)
            cls.pixels[rel] = 'opaque' if png[25] == 2 else png_rgba(png)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def test_only_the_backdrop_and_the_credits_reach_their_edges(self):
        for rel, picture in sorted(self.pixels.items()):
            if picture == 'opaque':
                self.assertIn(rel, FULL_BLEED, '%s: expected a loose piece with clear edges, got no transparency' % rel)
                continue
            self.assertNotIn(rel, FULL_BLEED, '%s: expected an opaque picture' % rel)
            _, _, rows = picture
            edges = {'top': [p[3] for p in rows[0]], 'bottom': [p[3] for p in rows[-1]],
                     'left': [r[0][3] for r in rows], 'right': [r[-1][3] for r in rows]}
            for edge, alphas in edges.items():
                self.assertLess(max(alphas), 16, '%s: expected a clear %s edge, got alpha %d' % (rel, edge, max(alphas)))


if __name__ == '__main__':
    unittest.main()
