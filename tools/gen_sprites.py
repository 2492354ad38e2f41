#!/usr/bin/python3
"""Draws the pictures of the start-up scenes, the intro comic and the menu.

Every picture is drawn here from shapes (gradients, circles, rounded boxes, polygons, hills and a
stroke font of our own) with smooth edges, and written as a PNG under content/sprites/<collection>/:

    splash/   logo_quorva (the maker), logo_vesk (the publisher)
    title/    background, wordmark, truck, tap_to_continue
    comix/    page_1 to page_4 (the comic's frames), next (its Next button)
    menu/     button (a sliced button face, its border in collection.json)
    ads/      test_banner, test_loading, test_inter, close (the mock ads of development builds)
    race_windows/  the race windows' pack pictures, result backdrop, necropolis boss, icons and
              the rocket-booster offer's picture
    dailybonus/  the daily bonus window's day tiles, coin heaps, tick, ribbon and sunburst, and the
              older panel's db_* cells and ticks
    challenges/  the challenge cards, progress bar, mission discs, completed stamp and
              the level map's two top-bar buttons
    hud/      the race display's buttons, bars, label plates, countdown digits and progress bar
    tutorial/ the race tutorial's tilted phone, the glow behind a lesson's button and its hand
    revive/   the revive offer's wrecked truck and its countdown ring

Nothing is random but the gravel specks, drawn from generators seeded by the picture's name, so a
run writes the same bytes every time. Regenerate everything (from the repository root, standard
library only; the pictures are drawn side by side, one process a core, or $GRAVELRUSH_JOBS):

    /usr/bin/python3 tools/gen_sprites.py
    /usr/bin/python3 tools/gen_sprites.py --check  # exit 1 when a committed file differs

Pass collection names to redraw only those: /usr/bin/python3 tools/gen_sprites.py title comix

A maker hands write() the drawing function rather than the picture, so that the pictures can be
drawn in parallel: write("title", "truck", title_truck).
"""

import itertools
import json
import math
import multiprocessing
import os
import random
import struct
import sys
import zlib

import generated

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SPRITES_DIR = os.path.join(ROOT, "content", "sprites")


# ---------------------------------------------------------------- colours

def hexc(text, alpha=1.0):
    text = text.lstrip("#")
    return (int(text[0:2], 16) / 255.0, int(text[2:4], 16) / 255.0, int(text[4:6], 16) / 255.0, alpha)


def lerp(a, b, t):
    return a + (b - a) * t


def mixc(c0, c1, t):
    t = t if 0.0 < t < 1.0 else (1.0 if t >= 1.0 else 0.0)   # max(0, min(1, t)), without the calls
    return (c0[0] + (c1[0] - c0[0]) * t, c0[1] + (c1[1] - c0[1]) * t, c0[2] + (c1[2] - c0[2]) * t,
            c0[3] + (c1[3] - c0[3]) * t)


def ramp(stops, t):
    """A colour from a list of (position, colour) stops."""
    if t <= stops[0][0]:
        return stops[0][1]
    for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
        if t <= p1:
            return mixc(c0, c1, (t - p0) / (p1 - p0) if p1 > p0 else 1.0)
    return stops[-1][1]


# ---------------------------------------------------------------- the canvas

class Canvas:
    """Straight-alpha RGBA pixels, y down; shapes are drawn by signed distance (negative inside)."""

    def __init__(self, width, height, fill=(0.0, 0.0, 0.0, 0.0)):
        self.w = width
        self.h = height
        self.px = list(map(list, itertools.repeat(fill, width * height)))

    def blend(self, x, y, color, cover):
        a = color[3] * cover
        if a <= 0.0:
            return
        p = self.px[y * self.w + x]
        da = p[3]
        out = a + da * (1.0 - a)
        if out <= 0.0:
            return
        k = da * (1.0 - a)
        p[0] = (color[0] * a + p[0] * k) / out
        p[1] = (color[1] * a + p[1] * k) / out
        p[2] = (color[2] * a + p[2] * k) / out
        p[3] = out

    def shade(self, sdf, paint, box, soft=0.0):
        """Fills where sdf(x, y) < 0 inside box (x0, y0, x1, y1); `paint` is a colour or a function
        of the pixel centre. `soft` widens the edge (glows, shadows)."""
        x0, y0, x1, y1 = box
        x0 = max(0, int(math.floor(x0)))
        y0 = max(0, int(math.floor(y0)))
        x1 = min(self.w, int(math.ceil(x1)) + 1)
        y1 = min(self.h, int(math.ceil(y1)) + 1)
        edge = 0.5 + soft
        width = 1.0 + 2.0 * soft
        solid = not callable(paint)
        for y in range(y0, y1):
            cy = y + 0.5
            for x in range(x0, x1):
                cx = x + 0.5
                d = sdf(cx, cy)
                if d >= edge:
                    continue
                cover = 1.0 if d <= -edge else (edge - d) / width
                self.blend(x, y, paint if solid else paint(cx, cy), cover)

    def gradient(self, paint):
        for y in range(self.h):
            for x in range(self.w):
                self.px[y * self.w + x] = list(paint(x + 0.5, y + 0.5))

    def stamp(self, other, ox, oy):
        """Lays another canvas over this one at (ox, oy)."""
        for y in range(other.h):
            ty = y + oy
            if ty < 0 or ty >= self.h:
                continue
            for x in range(other.w):
                tx = x + ox
                if 0 <= tx < self.w:
                    p = other.px[y * other.w + x]
                    if p[3] > 0.0:
                        self.blend(tx, ty, p, 1.0)


# ---------------------------------------------------------------- shapes (signed distances)

def circle(cx, cy, r):
    return (lambda x, y: math.hypot(x - cx, y - cy) - r), (cx - r, cy - r, cx + r, cy + r)


def ring(cx, cy, r, thickness):
    return (lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - thickness / 2), \
        (cx - r - thickness, cy - r - thickness, cx + r + thickness, cy + r + thickness)


def ellipse(cx, cy, rx, ry):
    # Scaled circle distance: exact enough for the soft shapes it draws.
    k = min(rx, ry)
    return (lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * k), (cx - rx, cy - ry, cx + rx, cy + ry)


def rbox(cx, cy, hw, hh, r, angle=0.0):
    """A rounded box centred at (cx, cy), half sizes hw, hh, corner radius r, turned by `angle` degrees."""
    c = math.cos(math.radians(angle))
    s = math.sin(math.radians(angle))

    def sdf(x, y):
        dx, dy = x - cx, y - cy
        lx, ly = dx * c + dy * s, -dx * s + dy * c
        qx, qy = abs(lx) - hw + r, abs(ly) - hh + r
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r

    ext = math.hypot(hw, hh)
    return sdf, (cx - ext, cy - ext, cx + ext, cy + ext)


def _segment_steps(segments):
    """Each segment (ax, ay, bx, by) as (ax, ay, vx, vy, vv): its direction and squared length, once."""
    out = []
    for ax, ay, bx, by in segments:
        vx, vy = bx - ax, by - ay
        out.append((ax, ay, vx, vy, vx * vx + vy * vy))
    return out


def _nearest(x, y, steps):
    """The least distance from (x, y) to the segments (as _segment_steps gives them), each point
    projected onto its segment and clamped to its ends."""
    best = 1e9
    hypot = math.hypot
    for ax, ay, vx, vy, vv in steps:
        wx, wy = x - ax, y - ay
        if vv == 0.0:
            t = 0.0
        else:
            t = (wx * vx + wy * vy) / vv
            t = t if 0.0 < t < 1.0 else (1.0 if t >= 1.0 else 0.0)
        d = hypot(wx - vx * t, wy - vy * t)
        if d < best:
            best = d
    return best


def capsules(segments, r):
    """The union of round-ended strokes of radius r; segments as (ax, ay, bx, by)."""
    steps = _segment_steps(segments)

    def sdf(x, y):
        return _nearest(x, y, steps) - r

    xs = [v for s in segments for v in (s[0], s[2])]
    ys = [v for s in segments for v in (s[1], s[3])]
    return sdf, (min(xs) - r - 1, min(ys) - r - 1, max(xs) + r + 1, max(ys) + r + 1)


def polygon(points):
    """Any simple polygon: distance to its edges, negative inside (even-odd)."""
    edges = list(zip(points, points[1:] + points[:1]))
    steps = _segment_steps([(ax, ay, bx, by) for (ax, ay), (bx, by) in edges])

    def sdf(x, y):
        inside = False
        for (ax, ay), (bx, by) in edges:
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
        best = _nearest(x, y, steps)
        return -best if inside else best

    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return sdf, (min(xs), min(ys), max(xs), max(ys))


def ground(height, x0, x1, bottom):
    """Everything below the curve y = height(x) (y down) between x0 and x1."""
    def sdf(x, y):
        return height(x) - y

    top = min(height(x0 + (x1 - x0) * i / 64.0) for i in range(65))
    return sdf, (x0, top - 2, x1, bottom)


def draw(canvas, shape, paint, soft=0.0):
    sdf, box = shape
    pad = soft + 1
    canvas.shade(sdf, paint, (box[0] - pad, box[1] - pad, box[2] + pad, box[3] + pad), soft)


def offset(shape, dx, dy, grow=0.0):
    sdf, box = shape
    return (lambda x, y: sdf(x - dx, y - dy) - grow), \
        (box[0] + dx - grow, box[1] + dy - grow, box[2] + dx + grow, box[3] + dy + grow)


# ---------------------------------------------------------------- the stroke font

# Glyphs on a grid 4 wide and 6 high (y down), as polylines; drawn as round strokes.
_O = [(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)]
_P = [(0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)]
GLYPHS = {
    "A": [[(0, 6), (0, 2), (1, 0), (3, 0), (4, 2), (4, 6)], [(0, 3.6), (4, 3.6)]],
    "B": [[(0, 3), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3), (0, 6), (3, 6), (4, 5), (4, 4), (3, 3)]],
    "C": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5)]],
    "D": [[(0, 0), (0, 6), (2.5, 6), (4, 4.5), (4, 1.5), (2.5, 0), (0, 0)]],
    "E": [[(4, 0), (0, 0), (0, 6), (4, 6)], [(0, 3), (3, 3)]],
    "F": [[(4, 0), (0, 0), (0, 6)], [(0, 3), (3, 3)]],
    "G": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5), (4, 3.2), (2.2, 3.2)]],
    "H": [[(0, 0), (0, 6)], [(4, 0), (4, 6)], [(0, 3), (4, 3)]],
    "I": [[(1, 0), (3, 0)], [(2, 0), (2, 6)], [(1, 6), (3, 6)]],
    "J": [[(4, 0), (4, 5), (3, 6), (1, 6), (0, 5)]],
    "K": [[(0, 0), (0, 6)], [(4, 0), (0, 4)], [(1.5, 2.5), (4, 6)]],
    "L": [[(0, 0), (0, 6), (4, 6)]],
    "M": [[(0, 6), (0, 0), (2, 3), (4, 0), (4, 6)]],
    "N": [[(0, 6), (0, 0), (4, 6), (4, 0)]],
    "O": [_O],
    "P": [_P],
    "Q": [_O, [(2.6, 4.6), (4.2, 6.2)]],
    "R": [_P, [(2, 3), (4, 6)]],
    "S": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 2), (1, 3), (3, 3), (4, 4), (4, 5), (3, 6), (1, 6), (0, 5)]],
    "T": [[(0, 0), (4, 0)], [(2, 0), (2, 6)]],
    "U": [[(0, 0), (0, 5), (1, 6), (3, 6), (4, 5), (4, 0)]],
    "V": [[(0, 0), (2, 6), (4, 0)]],
    "W": [[(0, 0), (1, 6), (2, 2.5), (3, 6), (4, 0)]],
    "X": [[(0, 0), (4, 6)], [(4, 0), (0, 6)]],
    "Y": [[(0, 0), (2, 3), (4, 0)], [(2, 3), (2, 6)]],
    "Z": [[(0, 0), (4, 0), (0, 6), (4, 6)]],
    "0": [_O, [(0.6, 5), (3.4, 1)]],
    "1": [[(1, 1), (2, 0), (2, 6)], [(1, 6), (3, 6)]],
    "2": [[(0, 1), (1, 0), (3, 0), (4, 1), (4, 2), (0, 6), (4, 6)]],
    "3": [[(0, 1), (1, 0), (3, 0), (4, 1), (4, 2), (3, 3), (1.5, 3)], [(3, 3), (4, 4), (4, 5), (3, 6), (1, 6), (0, 5)]],
    "4": [[(3, 6), (3, 0), (0, 4), (4, 4)]],
    "5": [[(4, 0), (0, 0), (0, 3), (3, 3), (4, 4), (4, 5), (3, 6), (0, 6)]],
    "6": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5), (4, 4), (3, 3), (0, 3)]],
    "7": [[(0, 0), (4, 0), (1.5, 6)]],
    "8": [[(1, 3), (0, 2), (0, 1), (1, 0), (3, 0), (4, 1), (4, 2), (3, 3), (1, 3), (0, 4), (0, 5), (1, 6),
           (3, 6), (4, 5), (4, 4), (3, 3)]],
    "9": [[(4, 3), (1, 3), (0, 2), (0, 1), (1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5)]],
    "!": [[(1, 0), (1, 4)], [(1, 6), (1, 6)]],
    ".": [[(1, 6), (1, 6)]],
    ",": [[(1, 5.6), (0.5, 7)]],
    "?": [[(0, 1), (1, 0), (3, 0), (4, 1), (4, 2), (2, 3.5), (2, 4)], [(2, 6), (2, 6)]],
    "'": [[(1, 0), (1, 1.6)]],
    "-": [[(0.5, 3), (3.5, 3)]],
}
SPACE = 2.4
GAP = 1.7


def glyph_extent(ch):
    xs = [p[0] for stroke in GLYPHS[ch] for p in stroke]
    return min(xs), max(xs)


def text_width(text, size):
    """Width in pixels of a line drawn `size` pixels high (stroke centres)."""
    unit = size / 6.0
    total = 0.0
    for i, ch in enumerate(text):
        if ch == " ":
            total += SPACE * unit
            continue
        lo, hi = glyph_extent(ch)
        total += (hi - lo) * unit
        if i + 1 < len(text):
            total += GAP * unit
    return total


def text_shape(text, cx, cy, size, weight, slant=0.0):
    """A line of text centred at (cx, cy), `size` pixels high, strokes `weight` pixels thick,
    leaning right by `slant` (0.2 is a sporty italic)."""
    unit = size / 6.0
    x = cx - text_width(text, size) / 2.0
    top = cy - size / 2.0
    segments = []
    for ch in text:
        if ch == " ":
            x += SPACE * unit
            continue
        lo, hi = glyph_extent(ch)
        for stroke in GLYPHS[ch]:
            pts = [(x + (px - lo) * unit + (6 - py) * unit * slant, top + py * unit) for px, py in stroke]
            if len(pts) == 1:
                pts = pts * 2
            for (ax, ay), (bx, by) in zip(pts, pts[1:]):
                segments.append((ax, ay, bx, by))
        x += (hi - lo + GAP) * unit
    return capsules(segments, weight / 2.0)


def draw_text(canvas, text, cx, cy, size, paint, weight=None, slant=0.0, outline=None, outline_width=0.0,
              shadow=None):
    """Text glyph by glyph (so each distance sums over a few strokes only)."""
    weight = weight if weight is not None else size * 0.16
    unit = size / 6.0
    x = cx - text_width(text, size) / 2.0
    for ch in text:
        if ch == " ":
            x += SPACE * unit
            continue
        lo, hi = glyph_extent(ch)
        w = (hi - lo) * unit
        glyph = text_shape(ch, x + w / 2.0, cy, size, weight, slant)
        if shadow:
            draw(canvas, offset(glyph, shadow[0], shadow[1], outline_width), shadow[2], soft=shadow[3])
        if outline:
            draw(canvas, offset(glyph, 0, 0, outline_width), outline)
        x += w + GAP * unit
    x = cx - text_width(text, size) / 2.0
    for ch in text:
        if ch == " ":
            x += SPACE * unit
            continue
        lo, hi = glyph_extent(ch)
        w = (hi - lo) * unit
        draw(canvas, text_shape(ch, x + w / 2.0, cy, size, weight, slant), paint)
        x += w + GAP * unit


# ---------------------------------------------------------------- PNG

def write_png(path, canvas, alpha=True):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png_bytes(canvas, alpha))


# The cost of a filtered byte (its distance from 0, wrapping), as a translation table: a row's cost
# is then one C-level pass instead of a Python loop per byte.
_FILTER_COST = bytes(v if v < 128 else 256 - v for v in range(256))


def _byte_diff(a, b, n):
    """(a[i] - b[i]) & 0xFF for every byte of two n-byte rows, on whole rows at once: the rows as big
    integers, subtracted lane by lane with the top bit of each byte kept out of the borrow."""
    if n == 0:
        return b""
    high = int.from_bytes(b"\x80" * n, "big")
    full = (1 << (8 * n)) - 1
    x = int.from_bytes(a, "big")
    y = int.from_bytes(b, "big")
    lanes = ((x | high) - (y & (full ^ high))) ^ ((x ^ (full ^ y)) & high)
    return lanes.to_bytes(n, "big")


def _pixel_bytes(p, alpha):
    a = p[3]
    a = 0.0 if a < 0.0 else (1.0 if a > 1.0 else a)
    if alpha and not a > 0.0:
        return b"\x00\x00\x00\x00"
    r, g, b = p[0], p[1], p[2]
    rgb = bytes((int(round((0.0 if r < 0.0 else (1.0 if r > 1.0 else r)) * 255)),
                 int(round((0.0 if g < 0.0 else (1.0 if g > 1.0 else g)) * 255)),
                 int(round((0.0 if b < 0.0 else (1.0 if b > 1.0 else b)) * 255))))
    return rgb + bytes((int(round(a * 255)),)) if alpha else rgb


def _row_bytes(px, start, width, alpha, memo):
    """One row of straight-alpha float pixels as 8-bit RGB(A); a fully clear pixel's colour is 0.
    Pictures repeat their colours (fills, flat skies), so each colour is converted once."""
    parts = []
    for p in px[start:start + width]:
        key = tuple(p)
        data = memo.get(key)
        if data is None:
            data = memo[key] = _pixel_bytes(p, alpha)
        parts.append(data)
    return b"".join(parts)


def png_rows(canvas, alpha=True):
    """The PNG header fields and the filtered rows (before compression): each row takes the filter
    (none, sub, up) that leaves the least, the lower filter on a tie."""
    bpp = 4 if alpha else 3
    stride = canvas.w * bpp
    rows = []
    prev = bytes(stride)
    memo = {}
    for y in range(canvas.h):
        raw = _row_bytes(canvas.px, y * canvas.w, canvas.w, alpha, memo)
        sub = raw[:bpp] + _byte_diff(raw[bpp:], raw[:-bpp], stride - bpp) if stride > bpp else raw
        up = _byte_diff(raw, prev, stride)
        best = min(((sum(raw.translate(_FILTER_COST)), 0, raw), (sum(sub.translate(_FILTER_COST)), 1, sub),
                    (sum(up.translate(_FILTER_COST)), 2, up)), key=lambda t: (t[0], t[1]))
        rows.append(bytes([best[1]]) + best[2])
        prev = raw
    header = struct.pack(">IIBBBBB", canvas.w, canvas.h, 8, 6 if alpha else 2, 0, 0, 0)
    return header, b"".join(rows)


def _png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png_bytes(canvas, alpha=True):
    """8-bit RGBA (or RGB) PNG; each row takes the filter (none, sub, up) that leaves the least."""
    header, stream = png_rows(canvas, alpha)
    return b"\x89PNG\r\n\x1a\n" + _png_chunk(b"IHDR", header) + _png_chunk(b"IDAT", zlib.compress(stream, 9)) + \
        _png_chunk(b"IEND", b"")


# ---------------------------------------------------------------- pieces of the pictures

INK = hexc("1a1220")
CREAM = hexc("fff4dc")
ORANGE = hexc("ff8a1e")
YELLOW = hexc("ffd23c")
TEAL = hexc("1fb5a8")


def sky(stops, height):
    return lambda x, y: ramp(stops, y / height)


def hills(canvas, base, amp, waves, paint, seed=None, specks=None):
    """A band of ground below a sum of sine waves; `specks` scatters gravel on it."""
    def height(x):
        return base + sum(a * math.sin(x * f + p) for a, f, p in waves) * amp

    draw(canvas, ground(height, 0, canvas.w, canvas.h), paint)
    if specks:
        rng = random.Random(seed)
        count, colours, size = specks
        for _ in range(count):
            x = rng.uniform(0, canvas.w)
            top = height(x)
            y = rng.uniform(top + 6, canvas.h)
            r = rng.uniform(size * 0.5, size)
            draw(canvas, circle(x, y, r), rng.choice(colours))
    return height


