#!/usr/bin/env python3
"""Checks of the skill, bullet, effect and race-display pictures: every picture the race asks
for is generated at its size, the committed SVGs are the generator's output, animations move,
and (with rsvg-convert) nothing is cut off, a switched-off skill face has lost its colour and
the bar fills are solid to their edges.

  python3 -m unittest discover -s tools/art -p 'test_*.py'
"""

import re
import unittest

from artcheck import (TEXTURES, RenderedArt, check_edges, check_sizes, check_well_formed, generated, stale_files,
                      unmade_files)

GROUPS = ('skills', 'bullets', 'effects', 'hud')


def planned():
    """What the race loads, by path under art/Textures: (width, height)."""
    out = {}

    def frames(stem, count, size):
        for f in range(count):
            out['%s_%d.svg' % (stem, f)] = size

    for i in range(8):
        out['skills/skill_%d.svg' % i] = (80, 80)
        out['skills/skill_%d_off.svg' % i] = (80, 80)
    out['skills/count_board.svg'] = (36, 28)
    for stem, size in (('fire', (50, 30)), ('ice', (50, 30)), ('meteor', (36, 36)), ('thunder', (60, 30)),
                       ('bomb', (36, 40)), ('swap', (44, 30))):
        frames('bullets/' + stem, 4, size)
    for stem, count, size in (('shield', 4, (90, 90)), ('speedup', 4, (90, 60)), ('fire', 6, (70, 70)),
                              ('ice', 4, (70, 70)), ('shock', 4, (70, 70)), ('dizzy', 4, (60, 30)),
                              ('thunder', 4, (70, 70)), ('smoke', 6, (80, 80))):
        frames('effects/' + stem, count, size)
    out['revival/bar_frame.svg'] = (300, 36)
    out['revival/bar_fill.svg'] = (280, 24)
    frames('revival/icon', 5, (56, 56))
    out['combo/bar_frame.svg'] = (200, 20)
    out['combo/bar_fill.svg'] = (190, 12)
    out['add5.svg'] = (60, 36)
    out['add10.svg'] = (60, 36)
    out['gold/fly_coin.svg'] = (24, 24)
    return out


def animations():
    """Frame lists: stem -> [path, ...] for every numbered sequence of bullets and effects."""
    seqs = {}
    for rel in planned():
        m = re.match(r'((bullets|effects)/\w+?)_(\d+)\.svg$', rel)
        if m:
            seqs.setdefault(m.group(1), []).append(rel)
    return {k: sorted(v) for k, v in seqs.items()}


class GeneratedRaceArt(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.files = generated(*GROUPS)

    def test_every_planned_picture_is_generated_at_its_size(self):
        check_sizes(self, self.files, planned(), viewbox=True)
        extra = sorted(set(self.files) - set(planned()))
        self.assertFalse(extra, 'generated but not planned (the race would not load them): %s' % extra)

    def test_committed_art_is_the_generators_output(self):
        stale = stale_files(self.files, TEXTURES)
        stale += unmade_files(self.files, ('skills', 'bullets', 'effects', 'revival', 'combo', 'gold'))
        self.assertFalse(stale, '%d file(s) in art/Textures differ from tools/art (run make_art.py), e.g. %s'
                         % (len(stale), ', '.join(stale[:5])))

    def test_documents_are_well_formed_with_resolvable_references(self):
        check_well_formed(self, self.files)

    def test_every_frame_of_an_animation_differs(self):
        for stem, rels in animations().items():
            texts = [self.files[r] for r in rels]
            self.assertEqual(len(set(texts)), len(texts), '%s: expected %d distinct frames' % (stem, len(texts)))

    def test_each_skill_has_its_own_face_and_a_switched_off_one(self):
        on = [self.files['skills/skill_%d.svg' % i] for i in range(8)]
        off = [self.files['skills/skill_%d_off.svg' % i] for i in range(8)]
        self.assertEqual(len(set(on)), 8, 'two skills share a face')
        self.assertEqual(len(set(off)), 8, 'two switched-off skills share a face')
        for i in range(8):
            self.assertNotEqual(on[i], off[i], 'skill %d: the switched-off face is the same picture' % i)


class RenderedRaceArt(RenderedArt, unittest.TestCase):
    """The pictures as rasterised at density 1."""
    GROUPS = GROUPS

    def test_loose_pictures_are_not_cut_off_at_any_edge(self):
        # Everything but the bars floats free, so its edges must be clear: a shape running off
        # the picture would show a straight cut in the race.
        check_edges(self, {rel: p for rel, p in self.pixels.items() if '/bar_' not in rel})

    def test_fills_are_solid_from_edge_to_edge(self):
        # A fill is scaled from its left edge inside its frame's trough, so its own left and
        # right ends are where the bar starts and stops.
        for rel in ('revival/bar_fill.svg', 'combo/bar_fill.svg'):
            w, h, rows = self.pixels[rel]
            mid = rows[h // 2]
            self.assertGreater(mid[0][3], 128, '%s: expected the left end solid, got alpha %d' % (rel, mid[0][3]))
            self.assertGreater(mid[-1][3], 128, '%s: expected the right end solid, got alpha %d'
                               % (rel, mid[-1][3]))
            self.assertTrue(all(p[3] == 255 for p in mid[2:-2]), '%s: expected an opaque middle row' % rel)

    def test_switched_off_faces_have_lost_their_colour(self):
        def colourfulness(rel):
            # mean (max - min channel) over the solid pixels round the picture on the plate
            w, h, rows = self.pixels[rel]
            total = count = 0
            for r in rows[17:57]:
                for p in r[20:60]:
                    if p[3] > 200:
                        total += max(p[:3]) - min(p[:3])
                        count += 1
            return total / count

        for i in range(8):
            on = colourfulness('skills/skill_%d.svg' % i)
            off = colourfulness('skills/skill_%d_off.svg' % i)
            self.assertGreater(on, 40, 'skill %d: expected a colourful picture, got colourfulness %.1f' % (i, on))
            self.assertLess(off, 12, 'skill %d: expected the switched-off picture grey, got colourfulness %.1f'
                            % (i, off))

if __name__ == '__main__':
    unittest.main()
