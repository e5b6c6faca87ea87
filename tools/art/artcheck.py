"""Helpers of the art checks: which committed SVGs differ from what a generator writes, and
reading back the 8-bit RGBA PNGs that rsvg-convert makes of them."""
import os
import struct
import zlib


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