def mountains(canvas, peaks, base, paint):
    pts = [(-10, base)] + peaks + [(canvas.w + 10, base), (canvas.w + 10, canvas.h), (-10, canvas.h)]
    draw(canvas, polygon(pts), paint)


def truck(canvas, cx, cy, scale, angle, body=ORANGE, trim=YELLOW):
    """The player's monster truck: a chunky body and cab on big wheels, turned by `angle` degrees."""
    c = math.cos(math.radians(angle))
    s = math.sin(math.radians(angle))

    def at(dx, dy):
        return cx + (dx * c - dy * s) * scale, cy + (dx * s + dy * c) * scale

    # wheels behind everything but their rims
    for wx in (-62, 62):
        x, y = at(wx, 38)
        draw(canvas, circle(x, y, 40 * scale), INK)
        draw(canvas, ring(x, y, 30 * scale, 5 * scale), hexc("3a3040"))
        draw(canvas, circle(x, y, 16 * scale), hexc("b9b4c0"))
        draw(canvas, circle(x, y, 6 * scale), hexc("5d5666"))
    # suspension struts
    for wx in (-62, 62):
        ax, ay = at(wx, 38)
        bx, by = at(wx * 0.8, 4)
        draw(canvas, capsules([(ax, ay, bx, by)], 5 * scale), hexc("5d5666"))
    # body, cab, window, stripe, bumpers
    x, y = at(0, 0)
    draw(canvas, rbox(x, y, 96 * scale, 20 * scale, 10 * scale, angle), INK)
    draw(canvas, rbox(x, y, 92 * scale, 16 * scale, 8 * scale, angle), body)
    x, y = at(16, -30)
    draw(canvas, rbox(x, y, 44 * scale, 22 * scale, 12 * scale, angle), INK)
    draw(canvas, rbox(x, y, 40 * scale, 18 * scale, 10 * scale, angle), body)
    x, y = at(26, -32)
    draw(canvas, rbox(x, y, 26 * scale, 11 * scale, 6 * scale, angle), hexc("9fe3f0"))
    x, y = at(8, 2)
    draw(canvas, rbox(x, y, 70 * scale, 4 * scale, 4 * scale, angle), trim)
    x, y = at(96, -2)
    draw(canvas, rbox(x, y, 8 * scale, 9 * scale, 4 * scale, angle), hexc("5d5666"))
    x, y = at(-98, -2)
    draw(canvas, rbox(x, y, 6 * scale, 9 * scale, 3 * scale, angle), hexc("5d5666"))
    # a rocket pod on the roof
    x, y = at(-56, -25)
    draw(canvas, rbox(x, y, 22 * scale, 7 * scale, 7 * scale, angle), INK)
    draw(canvas, rbox(x, y, 19 * scale, 4.5 * scale, 4.5 * scale, angle), hexc("d6413a"))


def rival(canvas, cx, cy, scale, body, angle=0.0):
    """An opponent: a lower, meaner buggy."""
    c = math.cos(math.radians(angle))
    s = math.sin(math.radians(angle))

    def at(dx, dy):
        return cx + (dx * c - dy * s) * scale, cy + (dx * s + dy * c) * scale

    for wx in (-52, 52):
        x, y = at(wx, 26)
        draw(canvas, circle(x, y, 28 * scale), INK)
        draw(canvas, circle(x, y, 11 * scale), hexc("8c8794"))
    x, y = at(0, 0)
    draw(canvas, polygon([at(-84, 10), at(-70, -16), at(-20, -22), at(10, -44), at(50, -44), at(84, -10),
                          at(84, 12)]), INK)
    draw(canvas, polygon([at(-78, 6), at(-66, -12), at(-18, -17), at(12, -39), at(47, -39), at(78, -9),
                          at(78, 7)]), body)
    draw(canvas, polygon([at(18, -34), at(44, -34), at(60, -17), at(10, -17)]), hexc("2b2436"))
    x, y = at(-40, -4)
    draw(canvas, rbox(x, y, 26 * scale, 3 * scale, 3 * scale, angle), hexc("fff4dc", 0.8))


def dust(canvas, cx, cy, scale, seed):
    rng = random.Random(seed)
    for _ in range(9):
        x = cx + rng.uniform(-60, 20) * scale
        y = cy + rng.uniform(-20, 14) * scale
        draw(canvas, circle(x, y, rng.uniform(12, 26) * scale), hexc("e8c79a", rng.uniform(0.35, 0.6)), soft=3)


def panel_frame(canvas, caption):
    """A comic panel: a thick ink border, and the caption on a yellow box at the top."""
    w, h = canvas.w, canvas.h
    frame = 10
    outer = rbox(w / 2, h / 2, w / 2, h / 2, 18)[0]
    draw(canvas, (lambda x, y: max(outer(x, y), -(outer(x, y) + frame)), (0, 0, w, h)), INK)
    size = 30
    cw = text_width(caption, size) + 70
    draw(canvas, rbox(w / 2 + 4, 52, cw / 2, 30, 8, -1.5), INK)
    draw(canvas, rbox(w / 2, 48, cw / 2, 30, 8, -1.5), YELLOW)
    draw_text(canvas, caption, w / 2, 48, size, INK, weight=5.5)


def clear_outside(canvas, radius):
    """Makes the corners outside the rounded panel transparent."""
    w, h = canvas.w, canvas.h
    sdf = rbox(w / 2, h / 2, w / 2, h / 2, radius)[0]
    for y in range(h):
        for x in range(w):
            d = sdf(x + 0.5, y + 0.5)
            if d > -0.5:
                p = canvas.px[y * w + x]
                p[3] *= max(0.0, min(1.0, 0.5 - d))


# ---------------------------------------------------------------- the pictures

def logo_quorva():
    c = Canvas(512, 384)
    cx, cy = 256, 150
    # a teal badge with a bold Q cut through by a gravel trail
    draw(c, circle(cx, cy + 6, 112), hexc("000000", 0.35), soft=10)
    draw(c, circle(cx, cy, 108), lambda x, y: mixc(hexc("2fd3c4"), hexc("117a73"), (y - cy + 108) / 216))
    draw(c, ring(cx, cy, 86, 8), hexc("ffffff", 0.25))
    draw(c, ring(cx, cy - 4, 46, 26), CREAM)
    draw(c, capsules([(cx + 18, cy + 20, cx + 58, cy + 62)], 13), CREAM)
    draw_text(c, "QUORVA", cx, 320, 54, CREAM, weight=10)
    return c


def logo_vesk():
    c = Canvas(512, 256)
    draw(c, rbox(256, 96, 70, 70, 22, 45), lambda x, y: mixc(hexc("ff7a3d"), hexc("c2321f"), (y - 26) / 140))
    draw(c, polygon([(226, 70), (256, 128), (286, 70)]), CREAM)
    draw_text(c, "VESK GAMES", 256, 214, 40, CREAM, weight=7.5)
    return c


def title_background(detail=True):
    c = Canvas(1280, 720)
    c.gradient(sky([(0.0, hexc("2a1d4e")), (0.45, hexc("8a3b6b")), (0.72, hexc("f0834a")), (1.0, hexc("ffc36b"))],
                   720))
    draw(c, circle(930, 420, 170), hexc("ffe3a0", 0.35), soft=40)
    draw(c, circle(930, 420, 110), hexc("ffe9b0"))
    rng = random.Random("title-stars")
    for _ in range(70):
        x, y = rng.uniform(0, 1280), rng.uniform(0, 260)
        draw(c, circle(x, y, rng.uniform(0.8, 1.8)), hexc("fff4dc", rng.uniform(0.3, 0.8)))
    mountains(c, [(0, 430), (140, 330), (260, 400), (420, 290), (560, 380), (700, 320), (820, 400), (990, 300),
                  (1130, 380), (1280, 320)], 720, hexc("5a2c5c"))
    hills(c, 500, 1.0, [(26, 0.006, 0.4), (14, 0.013, 1.9), (6, 0.031, 0.2)], hexc("8c4a45"))
    front = hills(c, 600, 1.0, [(34, 0.004, 2.2), (18, 0.011, 0.7), (5, 0.037, 1.3)],
                  lambda x, y: mixc(hexc("6b3a2c"), hexc("3a2020"), (y - 540) / 180), seed="title-gravel",
                  specks=(260, [hexc("8c5a42"), hexc("a8744f"), hexc("2c1818")], 3.2) if detail else None)
    return c, front


def title_wordmark():
    size = 100
    c = Canvas(int(text_width("GRAVELRUSH", size) + size * 0.18 + 80), 180)
    paint = lambda x, y: ramp([(0.0, hexc("fff09a")), (0.5, YELLOW), (1.0, ORANGE)], (y - 40) / 100)
    draw_text(c, "GRAVELRUSH", c.w / 2 - size * 0.09, 88, size, paint, weight=20, slant=0.18, outline=INK,
              outline_width=7, shadow=(6, 8, hexc("000000", 0.45), 3))
    return c


def title_truck():
    c = Canvas(480, 340)
    truck(c, 240, 165, 1.6, -12)
    return c


def tap_to_continue():
    c = Canvas(640, 72)
    draw_text(c, "TAP TO CONTINUE", 320, 36, 36, CREAM, weight=6.5, outline=INK, outline_width=4)
    return c


def comic_page(n):
    c = Canvas(960, 540)
    if n == 1:
        c.gradient(sky([(0.0, hexc("5ec2ff")), (0.7, hexc("bfe8ff")), (1.0, hexc("ffe6b0"))], 540))
        draw(c, circle(780, 150, 60), hexc("fff2b0"))
        for px, base, hw in ((250, 400, 150), (470, 410, 110), (660, 405, 80)):
            draw(c, polygon([(px - hw, base), (px, base - hw * 1.05), (px + hw, base)]), hexc("e0a55a"))
            draw(c, polygon([(px, base - hw * 1.05), (px + hw, base), (px + hw * 0.2, base)]), hexc("c4843e"))
        front = hills(c, 430, 1.0, [(10, 0.008, 0.3), (6, 0.02, 1.2)], hexc("e8b96a"), seed="page-1",
                      specks=(120, [hexc("c99a55"), hexc("f4d08c")], 2.6))
        truck(c, 470, front(470) - 72, 1.0, 0)
        caption = "WELCOME TO THE DESERT!"
    elif n == 2:
        c.gradient(sky([(0.0, hexc("3d2a6b")), (0.8, hexc("d46a5a")), (1.0, hexc("ffb070"))], 540))
        mountains(c, [(0, 360), (200, 260), (380, 330), (600, 240), (800, 320), (960, 280)], 540, hexc("6a3a6a"))
        front = hills(c, 440, 1.0, [(6, 0.01, 0.0)], hexc("4a2a3a"), seed="page-2",
                      specks=(90, [hexc("6a4050"), hexc("2a1620")], 2.4))
        for x, colour, s in ((220, hexc("d6413a"), 1.0), (480, hexc("4fb04a"), 1.1), (740, hexc("8a4fd0"), 1.0)):
            rival(c, x, front(x) - 54 * s, s, colour)
            # glaring headlights
            draw(c, circle(x + 80 * s, front(x) - 62 * s, 10), hexc("fff4b0", 0.9), soft=4)
        caption = "RIVALS WANT THE CUP..."
    elif n == 3:
        c.gradient(sky([(0.0, hexc("1f5fa8")), (1.0, hexc("9fd7ff"))], 540))
        front = hills(c, 470, 1.0, [(50, 0.006, 1.0), (14, 0.02, 0.0)], hexc("7a5a3a"), seed="page-3",
                      specks=(110, [hexc("5a4028"), hexc("a07a50")], 2.6))
        # the truck mid-flip with a rocket on its way to a rival
        draw(c, capsules([(300, 260, 560, 236)], 4), hexc("ffffff", 0.6))
        draw(c, rbox(570, 235, 18, 6, 6, -5), hexc("d6413a"))
        draw(c, circle(548, 237, 9), hexc("ffb040", 0.9), soft=3)
        rival(c, 780, front(780) - 56, 1.0, hexc("4fb04a"), -8)
        dust(c, 210, front(210) - 10, 1.2, "page-3-dust")
        truck(c, 300, 250, 1.05, -28)
        for i in range(3):
            a = math.radians(200 + i * 22)
            draw(c, capsules([(300 + math.cos(a) * 150, 250 + math.sin(a) * 110,
                               300 + math.cos(a + 0.25) * 165, 250 + math.sin(a + 0.25) * 120)], 4),
                 hexc("ffffff", 0.8))
        caption = "RACE, FLIP AND FIRE!"
    else:
        c.gradient(sky([(0.0, hexc("ff9a3c")), (1.0, hexc("ffd26b"))], 540))
        for i in range(16):
            a = math.radians(i * 22.5)
            draw(c, polygon([(480, 300), (480 + math.cos(a) * 700, 300 + math.sin(a) * 700),
                             (480 + math.cos(a + 0.2) * 700, 300 + math.sin(a + 0.2) * 700)]), hexc("ffffff", 0.14))
        # the cup
        gold = lambda x, y: mixc(hexc("fff08a"), hexc("e0a020"), (y - 160) / 220)
        draw(c, ring(408, 232, 36, 14), INK)
        draw(c, ring(552, 232, 36, 14), INK)
        draw(c, ring(408, 232, 36, 7), gold)
        draw(c, ring(552, 232, 36, 7), gold)
        draw(c, polygon([(396, 170), (564, 170), (548, 260), (512, 300), (448, 300), (412, 260)]), INK)
        draw(c, polygon([(404, 176), (556, 176), (541, 257), (508, 293), (452, 293), (419, 257)]), gold)
        draw(c, rbox(480, 330, 18, 34, 4), INK)
        draw(c, rbox(480, 330, 12, 34, 3), gold)
        draw(c, rbox(480, 384, 70, 18, 6), INK)
        draw(c, rbox(480, 384, 64, 12, 4), hexc("5a3a22"))
        draw(c, ring(480, 226, 24, 6), hexc("ffffff", 0.5))
        rng = random.Random("page-4-confetti")
        for _ in range(60):
            x, y = rng.uniform(20, 940), rng.uniform(90, 520)
            draw(c, rbox(x, y, 6, 3, 1.5, rng.uniform(0, 180)),
                 rng.choice([hexc("d6413a"), hexc("4fb04a"), hexc("2f7fe0"), hexc("ffffff"), TEAL]))
        hills(c, 470, 1.0, [(8, 0.01, 0.5)], hexc("7a4a2a"))
        caption = "WIN IT ALL. LET'S RACE!"
    panel_frame(c, caption)
    clear_outside(c, 18)
    return c


def next_button():
    c = Canvas(120, 120)
    draw(c, circle(60, 64, 54), hexc("000000", 0.35), soft=4)
    draw(c, circle(60, 60, 54), INK)
    draw(c, circle(60, 60, 48), lambda x, y: mixc(YELLOW, ORANGE, (y - 12) / 96))
    draw(c, capsules([(44, 38, 72, 60), (72, 60, 44, 82)], 8), INK)
    return c


def menu_button():
    c = Canvas(96, 96)
    draw(c, rbox(48, 52, 44, 42, 22), hexc("000000", 0.4), soft=2)
    draw(c, rbox(48, 48, 44, 42, 22), INK)
    draw(c, rbox(48, 48, 39, 37, 18), lambda x, y: mixc(YELLOW, ORANGE, (y - 11) / 74))
    draw(c, rbox(48, 30, 30, 8, 8), hexc("ffffff", 0.35))
    return c


def ad_badge(canvas, cx, cy):
    """The small "TEST AD" tag that marks a mock ad."""
    draw(canvas, rbox(cx, cy, 48, 13, 6), INK)
    draw(canvas, rbox(cx, cy, 45, 10, 5), YELLOW)
    draw_text(canvas, "TEST AD", cx, cy, 12, INK, weight=2.4)


def ad_button(canvas, cx, cy, hw, hh, caption, size):
    draw(canvas, rbox(cx, cy + 4, hw, hh, hh * 0.6), hexc("000000", 0.35), soft=2)
    draw(canvas, rbox(cx, cy, hw, hh, hh * 0.6), INK)
    draw(canvas, rbox(cx, cy, hw - 4, hh - 4, hh * 0.5), lambda x, y: mixc(YELLOW, ORANGE, (y - cy + hh) / (2 * hh)))
    draw_text(canvas, caption, cx, cy, size, INK, weight=size * 0.17)


def ad_scene(w, h, truck_scale):
    """A dusk track with the truck: the picture of the mock loading ad and interstitial."""
    c = Canvas(w, h)
    c.gradient(sky([(0.0, hexc("2a1d4e")), (0.5, hexc("8a3b6b")), (0.8, hexc("f0834a")), (1.0, hexc("ffc36b"))], h))
    draw(c, circle(w * 0.75, h * 0.55, h * 0.16), hexc("ffe9b0"))
    hills(c, h * 0.72, 1.0, [(h * 0.05, 6.0 / w, 0.4), (h * 0.025, 15.0 / w, 1.9)], hexc("8c4a45"))
    hills(c, h * 0.84, 1.0, [(h * 0.04, 4.0 / w, 2.2), (h * 0.015, 13.0 / w, 0.7)],
          lambda x, y: mixc(hexc("6b3a2c"), hexc("3a2020"), (y - h * 0.8) / (h * 0.2)))
    truck(c, w * 0.42, h * 0.64, truck_scale, -8)
    return c


def ad_frame(canvas, radius):
    """An ink border round the picture, and its corners cut off."""
    w, h = canvas.w, canvas.h
    outer = rbox(w / 2, h / 2, w / 2, h / 2, radius)[0]
    draw(canvas, (lambda x, y: max(outer(x, y), -(outer(x, y) + 6)), (0, 0, w, h)), INK)
    clear_outside(canvas, radius)


def test_banner():
    c = Canvas(640, 100)
    c.gradient(lambda x, y: mixc(hexc("1fb5a8"), hexc("2a5fb0"), x / 640))
    truck(c, 78, 56, 0.36, -6)
    draw_text(c, "GRAVELRUSH", 300, 44, 30, YELLOW, weight=6, slant=0.15, outline=INK, outline_width=3)
    draw_text(c, "RACE THE HILLS", 300, 78, 14, CREAM, weight=2.6)
    ad_button(c, 548, 54, 62, 24, "PLAY", 20)
    ad_frame(c, 14)
    ad_badge(c, 574, 18)
    return c


def ad_poster(w, h, slogan):
    """The mock loading ad and interstitial: the track at dusk, the name, the slogan, a button."""
    k = h / 400.0
    c = ad_scene(w, h, 0.9 * k)
    draw_text(c, "GRAVELRUSH", w / 2, 80 * k, 48 * k, YELLOW, weight=9 * k, slant=0.15, outline=INK,
              outline_width=4 * k, shadow=(3 * k, 4 * k, hexc("000000", 0.4), 2))
    draw_text(c, slogan, w / 2, 128 * k, 20 * k, CREAM, weight=3.4 * k)
    ad_button(c, w / 2, h - 48 * k, 110 * k, 28 * k, "INSTALL", 22 * k)
    ad_frame(c, 22 * k)
    ad_badge(c, w - 70, 28 * k)
    return c


def test_loading():
    return ad_poster(480, 400, "RACE THE HILLS")


def test_inter():
    return ad_poster(960, 540, "RACE THE HILLS. SMASH THE RIVALS.")


def close_button():
    c = Canvas(72, 72)
    draw(c, circle(36, 39, 32), hexc("000000", 0.35), soft=3)
    draw(c, circle(36, 36, 32), INK)
    draw(c, circle(36, 36, 27), CREAM)
    draw(c, capsules([(25, 25, 47, 47), (47, 25, 25, 47)], 4.5), INK)
    return c


# ---------------------------------------------------------------- writing

# What the makers asked for, in order: (path, bytes) or (path, drawing function, alpha).
PENDING = []


def write(collection, name, draw_picture, alpha=True):
    """Queues a picture: a function that draws the canvas (drawn in parallel), or a canvas."""
    path = os.path.join(SPRITES_DIR, collection, name + ".png")
    if callable(draw_picture):
        PENDING.append((path, draw_picture, alpha))
    else:
        PENDING.append((path, png_bytes(draw_picture, alpha)))


def write_collection_json(collection, data):
    path = os.path.join(SPRITES_DIR, collection, "collection.json")
    PENDING.append((path, (json.dumps(data, indent=2, sort_keys=True) + "\n").encode("utf-8")))


def draw_pending(index):
    path, draw_picture, alpha = PENDING[index]
    return png_bytes(draw_picture(), alpha)


