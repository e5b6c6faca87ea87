#!/usr/bin/env python3
"""Checks of the animals' art: the committed SVGs are what the generator makes, every picture the
game asks for exists and is well formed, and (with rsvg-convert) nothing is cut off, the feet of
all animals share one baseline and every animal is centred for a centre pivot.

  python3 -m unittest discover -s tools/art -p 'test_*.py'
"""

import os
import re
import shutil
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ET

import animals
from artcheck import png_alpha, stale_files

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.normpath(os.path.join(HERE, '..', '..', 'art'))

# The shop's roster, and the names the race gives the player's animals (their trails are loaded
# as "Animals/Shadows/" + that name; rivals' as "Animals/Shadows/" + shop name + "_blue").
ROSTER = ['dog', 'hedgehog', 'sheep', 'chicken', 'cat', 'rabbit', 'horse', 'crocodile', 'hippo',
          'lion']
RACE_PLAYER_NAMES = ['dog2', 'hedgehog', 'sheep', 'chicken', 'cat', 'rabbit', 'horse',
                     'crocodile', 'hippo', 'lion2']
STATES = ['run', 'run_blue', 'run_choang', 'run_choang_blue', 'run_black']


def expected_files(name):
    files = ['Animals/%s/%s_%d.svg' % (name, s, f) for s in STATES for f in range(4)]
    files += ['Animals/Shadows/%s.svg' % name, 'Animals/Shadows/%s_blue.svg' % name,
              'Animals/Portraits/%s.svg' % name]
    return files


_FILES = {}


def generated():
    """Every generated file, made once for all tests."""
    if not _FILES:
        for name in animals.ANIMALS:
            _FILES.update(animals.animal_files(name))
    return _FILES


class GeneratedArt(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.files = generated()

    def test_every_picture_the_game_loads_is_generated(self):
        self.assertEqual(sorted(animals.ANIMALS), sorted(ROSTER))
        wanted = [rel for name in ROSTER for rel in expected_files(name)]
        wanted += ['Animals/Shadows/%s.svg' % name for name in RACE_PLAYER_NAMES]
        for rel in wanted:
            self.assertIn(rel, self.files, 'expected %s to be generated' % rel)

    def test_committed_art_is_the_generators_output(self):
        stale = stale_files(self.files, ART)
        stale += [rel + ' (not made by the generator)'
                  for rel in sorted(animals.leftovers(ART, set(self.files)))]
        self.assertFalse(stale, '%d file(s) in art/ differ from tools/art/animals.py (run it to '
                         'regenerate), e.g. %s' % (len(stale), ', '.join(stale[:5])))

    def test_documents_are_well_formed_with_resolvable_references(self):
        for rel, text in self.files.items():
            root = ET.fromstring(text)
            size = (root.get('width'), root.get('height'))
            want = ('240', '220') if '/Portraits/' in rel else ('100', '90')
            self.assertEqual(size, want, '%s: expected size %s, got %s' % (rel, want, size))
            ids = [e.get('id') for e in root.iter() if e.get('id')]
            self.assertEqual(len(ids), len(set(ids)), '%s: duplicate ids' % rel)
            for ref in re.findall(r'url\(#([^)]+)\)', text):
                self.assertIn(ref, ids, '%s: url(#%s) points nowhere' % (rel, ref))

    def test_each_cycle_has_four_different_frames(self):
        for name in ROSTER:
            for state in STATES:
                frames = [self.files['Animals/%s/%s_%d.svg' % (name, state, f)] for f in range(4)]
                self.assertEqual(len(set(frames)), 4,
                                 '%s %s: expected 4 distinct frames' % (name, state))

    def test_looks_of_one_frame_differ(self):
        for name in ROSTER:
            looks = [self.files['Animals/%s/%s_0.svg' % (name, s)] for s in STATES]
            self.assertEqual(len(set(looks)), len(STATES), '%s: two looks are identical' % name)




@unittest.skipUnless(shutil.which('rsvg-convert'), 'rsvg-convert is not installed')
class RenderedArt(unittest.TestCase):
    """Looks at the pictures as the build rasterises them (density 1 is enough here)."""

    SOLID = 128  # alpha above this is the animal, below it soft shadow and glow

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix='animals_art_')
        cls.alpha = {}
        for rel, text in generated().items():
            svg = os.path.join(cls.tmp, rel.replace('/', '_'))
            with open(svg, 'w', encoding='utf-8') as fh:
                fh.write(text)
            png = subprocess.run(['rsvg-convert', svg], check=True,
                                 stdout=subprocess.PIPE).stdout
            cls.alpha[rel] = png_alpha(png)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def solid_box(self, rel):
        w, h, rows = self.alpha[rel]
        ys = [y for y, r in enumerate(rows) if max(r) > self.SOLID]
        xs = [x for x in range(w) if any(r[x] > self.SOLID for r in rows)]
        return min(xs), min(ys), max(xs), max(ys)

    def test_nothing_touches_the_left_right_or_top_edge(self):
        for rel, (w, h, rows) in self.alpha.items():
            edges = {'top': max(rows[0]), 'left': max(r[0] for r in rows),
                     'right': max(r[w - 1] for r in rows)}
            for edge, a in edges.items():
                self.assertLess(a, 16, '%s: expected a clear %s edge, got alpha %d'
                                % (rel, edge, a))

    def test_feet_stand_on_one_baseline(self):
        # standing looks have every foot down; the gallop has some foot down in some frame
        bottoms = {}
        for name in ROSTER:
            for state in ('run_choang', 'run_choang_blue', 'run_black'):
                for f in range(4):
                    rel = 'Animals/%s/%s_%d.svg' % (name, state, f)
                    bottoms[rel] = self.solid_box(rel)[3]
            rel = 'Animals/%s/run_*.svg' % name
            bottoms[rel] = max(self.solid_box('Animals/%s/run_%d.svg' % (name, f))[3]
                               for f in range(4))
        low = max(bottoms.values())
        self.assertGreaterEqual(low, 87, 'expected the feet at the bottom, lowest row %d' % low)
        for rel, y in bottoms.items():
            self.assertGreaterEqual(y, low - 1, '%s: feet end at row %d, baseline is %d'
                                    % (rel, y, low))

    def test_animals_are_centred_for_a_centre_pivot(self):
        for name in ROSTER:
            boxes = [self.solid_box('Animals/%s/run_%d.svg' % (name, f)) for f in range(4)]
            left = min(b[0] for b in boxes)
            right = max(b[2] for b in boxes)
            centre = (left + right + 1) / 2.0
            self.assertAlmostEqual(centre, 50.0, delta=2.0,
                                   msg='%s: expected centre 50, got %.1f' % (name, centre))
            top = min(b[1] for b in boxes)
            bottom = max(b[3] for b in boxes)
            self.assertTrue(right - left >= 88 or bottom - top >= 72,
                            '%s: %dx%d px does not fill the 100x90 box on either axis'
                            % (name, right - left + 1, bottom - top + 1))


if __name__ == '__main__':
    unittest.main()
