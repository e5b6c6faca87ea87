#!/usr/bin/env python3
"""Checks of the world map's pictures: each at the size the map scene shows it, the committed
SVGs are the generator's output, references resolve, and (with rsvg-convert) the locked islands
have lost their colour while the open ones keep it, and only the backdrop reaches its edges.

  python3 -m unittest discover -s tools/art -p 'test_*.py'
"""
import colorsys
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

PLANNED = {'worldmap/backdrop.svg': (800, 480), 'worldmap/dot.svg': (24, 24), 'worldmap/dot_marker.svg': (36, 36),
           'worldmap/gold_bar.svg': (200, 52), 'worldmap/button_back.svg': (76, 76),
           'worldmap/button_plus.svg': (52, 52), 'worldmap/button_video.svg': (132, 104)}
PLANNED.update({'worldmap/world_%d.svg' % i: (440, 300) for i in range(4)})
PLANNED.update({'worldmap/lock_%d.svg' % i: (440, 300) for i in range(1, 4)})
FULL_BLEED = ('worldmap/backdrop.svg',)

_FILES = {}


def generated():
    if not _FILES:
        _FILES.update({rel: doc.text() for rel, doc in make_art.group_files('worldmap').items()})
    return _FILES


class GeneratedWorldMapArt(unittest.TestCase):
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
        for name in sorted(os.listdir(os.path.join(TEXTURES, 'worldmap'))):
            if name.endswith('.svg') and 'worldmap/' + name not in files:
                stale.append('worldmap/' + name + ' (not made by the generator)')
        self.assertFalse(stale, 'art/Textures differs from tools/art/worldmap.py (run make_art.py worldmap): %s'
                         % ', '.join(stale[:5]))

    def test_documents_are_well_formed_with_resolvable_references(self):
        for rel, text in generated().items():
            root = ET.fromstring(text)
            ids = [e.get('id') for e in root.iter() if e.get('id')]
            self.assertEqual(len(ids), len(set(ids)), '%s: duplicate ids' % rel)
            for ref in re.findall(r'url\(#([^)]+)\)', text):
                self.assertIn(ref, ids, '%s: url(#%s) points nowhere' % (rel, ref))
            self.assertNotIn('<text', text, '%s: words and numbers are drawn, not typeset' % rel)

    def test_four_different_islands(self):
        self.assertEqual(len({generated()['worldmap/world_%d.svg' % i] for i in range(4)}), 4)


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


@unittest.skipUnless(shutil.which('rsvg-convert'), 'rsvg-convert is not installed')
class RenderedWorldMapArt(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix='worldmap_art_')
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

    def test_only_the_backdrop_reaches_its_edges(self):
        for rel, picture in sorted(self.pixels.items()):
            if picture == 'opaque':
                self.assertIn(rel, FULL_BLEED, '%s: expected a loose piece with clear edges, got no transparency' % rel)
                continue
            self.assertNotIn(rel, FULL_BLEED, '%s: expected an opaque backdrop' % rel)
            _, _, rows = picture
            edges = {'top': [p[3] for p in rows[0]], 'bottom': [p[3] for p in rows[-1]],
                     'left': [r[0][3] for r in rows], 'right': [r[-1][3] for r in rows]}
            for edge, alphas in edges.items():
                self.assertLess(max(alphas), 16, '%s: expected a clear %s edge, got alpha %d' % (rel, edge, max(alphas)))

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