def make_splash():
    write("splash", "logo_quorva", logo_quorva)
    write("splash", "logo_vesk", logo_vesk)


def make_title():
    write("title", "background", lambda: title_background()[0], alpha=False)
    write("title", "wordmark", title_wordmark)
    write("title", "truck", title_truck)
    write("title", "tap_to_continue", tap_to_continue)


def make_comix():
    for n in range(1, 5):
        write("comix", "page_%d" % n, lambda n=n: comic_page(n))
    write("comix", "next", next_button)


def make_menu():
    write("menu", "button", menu_button)
    # the face stretches between its rounded ends
    write_collection_json("menu", {"sprites": {"button": {"border": [30, 30, 30, 30]}}})


def make_ads():
    write("ads", "test_banner", test_banner)
    write("ads", "test_loading", test_loading)
    write("ads", "test_inter", test_inter)
    write("ads", "close", close_button)


MAKERS = {"splash": make_splash, "title": make_title, "comix": make_comix, "menu": make_menu, "ads": make_ads}


# ================================================================ the garage's windows
# The coins-and-fuel window and the wheel of fortune: the shared interface pieces ("ui": frames,
# tabs, close, icons, button faces) and the wheel ("fortune"). Words are the windows' texts (in
# every language), so these pictures carry only numbers.

GOLD = hexc("ffc933")
GOLD_DARK = hexc("b8741a")
NAVY = hexc("1d2a4a")
RED = hexc("e8413a")

GLYPHS.setdefault("%", [[(4, 0), (0, 6)], [(0.4, 0.4), (1.4, 0.4), (1.4, 1.6), (0.4, 1.6), (0.4, 0.4)],
                        [(2.6, 4.4), (3.6, 4.4), (3.6, 5.6), (2.6, 5.6), (2.6, 4.4)]])
GLYPHS.setdefault("+", [[(0.4, 3), (3.6, 3)], [(2, 1.4), (2, 4.6)]])


def vgrad(c0, c1, y0, y1):
    return lambda x, y: mixc(c0, c1, (y - y0) / max(1.0, y1 - y0))


def stamp_rotated(dst, src, cx, cy, angle):
    """Lays `src` centred at (cx, cy) of `dst`, turned `angle` degrees counter-clockwise (bilinear)."""
    a = math.radians(angle)
    c, s = math.cos(a), math.sin(a)
    hw, hh = src.w / 2.0, src.h / 2.0
    ext = math.hypot(hw, hh) + 2
    for y in range(max(0, int(cy - ext)), min(dst.h, int(cy + ext) + 1)):
        for x in range(max(0, int(cx - ext)), min(dst.w, int(cx + ext) + 1)):
            ux, uy = x + 0.5 - cx, -(y + 0.5 - cy)
            sx = ux * c + uy * s
            sy = -ux * s + uy * c
            fx, fy = sx + hw - 0.5, -sy + hh - 0.5
            x0, y0 = int(math.floor(fx)), int(math.floor(fy))
            tx, ty = fx - x0, fy - y0
            acc = [0.0, 0.0, 0.0, 0.0]
            for (ix, iy, wgt) in ((x0, y0, (1 - tx) * (1 - ty)), (x0 + 1, y0, tx * (1 - ty)),
                                  (x0, y0 + 1, (1 - tx) * ty), (x0 + 1, y0 + 1, tx * ty)):
                if 0 <= ix < src.w and 0 <= iy < src.h and wgt > 0:
                    p = src.px[iy * src.w + ix]
                    acc[0] += p[0] * p[3] * wgt
                    acc[1] += p[1] * p[3] * wgt
                    acc[2] += p[2] * p[3] * wgt
                    acc[3] += p[3] * wgt
            if acc[3] > 0.001:
                dst.blend(x, y, (acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], 1.0), acc[3])


def coin_icon(c, cx, cy, r):
    draw(c, circle(cx, cy + r * 0.08, r), hexc("000000", 0.35), soft=r * 0.06)
    draw(c, circle(cx, cy, r), hexc("8a4e10"))
    draw(c, circle(cx, cy, r * 0.9), vgrad(hexc("fff2a0"), hexc("e09a1a"), cy - r, cy + r))
    draw(c, circle(cx, cy, r * 0.68), vgrad(hexc("f0a820"), hexc("ffe27a"), cy - r, cy + r))
    star_pts = []
    for i in range(10):
        a = math.radians(90 + i * 36)
        rr = r * (0.46 if i % 2 == 0 else 0.2)
        star_pts.append((cx + math.cos(a) * rr, cy - math.sin(a) * rr))
    draw(c, polygon(star_pts), hexc("fff6c8"))
    draw(c, ellipse(cx - r * 0.35, cy - r * 0.45, r * 0.28, r * 0.14), hexc("ffffff", 0.55), soft=1)


def can_shape(cx, cy, w, h):
    """A jerrycan body: a tall rounded block with its top right corner cut."""
    hw, hh = w / 2.0, h / 2.0
    body = rbox(cx, cy, hw, hh, w * 0.14)[0]
    cut = lambda x, y: ((x - (cx + hw)) + (cy - hh - y)) / math.sqrt(2) + w * 0.32
    return (lambda x, y: max(body(x, y), cut(x, y))), (cx - hw, cy - hh, cx + hw, cy + hh)


def fuel_icon(c, cx, cy, size, body=RED, dark=hexc("8c1c18")):
    w, h = size * 0.62, size * 0.78
    draw(c, offset(can_shape(cx, cy + size * 0.06, w, h), 0, size * 0.04, size * 0.05), hexc("000000", 0.35), soft=2)
    draw(c, offset(can_shape(cx, cy + size * 0.06, w, h), 0, 0, size * 0.05), INK)
    draw(c, can_shape(cx, cy + size * 0.06, w, h), vgrad(mixc(body, hexc("ffffff"), 0.25), dark, cy - h / 2, cy + h / 2))
    # handle, spout and a fuel drop on the side
    draw(c, rbox(cx - w * 0.12, cy - h * 0.42, w * 0.22, h * 0.07, h * 0.05), INK)
    draw(c, capsules([(cx + w * 0.32, cy - h * 0.34, cx + w * 0.48, cy - h * 0.5)], size * 0.05), INK)
    ex, ey, dr = cx, cy + size * 0.16, size * 0.13
    drop = [(ex, ey - dr * 2.1)] + [(ex + math.cos(math.radians(a)) * dr, ey - math.sin(math.radians(a)) * dr)
                                    for a in range(330, 209, -15)]
    draw(c, polygon(drop), hexc("fff4dc", 0.85))
    draw(c, ellipse(cx - w * 0.22, cy - h * 0.12, w * 0.06, h * 0.18), hexc("ffffff", 0.3), soft=1)


def button_face(w, h, top, bottom, radius, rim=INK):
    c = Canvas(w, h)
    draw(c, rbox(w / 2, h / 2 + 3, w / 2 - 3, h / 2 - 4, radius), hexc("000000", 0.4), soft=2)
    draw(c, rbox(w / 2, h / 2, w / 2 - 3, h / 2 - 5, radius), rim)
    draw(c, rbox(w / 2, h / 2 - 1, w / 2 - 8, h / 2 - 10, radius - 4), vgrad(top, bottom, 10, h - 12))
    draw(c, rbox(w / 2, h * 0.3, w / 2 - 16, h * 0.1, h * 0.1), hexc("ffffff", 0.3))
    return c


def ui_panel():
    c = Canvas(128, 128)
    draw(c, rbox(64, 68, 60, 58, 28), hexc("000000", 0.45), soft=4)
    draw(c, rbox(64, 64, 60, 60, 28), hexc("5a2a10"))
    draw(c, rbox(64, 64, 56, 56, 25), vgrad(hexc("ffd75a"), hexc("d9851c"), 8, 120))
    draw(c, rbox(64, 64, 47, 47, 18), hexc("3a1d0c"))
    draw(c, rbox(64, 64, 44, 44, 16), vgrad(hexc("2c4a86"), NAVY, 20, 108))
    return c


def ui_card():
    c = Canvas(96, 96)
    draw(c, rbox(48, 50, 44, 44, 18), hexc("000000", 0.35), soft=2)
    draw(c, rbox(48, 48, 44, 44, 18), hexc("0f1a33"))
    draw(c, rbox(48, 48, 40, 40, 15), vgrad(hexc("4f7fcf"), hexc("2b4c8e"), 8, 88))
    draw(c, rbox(48, 26, 32, 10, 10), hexc("ffffff", 0.12))
    return c


def ui_header():
    c = Canvas(160, 80)
    draw(c, rbox(80, 44, 76, 32, 16), hexc("000000", 0.4), soft=3)
    draw(c, rbox(80, 40, 76, 32, 16), hexc("5a1410"))
    draw(c, rbox(80, 39, 71, 27, 13), vgrad(hexc("ff7a4a"), hexc("c8281e"), 12, 66))
    draw(c, rbox(80, 26, 60, 7, 7), hexc("ffffff", 0.25))
    return c


def ui_tab():
    c = Canvas(150, 120)
    shape = rbox(60, 60, 86, 54, 24)
    draw(c, offset(shape, 0, 3), hexc("000000", 0.4), soft=2)
    draw(c, shape, hexc("3a1d0c"))
    draw(c, rbox(58, 60, 82, 50, 21), vgrad(hexc("fff6e0"), hexc("d8c6a0"), 10, 110))
    return c


def ui_close():
    c = Canvas(88, 88)
    draw(c, circle(44, 47, 40), hexc("000000", 0.4), soft=2)
    draw(c, circle(44, 44, 40), INK)
    draw(c, circle(44, 44, 35), vgrad(hexc("ff7a66"), hexc("b8201a"), 9, 79))
    draw(c, ellipse(44, 26, 22, 9), hexc("ffffff", 0.3))
    draw(c, capsules([(31, 31, 57, 57), (57, 31, 31, 57)], 6), hexc("ffffff"))
    return c


def ui_coin():
    c = Canvas(96, 96)
    coin_icon(c, 48, 46, 40)
    return c


def ui_coins_pile():
    c = Canvas(240, 200)
    for cx, cy, r in ((70, 140, 40), (170, 140, 40), (120, 150, 42), (95, 100, 38), (150, 96, 38), (122, 58, 40)):
        coin_icon(c, cx, cy, r)
    return c


def ui_fuel():
    c = Canvas(96, 96)
    fuel_icon(c, 48, 46, 88)
    return c


def ui_jerrycan(fill):
    c = Canvas(160, 200)
    shape = can_shape(80, 108, 120, 160)
    if fill:
        draw(c, offset(shape, 0, 0, -10), vgrad(hexc("9cf06a"), hexc("2e9c3a"), 28, 188))
        return c
    draw(c, offset(shape, 0, 5, 6), hexc("000000", 0.35), soft=3)
    draw(c, offset(shape, 0, 0, 6), INK)
    draw(c, shape, hexc("4a4458"))
    draw(c, offset(shape, 0, 0, -10), hexc("2a2436"))
    draw(c, rbox(60, 22, 26, 10, 8), INK)
    draw(c, capsules([(126, 40, 146, 16)], 8), INK)
    return c


def ui_jerrycan_glass():
    """The jerrycan's front over its fill: a fuel drop and a shine."""
    c = Canvas(160, 200)
    ex, ey, dr = 80.0, 130.0, 24.0
    drop = [(ex, ey - dr * 2.1)] + [(ex + math.cos(math.radians(a)) * dr, ey - math.sin(math.radians(a)) * dr)
                                    for a in range(330, 209, -15)]
    draw(c, polygon(drop), hexc("ffffff", 0.3))
    draw(c, rbox(42, 110, 6, 56, 6), hexc("ffffff", 0.2))
    return c


def ui_infinity():
    c = Canvas(96, 64)
    pts = [(48 + 30 * math.cos(t) / (1 + math.sin(t) ** 2), 32 + 30 * math.sin(t) * math.cos(t) / (1 + math.sin(t) ** 2))
           for t in [i * math.pi / 24 for i in range(49)]]
    segs = [(a[0], a[1], b[0], b[1]) for a, b in zip(pts, pts[1:])]
    draw(c, capsules(segs, 9), INK)
    draw(c, capsules(segs, 6), vgrad(hexc("fff2a0"), GOLD_DARK, 14, 50))
    return c


def star_points(cx, cy, r_out, r_in, n=5):
    pts = []
    for i in range(n * 2):
        a = math.radians(90 + i * 180.0 / n)
        rr = r_out if i % 2 == 0 else r_in
        pts.append((cx + math.cos(a) * rr, cy - math.sin(a) * rr))
    return pts


def ui_star():
    c = Canvas(96, 96)
    draw(c, offset(polygon(star_points(48, 50, 44, 20)), 0, 3), hexc("000000", 0.35), soft=2)
    draw(c, offset(polygon(star_points(48, 50, 44, 20)), 0, 0, 3), INK)
    draw(c, polygon(star_points(48, 50, 40, 18)), vgrad(hexc("fff2a0"), hexc("f0a020"), 10, 90))
    return c


def ui_cup():
    c = Canvas(96, 96)
    gold = vgrad(hexc("fff08a"), hexc("e0a020"), 10, 80)
    draw(c, ring(24, 36, 12, 7), INK)
    draw(c, ring(72, 36, 12, 7), INK)
    draw(c, ring(24, 36, 12, 3), gold)
    draw(c, ring(72, 36, 12, 3), gold)
    draw(c, polygon([(20, 14), (76, 14), (70, 46), (56, 60), (40, 60), (26, 46)]), INK)
    draw(c, polygon([(24, 17), (72, 17), (67, 45), (54, 57), (42, 57), (29, 45)]), gold)
    draw(c, rbox(48, 68, 6, 10, 2), INK)
    draw(c, rbox(48, 82, 22, 7, 3), INK)
    draw(c, rbox(48, 82, 19, 4, 2), hexc("5a3a22"))
    return c


def ui_video():
    c = Canvas(96, 72)
    draw(c, rbox(42, 38, 34, 26, 8), hexc("000000", 0.35), soft=2)
    draw(c, rbox(42, 36, 34, 26, 8), INK)
    draw(c, rbox(42, 36, 30, 22, 6), vgrad(hexc("ffffff"), hexc("c8d8f0"), 14, 58))
    draw(c, polygon([(74, 36), (92, 22), (92, 50)]), INK)
    draw(c, polygon([(36, 24), (36, 48), (55, 36)]), RED)
    return c


def ui_badge():
    c = Canvas(56, 56)
    draw(c, circle(28, 30, 24), hexc("000000", 0.35), soft=2)
    draw(c, circle(28, 28, 24), hexc("ffffff"))
    draw(c, circle(28, 28, 20), vgrad(hexc("ff6a5a"), hexc("c8201a"), 8, 48))
    return c


def ui_backdrop():
    """The check scene's garage wall behind the windows."""
    c = Canvas(640, 360)
    c.gradient(sky([(0.0, hexc("3a2a5a")), (0.6, hexc("5a3a6a")), (1.0, hexc("2a1a2a"))], 360))
    for i in range(9):
        x = 20 + i * 76
        draw(c, rbox(x, 150, 30, 120, 4), hexc("ffffff", 0.04))
    draw(c, rbox(320, 330, 330, 40, 0), hexc("1a1220", 0.8))
    return c


def fortune_wheel():
    size, cx, cy = 600, 300.0, 300.0
    face, rim, outer = 246.0, 282.0, 292.0
    colours = [hexc("2f9be0"), hexc("ffcf33"), hexc("3cc46a"), hexc("9b59d6"), hexc("ff8a1e"),
               hexc("20b8c8"), hexc("ff5a8c"), hexc("e8413a"), hexc("2a1a40"), hexc("8fd14f")]
    c = Canvas(size, size)
    draw(c, circle(cx, cy + 8, outer), hexc("000000", 0.45), soft=8)
    for y in range(size):
        for x in range(size):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            r = math.hypot(dx, dy)
            if r > outer + 1:
                continue
            if r < face + 1:
                phi = math.degrees(math.atan2(-dy, dx))
                k = (90.0 - phi) / 36.0
                s = int(math.floor(k + 0.5)) % 10
                delta = (k - math.floor(k + 0.5)) * 36.0
                edge = (18.0 - abs(delta)) * math.pi / 180.0 * r
                base = colours[s]
                col = mixc(mixc(base, hexc("ffffff"), 0.35), mixc(base, hexc("000000"), 0.2), r / face)
                if s == 8:
                    col = mixc(hexc("4a2a70"), hexc("1a0e2a"), r / face)
                line = max(0.0, min(1.0, 2.5 - edge))
                col = mixc(col, hexc("fff4dc"), line)
                cover = max(0.0, min(1.0, face + 0.5 - r))
                c.blend(x, y, col, cover)
                if cover >= 1.0:
                    continue
            if r < rim + 0.5 and r > face - 0.5:
                t = (r - face) / (rim - face)
                col = ramp([(0.0, hexc("7a1a10")), (0.25, hexc("d83a22")), (0.6, hexc("b8261a")), (1.0, hexc("6a140c"))], t)
                c.blend(x, y, col, max(0.0, min(1.0, min(r - face + 0.5, rim + 0.5 - r))))
            if r > rim - 0.5:
                col = mixc(hexc("ffd75a"), GOLD_DARK, (dy + outer) / (2 * outer))
                c.blend(x, y, col, max(0.0, min(1.0, min(r - rim + 0.5, outer + 0.5 - r))))
    # bulbs on the rim, every other one lit
    for i in range(20):
        a = math.radians(90 - i * 18)
        bx, by = cx + math.cos(a) * (face + rim) / 2, cy - math.sin(a) * (face + rim) / 2
        lit = i % 2 == 0
        draw(c, circle(bx, by, 9), hexc("fff2a0", 0.5 if lit else 0.0), soft=4)
        draw(c, circle(bx, by, 7), hexc("fff6c8") if lit else hexc("ffb04a"))
    draw(c, ring(cx, cy, face, 3), hexc("5a1410"))
    # each sector's prize: the amount at the rim, the icon below it
    prizes = [("fuel", "10"), ("coin", "100"), ("fuel", "25"), ("fuel", "5"), ("coin", "250"), ("fuel", "15"),
              ("coin", "500"), None, ("star", "5000"), ("coin", "150")]
    for s, prize in enumerate(prizes):
        if prize is None:
            continue
        kind, amount = prize
        label = Canvas(130, 170)
        size_text = 34 if len(amount) < 4 else 28
        draw_text(label, amount, 65, 30, size_text, hexc("ffffff"), weight=size_text * 0.2, outline=INK,
                  outline_width=4)
        if kind == "coin":
            coin_icon(label, 65, 110, 36)
        elif kind == "fuel":
            fuel_icon(label, 65, 108, 84)
        else:
            draw(label, offset(polygon(star_points(65, 110, 46, 21)), 0, 0, 4), INK)
            draw(label, polygon(star_points(65, 110, 42, 19)), vgrad(hexc("fff2a0"), hexc("f0a020"), 70, 150))
        phi = 90 - s * 36
        lx = cx + math.cos(math.radians(phi)) * 165
        ly = cy - math.sin(math.radians(phi)) * 165
        stamp_rotated(c, label, lx, ly, phi - 90)
    return c


def fortune_pointer():
    c = Canvas(96, 128)
    tip = [(48, 122), (14, 40), (20, 22), (48, 10), (76, 22), (82, 40)]
    draw(c, offset(polygon(tip), 0, 4), hexc("000000", 0.4), soft=3)
    draw(c, offset(polygon(tip), 0, 0, 4), INK)
    draw(c, polygon(tip), vgrad(hexc("fff2a0"), GOLD_DARK, 10, 122))
    inner = [(48, 104), (24, 42), (28, 30), (48, 22), (68, 30), (72, 42)]
    draw(c, polygon(inner), vgrad(hexc("ff7a66"), hexc("b8201a"), 22, 104))
    draw(c, circle(48, 40, 9), hexc("fff6c8"))
    return c


def fortune_hub():
    c = Canvas(150, 150)
    draw(c, circle(75, 79, 62), hexc("000000", 0.45), soft=5)
    draw(c, circle(75, 75, 62), INK)
    draw(c, circle(75, 75, 57), vgrad(hexc("fff2a0"), GOLD_DARK, 18, 132))
    draw(c, circle(75, 75, 44), vgrad(hexc("d83a22"), hexc("7a1a10"), 31, 119))
    draw(c, polygon(star_points(75, 77, 32, 14)), vgrad(hexc("fff6c8"), hexc("ffc933"), 45, 109))
    draw(c, ellipse(60, 50, 22, 9), hexc("ffffff", 0.35), soft=1)
    return c


def fortune_glow():
    c = Canvas(256, 256)
    for r, a in ((124, 0.10), (100, 0.16), (76, 0.22), (52, 0.28)):
        draw(c, circle(128, 128, r), hexc("ffe38a", a), soft=18)
    return c


