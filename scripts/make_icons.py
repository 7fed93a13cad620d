#!/usr/bin/env python3
"""Draws the interface icons into data/ui/ as PNG files (RGBA, 128 x 128 unless noted), the
page's app icons into web/icons/ (the home screen's, the favicon and the maskable one), and the
desktop's menu icon at the icon theme's usual sizes into desktop/icons/hicolor/.

Every icon is a set of shapes measured as signed distances (negative inside), filled with a
one-pixel soft edge, so the edges are smooth at any size the canvas draws them. White icons are
tinted by the image colour in content; the hand carries its own colours. Only the standard
library is used: run `python3 scripts/make_icons.py` after changing a shape and commit the PNGs.
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "ui")
WEB_OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web", "icons")
DESKTOP_OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "desktop", "icons", "hicolor")
# The sizes a desktop's icon theme looks up for an application (hicolor/NxN/apps/).
DESKTOP_SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
WHITE = (255, 255, 255)
# The game's own palette (data/scene.json, data/materials): the deep teal of its panels, the
# yellow of its title, the ball's orange and the dark outline its texts carry.
TEAL, TITLE_YELLOW, BALL, OUTLINE, HOOP = (38, 70, 83), (255, 209, 102), (243, 114, 44), (27, 47, 56), (233, 196, 106)


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples, top row first."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# Signed distances; coordinates in pixels, y down.
def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def rounded_box(cx, cy, hw, hh, r):
    def d(x, y):
        qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def capsule(ax, ay, bx, by, r):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - r
    return d


def triangle(p0, p1, p2):
    def d(x, y):
        pts = [p0, p1, p2]
        best, sides = 1e9, set()
        for i in range(3):
            (ax, ay), (bx, by) = pts[i], pts[(i + 1) % 3]
            ex, ey, wx, wy = bx - ax, by - ay, x - ax, y - ay
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            best = min(best, math.hypot(wx - ex * t, wy - ey * t))
            sides.add(ex * wy - ey * wx >= 0)
        # Inside when the point is on the same side of all three edges, whichever the winding.
        return -best if len(sides) == 1 else best
    return d


def ring(cx, cy, r, width, start_deg=0.0, sweep_deg=360.0):
    """An arc of a ring from start_deg (0 = up, clockwise) through sweep_deg, round ends."""
    def d(x, y):
        a = math.degrees(math.atan2(x - cx, -(y - cy))) % 360.0
        if (a - start_deg) % 360.0 <= sweep_deg:
            return abs(math.hypot(x - cx, y - cy) - r) - width / 2
        ends = []
        for deg in (start_deg, start_deg + sweep_deg):
            rad = math.radians(deg)
            ends.append(math.hypot(x - (cx + r * math.sin(rad)), y - (cy - r * math.cos(rad))) - width / 2)
        return min(ends)
    return d


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def coverage(d):
    return max(0.0, min(1.0, 0.5 - d))


def render(name, layers, size=128, out=OUT):
    """layers: (distance, colour) pairs painted bottom to top."""
    rows = []
    for j in range(size):
        row = []
        for i in range(size):
            x, y = i + 0.5, j + 0.5
            r = g = b = a = 0.0
            for dist, colour in layers:
                c = coverage(dist(x, y))
                if c <= 0:
                    continue
                # "over" compositing, premultiplied
                r = colour[0] / 255 * c + r * (1 - c)
                g = colour[1] / 255 * c + g * (1 - c)
                b = colour[2] / 255 * c + b * (1 - c)
                a = c + a * (1 - c)
            if a > 0:
                row.append((round(r / a * 255), round(g / a * 255), round(b / a * 255), round(a * 255)))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    write_png(os.path.join(out, name + ".png"), size, size, rows)


def gear():
    teeth = []
    for k in range(8):
        a = math.radians(k * 45)
        teeth.append(capsule(64 + 34 * math.sin(a), 64 - 34 * math.cos(a), 64 + 48 * math.sin(a), 64 - 48 * math.cos(a), 9))
    body = union(circle(64, 64, 38), *teeth)
    return subtract(body, circle(64, 64, 15))


def phone():
    return subtract(rounded_box(64, 64, 22, 36, 8), rounded_box(64, 60, 14, 24, 3))


def waves(side):
    return union(ring(64 + side * 4, 64, 36, 7, 30 if side > 0 else 210, 120),
                 ring(64 + side * 4, 64, 50, 7, 40 if side > 0 else 220, 100))


def vibration_on():
    return union(phone(), waves(1), waves(-1))


def vibration_off():
    slash = capsule(26, 26, 102, 102, 6)
    return union(subtract(phone(), capsule(26, 26, 102, 102, 12)), slash)


def speaker():
    return union(rounded_box(40, 64, 12, 16, 3), triangle((34, 64), (72, 28), (72, 100)))


def sound_on():
    return union(speaker(), ring(70, 64, 20, 7, 45, 90), ring(70, 64, 36, 7, 50, 80))


def sound_off():
    slash = capsule(26, 26, 102, 102, 6)
    return union(subtract(union(speaker(), ring(70, 64, 20, 7, 45, 90)), capsule(26, 26, 102, 102, 12)), slash)


def close():
    return union(capsule(38, 38, 90, 90, 10), capsule(90, 38, 38, 90, 10))


def watch_video():
    frame = subtract(rounded_box(64, 64, 50, 38, 12), rounded_box(64, 64, 42, 30, 6))
    play = triangle((52, 44), (52, 84), (86, 64))
    return union(frame, play)


def loading():
    return ring(64, 64, 40, 14, 20, 270)


def arrow_down():
    return union(triangle((22, 58), (106, 58), (64, 112)), capsule(64, 16, 64, 64, 14))


def hand():
    """A pointing hand, index finger up, in its own colours (skin with a dark outline)."""
    skin, line, cuff = (255, 224, 189), (38, 70, 83), (42, 157, 143)
    index = capsule(58, 22, 58, 70, 11)
    fingers = union(capsule(74, 66, 74, 78, 10), capsule(88, 70, 88, 82, 9), capsule(100, 76, 100, 86, 8))
    palm = rounded_box(76, 92, 28, 22, 14)
    thumb = capsule(40, 84, 54, 96, 10)
    shape = union(index, fingers, palm, thumb)
    outline = lambda x, y: shape(x, y) - 4
    cuff_box = rounded_box(80, 118, 22, 8, 4)
    return [(outline, line), (shape, skin), (cuff_box, cuff)]


def ellipse_ring(cx, cy, rx, ry, width):
    """The outline of an ellipse, width thick (a distance close enough for a soft edge)."""
    def d(x, y):
        k = math.hypot((x - cx) / rx, (y - cy) / ry)
        # The gradient's length turns the implicit function into a distance near the curve.
        gx, gy = (x - cx) / (rx * rx), (y - cy) / (ry * ry)
        g = math.hypot(gx, gy) / max(k, 1e-6)
        return abs(k - 1) / max(g, 1e-6) - width / 2
    return d


def clip_above(d, y0):
    return lambda x, y: max(d(x, y), y - y0)


def clip_below(d, y0):
    return lambda x, y: max(d(x, y), y0 - y)


def app_icon(size, maskable):
    """The home screen's icon: a ball dropping through a hoop on the game's teal. The maskable
    one fills its square and keeps the picture inside the middle 80 % circle a launcher may cut
    it to; the other is a rounded tile with clear corners."""
    s = size / 512
    scale = 0.72 if maskable else 0.9  # of the picture drawn for the plain tile
    c = 256 * s

    def at(v):  # a coordinate of the 512 design, scaled about the centre
        return c + (v - 256) * s * scale

    tile = (lambda x, y: -1.0) if maskable else rounded_box(c, c, c, c, 112 * s)
    ball = circle(at(256), at(210), 118 * s * scale)
    seams = union(capsule(at(256), at(92), at(256), at(328), 7 * s * scale),
                  capsule(at(138), at(210), at(374), at(210), 7 * s * scale))
    rim = ellipse_ring(at(256), at(318), 176 * s * scale, 58 * s * scale, 30 * s * scale)
    rim_line = ellipse_ring(at(256), at(318), 176 * s * scale, 58 * s * scale, 44 * s * scale)
    net = union(*[capsule(at(256 + dx), at(360), at(256 + dx * 0.7), at(450), 9 * s * scale)
                  for dx in (-130, -65, 0, 65, 130)])
    return [(tile, TEAL), (clip_above(rim_line, at(318)), OUTLINE), (clip_above(rim, at(318)), HOOP),
            (lambda x, y: ball(x, y) - 10 * s * scale, OUTLINE), (ball, BALL),
            (lambda x, y: max(seams(x, y), ball(x, y)), OUTLINE), (net, TITLE_YELLOW),
            (clip_below(rim_line, at(318)), OUTLINE), (clip_below(rim, at(318)), HOOP)]


def main():
    os.makedirs(WEB_OUT, exist_ok=True)
    for name, size, maskable in [("icon-192", 192, False), ("icon-512", 512, False), ("maskable-512", 512, True),
                                 ("apple-touch-icon", 180, True), ("favicon-32", 32, False)]:
        render(name, app_icon(size, maskable), size, WEB_OUT)
    # The menu's icon is the home screen's tile, drawn at each size rather than scaled down.
    for size in DESKTOP_SIZES:
        folder = os.path.join(DESKTOP_OUT, f"{size}x{size}", "apps")
        os.makedirs(folder, exist_ok=True)
        render("hoophop", app_icon(size, False), size, folder)
    os.makedirs(OUT, exist_ok=True)
    for name, shape in [("settings", gear()), ("vibration_on", vibration_on()), ("vibration_off", vibration_off()),
                        ("sound_on", sound_on()), ("sound_off", sound_off()),
                        ("close", close()), ("watch_video", watch_video()), ("loading", loading()), ("arrow_down", arrow_down())]:
        render(name, [(shape, WHITE)])
    render("hand", hand())


if __name__ == "__main__":
    main()
