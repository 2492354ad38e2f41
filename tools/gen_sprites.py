#!/usr/bin/python3
"""Draws the pictures of the start-up scenes, the intro comic and the menu.

Every picture is drawn here from shapes (gradients, circles, rounded boxes, polygons, hills and a
stroke font of our own) with smooth edges, and written as a PNG under content/sprites/<collection>/:

    splash/   logo_quorva (the maker), logo_vesk (the publisher)
    title/    background, wordmark, truck, tap_to_continue
    comix/    page_1 to page_4 (the comic's frames), next (its Next button)
    menu/     button (a sliced button face, its border in collection.json)

Nothing is random but the gravel specks, drawn from generators seeded by the picture's name, so a
run writes the same bytes every time. Regenerate everything (from the repository root, standard
library only; the pictures are drawn side by side, one process a core, or $GRAVELRUSH_JOBS):

    /usr/bin/python3 tools/gen_sprites.py
    /usr/bin/python3 tools/gen_sprites.py --check  # exit 1 when a committed file differs

Pass collection names to redraw only those: /usr/bin/python3 tools/gen_sprites.py title comix

A maker hands write() the drawing function rather than the picture, so that the pictures can be
drawn in parallel: write("title", "truck", title_truck).
"""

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
    t = max(0.0, min(1.0, t))
    return tuple(lerp(c0[i], c1[i], t) for i in range(4))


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
        self.px = [list(fill) for _ in range(width * height)]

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


def segment_distance(x, y, ax, ay, bx, by):
    vx, vy = bx - ax, by - ay
    wx, wy = x - ax, y - ay
    vv = vx * vx + vy * vy
    t = 0.0 if vv == 0.0 else max(0.0, min(1.0, (wx * vx + wy * vy) / vv))
    return math.hypot(wx - vx * t, wy - vy * t)


def capsules(segments, r):
    """The union of round-ended strokes of radius r; segments as (ax, ay, bx, by)."""
    def sdf(x, y):
        best = 1e9
        for ax, ay, bx, by in segments:
            d = segment_distance(x, y, ax, ay, bx, by)
            if d < best:
                best = d
        return best - r

    xs = [v for s in segments for v in (s[0], s[2])]
    ys = [v for s in segments for v in (s[1], s[3])]
    return sdf, (min(xs) - r - 1, min(ys) - r - 1, max(xs) + r + 1, max(ys) + r + 1)


def polygon(points):
    """Any simple polygon: distance to its edges, negative inside (even-odd)."""
    edges = list(zip(points, points[1:] + points[:1]))

    def sdf(x, y):
        best = 1e9
        inside = False
        for (ax, ay), (bx, by) in edges:
            d = segment_distance(x, y, ax, ay, bx, by)
            if d < best:
                best = d
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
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


def png_bytes(canvas, alpha=True):
    """8-bit RGBA (or RGB) PNG; each row takes the filter (none, sub, up) that leaves the least."""
    bpp = 4 if alpha else 3
    rows = []
    prev = bytes(canvas.w * bpp)
    for y in range(canvas.h):
        raw = bytearray()
        for x in range(canvas.w):
            p = canvas.px[y * canvas.w + x]
            a = max(0.0, min(1.0, p[3]))
            if not alpha or a > 0.0:
                rgb = [int(round(max(0.0, min(1.0, p[i])) * 255)) for i in range(3)]
            else:
                rgb = [0, 0, 0]
            raw.extend(rgb)
            if alpha:
                raw.append(int(round(a * 255)))
        raw = bytes(raw)
        sub = bytes((raw[i] - (raw[i - bpp] if i >= bpp else 0)) & 0xFF for i in range(len(raw)))
        up = bytes((raw[i] - prev[i]) & 0xFF for i in range(len(raw)))

        def cost(data):
            return sum(v if v < 128 else 256 - v for v in data)

        best = min(((cost(raw), 0, raw), (cost(sub), 1, sub), (cost(up), 2, up)), key=lambda t: (t[0], t[1]))
        rows.append(bytes([best[1]]) + best[2])
        prev = raw

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", canvas.w, canvas.h, 8, 6 if alpha else 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + \
        chunk(b"IEND", b"")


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


MAKERS = {"splash": make_splash, "title": make_title, "comix": make_comix, "menu": make_menu}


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