def fortune_burst():
    c = Canvas(360, 360)
    for i in range(16):
        a = math.radians(i * 22.5)
        draw(c, polygon([(180, 180), (180 + math.cos(a) * 176, 180 + math.sin(a) * 176),
                         (180 + math.cos(a + 0.18) * 176, 180 + math.sin(a + 0.18) * 176)]), hexc("fff2a0", 0.32))
    draw(c, circle(180, 180, 120), hexc("ffe38a", 0.3), soft=30)
    return c


def fortune_highlight():
    w, h, r = 180, 252, 248.0
    c = Canvas(w, h)
    ax, ay = w / 2.0, float(h)

    def wedge(x, y):
        dx, dy = x - ax, ay - y
        rr = math.hypot(dx, dy)
        ang = abs(math.degrees(math.atan2(dx, dy)))
        return max(rr - r, (ang - 18.0) * math.pi / 180.0 * max(rr, 1.0), 34 - rr)

    draw(c, (wedge, (0, 0, w, h)), lambda x, y: hexc("ffffff", 0.22 + 0.25 * (ay - y) / r))
    edge = lambda x, y: abs(wedge(x, y) + 3) - 3
    draw(c, (edge, (0, 0, w, h)), hexc("fff6c8", 0.95))
    return c


def fortune_discount():
    c = Canvas(140, 150)
    draw_text(c, "-20%", 70, 30, 32, hexc("ffffff"), weight=6.5, outline=INK, outline_width=4)
    # a little car under the discount
    draw(c, rbox(70, 104, 46, 14, 8), INK)
    draw(c, rbox(70, 103, 42, 10, 6), hexc("ffcf33"))
    draw(c, polygon([(44, 96), (56, 76), (90, 76), (102, 96)]), INK)
    draw(c, polygon([(50, 94), (59, 80), (87, 80), (96, 94)]), hexc("9fe3f0"))
    for wx in (48, 92):
        draw(c, circle(wx, 120, 12), INK)
        draw(c, circle(wx, 120, 5), hexc("b9b4c0"))
    return c


def fortune_coins_1500():
    c = Canvas(140, 150)
    draw_text(c, "1500", 70, 30, 30, hexc("ffffff"), weight=6, outline=INK, outline_width=4)
    coin_icon(c, 54, 108, 28)
    coin_icon(c, 86, 108, 28)
    coin_icon(c, 70, 90, 28)
    return c


def make_ui():
    faces = {"button_green": (hexc("8cf06a"), hexc("2e9c3a")), "button_orange": (YELLOW, ORANGE),
             "button_blue": (hexc("6ac8ff"), hexc("1f5fc8")), "button_red": (hexc("ff7a66"), hexc("b8201a")),
             "button_purple": (hexc("d08cff"), hexc("6a2ab8"))}
    for name, (top, bottom) in faces.items():
        write("ui", name, lambda top=top, bottom=bottom: button_face(96, 96, top, bottom, 26))
    write("ui", "panel", ui_panel)
    write("ui", "card", ui_card)
    write("ui", "header", ui_header)
    write("ui", "tab", ui_tab)
    write("ui", "close", ui_close)
    write("ui", "coin", ui_coin)
    write("ui", "coins_pile", ui_coins_pile)
    write("ui", "fuel", ui_fuel)
    write("ui", "jerrycan", lambda: ui_jerrycan(False))
    write("ui", "jerrycan_fill", lambda: ui_jerrycan(True))
    write("ui", "jerrycan_glass", ui_jerrycan_glass)
    write("ui", "infinity", ui_infinity)
    write("ui", "star", ui_star)
    write("ui", "cup", ui_cup)
    write("ui", "video", ui_video)
    write("ui", "badge", ui_badge)
    write("ui", "backdrop", ui_backdrop, alpha=False)
    sliced = {name: {"border": [32, 32, 32, 32]} for name in faces}
    sliced.update({"panel": {"border": [52, 52, 52, 52]}, "card": {"border": [30, 30, 30, 30]},
                   "header": {"border": [34, 34, 34, 34]}})
    write_collection_json("ui", {"sprites": sliced})


def make_fortune():
    write("fortune", "wheel", fortune_wheel)
    write("fortune", "pointer", fortune_pointer)
    write("fortune", "hub", fortune_hub)
    write("fortune", "glow", fortune_glow)
    write("fortune", "burst", fortune_burst)
    write("fortune", "highlight", fortune_highlight)
    write("fortune", "discount", fortune_discount)
    write("fortune", "coins_1500", fortune_coins_1500)
    faces = {"button_free": (hexc("8cf06a"), hexc("2e9c3a")), "button_video": (hexc("6ac8ff"), hexc("1f5fc8")),
             "button_coins": (YELLOW, ORANGE), "button_stop": (hexc("ff7a66"), hexc("b8201a"))}
    for name, (top, bottom) in faces.items():
        write("fortune", name, lambda top=top, bottom=bottom: button_face(128, 96, top, bottom, 30))
    write_collection_json("fortune", {"sprites": {name: {"border": [40, 40, 40, 40]} for name in faces}})


MAKERS.update({"ui": make_ui, "fortune": make_fortune})
# ================================================================ end of the garage's windows


# ================================================================ the level map
# The main menu's location cards ("locations"), the level map ("map": cells, clouds, the top bar's
# buttons, the car teasers, the rate-us stars) and the level briefing's pictures ("briefing": the
# missions and the bosses). A location's picture is its level world's own backdrop: the committed
# layers of content/sprites/parallax (tools/gen_world.py), read back and laid over each other.

PARALLAX_DIR = os.path.join(SPRITES_DIR, "parallax")


def read_png(path):
    """An 8-bit RGB or RGBA PNG (non-interlaced, as png_bytes writes) as a Canvas."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, width, height, kind = 8, b"", 0, 0, 6
    while pos < len(data):
        length, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if tag == b"IHDR":
            width, height, depth, kind = struct.unpack(">IIBB", body[:10])
            if depth != 8 or kind not in (2, 6):
                raise ValueError("%s: only 8-bit RGB or RGBA" % path)
        elif tag == b"IDAT":
            idat += body
        pos += 12 + length
    channels = 4 if kind == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        filt = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = prev[i]
            if filt == 1:
                line[i] = (line[i] + left) & 255
            elif filt == 2:
                line[i] = (line[i] + up) & 255
            elif filt == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif filt == 4:
                ul = prev[i - channels] if i >= channels else 0
                pa, pb, pc = abs(up - ul), abs(left - ul), abs(left + up - 2 * ul)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else ul)
                line[i] = (line[i] + pred) & 255
        rows.append(line)
        prev = line
    c = Canvas(width, height)
    for y, line in enumerate(rows):
        for x in range(width):
            o = x * channels
            a = line[o + 3] / 255.0 if channels == 4 else 1.0
            c.px[y * width + x] = [line[o] / 255.0, line[o + 1] / 255.0, line[o + 2] / 255.0, a]
    return c


def sample(src, u, v):
    """Bilinear colour of a canvas at (u, v) in pixels, straight alpha, clamped at the edges."""
    u = max(0.0, min(src.w - 1.001, u - 0.5))
    v = max(0.0, min(src.h - 1.001, v - 0.5))
    x0, y0 = int(u), int(v)
    tx, ty = u - x0, v - y0
    acc = [0.0, 0.0, 0.0, 0.0]
    for ix, iy, w in ((x0, y0, (1 - tx) * (1 - ty)), (x0 + 1, y0, tx * (1 - ty)), (x0, y0 + 1, (1 - tx) * ty),
                      (x0 + 1, y0 + 1, tx * ty)):
        p = src.px[min(iy, src.h - 1) * src.w + min(ix, src.w - 1)]
        acc[0] += p[0] * p[3] * w
        acc[1] += p[1] * p[3] * w
        acc[2] += p[2] * p[3] * w
        acc[3] += p[3] * w
    if acc[3] <= 0.0:
        return (0.0, 0.0, 0.0, 0.0)
    return (acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], acc[3])


def lay(dst, src, x0, y0, w, h, u0=0.0, v0=0.0, u1=None, v1=None):
    """Lays the part (u0, v0)-(u1, v1) of `src` over the box (x0, y0, w, h) of `dst`, scaled."""
    u1 = src.w if u1 is None else u1
    v1 = src.h if v1 is None else v1
    for y in range(max(0, int(y0)), min(dst.h, int(math.ceil(y0 + h)))):
        v = v0 + (y + 0.5 - y0) / h * (v1 - v0)
        for x in range(max(0, int(x0)), min(dst.w, int(math.ceil(x0 + w)))):
            p = sample(src, u0 + (x + 0.5 - x0) / w * (u1 - u0), v)
            if p[3] > 0.0:
                dst.blend(x, y, p, 1.0)


def world_view(loc, w, h, crop=0.5):
    """The level world of a location: sky, far skyline, middle and near hills, `crop` of their width."""
    c = Canvas(w, h)
    layers = ["world_%d_4" % loc, "world_%d_3" % loc, "world_%d_2" % loc, "world_%d_1" % loc]
    if loc == 6:
        layers[1] = "world_6_3_1"  # the volcano's calm sky over its far ridge
    # the layers stand as in a race: the sky fills, the hills rise from the bottom one over the other
    for i, name in enumerate(layers):
        src = read_png(os.path.join(PARALLAX_DIR, name + ".png"))
        if i == 0:
            lay(c, src, 0, 0, w, h, 0, 0, src.w * 0.75, src.h)
            if loc == 5:
                planet = read_png(os.path.join(PARALLAX_DIR, "planet.png"))
                lay(c, planet, w * 0.58, h * 0.06, h * 0.5, h * 0.5)
            continue
        band = h * (0.78, 0.62, 0.5)[i - 1]
        # the drawn part of a layer: its upper half (the lower is the skirt that runs on below it)
        lay(c, src, 0, h - band, w, band, 0, 0, src.w * crop, src.h / 2)
    return c


def rounded_picture(pic, radius, border=4.0):
    """A picture with its corners cut round and an ink border."""
    w, h = pic.w, pic.h
    c = Canvas(w, h)
    inner = rbox(w / 2.0, h / 2.0, w / 2.0 - border, h / 2.0 - border, radius - border)[0]
    for y in range(h):
        for x in range(w):
            d = inner(x + 0.5, y + 0.5)
            if d < 0.5:
                cover = 1.0 if d <= -0.5 else 0.5 - d
                c.blend(x, y, pic.px[y * w + x], cover)
    draw(c, (lambda x, y: abs(inner(x, y)) - border / 2.0, (0, 0, w, h)), INK)
    draw(c, rbox(w / 2.0, h * 0.14, w / 2.0 - 22, h * 0.05, h * 0.05), hexc("ffffff", 0.16))
    return c


def location_picture(loc):
    return rounded_picture(world_view(loc, 340, 180), 22)


def padlock(c, cx, cy, size):
    s = size / 100.0
    draw(c, rbox(cx, cy + 16 * s, 38 * s, 32 * s, 10 * s), hexc("000000", 0.35), soft=3 * s)
    draw(c, ring(cx, cy - 14 * s, 24 * s, 16 * s), INK)
    draw(c, ring(cx, cy - 14 * s, 24 * s, 8 * s), vgrad(hexc("e8e4ee"), hexc("8c8794"), cy - 40 * s, cy))
    draw(c, rbox(cx, cy + 14 * s, 38 * s, 30 * s, 9 * s), INK)
    draw(c, rbox(cx, cy + 13 * s, 33 * s, 25 * s, 7 * s), vgrad(YELLOW, GOLD_DARK, cy - 12 * s, cy + 38 * s))
    draw(c, circle(cx, cy + 8 * s, 7 * s), INK)
    draw(c, rbox(cx, cy + 20 * s, 3 * s, 9 * s, 2 * s), INK)
    draw(c, rbox(cx - 16 * s, cy + 2 * s, 10 * s, 3 * s, 3 * s), hexc("ffffff", 0.45))


def locations_lock():
    c = Canvas(120, 120)
    padlock(c, 60, 62, 100)
    return c


def locations_completed():
    """The completion seal: a gold rosette with a check mark, its ribbons below."""
    c = Canvas(150, 150)
    for dx, ang in ((-22, 14), (22, -14)):
        pts = [(75 + dx - 14, 90), (75 + dx + 14, 90), (75 + dx + 18 + ang * 0.6, 144), (75 + dx + ang * 0.6, 132),
               (75 + dx - 18 + ang * 0.6, 144)]
        draw(c, offset(polygon(pts), 0, 0, 3), INK)
        draw(c, polygon(pts), vgrad(hexc("ff6a5a"), hexc("b8201a"), 90, 144))
    draw(c, polygon(star_points(75, 66, 60, 48, 16)), hexc("000000", 0.35), soft=3)
    draw(c, offset(polygon(star_points(75, 64, 58, 47, 16)), 0, 0, 3), INK)
    draw(c, polygon(star_points(75, 64, 58, 47, 16)), vgrad(hexc("fff2a0"), hexc("e09a1a"), 10, 120))
    draw(c, circle(75, 64, 38), hexc("b8741a"))
    draw(c, circle(75, 64, 34), vgrad(hexc("ffe27a"), hexc("f0a820"), 30, 98))
    draw(c, capsules([(58, 64, 70, 78), (70, 78, 94, 50)], 7), INK)
    draw(c, capsules([(58, 64, 70, 78), (70, 78, 94, 50)], 4), hexc("ffffff"))
    return c


def locations_backdrop():
    """The main menu's wall: a dusk sky over the six worlds' hills, dimmed behind the cards."""
    c, _ = title_background(detail=False)
    draw(c, rbox(640, 360, 700, 400, 0), hexc("140c22", 0.45))
    return c


def make_locations():
    for loc in range(1, 7):
        write("locations", "location_%d" % loc, lambda loc=loc: location_picture(loc))
    write("locations", "lock", locations_lock)
    write("locations", "completed", locations_completed)
    write("locations", "backdrop", locations_backdrop, alpha=False)


# ---------------------------------------------------------------- the map

CELL_FACES = {"open": (hexc("8cf06a"), hexc("2e9c3a")), "complete": (hexc("fff08a"), hexc("e0a020")),
              "locked": (hexc("b9b4c0"), hexc("5d5666")), "boss": (hexc("ff7a66"), hexc("b8201a")),
              "arena": (hexc("d08cff"), hexc("6a2ab8"))}


def map_cell(face):
    """A level's round stone on the map: a rim, a domed face and a shine; the number is a text."""
    top, bottom = CELL_FACES[face]
    c = Canvas(128, 128)
    draw(c, ellipse(64, 112, 50, 12), hexc("000000", 0.4), soft=4)
    draw(c, circle(64, 62, 52), INK)
    draw(c, circle(64, 66, 46), mixc(bottom, INK, 0.45))
    draw(c, circle(64, 60, 46), vgrad(top, bottom, 18, 106))
    draw(c, ellipse(64, 36, 30, 12), hexc("ffffff", 0.35))
    if face == "locked":
        padlock(c, 64, 60, 60)
    return c


def map_active():
    """The marker over the level to play next: a bouncing arrow in a glow."""
    c = Canvas(96, 96)
    draw(c, circle(48, 44, 36), hexc("fff4a0", 0.45), soft=12)
    pts = [(28, 24), (68, 24), (68, 44), (82, 44), (48, 80), (14, 44), (28, 44)]
    pts = [(x, y) for x, y in pts]
    draw(c, offset(polygon(pts), 0, 3, 4), hexc("000000", 0.35), soft=2)
    draw(c, offset(polygon(pts), 0, 0, 4), INK)
    draw(c, polygon(pts), vgrad(hexc("fff2a0"), ORANGE, 24, 80))
    return c


def map_cloud():
    c = Canvas(420, 150)
    rng = random.Random("map-cloud")
    puffs = [(70, 96, 52), (140, 70, 66), (230, 62, 74), (310, 84, 58), (372, 104, 40), (200, 108, 60)]
    for x, y, r in puffs:
        draw(c, circle(x, y + 8, r), hexc("9ab0d0", 0.5), soft=6)
    for x, y, r in puffs:
        draw(c, circle(x, y, r), hexc("ffffff", 0.92), soft=2)
    for _ in range(5):
        x, y = rng.uniform(90, 320), rng.uniform(50, 80)
        draw(c, circle(x, y, rng.uniform(12, 22)), hexc("ffffff", 0.5), soft=8)
    return c


def map_topbar():
    c = Canvas(128, 96)
    draw(c, rbox(64, 44, 62, 44, 24), hexc("000000", 0.35), soft=3)
    draw(c, rbox(64, 40, 62, 40, 22), hexc("0f1a33", 0.92))
    draw(c, rbox(64, 40, 57, 35, 18), vgrad(hexc("2c4a86", 0.95), hexc("1d2a4a", 0.95), 6, 74))
    draw(c, rbox(64, 18, 44, 6, 6), hexc("ffffff", 0.12))
    return c


def round_button(draw_icon, top=hexc("6ac8ff"), bottom=hexc("1f5fc8")):
    c = Canvas(112, 112)
    draw(c, circle(56, 60, 50), hexc("000000", 0.4), soft=3)
    draw(c, circle(56, 56, 50), INK)
    draw(c, circle(56, 55, 44), vgrad(top, bottom, 12, 100))
    draw(c, ellipse(56, 32, 28, 10), hexc("ffffff", 0.3))
    draw_icon(c)
    return c


def icon_back(c):
    pts = [(30, 56), (56, 30), (56, 46), (84, 46), (84, 66), (56, 66), (56, 82)]
    draw(c, offset(polygon(pts), 0, 0, 4), INK)
    draw(c, polygon(pts), hexc("ffffff"))


def icon_cup(c):
    gold = vgrad(hexc("fff08a"), hexc("e0a020"), 26, 86)
    draw(c, polygon([(34, 28), (78, 28), (73, 56), (62, 66), (50, 66), (39, 56)]), INK)
    draw(c, polygon([(37, 31), (75, 31), (70, 54), (60, 63), (52, 63), (42, 54)]), gold)
    draw(c, ring(34, 42, 9, 5), INK)
    draw(c, ring(78, 42, 9, 5), INK)
    draw(c, rbox(56, 72, 5, 8, 2), INK)
    draw(c, rbox(56, 84, 17, 6, 3), INK)


def icon_podium(c):
    for x, h, col in ((34, 22, hexc("c8d0dc")), (56, 36, hexc("ffd23c")), (78, 14, hexc("e0a060"))):
        draw(c, rbox(x, 84 - h / 2.0, 11, h / 2.0 + 4, 3), INK)
        draw(c, rbox(x, 84 - h / 2.0, 8, h / 2.0 + 1, 2), col)
    draw(c, polygon(star_points(56, 32, 14, 6)), INK)
    draw(c, polygon(star_points(56, 32, 10, 4.5)), hexc("ffffff"))


def icon_medal(c):
    draw(c, polygon([(40, 22), (52, 22), (62, 50), (50, 50)]), INK)
    draw(c, polygon([(72, 22), (60, 22), (50, 50), (62, 50)]), INK)
    draw(c, polygon([(43, 25), (50, 25), (58, 47), (52, 47)]), RED)
    draw(c, polygon([(69, 25), (62, 25), (54, 47), (60, 47)]), hexc("2f9be0"))
    draw(c, circle(56, 66, 20), INK)
    draw(c, circle(56, 66, 16), vgrad(hexc("fff08a"), hexc("e0a020"), 50, 82))
    draw(c, polygon(star_points(56, 66, 9, 4)), hexc("fff6c8"))


def icon_wheel(c):
    cols = [hexc("2f9be0"), hexc("ffcf33"), hexc("3cc46a"), hexc("9b59d6"), hexc("ff8a1e"), hexc("e8413a")]
    draw(c, circle(56, 58, 33), INK)
    for i, col in enumerate(cols):
        arc = [(56 + math.cos(math.radians(i * 60 + k * 6)) * 29, 58 + math.sin(math.radians(i * 60 + k * 6)) * 29)
               for k in range(11)]
        draw(c, polygon([(56, 58)] + arc), col)
    draw(c, circle(56, 58, 8), INK)
    draw(c, circle(56, 58, 5), hexc("fff4dc"))
    draw(c, polygon([(48, 14), (64, 14), (56, 32)]), INK)
    draw(c, polygon([(51, 17), (61, 17), (56, 27)]), hexc("fff4dc"))


