"""Helpers of the art checks: which committed SVGs differ from what a generator writes, the
checks every generator's pictures share, and reading back the 8-bit RGBA PNGs that rsvg-convert
makes of them."""
import os
import re
import shutil
import struct
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ET
import zlib

import make_art

HERE = os.path.dirname(os.path.abspath(__file__))
TEXTURES = os.path.normpath(os.path.join(HERE, '..', '..', 'art', 'Textures'))

_GENERATED = {}


def generated(*groups):
    """The text of every picture of make_art's `groups`, by path under art/Textures; made once a run."""
    if groups not in _GENERATED:
        files = {}
        for name in groups:
            files.update({rel: doc.text() for rel, doc in make_art.group_files(name).items()})
        _GENERATED[groups] = files
    return _GENERATED[groups]


def stale_files(files, root):
    """Of `files` (path under `root` -> generated text), those missing under root or different."""
    stale = []
    for rel, text in sorted(files.items()):
        path = os.path.join(root, rel)
        if not os.path.exists(path):
            stale.append(rel + ' (missing)')
            continue
        with open(path, encoding='utf-8') as fh:
            if fh.read() != text:
                stale.append(rel)
    return stale


def unmade_files(files, folders, root=TEXTURES):
    """SVGs in `folders` under root that none of `files` is, marked as not made by the generator."""
    unmade = []
    for folder in folders:
        for name in sorted(os.listdir(os.path.join(root, folder))):
            rel = folder + '/' + name
            if name.endswith('.svg') and rel not in files:
                unmade.append(rel + ' (not made by the generator)')
    return unmade


def check_sizes(tc, files, planned, viewbox=False):
    """Each of `planned` (path -> (width, height)) is among `files` at its size."""
    for rel, want in sorted(planned.items()):
        tc.assertIn(rel, files, 'expected %s to be generated' % rel)
        root = ET.fromstring(files[rel])
        got = (root.get('width'), root.get('height'))
        tc.assertEqual(got, tuple(str(v) for v in want), '%s: expected size %s, got %s' % (rel, want, got))
        if viewbox:
            tc.assertEqual(root.get('viewBox'), '0 0 %d %d' % want, '%s: viewBox does not match its size' % rel)


def check_well_formed(tc, files):
    """Every document parses, its ids are unique, each url(#id) resolves and nothing is typeset."""
    for rel, text in files.items():
        root = ET.fromstring(text)
        ids = [e.get('id') for e in root.iter() if e.get('id')]
        tc.assertEqual(len(ids), len(set(ids)), '%s: duplicate ids' % rel)
        for ref in re.findall(r'url\(#([^)]+)\)', text):
            tc.assertIn(ref, ids, '%s: url(#%s) points nowhere' % (rel, ref))
        tc.assertNotIn('<text', text, '%s: words and numbers are drawn, not typeset' % rel)


def render(files, tmp):
    """Each of `files` rasterised by rsvg-convert in folder tmp: (w, h, RGBA rows), or 'opaque'
    for a picture with no transparent pixel."""
    pixels = {}
    for rel, text in files.items():
        svg = os.path.join(tmp, rel.replace('/', '_'))
        with open(svg, 'w', encoding='utf-8') as fh:
            fh.write(text)
        png = subprocess.run(['rsvg-convert', svg], check=True, stdout=subprocess.PIPE).stdout
        # rsvg-convert writes a picture with no transparent pixel as RGB (colour type 2)
        pixels[rel] = 'opaque' if png[25] == 2 else png_rgba(png)
    return pixels


def check_edges(tc, pixels, full_bleed=(), opaque_full_bleed=False):
    """The pictures of `full_bleed` are opaque along their edges (with opaque_full_bleed, opaque
    throughout); every other picture has clear edges, so that nothing shows a straight cut."""
    for rel, picture in sorted(pixels.items()):
        if picture == 'opaque':
            tc.assertIn(rel, full_bleed, '%s: expected a loose piece with clear edges, got no transparency' % rel)
            continue
        if opaque_full_bleed:
            tc.assertNotIn(rel, full_bleed, '%s: expected an opaque backdrop' % rel)
        _, _, rows = picture
        edges = {'top': [p[3] for p in rows[0]], 'bottom': [p[3] for p in rows[-1]],
                 'left': [r[0][3] for r in rows], 'right': [r[-1][3] for r in rows]}
        for edge, alphas in edges.items():
            if rel in full_bleed:
                tc.assertEqual(min(alphas), 255, '%s: expected an opaque %s edge' % (rel, edge))
            else:
                tc.assertLess(max(alphas), 16, '%s: expected a clear %s edge, got alpha %d' % (rel, edge, max(alphas)))


class GeneratedArt:
    """The checks of one make_art group's output, mixed into a TestCase that sets GROUP (the
    group, also its generator's module), PLANNED (path -> (width, height), all it makes) and
    FOLDERS (the folders under art/Textures that hold only its pictures)."""
    GROUP = ''
    PLANNED = {}
    FOLDERS = ()

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.files = generated(cls.GROUP)

    def test_every_planned_picture_is_generated_at_its_size(self):
        check_sizes(self, self.files, self.PLANNED)
        self.assertEqual(sorted(set(self.files) - set(self.PLANNED)), [], 'generated but never loaded')

    def test_committed_art_is_the_generators_output(self):
        stale = stale_files(self.files, TEXTURES) + unmade_files(self.files, self.FOLDERS)
        self.assertFalse(stale, 'art/Textures differs from tools/art/%s.py (run make_art.py %s): %s'
                         % (self.GROUP, self.GROUP, ', '.join(stale[:5])))

    def test_documents_are_well_formed_with_resolvable_references(self):
        check_well_formed(self, self.files)


@unittest.skipUnless(shutil.which('rsvg-convert'), 'rsvg-convert is not installed')
class RenderedArt:
    """Mixed into a TestCase that sets GROUPS (make_art groups): `pixels` holds their pictures as
    render() makes them."""
    GROUPS = ()

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.tmp = tempfile.mkdtemp(prefix='_'.join(cls.GROUPS) + '_art_')
        cls.pixels = render(generated(*cls.GROUPS), cls.tmp)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)
        super().tearDownClass()


def png_rgba(data):
    """Rows of (r, g, b, a) tuples of an 8-bit RGBA PNG, as rsvg-convert writes it."""
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('not a PNG')
    pos, idat = 8, b''
    w = h = 0
    while pos < len(data):
        ln = struct.unpack('>I', data[pos:pos + 4])[0]
        kind, chunk = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + ln]
        pos += 12 + ln
        if kind == b'IHDR':
            w, h, depth, ctype, _, _, interlace = struct.unpack('>IIBBBBB', chunk)
            if (depth, ctype, interlace) != (8, 6, 0):
                raise ValueError('expected 8-bit RGBA, non-interlaced')
        elif kind == b'IDAT':
            idat += chunk
        elif kind == b'IEND':
            break
    raw = zlib.decompress(idat)
    stride = w * 4
    prev = bytearray(stride)
    rows = []
    i = 0
    for _ in range(h):
        f = raw[i]
        line = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - 4] if x >= 4 else 0
            b = prev[x]
            c = prev[x - 4] if x >= 4 else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + ((a + b) >> 1)) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[x] = (line[x] + pred) & 255
        rows.append([tuple(line[k:k + 4]) for k in range(0, stride, 4)])
        prev = line
    return w, h, rows


def png_alpha(data):
    """Alpha rows (one byte a pixel) of an 8-bit RGBA PNG."""
    w, h, rows = png_rgba(data)
    return w, h, [bytes(p[3] for p in row) for row in rows]
