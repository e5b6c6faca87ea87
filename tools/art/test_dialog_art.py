#!/usr/bin/env python3
"""Checks of the dialog and help pictures: each at the size its prefab and the help window use,
the committed SVGs are the generator's output, references resolve (the borrowed race pictures
get their own ids), and (with rsvg-convert) the pages fill the window to its edges while the
loose pieces are not cut off.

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

PLANNED = {
    'dialog/panel.svg': (520, 290), 'dialog/button_ok.svg': (150, 72), 'dialog/button_close.svg': (150, 72),
    'dialog/button_x.svg': (72, 72), 'dialog/shade.svg': (16, 16),
    # the help window is 538 x 322 of the 800 x 480 screen; the pages are drawn stretched into it
    'help/page_0.svg': (538, 322), 'help/page_1.svg': (538, 322), 'help/page_2.svg': (538, 322),
    'help/page_3.svg': (538, 322), 'help/frame.svg': (574, 358), 'help/dot.svg': (22, 22),
    'help/dot_big.svg': (30, 30),
}
FULL_BLEED = ('help/page_0.svg', 'help/page_1.svg', 'help/page_2.svg', 'help/page_3.svg', 'dialog/shade.svg')

_FILES = {}


def generated():
    if not _FILES:
        _FILES.update({rel: doc.text() for rel, doc in make_art.group_files('dialog').items()})
    return _FILES


class GeneratedDialogArt(unittest.TestCase):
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
        for folder in ('dialog', 'help'):
            for name in sorted(os.listdir(os.path.join(TEXTURES, folder))):
                if name.endswith('.svg') and folder + '/' + name not in files:
                    stale.append(folder + '/' + name + ' (not made by the generator)')
        self.assertFalse(stale, 'art/Textures differs from tools/art/dialog.py (run make_art.py dialog): %s'
                         % ', '.join(stale[:5]))

    def test_documents_are_well_formed_with_resolvable_references(self):
        for rel, text in generated().items():
            root = ET.fromstring(text)
            ids = [e.get('id') for e in root.iter() if e.get('id')]
            self.assertEqual(len(ids), len(set(ids)), '%s: duplicate ids' % rel)
            for ref in re.findall(r'url\(#([^)]+)\)', text):
                self.assertIn(ref, ids, '%s: url(#%s) points nowhere' % (rel, ref))
            self.assertNotIn('<text', text, '%s: words and numbers are drawn, not typeset' % rel)

    def test_the_four_pages_are_four_pictures(self):
        pages = [generated()['help/page_%d.svg' % k] for k in range(4)]
        self.assertEqual(len(set(pages)), 4)


@unittest.skipUnless(shutil.which('rsvg-convert'), 'rsvg-convert is not installed')
class RenderedDialogArt(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix='dialog_art_')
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

    def test_pages_fill_the_window_and_pieces_are_not_cut_off(self):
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