def map_teaser(car, locked):
    """A car teaser on the map: the car on a spotlit stand, dark and locked until it may be bought."""
    c = Canvas(260, 200)
    draw(c, ellipse(130, 168, 110, 22), hexc("000000", 0.4), soft=6)
    draw(c, ellipse(130, 160, 104, 20), INK)
    draw(c, ellipse(130, 156, 100, 17), vgrad(hexc("6a6478"), hexc("3a3448"), 140, 172))
    draw(c, polygon([(70, 0), (190, 0), (226, 154), (34, 154)]), hexc("fff4c0", 0.12 if locked else 0.22))
    body, trim = ((hexc("2f9be0"), hexc("ffd23c")) if car == 1 else (hexc("8c3ad6"), hexc("3cf0c0")))
    pic = Canvas(260, 200)
    truck(pic, 130, 110, 0.95, 0, body=body, trim=trim)
    if locked:
        for p in pic.px:
            if p[3] > 0:
                p[0], p[1], p[2] = 0.12, 0.1, 0.16
    c.stamp(pic, 0, 0)
    if locked:
        padlock(c, 130, 96, 70)
    return c


def rate_star(on):
    c = Canvas(112, 112)
    shape = polygon(star_points(56, 58, 50, 23))
    draw(c, offset(shape, 0, 3), hexc("000000", 0.35), soft=2)
    draw(c, offset(shape, 0, 0, 4), INK)
    if on:
        draw(c, shape, vgrad(hexc("fff2a0"), hexc("f0a020"), 8, 104))
        draw(c, polygon(star_points(56, 58, 34, 15)), hexc("ffffff", 0.18))
    else:
        draw(c, shape, vgrad(hexc("6a7490"), hexc("3a4260"), 8, 104))
    return c


def make_map():
    for face in CELL_FACES:
        write("map", "cell_" + face, lambda face=face: map_cell(face))
    write("map", "active", map_active)
    write("map", "cloud", map_cloud)
    write("map", "topbar", map_topbar)
    write("map", "btn_back", lambda: round_button(icon_back, hexc("ff7a66"), hexc("b8201a")))
    write("map", "btn_tournament", lambda: round_button(icon_cup, hexc("d08cff"), hexc("6a2ab8")))
    write("map", "btn_leaderboard", lambda: round_button(icon_podium))
    write("map", "btn_achievements", lambda: round_button(icon_medal, hexc("8cf06a"), hexc("2e9c3a")))
    write("map", "btn_fortune", lambda: round_button(icon_wheel, YELLOW, ORANGE))
    for car in (1, 4):
        write("map", "teaser_%d_locked" % car, lambda car=car: map_teaser(car, True))
        write("map", "teaser_%d" % car, lambda car=car: map_teaser(car, False))
    write("map", "rate_star_on", lambda: rate_star(True))
    write("map", "rate_star_off", lambda: rate_star(False))
    write_collection_json("map", {"sprites": {"topbar": {"border": [40, 40, 40, 40]}}})


# ---------------------------------------------------------------- the briefing

def mission_base(night):
    c = Canvas(180, 180)
    top, bottom = (hexc("3a3a8a"), hexc("141438")) if night else (hexc("6ac8ff"), hexc("1f5fc8"))
    draw(c, circle(90, 96, 78), hexc("000000", 0.4), soft=4)
    draw(c, circle(90, 90, 80), INK)
    draw(c, circle(90, 90, 73), hexc("ffd23c") if not night else hexc("b48cff"))
    draw(c, circle(90, 90, 66), vgrad(top, bottom, 24, 156))
    if night:
        rng = random.Random("night-mission")
        for _ in range(18):
            a, r = rng.uniform(0, 2 * math.pi), rng.uniform(10, 60)
            draw(c, circle(90 + math.cos(a) * r, 90 + math.sin(a) * r, rng.uniform(0.8, 1.8)), hexc("fff4dc", 0.7))
    draw(c, ellipse(90, 46, 40, 13), hexc("ffffff", 0.18))
    return c


def mission_coins(c):
    coin_icon(c, 72, 104, 28)
    coin_icon(c, 110, 104, 28)
    coin_icon(c, 90, 74, 30)


def mission_kills(c):
    # a skull over crossed rockets
    for a, b in (((40, 136), (140, 56)), ((140, 136), (40, 56))):
        draw(c, capsules([(a[0], a[1], b[0], b[1])], 9), INK)
        draw(c, capsules([(a[0], a[1], b[0], b[1])], 5), hexc("d6413a"))
    draw(c, circle(90, 86, 34), INK)
    draw(c, circle(90, 86, 30), hexc("fff4dc"))
    draw(c, rbox(90, 118, 18, 12, 5), INK)
    draw(c, rbox(90, 116, 14, 9, 4), hexc("fff4dc"))
    for ex in (77, 103):
        draw(c, circle(ex, 86, 9), INK)
    draw(c, polygon([(90, 96), (84, 106), (96, 106)]), INK)


def mission_flips(c):
    pts = [(90 + math.cos(math.radians(a)) * 48, 92 - math.sin(math.radians(a)) * 48) for a in range(200, -100, -10)]
    segs = [(a[0], a[1], b[0], b[1]) for a, b in zip(pts, pts[1:])]
    draw(c, capsules(segs, 10), INK)
    draw(c, capsules(segs, 6), hexc("ffffff"))
    ex, ey = pts[-1]
    draw(c, polygon([(ex - 20, ey - 10), (ex + 16, ey - 14), (ex, ey + 20)]), INK)
    draw(c, polygon([(ex - 13, ey - 7), (ex + 10, ey - 10), (ex, ey + 12)]), hexc("ffffff"))
    pic = Canvas(180, 180)
    truck(pic, 90, 96, 0.32, 160)
    c.stamp(pic, 0, 0)


def mission_time(c):
    draw(c, rbox(90, 36, 12, 8, 3), INK)
    draw(c, circle(90, 96, 50), INK)
    draw(c, circle(90, 96, 44), vgrad(hexc("ffffff"), hexc("d8e0f0"), 52, 140))
    for i in range(12):
        a = math.radians(i * 30)
        draw(c, capsules([(90 + math.cos(a) * 34, 96 + math.sin(a) * 34, 90 + math.cos(a) * 40, 96 + math.sin(a) * 40)],
                         2.5), INK)
    draw(c, capsules([(90, 96, 90, 64)], 5), INK)
    draw(c, capsules([(90, 96, 112, 106)], 5), RED)
    draw(c, circle(90, 96, 6), INK)


def mission_place(c):
    icon_podium_big = Canvas(112, 112)
    icon_podium(icon_podium_big)
    lay(c, icon_podium_big, 22, 22, 136, 136)


def mission_ram(c):
    pic = Canvas(180, 180)
    rival(pic, 120, 104, 0.48, hexc("8c8794"), angle=18)
    truck(pic, 66, 100, 0.42, -6)
    c.stamp(pic, 0, 0)
    for a in range(0, 360, 45):
        x, y = 96 + math.cos(math.radians(a)) * 18, 78 + math.sin(math.radians(a)) * 18
        draw(c, capsules([(96, 78, x, y)], 3), hexc("fff4a0"))


def mission_obstacles(c):
    for x, y, col in ((62, 118, hexc("c48a4a")), (110, 118, hexc("a8743a")), (86, 78, hexc("d89a5a"))):
        draw(c, rbox(x, y, 24, 20, 3), INK)
        draw(c, rbox(x, y, 20, 16, 2), col)
        draw(c, capsules([(x - 16, y - 12, x + 16, y + 12), (x + 16, y - 12, x - 16, y + 12)], 2.5), hexc("6a4020"))
    for a in range(-60, 61, 30):
        x, y = 86 + math.sin(math.radians(a)) * 70, 60 - math.cos(math.radians(a)) * 30
        draw(c, capsules([(86, 58, x, y - 10)], 3), hexc("fff4a0", 0.9))


BOSS_COLOURS = {1: ("6a9c3a", "ffd23c"), 2: ("c48a3a", "e8413a"), 3: ("6ac8ff", "ffffff"), 4: ("4a4458", "3cf06a"),
                5: ("2a1a40", "ff5a8c")}


def mission_boss(pack):
    """A boss level's picture: the pack's boss truck, horned, over the mission's disc."""
    c = mission_base(pack == 5)
    body, eyes = (hexc(t) for t in BOSS_COLOURS[pack])
    pic = Canvas(180, 180)
    rival(pic, 90, 112, 0.82, body)
    c.stamp(pic, 0, 0)
    for sx in (-1, 1):
        pts = [(90 + sx * 12, 78), (90 + sx * 40, 40), (90 + sx * 28, 80)]
        draw(c, offset(polygon(pts), 0, 0, 3), INK)
        draw(c, polygon(pts), hexc("fff4dc"))
    draw(c, rbox(90, 96, 26, 7, 3), eyes)
    return c


MISSIONS = {"coins": mission_coins, "kills": mission_kills, "flips": mission_flips, "time": mission_time,
            "place": mission_place, "ram": mission_ram, "obstacles": mission_obstacles}


def mission_picture(name, night):
    c = mission_base(night)
    MISSIONS[name](c)
    return c


def make_briefing():
    for name in MISSIONS:
        write("briefing", name, lambda name=name: mission_picture(name, False))
        write("briefing", name + "_5", lambda name=name: mission_picture(name, True))
    # the volcano's boss is the race windows' ("race_windows/boss_6")
    for pack in range(1, 6):
        write("briefing", "boss_%d" % pack, lambda pack=pack: mission_boss(pack))


MAKERS.update({"locations": make_locations, "map": make_map, "briefing": make_briefing})
# ================================================================ end of the level map


# ================================================================ the race windows
# The pause and result windows, the briefing and the rocket-booster offer ("race_windows"): a
# picture of each pack over the pause window, the result's backdrop, the necropolis boss, the
# buttons' icons and the booster's picture. The frames, faces, coins, cup and star are the
# garage's ("ui"), the mission pictures the level map briefing's ("briefing").

BANNER_W, BANNER_H = 760, 236


def banner_base(stops):
    c = Canvas(BANNER_W, BANNER_H)
    c.gradient(sky(stops, BANNER_H))
    return c


def banner_glow(c, cx, cy, r, colour):
    draw(c, circle(cx, cy, r), colour, soft=r * 0.6)


def banner_finish(c):
    """Rounded corners with an ink border, as the pack pictures have."""
    return rounded_picture(c, 22)


def result_back():
    """The result's backdrop, the same after a win and a loss: the finish of a race at dusk, the
    chequered gantry over the road between the places of the cup and the star, the grandstands'
    lit rows on the horizon under two floodlight towers, and the chequered line across the road.
    What was won shows on top of it (the cup, the star, the caption)."""
    w, h = BANNER_W, BANNER_H
    c = banner_base([(0.0, hexc("16224e")), (0.55, hexc("3a3270")), (0.78, hexc("8a4c6e")), (1.0, hexc("d8805a"))])
    rng = random.Random("result_back")
    for _ in range(40):
        draw(c, circle(rng.uniform(0, w), rng.uniform(4, h * 0.4), rng.uniform(0.6, 1.4)),
             hexc("fff4dc", rng.uniform(0.3, 0.8)))
    # the grandstands on the horizon, their rows of spectators picked out by the lights
    horizon = h - 70
    for x0, x1, top in ((-20, 250, horizon - 46), (510, w + 20, horizon - 52), (230, 530, horizon - 24)):
        draw(c, polygon([(x0, horizon), (x0 + 18, top), (x1 - 18, top), (x1, horizon)]), hexc("241a3c"))
        for row in range(3):
            y = top + 9 + row * 11
            if y > horizon - 4:
                break
            for k in range(int((x1 - x0 - 40) / 9)):
                draw(c, circle(x0 + 24 + k * 9 + rng.uniform(-1.5, 1.5), y, 2.2),
                     mixc(hexc("f4c06a"), hexc("c86a8a"), rng.random())[:3] + (0.55,))
    # two floodlight towers and their beams
    for x in (w * 0.1, w * 0.9):
        draw(c, polygon([(x - 10, 26), (x + 10, 26), (x + 170, horizon + 40), (x - 170, horizon + 40)]),
             hexc("ffe8c0", 0.08), soft=16)
        draw(c, rbox(x, horizon - 60, 3, 62, 1), hexc("1a1430"))
        draw(c, rbox(x, 24, 22, 9, 3), hexc("1a1430"))
        for k in range(4):
            banner_glow(c, x - 15 + k * 10, 24, 5, hexc("fff8e0", 0.9))
        banner_glow(c, x, 24, 34, hexc("ffe8b0", 0.35))
    # the road and the chequered line across it
    draw(c, polygon([(-10, horizon), (w + 10, horizon), (w + 10, h + 10), (-10, h + 10)]),
         lambda x, y: mixc(hexc("4a4058"), hexc("2a2436"), (y - horizon) / 70.0))
    draw(c, rbox(w / 2, horizon + 1, w / 2 + 10, 1.5, 0), hexc("fff4dc", 0.5))
    cell = 10
    for row in range(7):
        for col in range(4):
            colour = hexc("f4f0ea") if (row + col) % 2 == 0 else hexc("1a1626")
            draw(c, rbox(w / 2 - 2 * cell + col * cell + cell / 2, horizon + 2 + row * cell + cell / 2, cell / 2,
                         cell / 2, 0), colour)
    # the finish gantry: two posts and the chequered banner between them
    left, right, top = w * 0.38, w * 0.62, 34
    for x in (left, right):
        draw(c, rbox(x, (top + horizon + 20) / 2, 5, (horizon + 20 - top) / 2, 2), hexc("1e1832"))
        draw(c, rbox(x - 1.5, (top + horizon + 20) / 2, 1.5, (horizon + 20 - top) / 2 - 2, 1), hexc("5a5078"))
    draw(c, rbox(w / 2, top + 14, (right - left) / 2 + 8, 18, 3), hexc("1e1832"))
    cell = 8
    for row in range(4):
        for col in range(int((right - left) / cell)):
            colour = hexc("f4f0ea") if (row + col) % 2 == 0 else hexc("1a1626")
            draw(c, rbox(left + 4 + col * cell + cell / 2, top - 1 + row * cell + cell / 2, cell / 2, cell / 2, 0), colour)
    return banner_finish(c)


def banner_rim():
    """The frame around the pack's picture (sliced: the middle stays clear)."""
    c = Canvas(96, 96)
    outer = rbox(48, 48, 46, 46, 26)[0]
    inner = rbox(48, 48, 40, 40, 22)[0]
    draw(c, (lambda x, y: max(outer(x, y), -inner(x, y)), (0, 0, 96, 96)), INK)
    outer2 = rbox(48, 48, 44, 44, 24)[0]
    inner2 = rbox(48, 48, 41, 41, 22)[0]
    draw(c, (lambda x, y: max(outer2(x, y), -inner2(x, y)), (0, 0, 96, 96)), vgrad(hexc("ffe27a"), GOLD_DARK, 4, 92))
    return c


def ribbon():
    c = Canvas(128, 64)
    draw(c, rbox(64, 34, 60, 26, 14), hexc("000000", 0.35), soft=2)
    draw(c, rbox(64, 32, 60, 26, 14), INK)
    draw(c, rbox(64, 31, 56, 22, 11), vgrad(hexc("3a4a8a"), hexc("1d2a4a"), 10, 54))
    return c


def skull_shape(c, cx, cy, s, bone=CREAM, eyes=INK):
    draw(c, circle(cx, cy - 4 * s, 22 * s), INK)
    draw(c, rbox(cx, cy + 14 * s, 13 * s, 10 * s, 4 * s), INK)
    draw(c, circle(cx, cy - 4 * s, 19 * s), bone)
    draw(c, rbox(cx, cy + 13 * s, 10 * s, 8 * s, 3 * s), bone)
    draw(c, circle(cx - 8 * s, cy - 4 * s, 6 * s), eyes)
    draw(c, circle(cx + 8 * s, cy - 4 * s, 6 * s), eyes)
    draw(c, polygon([(cx, cy + 3 * s), (cx - 3 * s, cy + 8 * s), (cx + 3 * s, cy + 8 * s)]), eyes)
    for k in (-5, 0, 5):
        draw(c, rbox(cx + k * s, cy + 17 * s, 1.2 * s, 4 * s, 1), eyes)


def icon_levels():
    c = Canvas(56, 56)
    for i in range(3):
        for j in range(3):
            draw(c, rbox(12 + i * 16, 12 + j * 16, 6.5, 6.5, 2.5), INK)
            draw(c, rbox(12 + i * 16, 11 + j * 16, 5, 5, 2), hexc("ffffff"))
    return c


def icon_restart():
    c = Canvas(56, 56)
    pts = [(28 + math.cos(math.radians(a)) * 17, 29 - math.sin(math.radians(a)) * 17) for a in range(120, -181, -10)]
    segs = [(a[0], a[1], b[0], b[1]) for a, b in zip(pts, pts[1:])]
    draw(c, capsules(segs, 6), INK)
    draw(c, capsules(segs, 3.6), hexc("ffffff"))
    ex, ey = pts[0]
    draw(c, polygon([(ex - 13, ey - 6), (ex + 6, ey - 13), (ex + 4, ey + 8)]), INK)
    draw(c, polygon([(ex - 8, ey - 5), (ex + 3, ey - 9), (ex + 2, ey + 3)]), hexc("ffffff"))
    return c


def icon_play():
    c = Canvas(56, 56)
    draw(c, offset(polygon([(16, 10), (16, 46), (46, 28)]), 0, 0, 3), INK)
    draw(c, polygon([(18, 14), (18, 42), (42, 28)]), hexc("ffffff"))
    return c


def skull_icon():
    c = Canvas(48, 48)
    skull_shape(c, 24, 24, 0.95)
    return c


def spin_icon():
    """A small wheel of fortune: the challenge's free spin."""
    c = Canvas(80, 80)
    cols = [RED, YELLOW, TEAL, hexc("6ac8ff"), ORANGE, hexc("d08cff")]
    draw(c, circle(40, 42, 36), hexc("000000", 0.35), soft=2)
    draw(c, circle(40, 40, 36), INK)
    for i in range(6):
        a0, a1 = math.radians(i * 60), math.radians(i * 60 + 60)
        pts = [(40, 40)] + [(40 + math.cos(a0 + (a1 - a0) * k / 6) * 31, 40 - math.sin(a0 + (a1 - a0) * k / 6) * 31)
                            for k in range(7)]
        draw(c, polygon(pts), cols[i])
    draw(c, circle(40, 40, 9), INK)
    draw(c, circle(40, 40, 6), GOLD)
    draw(c, polygon([(34, 2), (46, 2), (40, 14)]), INK)
    return c


def rocket_body(c, cx, cy, length, angle):
    a = math.radians(angle)
    dx, dy = math.cos(a), -math.sin(a)
    tip = (cx + dx * length / 2, cy + dy * length / 2)
    tail = (cx - dx * length / 2, cy - dy * length / 2)
    draw(c, capsules([(tail[0], tail[1], tip[0], tip[1])], 13), INK)
    draw(c, capsules([(tail[0], tail[1], tip[0], tip[1])], 10), vgrad(hexc("fff4dc"), hexc("c8c0b0"), cy - 12, cy + 12))
    draw(c, circle(tip[0], tip[1], 11), RED)
    nx, ny = -dy, dx
    for sgn in (-1, 1):
        fx, fy = tail[0] + dx * 8, tail[1] + dy * 8
        draw(c, polygon([(fx, fy), (fx + nx * sgn * 22 - dx * 14, fy + ny * sgn * 22 - dy * 14),
                         (fx - dx * 18, fy - dy * 18)]), RED)
    for k in range(3):
        draw(c, circle(tail[0] - dx * (16 + k * 14), tail[1] - dy * (16 + k * 14), 9 - k * 2),
             hexc("ffb040", 0.8 - k * 0.2), soft=2)


def booster_picture():
    """The offer's picture: the truck with a crate of rockets and three rockets flying off it."""
    c = Canvas(440, 220)
    draw(c, circle(220, 118, 60), hexc("ffd23c", 0.3), soft=36)
    truck(c, 160, 146, 0.62, 0)
    draw(c, rbox(316, 166, 62, 38, 6), INK)
    draw(c, rbox(316, 164, 57, 33, 5), vgrad(hexc("7a9a4a"), hexc("3a5a2a"), 130, 198))
    draw(c, rbox(316, 164, 57, 4, 1), hexc("2a3a1a"))
    draw_text(c, "X3", 316, 170, 26, YELLOW, weight=6, outline=INK, outline_width=3)
    for x, y, a in ((290, 88, 60), (330, 70, 75), (370, 92, 50)):
        rocket_body(c, x, y, 70, a)
    return c


def badge_x3():
    c = Canvas(76, 44)
    draw(c, rbox(38, 23, 34, 19, 14), hexc("000000", 0.35), soft=2)
    draw(c, rbox(38, 22, 34, 19, 14), INK)
    draw(c, rbox(38, 21, 30, 15, 11), vgrad(hexc("ff7a66"), hexc("c8201a"), 6, 36))
    draw_text(c, "X3", 38, 22, 20, hexc("ffffff"), weight=4.5)
    return c


