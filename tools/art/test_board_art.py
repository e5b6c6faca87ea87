#!/usr/bin/env python3
"""Checks of the level board's pictures: each at the size the board scene and its cell template
use, the committed SVGs are the generator's output, references resolve (the borrowed race layers
get their own ids), and (with rsvg-convert) the backdrops fill the screen while the loose pieces
are not cut off at an edge.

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

PLANNED = {'board/panel.svg': (760, 340), 'board/cell_locked.svg': (116, 84), 'board/star_on.svg': (30, 30),
           'board/star_off.svg': (30, 30), 'board/button_back.svg': (76, 76), 'board/button_video.svg': (120, 120),
           'board/gold_plate.svg': (180, 56)}
for _k in range(4):
    PLANNED['bg%d.svg' % (_k + 1)] = (800, 480)
    PLANNED['board/cell_open_%d.svg' % _k] = (116, 84)
    PLANNED['board/title_%d.svg' % _k] = (420, 100)
FULL_BLEED = tuple('bg%d.svg' % k for k in range(1, 5))

_FILES = {}


def generated():
    if not _FILES:
        _FILES.update({rel: doc.text() for rel, doc in make_art.group_files('board').items()})
    return _FILES


class GeneratedBoardArt(unittest.TestCase):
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
        for name in sorted(os.listdir(os.path.join(TEXTURES, 'board'))):
            if name.endswith('.svg') and 'board/' + name not in files:
                stale.append('board/' + name + ' (not made by the generator)')
        self.assertFalse(stale, 'art/Textures differs from tools/art/board.py (run make_art.py board): %s'
                         % ', '.join(stale[:5]))

    def test_documents_are_well_formed_with_resolvable_references(self):
        for rel, text in generated().items():
            root = ET.fromstring(text)
            ids = [e.get('id') for e in root.iter() if e.get('id')]
            self.assertEqual(len(ids), len(set(ids)), '%s: duplicate ids' % rel)
            for ref in re.findall(r'url\(#([^)]+)\)', text):
                self.assertIn(ref, ids, '%s: url(#%s) points nowhere' % (rel, ref))
            self.assertNotIn('<text', text, '%s: words and numbers are drawn, not typeset' % rel)

    def test_each_world_has_its_own_backdrop_cell_and_title(self):
        files = generated()
        for stem in ('bg%d.svg', 'board/cell_open_%d.svg', 'board/title_%d.svg'):
            first = 1 if stem.startswith('bg') else 0
            looks = [files[stem % (k + first)] for k in range(4)]
            self.assertEqual(len(set(looks)), 4, '%s: expected four different pictures' % stem)


@unittest.skipUnless(shutil.which('rsvg-convert'), 'rsvg-convert is not installed')
class RenderedBoardArt(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix='board_art_')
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

    def test_backdrops_fill_the_screen_and_pieces_are_not_cut_off(self):
        for rel, picture in sorted(self.pixels.items()):
            if picture == 'opaque':
                self.assertIn(rel, FULL_BLEED, '%s: expected a loose piece with clear edges, got no transparency' % rel)
                continue
            w, h, rows = picture
            edges = {'top': [p[3] for p in rows[0]], 'bottom': [p[3] for p in rows[-1]],
                     'left': [r[0][3] for r in rows], 'right': [r[-1][3] for r in rows]}
            for edge, alphas in edges.items():
                if rel in FULL_BLEED:
                    self.assertEqual(min(alphas), 255, '%s: expected an opaque %s edge' % (rel, edge))
                else:
                    self.assertLess(max(alphas), 16, '%s: expected a clear %s edge, got alpha %d'
                                    % (rel, edge, max(alphas)))


if __name__ == '__main__':
    unittest.main()