# The necropolis boss: the map's boss picture in the pack's colours.
BOSS_COLOURS.setdefault(6, ("7a2a1a", "ff8a2a"))


def make_race_windows():
    # The pack's picture is its level world, as the map's location cards show it.
    for loc in range(1, 7):
        write("race_windows", "location_%d" % loc, lambda loc=loc: rounded_picture(world_view(loc, BANNER_W, BANNER_H), 22))
    write("race_windows", "result_back", result_back)
    write("race_windows", "banner_rim", banner_rim)
    write("race_windows", "ribbon", ribbon)
    # The mission pictures are the level map briefing's; it has no boss for the necropolis.
    write("race_windows", "boss_6", lambda: mission_boss(6))
    write("race_windows", "icon_levels", icon_levels)
    write("race_windows", "icon_restart", icon_restart)
    write("race_windows", "icon_play", icon_play)
    write("race_windows", "skull", skull_icon)
    write("race_windows", "spin", spin_icon)
    write("race_windows", "booster", booster_picture)
    write("race_windows", "badge_x3", badge_x3)
    write_collection_json("race_windows", {"sprites": {"banner_rim": {"border": [30, 30, 30, 30]},
                                                      "ribbon": {"border": [30, 30, 30, 30]}}})


MAKERS.update({"race_windows": make_race_windows})
# ================================================================ end of the race windows


# ================================================================ the garage and the car selection
# "garage": the workshop the active car hangs in (its chains and hook are world sprites at 72
# pixels a metre, the backdrop at half that), the top bar both screens share, the upgrade panels
# with their icons and level marks, the ram and decal tiles (the parts themselves are the player
# cars' own sprites), the Play and map buttons, the tutorial's hand, ring and bubble, sparks and
# the cars' name plates. "carselect": the showroom, the car panels and their highlights, the
# figure rows, the lock, the "NEW" badge, the upgrade mark and the locked window's two emblems.
# Captions are language keys drawn by the scenes; pictures carry only the cars' names.

STEEL = hexc("3a4254")
STEEL_DARK = hexc("1e2330")
STEEL_LIGHT = hexc("8a96ad")
GREEN = hexc("3cc46a")
CAR_NAMES = ["MONSTRO", "PREDATOR", "ALIEN", "DRAGON", "DEFENDER"]
CAR_TRIMS = [hexc("ff8a1e"), hexc("3d7fe0"), hexc("3cc46a"), hexc("e8413a"), hexc("8a9a3a")]


def rivet(c, cx, cy, r):
    draw(c, circle(cx, cy + r * 0.3, r), hexc("000000", 0.4), soft=1)
    draw(c, circle(cx, cy, r), vgrad(hexc("d8e0ee"), hexc("5a6478"), cy - r, cy + r))


def steel_plate(w, h, radius, top=STEEL_LIGHT, bottom=STEEL, rim=INK, rivets=True):
    c = Canvas(w, h)
    draw(c, rbox(w / 2, h / 2 + 3, w / 2 - 2, h / 2 - 4, radius), hexc("000000", 0.45), soft=3)
    draw(c, rbox(w / 2, h / 2, w / 2 - 2, h / 2 - 5, radius), rim)
    draw(c, rbox(w / 2, h / 2 - 1, w / 2 - 6, h / 2 - 9, radius - 3), vgrad(top, bottom, 6, h - 10))
    draw(c, rbox(w / 2, h / 2 + 2, w / 2 - 12, h / 2 - 15, max(2, radius - 8)), vgrad(STEEL, STEEL_DARK, 12, h - 12))
    draw(c, rbox(w / 2, 12, w / 2 - 18, 3, 3), hexc("ffffff", 0.18))
    if rivets:
        for x, y in ((16, 16), (w - 16, 16), (16, h - 18), (w - 16, h - 18)):
            rivet(c, x, y, 4)
    return c


def garage_workshop():
    w, h = 640, 360
    c = Canvas(w, h)
    c.gradient(sky([(0.0, hexc("2a1a22")), (0.45, hexc("4a2a2a")), (0.78, hexc("3a2024")), (1.0, hexc("22141a"))], h))
    # brick courses on the wall, each brick a little different
    rng = random.Random("workshop")
    for row in range(0, 15):
        y = 64 + row * 16
        shift = 0 if row % 2 == 0 else 18
        for col in range(-1, 19):
            x = col * 36 + shift
            tone = mixc(hexc("6a3428"), hexc("8a4a34"), rng.random())
            draw(c, rbox(x + 18, y + 8, 16.5, 6.5, 2), mixc(tone, hexc("000000"), 0.25 * (row / 15.0)))
    # the roll-up door behind the car, lit from above
    draw(c, rbox(320, 182, 158, 118, 4), INK)
    draw(c, rbox(320, 184, 152, 112, 2), vgrad(hexc("8e97a8"), hexc("4a5060"), 72, 296))
    for i in range(12):
        y = 76 + i * 18
        draw(c, rbox(320, y + 14, 150, 1.2, 1), hexc("1e2330", 0.7))
        draw(c, rbox(320, y + 3, 150, 1.0, 1), hexc("ffffff", 0.18))
    draw(c, rbox(320, 284, 40, 4, 3), INK)
    draw(c, ellipse(320, 70, 210, 90), hexc("ffd88a", 0.16), soft=40)
    # a tool board and a shelf of tyres either side (the panels hide most of them)
    for side in (1, -1):
        bx = 320 + side * 230
        draw(c, rbox(bx, 150, 56, 60, 4), hexc("6a4a2a"))
        draw(c, rbox(bx, 150, 52, 56, 3), hexc("8a6238"))
        for k in range(4):
            draw(c, capsules([(bx - 36 + k * 24, 112, bx - 36 + k * 24, 176)], 3), hexc("c8d0dc"))
        for k in range(3):
            draw(c, ring(bx, 262 - k * 22, 24, 9), hexc("202024"))
            draw(c, ring(bx, 262 - k * 22, 12, 3), hexc("6a6e78"))
        # wall lamps
        lx = 320 + side * 172
        draw(c, circle(lx, 96, 40), hexc("ffd88a", 0.25), soft=24)
        draw(c, rbox(lx, 92, 12, 8, 4), INK)
        draw(c, ellipse(lx, 100, 10, 5), hexc("fff2c0"))
    # the steel beam the chains hang from
    draw(c, rbox(320, 52, 330, 9, 0), INK)
    draw(c, rbox(320, 51, 330, 6, 0), vgrad(STEEL_LIGHT, STEEL, 45, 57))
    for x in range(8, 640, 40):
        rivet(c, x, 51, 2.2)
    # the concrete floor with the car's shadow and an oil stain
    draw(c, (lambda x, y: 300 - y, (0, 296, w, h)), vgrad(hexc("5a5660"), hexc("2a262e"), 300, h))
    draw(c, rbox(320, 300, 330, 1.5, 0), hexc("000000", 0.5))
    draw(c, ellipse(320, 318, 170, 16), hexc("000000", 0.45), soft=10)
    draw(c, ellipse(420, 340, 40, 7), hexc("14101a", 0.5), soft=3)
    for x in range(0, 640, 80):
        draw(c, capsules([(x + 40, 302, x + 40 + (x - 320) * 0.35, 360)], 0.8), hexc("000000", 0.35))
    return c


def garage_chain_link():
    c = Canvas(20, 58)
    draw(c, offset(rbox(10, 29, 7, 26, 7), 0, 0, 1.5), INK)
    draw(c, rbox(10, 29, 7, 26, 7), vgrad(hexc("e0e6f0"), hexc("6a7488"), 3, 55))
    draw(c, rbox(10, 29, 2.6, 20, 2.6), INK)
    draw(c, rbox(7, 29, 1.2, 16, 1.2), hexc("ffffff", 0.5))
    return c


def garage_hook():
    c = Canvas(40, 36)
    draw(c, offset(ring(20, 22, 12, 5), 0, 0, 1.5), INK)
    draw(c, ring(20, 22, 12, 5), vgrad(hexc("ffd75a"), GOLD_DARK, 8, 34))
    draw(c, rbox(20, 5, 8, 5, 3), INK)
    draw(c, rbox(20, 5, 6, 3, 2), hexc("c8d0dc"))
    return c


def garage_topbar():
    c = Canvas(128, 100)
    draw(c, rbox(64, 46, 66, 48, 0), vgrad(hexc("2a3244"), hexc("141824"), 0, 94))
    draw(c, rbox(64, 93, 66, 3, 0), GOLD_DARK)
    draw(c, rbox(64, 96, 66, 2, 0), hexc("000000", 0.5))
    draw(c, rbox(64, 6, 66, 2, 0), hexc("ffffff", 0.08))
    return c


def garage_back():
    c = Canvas(92, 92)
    draw(c, circle(46, 49, 42), hexc("000000", 0.4), soft=2)
    draw(c, circle(46, 46, 42), INK)
    draw(c, circle(46, 46, 37), vgrad(YELLOW, ORANGE, 9, 83))
    draw(c, ellipse(46, 26, 24, 9), hexc("ffffff", 0.3))
    arrow = [(22, 46), (44, 24), (44, 36), (68, 36), (68, 56), (44, 56), (44, 68)]
    draw(c, offset(polygon(arrow), 0, 0, 3), INK)
    draw(c, polygon(arrow), hexc("ffffff"))
    return c


def garage_counter():
    c = Canvas(96, 64)
    draw(c, rbox(48, 34, 46, 28, 28), hexc("000000", 0.35), soft=2)
    draw(c, rbox(48, 32, 46, 28, 28), INK)
    draw(c, rbox(48, 32, 42, 24, 24), vgrad(hexc("2c3a5a"), hexc("141c30"), 8, 56))
    return c


def garage_plus():
    c = Canvas(52, 52)
    draw(c, circle(26, 28, 23), hexc("000000", 0.4), soft=2)
    draw(c, circle(26, 26, 23), INK)
    draw(c, circle(26, 26, 19), vgrad(hexc("8cf06a"), hexc("2e9c3a"), 7, 45))
    draw(c, capsules([(15, 26, 37, 26), (26, 15, 26, 37)], 4), hexc("ffffff"))
    return c


def garage_wheel_button():
    c = Canvas(96, 96)
    colours = [hexc("2f9be0"), hexc("ffcf33"), hexc("3cc46a"), hexc("e8413a"), hexc("9b59d6"), hexc("ff8a1e")]
    draw(c, circle(48, 51, 44), hexc("000000", 0.4), soft=3)
    draw(c, circle(48, 48, 44), INK)
    draw(c, circle(48, 48, 40), vgrad(hexc("ffd75a"), GOLD_DARK, 8, 88))
    for k in range(6):
        a0, a1 = math.radians(k * 60), math.radians(k * 60 + 60)
        pts = [(48, 48)] + [(48 + math.cos(a0 + (a1 - a0) * t / 6.0) * 34, 48 - math.sin(a0 + (a1 - a0) * t / 6.0) * 34)
                            for t in range(7)]
        draw(c, polygon(pts), colours[k])
    draw(c, circle(48, 48, 10), INK)
    draw(c, circle(48, 48, 7), hexc("fff6c8"))
    draw(c, polygon([(48, 20), (40, 4), (56, 4)]), INK)
    draw(c, polygon([(48, 16), (43, 7), (53, 7)]), RED)
    return c


def garage_plate(n):
    w, h = 300, 76
    c = steel_plate(w, h, 18, top=mixc(CAR_TRIMS[n], hexc("ffffff"), 0.35), bottom=CAR_TRIMS[n])
    draw_text(c, CAR_NAMES[n], w / 2, h / 2, 30, vgrad(hexc("fff6c8"), YELLOW, 20, 56), weight=6.5, outline=INK,
              outline_width=3.5, slant=0.15)
    return c


def garage_panel():
    return steel_plate(128, 128, 26)


def garage_icon_back():
    c = Canvas(104, 104)
    draw(c, circle(52, 54, 48), hexc("000000", 0.45), soft=3)
    draw(c, circle(52, 52, 48), INK)
    draw(c, circle(52, 52, 44), vgrad(hexc("4a5878"), hexc("1e2436"), 8, 96))
    draw(c, ring(52, 52, 40, 1.5), hexc("ffffff", 0.15))
    return c


def icon_engine():
    c = Canvas(96, 96)
    block = vgrad(hexc("ff9a4a"), hexc("c8401a"), 24, 84)
    draw(c, offset(rbox(48, 58, 30, 24, 6), 0, 0, 3), INK)
    draw(c, rbox(48, 58, 30, 24, 6), block)
    for k, x in enumerate((30, 48, 66)):
        draw(c, offset(rbox(x, 30, 7, 12, 3), 0, 0, 3), INK)
        draw(c, rbox(x, 30, 7, 12, 3), vgrad(hexc("e0e6f0"), hexc("8a96ad"), 18, 42))
    draw(c, rbox(48, 58, 20, 3, 2), hexc("7a2410"))
    draw(c, rbox(48, 68, 20, 3, 2), hexc("7a2410"))
    draw(c, capsules([(16, 56, 8, 56), (80, 60, 90, 52)], 4), INK)
    return c


def icon_nitro():
    c = Canvas(96, 96)
    flame = [(36, 78), (48, 94), (60, 78), (54, 82), (48, 72), (42, 82)]
    draw(c, polygon(flame), hexc("ffb03a"))
    draw(c, offset(rbox(48, 48, 17, 30, 12), 0, 0, 3), INK)
    draw(c, rbox(48, 48, 17, 30, 12), vgrad(hexc("7ad8ff"), hexc("1f5fc8"), 18, 78))
    draw(c, rbox(48, 14, 8, 6, 2), INK)
    draw(c, rbox(48, 48, 12, 6, 2), hexc("ffffff", 0.9))
    draw(c, rbox(41, 40, 3, 20, 3), hexc("ffffff", 0.35))
    return c


def icon_armor():
    c = Canvas(96, 96)
    shield = [(48, 8), (82, 20), (78, 56), (48, 88), (18, 56), (14, 20)]
    draw(c, offset(polygon(shield), 0, 0, 3), INK)
    draw(c, polygon(shield), vgrad(hexc("c8d0dc"), hexc("5a6478"), 8, 88))
    inner = [(48, 18), (72, 27), (69, 54), (48, 77), (27, 54), (24, 27)]
    draw(c, polygon(inner), vgrad(hexc("ff7a66"), hexc("b8201a"), 18, 77))
    draw(c, polygon(star_points(48, 46, 16, 7)), hexc("fff6c8"))
    return c


def icon_wheels():
    c = Canvas(96, 96)
    draw(c, circle(48, 48, 42), INK)
    draw(c, circle(48, 48, 38), hexc("2a2a30"))
    for k in range(16):
        a = math.radians(k * 22.5)
        draw(c, capsules([(48 + math.cos(a) * 33, 48 + math.sin(a) * 33, 48 + math.cos(a) * 38, 48 + math.sin(a) * 38)],
                         3), hexc("4a4a52"))
    draw(c, circle(48, 48, 22), INK)
    draw(c, circle(48, 48, 19), vgrad(hexc("ffe27a"), hexc("d08a1a"), 29, 67))
    for k in range(5):
        a = math.radians(90 + k * 72)
        draw(c, circle(48 + math.cos(a) * 11, 48 - math.sin(a) * 11, 3), INK)
    draw(c, circle(48, 48, 5), INK)
    return c


def icon_rockets():
    c = Canvas(96, 96)
    body = [(78, 18), (62, 56), (40, 78), (18, 56), (40, 34)]
    draw(c, polygon([(30, 66), (14, 86), (34, 80)]), hexc("ffb03a"))
    draw(c, offset(polygon(body), 0, 0, 3), INK)
    draw(c, polygon(body), vgrad(hexc("f0f2f6"), hexc("9aa2b4"), 18, 78))
    draw(c, polygon([(78, 18), (70, 38), (58, 26)]), RED)
    draw(c, polygon([(40, 34), (24, 38), (18, 56)]), RED)
    draw(c, polygon([(62, 56), (58, 72), (40, 78)]), RED)
    draw(c, circle(54, 44, 6), INK)
    draw(c, circle(54, 44, 4), hexc("7ad8ff"))
    return c


def icon_absorbers():
    c = Canvas(96, 96)
    draw(c, offset(rbox(48, 48, 8, 36, 4), 0, 0, 3), INK)
    draw(c, rbox(48, 48, 8, 36, 4), vgrad(hexc("e0e6f0"), hexc("6a7488"), 12, 84))
    segs = []
    for k in range(7):
        y0 = 22 + k * 8
        segs.append((30, y0, 66, y0 + 4))
        segs.append((66, y0 + 4, 30, y0 + 8))
    draw(c, capsules(segs, 5), INK)
    draw(c, capsules(segs, 3), vgrad(hexc("ffe27a"), hexc("e0702a"), 20, 80))
    draw(c, rbox(48, 14, 20, 5, 3), INK)
    draw(c, rbox(48, 82, 20, 5, 3), INK)
    return c


def garage_mark(on):
    c = Canvas(30, 22)
    draw(c, rbox(15, 11, 13, 9, 4), INK)
    if on:
        draw(c, rbox(15, 11, 13, 9, 4), hexc("8cff70", 0.6), soft=2)
        draw(c, rbox(15, 11, 10, 6, 3), vgrad(hexc("d8ffb0"), hexc("3cc46a"), 5, 17))
    else:
        draw(c, rbox(15, 11, 10, 6, 3), hexc("2a3040"))
    return c


def garage_max():
    c = Canvas(150, 50)
    ribbon = [(8, 8), (142, 8), (132, 25), (142, 42), (8, 42), (18, 25)]
    draw(c, offset(polygon(ribbon), 0, 2, 2), hexc("000000", 0.4), soft=2)
    draw(c, offset(polygon(ribbon), 0, 0, 2.5), INK)
    draw(c, polygon(ribbon), vgrad(hexc("fff2a0"), hexc("f0a020"), 8, 42))
    return c


def garage_tile():
    c = Canvas(70, 70)
    draw(c, rbox(35, 37, 32, 31, 12), hexc("000000", 0.4), soft=2)
    draw(c, rbox(35, 35, 32, 31, 12), INK)
    draw(c, rbox(35, 35, 29, 28, 10), vgrad(hexc("5a6a8e"), hexc("26304a"), 6, 64))
    draw(c, rbox(35, 36, 25, 24, 8), vgrad(hexc("1a2034"), hexc("2c3856"), 12, 60))
    return c


def garage_tile_glow():
    c = Canvas(82, 82)
    draw(c, rbox(41, 41, 36, 36, 14), hexc("8cff70", 0.5), soft=5)
    draw(c, (lambda x, y: abs(rbox(41, 41, 34, 34, 13)[0](x, y)) - 2.5, (0, 0, 82, 82)), hexc("c8ffb0"))
    return c


def garage_check():
    c = Canvas(30, 30)
    draw(c, circle(15, 16, 13), hexc("000000", 0.4), soft=1)
    draw(c, circle(15, 15, 13), INK)
    draw(c, circle(15, 15, 11), vgrad(hexc("8cf06a"), hexc("2e9c3a"), 4, 26))
    draw(c, capsules([(9, 15, 13, 20), (13, 20, 21, 10)], 2.2), hexc("ffffff"))
    return c


def garage_price_pill():
    c = Canvas(64, 28)
    draw(c, rbox(32, 14, 30, 12, 12), INK)
    draw(c, rbox(32, 14, 27, 9, 9), vgrad(hexc("2c3a5a"), hexc("141c30"), 5, 23))
    return c


def garage_play():
    c = Canvas(74, 74)
    tri = [(20, 12), (64, 37), (20, 62)]
    draw(c, offset(polygon(tri), 0, 3, 4), hexc("000000", 0.35), soft=2)
    draw(c, offset(polygon(tri), 0, 0, 4), INK)
    draw(c, polygon(tri), hexc("ffffff"))
    return c


def garage_map():
    c = Canvas(74, 74)
    folds = [(8, 16), (26, 8), (48, 16), (66, 8), (66, 58), (48, 66), (26, 58), (8, 66)]
    draw(c, offset(polygon(folds), 0, 0, 3), INK)
    draw(c, polygon(folds), hexc("fff4dc"))
    draw(c, polygon([(26, 8), (48, 16), (48, 66), (26, 58)]), hexc("e8d8b0"))
    draw(c, capsules([(14, 50, 24, 40), (24, 40, 36, 46), (36, 46, 50, 30)], 1.8), RED)
    draw(c, circle(54, 26, 6), RED)
    draw(c, circle(54, 26, 2.5), hexc("ffffff"))
    return c


def garage_ring():
    c = Canvas(260, 120)
    draw(c, (lambda x, y: abs(rbox(130, 60, 118, 44, 36)[0](x, y)) - 4, (0, 0, 260, 120)), hexc("ffe38a", 0.55), soft=6)
    draw(c, (lambda x, y: abs(rbox(130, 60, 118, 44, 36)[0](x, y)) - 2.5, (0, 0, 260, 120)), hexc("fff6c8"))
    return c


def garage_hand():
    c = Canvas(120, 120)
    # a gloved hand pointing up and to the left
    finger = capsules([(30, 30, 60, 60)], 11)
    palm = rbox(74, 78, 26, 22, 12, angle=-45)
    thumb = capsules([(58, 84, 44, 70)], 9)
    cuff = rbox(98, 102, 16, 12, 4, angle=-45)
    for shape in (finger, palm, thumb):
        draw(c, offset(shape, 3, 4, 3), hexc("000000", 0.35), soft=3)
    for shape in (cuff, finger, palm, thumb):
        draw(c, offset(shape, 0, 0, 3.5), INK)
    draw(c, cuff, vgrad(hexc("ff7a66"), hexc("b8201a"), 86, 118))
    for shape in (finger, palm, thumb):
        draw(c, shape, vgrad(hexc("ffffff"), hexc("d8dce8"), 20, 100))
    draw(c, capsules([(66, 70, 80, 84)], 1.5), hexc("a8acb8"))
    return c


def garage_bubble():
    c = Canvas(128, 96)
    draw(c, rbox(64, 50, 60, 42, 30), hexc("000000", 0.35), soft=3)
    draw(c, rbox(64, 48, 60, 42, 30), INK)
    draw(c, rbox(64, 48, 56, 38, 27), vgrad(hexc("ffffff"), hexc("fff0c8"), 10, 86))
    return c


def garage_spark():
    c = Canvas(16, 16)
    draw(c, circle(8, 8, 6), hexc("ffffff", 0.6), soft=2)
    draw(c, circle(8, 8, 3), hexc("ffffff"))
    return c


def make_garage():
    write("garage", "workshop", garage_workshop, alpha=False)
    write("garage", "chain_link", garage_chain_link)
    write("garage", "hook", garage_hook)
    write("garage", "topbar", garage_topbar)
    write("garage", "back", garage_back)
    write("garage", "counter", garage_counter)
    write("garage", "plus", garage_plus)
    write("garage", "wheel_button", garage_wheel_button)
    for n in range(5):
        write("garage", "plate_%d" % n, lambda n=n: garage_plate(n))
    write("garage", "panel", garage_panel)
    write("garage", "icon_back", garage_icon_back)
    for name, maker in (("engine", icon_engine), ("nitro", icon_nitro), ("armor", icon_armor),
                        ("wheels", icon_wheels), ("rockets", icon_rockets), ("absorbers", icon_absorbers)):
        write("garage", "icon_" + name, maker)
    write("garage", "mark_off", lambda: garage_mark(False))
    write("garage", "mark_on", lambda: garage_mark(True))
    write("garage", "button_grey", lambda: button_face(96, 96, hexc("b8bcc8"), hexc("5a5e6a"), 26))
    write("garage", "max", garage_max)
    write("garage", "tile", garage_tile)
    write("garage", "tile_glow", garage_tile_glow)
    write("garage", "check", garage_check)
    write("garage", "price_pill", garage_price_pill)
    write("garage", "play", garage_play)
    write("garage", "map", garage_map)
    write("garage", "ring", garage_ring)
    write("garage", "hand", garage_hand)
    write("garage", "bubble", garage_bubble)
    write("garage", "spark", garage_spark)
    write_collection_json("garage", {"pixelsPerUnit": 72, "sprites": {
        "workshop": {"pixelsPerUnit": 36}, "topbar": {"border": [40, 20, 40, 20]},
        "counter": {"border": [30, 30, 30, 30]}, "panel": {"border": [40, 40, 40, 40]},
        "button_grey": {"border": [32, 32, 32, 32]}, "price_pill": {"border": [14, 13, 14, 13]},
        "bubble": {"border": [40, 40, 40, 40]}}})


def carselect_showroom():
    w, h = 640, 360
    c = Canvas(w, h)
    c.gradient(sky([(0.0, hexc("0e1430")), (0.55, hexc("1e2a5a")), (0.8, hexc("2a2050")), (1.0, hexc("120c24"))], h))
    for k in range(5):
        x = 64 + k * 128
        beam = [(x - 14, 0), (x + 14, 0), (x + 62, 300), (x - 62, 300)]
        draw(c, polygon(beam), hexc("bcd4ff", 0.08), soft=8)
        draw(c, ellipse(x, 300, 70, 12), hexc("bcd4ff", 0.14), soft=10)
    draw(c, (lambda x, y: 300 - y, (0, 296, w, h)), vgrad(hexc("2a3460"), hexc("0e1228"), 300, h))
    for x in range(0, 640, 64):
        draw(c, capsules([(x + 32, 302, x + 32 + (x - 288) * 0.4, 360)], 0.8), hexc("ffffff", 0.08))
    return c


def carselect_card():
    c = Canvas(128, 128)
    draw(c, rbox(64, 68, 60, 58, 26), hexc("000000", 0.5), soft=4)
    draw(c, rbox(64, 64, 60, 60, 26), hexc("5a2a10"))
    draw(c, rbox(64, 64, 56, 56, 23), vgrad(hexc("ffd75a"), hexc("d9851c"), 8, 120))
    draw(c, rbox(64, 64, 50, 50, 19), hexc("3a1d0c"))
    draw(c, rbox(64, 64, 47, 47, 17), vgrad(hexc("3a5aa0"), hexc("162650"), 18, 110))
    draw(c, ellipse(64, 40, 40, 14), hexc("bcd4ff", 0.18), soft=8)
    return c


def carselect_highlight(colour):
    c = Canvas(128, 128)
    draw(c, (lambda x, y: abs(rbox(64, 64, 54, 54, 26)[0](x, y)) - 5, (0, 0, 128, 128)), mixc(colour, hexc("ffffff"), 0.2),
         soft=8)
    draw(c, (lambda x, y: abs(rbox(64, 64, 54, 54, 26)[0](x, y)) - 2, (0, 0, 128, 128)), mixc(colour, hexc("ffffff"), 0.6))
    return c


def carselect_figure_row():
    c = Canvas(64, 34)
    draw(c, rbox(32, 17, 30, 15, 14), hexc("0a1028", 0.75))
    draw(c, rbox(32, 9, 24, 3, 3), hexc("ffffff", 0.08))
    return c


def carselect_lock():
    c = Canvas(84, 96)
    shackle = ring(42, 38, 22, 6)
    draw(c, offset(shackle, 0, 0, 3), INK)
    draw(c, shackle, vgrad(hexc("e0e6f0"), hexc("6a7488"), 12, 60))
    draw(c, offset(rbox(42, 66, 32, 26, 8), 0, 3, 3), hexc("000000", 0.35), soft=2)
    draw(c, offset(rbox(42, 66, 32, 26, 8), 0, 0, 3), INK)
    draw(c, rbox(42, 66, 32, 26, 8), vgrad(hexc("ffe27a"), hexc("d08a1a"), 40, 92))
    draw(c, circle(42, 62, 6), INK)
    draw(c, rbox(42, 72, 3, 8, 2), INK)
    return c


def carselect_badge_new():
    c = Canvas(86, 86)
    burst = star_points(43, 43, 41, 32, n=12)
    draw(c, offset(polygon(burst), 0, 3, 2), hexc("000000", 0.35), soft=2)
    draw(c, offset(polygon(burst), 0, 0, 2.5), INK)
    draw(c, polygon(burst), vgrad(hexc("ff7a66"), hexc("c8201a"), 4, 82))
    draw(c, ring(43, 43, 27, 1.5), hexc("ffffff", 0.5))
    return c


def carselect_upgrade_mark():
    c = Canvas(52, 52)
    draw(c, circle(26, 28, 23), hexc("000000", 0.4), soft=2)
    draw(c, circle(26, 26, 23), INK)
    draw(c, circle(26, 26, 19), vgrad(hexc("8cf06a"), hexc("2e9c3a"), 7, 45))
    arrow = [(26, 11), (40, 27), (31, 27), (31, 40), (21, 40), (21, 27), (12, 27)]
    draw(c, polygon(arrow), hexc("ffffff"))
    return c


def medallion(c, cx, cy, r, face):
    draw(c, circle(cx, cy + 5, r), hexc("000000", 0.45), soft=5)
    draw(c, circle(cx, cy, r), INK)
    draw(c, circle(cx, cy, r - 5), vgrad(hexc("fff2a0"), GOLD_DARK, cy - r, cy + r))
    draw(c, circle(cx, cy, r - 16), vgrad(face[0], face[1], cy - r, cy + r))


def carselect_locked_levels():
    c = Canvas(200, 200)
    medallion(c, 100, 100, 94, (hexc("3a5aa0"), hexc("162650")))
    # a chequered flag on its pole
    draw(c, capsules([(62, 48, 62, 160)], 5), INK)
    draw(c, capsules([(62, 48, 62, 160)], 3), hexc("c8d0dc"))
    for i in range(4):
        for j in range(3):
            x, y = 66 + i * 18, 52 + j * 18 + math.sin(i * 0.9) * 4
            draw(c, rbox(x + 9, y + 9, 9.5, 9.5, 0), hexc("ffffff") if (i + j) % 2 == 0 else INK)
    draw(c, (lambda x, y: abs(rbox(102, 79, 36, 27, 2)[0](x, y)) - 1.5, (60, 48, 144, 112)), INK)
    for k in range(3):
        draw(c, polygon(star_points(70 + k * 30, 148, 12, 5)), hexc("ffd75a"))
    return c


def carselect_locked_tournament():
    c = Canvas(200, 200)
    medallion(c, 100, 100, 94, (hexc("8a2a2a"), hexc("3a0e14")))
    gold = vgrad(hexc("fff08a"), hexc("e0a020"), 44, 150)
    draw(c, ring(66, 76, 16, 8), INK)
    draw(c, ring(134, 76, 16, 8), INK)
    draw(c, ring(66, 76, 16, 4), gold)
    draw(c, ring(134, 76, 16, 4), gold)
    cup = [(60, 48), (140, 48), (132, 94), (112, 114), (88, 114), (68, 94)]
    draw(c, offset(polygon(cup), 0, 0, 4), INK)
    draw(c, polygon(cup), gold)
    draw(c, rbox(100, 126, 9, 14, 2), INK)
    draw(c, rbox(100, 146, 30, 9, 3), INK)
    draw(c, rbox(100, 146, 26, 6, 2), hexc("5a3a22"))
    draw(c, polygon(star_points(100, 78, 18, 8)), hexc("fff6c8"))
    return c


def make_carselect():
    write("carselect", "showroom", carselect_showroom, alpha=False)
    write("carselect", "card", carselect_card)
    write("carselect", "highlight_gold", lambda: carselect_highlight(hexc("ffc933")))
    write("carselect", "highlight_green", lambda: carselect_highlight(hexc("5cf05a")))
    write("carselect", "figure_row", carselect_figure_row)
    write("carselect", "lock", carselect_lock)
    write("carselect", "badge_new", carselect_badge_new)
    write("carselect", "upgrade_mark", carselect_upgrade_mark)
    write("carselect", "locked_levels", carselect_locked_levels)
    write("carselect", "locked_tournament", carselect_locked_tournament)
    write_collection_json("carselect", {"pixelsPerUnit": 36, "sprites": {
        "card": {"border": [50, 50, 50, 50]}, "highlight_gold": {"border": [50, 50, 50, 50]},
        "highlight_green": {"border": [50, 50, 50, 50]}, "figure_row": {"border": [16, 16, 16, 16]}}})


MAKERS.update({"garage": make_garage, "carselect": make_carselect})
# ================================================================ end of the garage and the car selection


# ================================================================ the daily bonus and the challenges

def check_mark(c, cx, cy, size, fill=hexc("8cf06a")):
    pts = [(cx - size * 0.5, cy), (cx - size * 0.15, cy + size * 0.36), (cx + size * 0.52, cy - size * 0.42)]
    segs = [(a[0], a[1], b[0], b[1]) for a, b in zip(pts, pts[1:])]
    draw(c, offset(capsules(segs, size * 0.15), 0, size * 0.05), hexc("000000", 0.35), soft=2)
    draw(c, capsules(segs, size * 0.15), INK)
    draw(c, capsules(segs, size * 0.09), fill)


def day_card(top, bottom, rim, glow=False):
    """A day's tile: a rounded face with a lighter band at the top for its caption."""
    c = Canvas(160, 220)
    if glow:
        draw(c, rbox(80, 110, 70, 100, 26), hexc("fff08a", 0.75), soft=8)
    draw(c, rbox(80, 114, 70, 100, 24), hexc("000000", 0.4), soft=3)
    draw(c, rbox(80, 110, 70, 100, 24), rim)
    draw(c, rbox(80, 110, 64, 94, 20), vgrad(top, bottom, 16, 204))
    draw(c, rbox(80, 40, 58, 22, 14), hexc("ffffff", 0.16))
    return c


def day_coins(n):
    """The day's coins: a stack that grows from one coin on day 1 to a heap on day 5."""
    c = Canvas(160, 140)
    spots = [(80, 82, 34), (52, 96, 28), (108, 96, 28), (66, 60, 26), (96, 58, 26), (80, 38, 26), (38, 112, 22),
             (122, 112, 22), (80, 110, 28)]
    count = [1, 3, 5, 7, 9][n - 1]
    for cx, cy, r in sorted(spots[:count], key=lambda p: p[1]):
        coin_icon(c, cx, cy, r)
    return c


def db_sunburst():
    c = Canvas(256, 256)
    for i in range(16):
        a0, a1 = math.radians(i * 22.5), math.radians(i * 22.5 + 11)
        pts = [(128, 128), (128 + math.cos(a0) * 128, 128 + math.sin(a0) * 128),
               (128 + math.cos(a1) * 128, 128 + math.sin(a1) * 128)]
        draw(c, polygon(pts), hexc("fff4a0", 0.22))
    draw(c, circle(128, 128, 70), hexc("fff4a0", 0.35), soft=40)
    return c


def db_ribbon():
    c = Canvas(200, 96)
    for sx in (-1, 1):
        tail = [(100 + sx * 70, 30), (100 + sx * 98, 30), (100 + sx * 86, 56), (100 + sx * 98, 82), (100 + sx * 70, 82)]
        draw(c, offset(polygon(tail), 0, 0, 3), INK)
        draw(c, polygon(tail), hexc("a8201a"))
    draw(c, rbox(100, 52, 80, 34, 10), hexc("000000", 0.4), soft=3)
    draw(c, rbox(100, 48, 80, 34, 10), INK)
    draw(c, rbox(100, 47, 75, 29, 8), vgrad(hexc("ff7a4a"), hexc("c8281e"), 18, 76))
    draw(c, rbox(100, 30, 64, 6, 5), hexc("ffffff", 0.25))
    return c


def older_cell(top, bottom):
    c = Canvas(128, 160)
    draw(c, rbox(64, 84, 56, 72, 18), hexc("000000", 0.35), soft=3)
    draw(c, rbox(64, 80, 56, 72, 18), INK)
    draw(c, rbox(64, 80, 51, 67, 15), vgrad(top, bottom, 14, 146))
    draw(c, ellipse(64, 34, 36, 9), hexc("ffffff", 0.25))
    return c


def older_checkpoint(fill):
    c = Canvas(72, 72)
    draw(c, circle(36, 38, 30), hexc("000000", 0.35), soft=2)
    draw(c, circle(36, 36, 30), INK)
    draw(c, circle(36, 36, 25), fill)
    check_mark(c, 36, 38, 34, hexc("ffffff"))
    return c


def make_dailybonus():
    write("dailybonus", "day_locked", lambda: day_card(hexc("6a5a8a"), hexc("3a2c5a"), hexc("1a1230")))
    write("dailybonus", "day_active", lambda: day_card(hexc("8cf06a"), hexc("2e9c3a"), INK, glow=True))
    write("dailybonus", "day_collected", lambda: day_card(hexc("ffe27a"), hexc("e09a1a"), hexc("5a2a10")))
    for n in range(1, 6):
        write("dailybonus", "coins_%d" % n, lambda n=n: day_coins(n))
    write("dailybonus", "tick", lambda: older_checkpoint(hexc("3cc46a")))
    write("dailybonus", "sunburst", db_sunburst)
    write("dailybonus", "ribbon", db_ribbon)
    # the older panel's cells and ticks, by the names it asks for
    write("dailybonus", "db_yellow", lambda: older_cell(hexc("ffe27a"), hexc("e09a1a")))
    write("dailybonus", "db_green", lambda: older_cell(hexc("c8f88a"), hexc("4cbc3a")))
    write("dailybonus", "db_violet", lambda: older_cell(hexc("c08af0"), hexc("6a2ab8")))
    write("dailybonus", "db_checkpoint_yellow", lambda: older_checkpoint(hexc("f0a020")))
    write("dailybonus", "db_checkpoint_green", lambda: older_checkpoint(hexc("3cc46a")))
    write("dailybonus", "db_checkpoint_violet", lambda: older_checkpoint(hexc("8a4ad0")))
    write_collection_json("dailybonus", {"sprites": {"ribbon": {"border": [90, 20, 90, 20]}}})


CHALLENGE_BANDS = {"day": (hexc("6ac8ff"), hexc("1f5fc8")), "week": (hexc("d08cff"), hexc("6a2ab8")),
                   "month": (YELLOW, ORANGE)}


def challenge_card(kind):
    """A card: the navy face of the interface with its title band in the kind's colour."""
    top, bottom = CHALLENGE_BANDS[kind]
    c = Canvas(128, 176)
    draw(c, rbox(64, 92, 60, 82, 22), hexc("000000", 0.4), soft=3)
    draw(c, rbox(64, 88, 60, 82, 22), INK)
    draw(c, rbox(64, 88, 55, 77, 18), vgrad(hexc("34508e"), NAVY, 12, 164))
    band = lambda x, y: max(rbox(64, 88, 55, 77, 18)[0](x, y), y - 46)
    draw(c, (band, (0, 0, 128, 50)), vgrad(top, bottom, 12, 46))
    draw(c, rbox(64, 22, 40, 5, 4), hexc("ffffff", 0.25))
    return c


def challenge_bar(fill):
    c = Canvas(96, 36)
    if fill:
        draw(c, rbox(48, 18, 44, 12, 12), vgrad(hexc("9cf06a"), hexc("2e9c3a"), 6, 30))
        draw(c, rbox(48, 12, 38, 3, 3), hexc("ffffff", 0.35))
        return c
    draw(c, rbox(48, 18, 47, 17, 16), INK)
    draw(c, rbox(48, 18, 44, 13, 13), hexc("0f1a33"))
    return c


def challenge_disc(draw_icon, top, bottom):
    c = Canvas(140, 140)
    draw(c, circle(70, 74, 62), hexc("000000", 0.35), soft=3)
    draw(c, circle(70, 70, 62), INK)
    draw(c, circle(70, 70, 56), vgrad(top, bottom, 14, 126))
    draw(c, ellipse(70, 36, 34, 10), hexc("ffffff", 0.22))
    pic = Canvas(180, 180)
    draw_icon(pic)
    lay(c, pic, 10, 10, 120, 120)
    return c


def challenge_wins(c):
    big = Canvas(112, 112)
    icon_cup(big)
    lay(c, big, 20, 16, 140, 140)


def challenge_stamp():
    """The completed seal laid over a taken challenge: a green rosette with a check."""
    c = Canvas(150, 150)
    pts = star_points(75, 75, 66, 54, n=16)
    draw(c, offset(polygon(pts), 0, 4), hexc("000000", 0.35), soft=3)
    draw(c, offset(polygon(pts), 0, 0, 3), INK)
    draw(c, polygon(pts), vgrad(hexc("9cf06a"), hexc("2e9c3a"), 10, 140))
    draw(c, ring(75, 75, 44, 4), hexc("ffffff", 0.6))
    check_mark(c, 75, 78, 56, hexc("ffffff"))
    return c


def challenge_glow():
    c = Canvas(160, 160)
    draw(c, circle(80, 80, 50), hexc("fff08a", 0.8), soft=28)
    return c


def make_challenges():
    for kind in CHALLENGE_BANDS:
        write("challenges", "card_" + kind, lambda kind=kind: challenge_card(kind))
    write("challenges", "bar_back", lambda: challenge_bar(False))
    write("challenges", "bar_fill", lambda: challenge_bar(True))
    blue, navy = hexc("6ac8ff"), hexc("1f5fc8")
    write("challenges", "mission_coins", lambda: challenge_disc(mission_coins, blue, navy))
    write("challenges", "mission_flips", lambda: challenge_disc(mission_flips, blue, navy))
    write("challenges", "mission_kills", lambda: challenge_disc(mission_kills, blue, navy))
    write("challenges", "mission_wins", lambda: challenge_disc(challenge_wins, blue, navy))
    write("challenges", "stamp", challenge_stamp)
    write("challenges", "glow", challenge_glow)
    write("challenges", "btn_challenges", lambda: round_button(challenge_wins_small, hexc("8cf06a"), hexc("2e9c3a")))
    write("challenges", "btn_dailybonus", lambda: round_button(gift_icon, YELLOW, ORANGE))
    write_collection_json("challenges", {"sprites": {
        "card_day": {"border": [40, 60, 40, 40]}, "card_week": {"border": [40, 60, 40, 40]},
        "card_month": {"border": [40, 60, 40, 40]}, "bar_back": {"border": [16, 16, 16, 16]},
        "bar_fill": {"border": [14, 14, 14, 14]}}})


def challenge_wins_small(c):
    """The top bar's challenges button: a target with a check."""
    draw(c, circle(56, 58, 32), INK)
    draw(c, circle(56, 58, 27), hexc("fff4dc"))
    draw(c, circle(56, 58, 19), RED)
    draw(c, circle(56, 58, 11), hexc("fff4dc"))
    check_mark(c, 60, 56, 34, hexc("ffd23c"))


def gift_icon(c):
    """The top bar's daily bonus button: a wrapped present."""
    draw(c, rbox(56, 68, 30, 22, 5), INK)
    draw(c, rbox(56, 68, 26, 18, 3), vgrad(hexc("ff7a66"), hexc("b8201a"), 50, 86))
    draw(c, rbox(56, 44, 33, 9, 4), INK)
    draw(c, rbox(56, 44, 29, 6, 2), hexc("ff9a7a"))
    draw(c, rbox(56, 62, 6, 28, 1), hexc("ffd23c"))
    for sx in (-1, 1):
        draw(c, ring(56 + sx * 11, 30, 9, 5), INK)
        draw(c, ring(56 + sx * 11, 30, 9, 2.5), hexc("ffd23c"))


MAKERS.update({"dailybonus": make_dailybonus, "challenges": make_challenges})
# ================================================================ end of the daily bonus and the challenges


# ================================================================ the race display
# "hud": the on-screen buttons (turbo, rocket, rotate left and right, pause) with their greyed
# looks, the health and turbo bars, the plates behind the labels, the countdown's numbers and the
# race progress bar's track and thumbs. Captions are the interface's own texts; the pictures carry
# none but the countdown's digits.

HUD_TURBO = (hexc("ffb03a"), hexc("d8521a"))
HUD_ROCKET = (hexc("ff6a5a"), hexc("a81c18"))
HUD_TURN = (hexc("6ac8ff"), hexc("1f5fc8"))
HUD_GREY = (hexc("9aa2b4"), hexc("4a5262"))


def hud_button(icon, colours, size=140):
    """A round button face with its icon, the icon drawn on a 112 canvas and scaled in."""
    c = Canvas(size, size)
    m = size / 2.0
    draw(c, circle(m, m + 4, m - 6), hexc("000000", 0.4), soft=3)
    draw(c, circle(m, m, m - 6), INK)
    draw(c, circle(m, m - 1, m - 13), vgrad(colours[0], colours[1], 12, size - 12))
    draw(c, ellipse(m, m * 0.55, m * 0.5, m * 0.17), hexc("ffffff", 0.3))
    icon(c, m, m)
    return c


def hud_icon_turbo(c, cx, cy):
    flame = [(cx - 26, cy + 6), (cx - 4, cy - 38), (cx + 4, cy - 10), (cx + 16, cy - 26), (cx + 26, cy + 8),
             (cx + 12, cy + 30), (cx - 12, cy + 30)]
    draw(c, offset(polygon(flame), 0, 0, 4), INK)
    draw(c, polygon(flame), vgrad(hexc("fff2a0"), hexc("ff7a1e"), cy - 38, cy + 30))
    inner = [(cx - 10, cy + 12), (cx, cy - 8), (cx + 10, cy + 12), (cx, cy + 24)]
    draw(c, polygon(inner), hexc("ffffff", 0.85))


def hud_icon_rocket(c, cx, cy):
    body = [(cx + 30, cy - 30), (cx + 14, cy + 8), (cx - 8, cy + 30), (cx - 30, cy + 8), (cx - 8, cy - 14)]
    draw(c, polygon([(cx - 18, cy + 18), (cx - 36, cy + 38), (cx - 14, cy + 32)]), hexc("ffb03a"))
    draw(c, offset(polygon(body), 0, 0, 4), INK)
    draw(c, polygon(body), vgrad(hexc("f0f2f6"), hexc("9aa2b4"), cy - 30, cy + 30))
    draw(c, polygon([(cx + 30, cy - 30), (cx + 22, cy - 10), (cx + 10, cy - 22)]), RED)
    draw(c, circle(cx + 6, cy - 4, 6), INK)
    draw(c, circle(cx + 6, cy - 4, 4), hexc("7ad8ff"))


def hud_icon_turn(direction):
    """A curved arrow round the button's centre: +1 counter-clockwise (the nose up), -1 clockwise."""
    def icon(c, cx, cy):
        r = 28
        angles = range(200, -21, -12) if direction < 0 else range(-20, 201, 12)
        pts = [(cx + math.cos(math.radians(a)) * r, cy + 6 - math.sin(math.radians(a)) * r) for a in angles]
        segs = [(a[0], a[1], b[0], b[1]) for a, b in zip(pts, pts[1:])]
        draw(c, capsules(segs, 8), INK)
        draw(c, capsules(segs, 4.5), hexc("ffffff"))
        (ex, ey), (px, py) = pts[-1], pts[-2]
        dx, dy = ex - px, ey - py
        n = math.hypot(dx, dy) or 1.0
        dx, dy = dx / n, dy / n
        tip = (ex + dx * 16, ey + dy * 16)
        left = (ex - dy * 14, ey + dx * 14)
        right = (ex + dy * 14, ey - dx * 14)
        draw(c, offset(polygon([tip, left, right]), 0, 0, 3.5), INK)
        draw(c, polygon([tip, left, right]), hexc("ffffff"))
    return icon


def hud_icon_pause(c, cx, cy):
    for sx in (-1, 1):
        draw(c, rbox(cx + sx * 11, cy, 9, 24, 3), INK)
        draw(c, rbox(cx + sx * 11, cy, 6, 21, 2), hexc("ffffff"))


def hud_bar_frame():
    c = Canvas(96, 40)
    draw(c, rbox(48, 22, 46, 17, 14), hexc("000000", 0.35), soft=2)
    draw(c, rbox(48, 20, 46, 17, 14), INK)
    draw(c, rbox(48, 20, 42, 13, 11), hexc("2a2238"))
    return c


def hud_bar_fill(top, bottom):
    def picture():
        c = Canvas(96, 26)
        draw(c, rbox(48, 13, 46, 11, 10), vgrad(top, bottom, 2, 24))
        draw(c, rbox(48, 8, 40, 3, 3), hexc("ffffff", 0.35))
        return c
    return picture


def hud_plate():
    c = Canvas(96, 64)
    draw(c, rbox(48, 34, 46, 28, 20), hexc("000000", 0.3), soft=3)
    draw(c, rbox(48, 32, 46, 28, 20), hexc("1a1220", 0.72))
    draw(c, rbox(48, 32, 43, 25, 18), hexc("3a2a52", 0.55))
    draw(c, rbox(48, 16, 36, 5, 5), hexc("ffffff", 0.10))
    return c


def hud_small_icon(kind):
    def picture():
        c = Canvas(64, 64)
        if kind == "health":
            heart = [(32, 54), (8, 30), (8, 18), (16, 10), (26, 10), (32, 18), (38, 10), (48, 10), (56, 18), (56, 30)]
            draw(c, offset(polygon(heart), 0, 0, 3), INK)
            draw(c, polygon(heart), vgrad(hexc("ff7a66"), hexc("c8201a"), 10, 54))
            draw(c, ellipse(20, 20, 6, 4), hexc("ffffff", 0.5))
        elif kind == "turbo":
            hud_icon_turbo_small(c)
        else:
            coin_icon(c, 32, 32, 26)
        return c
    return picture


def hud_icon_turbo_small(c):
    flame = [(14, 38), (28, 6), (33, 26), (42, 14), (50, 38), (40, 56), (24, 56)]
    draw(c, offset(polygon(flame), 0, 0, 3), INK)
    draw(c, polygon(flame), vgrad(hexc("fff2a0"), hexc("ff7a1e"), 6, 56))


def hud_count(digit):
    def picture():
        c = Canvas(220, 240)
        draw(c, circle(110, 122, 96), hexc("ffd23c", 0.25), soft=18)
        draw_text(c, digit, 110, 120, 150, vgrad(hexc("fff2a0"), hexc("ff8a1e"), 40, 200), weight=30, outline=INK,
                  outline_width=9, shadow=(0, 8, hexc("000000", 0.45), 4))
        return c
    return picture


def hud_track():
    c = Canvas(96, 28)
    draw(c, rbox(48, 15, 46, 11, 10), hexc("000000", 0.3), soft=2)
    draw(c, rbox(48, 14, 46, 11, 10), INK)
    draw(c, rbox(48, 14, 42, 7, 6), hexc("f0e6d0", 0.85))
    return c


def hud_thumb(body, dead=False):
    def picture():
        c = Canvas(56, 56)
        draw(c, circle(28, 30, 24), hexc("000000", 0.35), soft=2)
        draw(c, circle(28, 28, 24), INK)
        draw(c, circle(28, 27, 19), vgrad(body[0], body[1], 8, 48))
        if dead:
            skull_shape(c, 28, 28, 0.55)
        else:
            draw(c, ellipse(28, 18, 12, 5), hexc("ffffff", 0.35))
        return c
    return picture


def hud_finish():
    c = Canvas(48, 56)
    draw(c, rbox(8, 30, 3, 26, 1), INK)
    for row in range(4):
        for col in range(4):
            x0, y0 = 11 + col * 8, 6 + row * 7
            colour = hexc("ffffff") if (row + col) % 2 == 0 else INK
            draw(c, rbox(x0 + 4, y0 + 3.5, 4, 3.5, 0), colour)
    return c


def hud_target():
    """The marker of the rocket's target: a ring with four ticks pointing in."""
    c = Canvas(64, 64)
    draw(c, ring(32, 33, 21, 6), hexc("000000", 0.35), soft=2)
    draw(c, ring(32, 32, 21, 6), INK)
    draw(c, ring(32, 32, 21, 3), hexc("ff4a3a"))
    for dx, dy in ((0, -1), (0, 1), (-1, 0), (1, 0)):
        draw(c, rbox(32 + dx * 16, 32 + dy * 16, 2 + abs(dy) * 0.5 + abs(dx) * 5, 2 + abs(dx) * 0.5 + abs(dy) * 5, 1), INK)
        draw(c, rbox(32 + dx * 16, 32 + dy * 16, 1 + abs(dx) * 4, 1 + abs(dy) * 4, 1), hexc("ff4a3a"))
    return c


def make_hud():
    write("hud", "btn_turbo", lambda: hud_button(hud_icon_turbo, HUD_TURBO))
    write("hud", "btn_turbo_off", lambda: hud_button(hud_icon_turbo, HUD_GREY))
    write("hud", "btn_rocket", lambda: hud_button(hud_icon_rocket, HUD_ROCKET))
    write("hud", "btn_rocket_off", lambda: hud_button(hud_icon_rocket, HUD_GREY))
    write("hud", "btn_left", lambda: hud_button(hud_icon_turn(1), HUD_TURN))
    write("hud", "btn_right", lambda: hud_button(hud_icon_turn(-1), HUD_TURN))
    write("hud", "btn_pause", lambda: hud_button(hud_icon_pause, (hexc("8a96ad"), hexc("3a4254")), size=96))
    write("hud", "bar_frame", hud_bar_frame)
    write("hud", "bar_health", hud_bar_fill(hexc("8cf06a"), hexc("2f9a3a")))
    write("hud", "bar_turbo", hud_bar_fill(hexc("7ad8ff"), hexc("1f7fd8")))
    write("hud", "plate", hud_plate)
    for kind in ("health", "turbo", "coin"):
        write("hud", "icon_" + kind, hud_small_icon(kind))
    for digit in "321":
        write("hud", "count_" + digit, hud_count(digit))
    write("hud", "track", hud_track)
    write("hud", "thumb_player", hud_thumb((hexc("ffb03a"), hexc("d8521a"))))
    write("hud", "thumb_enemy", hud_thumb((hexc("ff6a5a"), hexc("a81c18"))))
    write("hud", "thumb_dead", hud_thumb((hexc("9aa2b4"), hexc("4a5262")), dead=True))
    write("hud", "finish", hud_finish)
    write("hud", "target", hud_target)
    write_collection_json("hud", {"sprites": {"bar_frame": {"border": [18, 18, 18, 18]},
                                              "bar_health": {"border": [12, 12, 12, 12]},
                                              "bar_turbo": {"border": [12, 12, 12, 12]},
                                              "plate": {"border": [24, 24, 24, 24]},
                                              "track": {"border": [12, 12, 12, 12]}}})


MAKERS.update({"hud": make_hud})
# ================================================================ end of the race display
# ================================================================ the race tutorial and the revive offer
# "tutorial": the tilted phone of the tilt lesson, the glow behind the button copy a lesson asks
# for and the garage tutorial's hand turned to point down at it. "revive": the offer's wrecked truck with
# its heart, and the countdown ring (a back ring and the bright ring the timer empties radially).

def arc_arrow(c, cx, cy, r, a0, a1, paint, width=7):
    """A round stroke along a circle from angle a0 to a1 (degrees, y down), a head at a1."""
    steps = 14
    pts = [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
            cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]
    segs = [(ax, ay, bx, by) for (ax, ay), (bx, by) in zip(pts, pts[1:])]
    draw(c, capsules(segs, width + 3), INK)
    draw(c, capsules(segs, width), paint)
    end = math.radians(a1)
    tx, ty = -math.sin(end), math.cos(end)  # the direction of travel at a1
    if a1 < a0:
        tx, ty = -tx, -ty
    hx, hy = pts[-1]
    nx, ny = math.cos(end), math.sin(end)
    head = [(hx + tx * 20, hy + ty * 20), (hx + nx * 16, hy + ny * 16), (hx - nx * 16, hy - ny * 16)]
    draw(c, offset(polygon(head), 0, 0, 3), INK)
    draw(c, polygon(head), paint)


def tutorial_phone_tilt():
    """A phone held level with the race on its screen, tilted, and the arrows of the tilt."""
    c = Canvas(360, 260)
    angle = -16
    draw(c, offset(rbox(180, 138, 128, 70, 20, angle), 4, 6), hexc("000000", 0.35), soft=5)
    draw(c, rbox(180, 134, 128, 70, 20, angle), INK)
    draw(c, rbox(180, 134, 123, 65, 17, angle), vgrad(hexc("4a5468"), hexc("262c3a"), 70, 200))
    screen = rbox(180, 134, 100, 54, 6, angle)
    draw(c, offset(screen, 0, 0, 2), hexc("10141c"))
    draw(c, screen, vgrad(hexc("8fd3ff"), hexc("e8f6ff"), 80, 160))
    # the ground on the screen, turned with the phone
    a = math.radians(angle)
    ca, sa = math.cos(a), math.sin(a)
    def at(dx, dy):
        return 180 + dx * ca - dy * sa, 134 + dx * sa + dy * ca
    hill = [at(-98, 20), at(-50, 12), at(0, 16), at(50, 10), at(98, 18), at(98, 52), at(-98, 52)]
    draw(c, polygon(hill), vgrad(hexc("7ac84a"), hexc("3a7a2a"), 120, 200))
    tx, ty = at(-6, -2)
    truck(c, tx, ty, 0.22, angle)
    # the side button and the camera dot
    draw(c, circle(*at(112, 0), 5), hexc("5a6478"))
    draw(c, rbox(*at(0, -67), 20, 3, 2, angle), hexc("5a6478"))
    arc_arrow(c, 180, 134, 150, 158, 202, YELLOW)
    arc_arrow(c, 180, 134, 150, -22, 22, YELLOW)
    return c


def tutorial_glow():
    c = Canvas(200, 200)
    draw(c, circle(100, 100, 70), hexc("ffe36a", 0.55), soft=30)
    draw(c, ring(100, 100, 74, 6), hexc("fff6c8", 0.9), soft=3)
    return c


def heart_shape(cx, cy, s):
    pts = []
    for i in range(48):
        t = 2 * math.pi * i / 48
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((cx + x * s, cy - y * s))
    return polygon(pts)


def revive_wreck():
    """The offer's picture: the truck on its roof in a puff of smoke, and a heart with a plus."""
    c = Canvas(420, 230)
    draw(c, ellipse(180, 206, 140, 12), hexc("000000", 0.3), soft=8)
    for x, y, r, k in ((110, 92, 40, 0.5), (160, 70, 48, 0.45), (220, 88, 38, 0.5), (140, 120, 30, 0.4)):
        draw(c, circle(x, y, r), hexc("9a98a8", k), soft=10)
    truck(c, 170, 156, 0.78, 168)
    for x, y in ((92, 112), (250, 104), (186, 86)):
        draw(c, star_points_shape(x, y, 14, 5), YELLOW)
    draw(c, circle(330, 96, 54), hexc("ff6a6a", 0.35), soft=20)
    draw(c, offset(heart_shape(330, 96, 3.6), 0, 0, 5), INK)
    draw(c, heart_shape(330, 96, 3.6), vgrad(hexc("ff7a6a"), hexc("c8201a"), 40, 150))
    draw(c, ellipse(308, 72, 16, 9), hexc("ffffff", 0.35))
    draw(c, rbox(330, 96, 22, 7, 3), hexc("ffffff"))
    draw(c, rbox(330, 96, 7, 22, 3), hexc("ffffff"))
    return c


def star_points_shape(cx, cy, r_out, r_in):
    return polygon(star_points(cx, cy, r_out, r_in))


def revive_timer(fill):
    c = Canvas(180, 180)
    if fill:
        draw(c, ring(90, 90, 74, 16), vgrad(hexc("b8ff6a"), hexc("3cc46a"), 10, 170))
        draw(c, ring(90, 84, 76, 4), hexc("ffffff", 0.35))
    else:
        draw(c, circle(90, 93, 86), hexc("000000", 0.4), soft=3)
        draw(c, circle(90, 90, 86), INK)
        draw(c, circle(90, 90, 82), vgrad(hexc("2c4a86"), NAVY, 8, 172))
        draw(c, ring(90, 90, 74, 16), hexc("0f1a33"))
    return c


def tutorial_hand():
    """The garage tutorial's hand, pointing down at a button at the screen's edge."""
    c = Canvas(150, 150)
    stamp_rotated(c, garage_hand(), 75, 75, 135)
    return c


def make_tutorial():
    write("tutorial", "phone_tilt", tutorial_phone_tilt)
    write("tutorial", "hand", tutorial_hand)
    write("tutorial", "glow", tutorial_glow)


def make_revive():
    write("revive", "wreck", revive_wreck)
    write("revive", "timer_back", lambda: revive_timer(False))
    write("revive", "timer_fill", lambda: revive_timer(True))


MAKERS.update({"tutorial": make_tutorial, "revive": make_revive})
# ================================================================ end of the race tutorial and the revive offer


def main(argv):
    out = generated.Output("tools/gen_sprites.py", argv)
    names = generated.args(argv) or list(MAKERS)
    unknown = [n for n in names if n not in MAKERS]
    if unknown:
        print("unknown collection(s): %s; known: %s" % (", ".join(unknown), ", ".join(MAKERS)), file=sys.stderr)
        return 2
    del PENDING[:]
    for name in names:
        MAKERS[name]()
    # The workers are forked after the makers ran, so they find PENDING as it is now.
    deferred = [i for i, job in enumerate(PENDING) if len(job) == 3]
    workers = max(1, min(len(deferred), int(os.environ.get("GRAVELRUSH_JOBS") or os.cpu_count() or 1)))
    with multiprocessing.get_context("fork").Pool(workers) as pool:
        drawn = dict(zip(deferred, pool.map(draw_pending, deferred, chunksize=1)))
    for i, job in enumerate(PENDING):
        data = drawn[i] if i in drawn else job[1]
        out.put(job[0], data)
        if not out.check:
            print("wrote", os.path.relpath(job[0], ROOT))
    return out.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
