#!/usr/bin/env python3
"""Draws Balistrophe's pictures and writes them beside this script.

    mainicon.xpm       the program icon, 32 x 32, 16 colours at most, transparent background
    balistrophe.png    the same icon for the desktop's icon theme (32 x 32 RGBA)
    balistrophe-N.png  the icon at the theme's other sizes N: 64, 128 and 256 enlarged pixel for
                       pixel, 16, 22, 24 and 48 resampled by area, so that no menu or dock has to
                       scale the icon itself
    balistrophe.ico    the icon for a Windows build's executable
    tavrel.xpm         the maker's badge, 46 x 45, true colour on the panel grey
    cible.xpm          the target glyph, 20 x 18, red and white only

The XPM files are the ones compiled into the program; they are plain text, so a pixel can also be
touched up by hand. Running this script again redraws them from scratch.

    python3 make_pictures.py [--output DIR] [--preview DIR]

--output writes the pictures into DIR instead (to compare them with the committed ones);
--preview also writes every picture enlarged eight times as PNG into DIR, to look at.
Only the standard library is used.
"""

import argparse
import math
import pathlib
import struct
import zlib

TRANSPARENT = None

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
LIGHT_GREY = (192, 192, 192)
YELLOW = (255, 255, 0)
RED = (255, 0, 0)
CYAN = (0, 255, 255)

# The colour the program makes transparent in the badge: the grey of the control panel.
PANEL_GREY = (212, 208, 200)


class Picture:
    """A grid of pixels, each an (r, g, b) tuple or TRANSPARENT."""

    def __init__(self, width, height, fill):
        self.width = width
        self.height = height
        self.rows = [[fill] * width for _ in range(height)]

    def get(self, x, y):
        return self.rows[y][x]

    def set(self, x, y, colour):
        self.rows[y][x] = colour

    def colours(self):
        seen = {}
        for row in self.rows:
            for colour in row:
                seen.setdefault(colour, None)
        return list(seen)

    def scaled(self, factor):
        bigger = Picture(self.width * factor, self.height * factor, TRANSPARENT)
        for y in range(bigger.height):
            for x in range(bigger.width):
                bigger.set(x, y, self.get(x // factor, y // factor))
        return bigger

    def resampled(self, size):
        """The picture at size x size, each pixel the area-weighted mean of the pixels it covers,
        in RGBA (transparency included, so the edges blend into any background)."""
        assert self.width == self.height
        smaller = Picture(size, size, TRANSPARENT)
        for y in range(size):
            for x in range(size):
                smaller.set(x, y, self.area_mean(x * self.width / size, y * self.height / size,
                                                 self.width / size))
        return smaller

    def area_mean(self, left, top, side):
        alpha_sum, channel_sums = 0.0, [0.0, 0.0, 0.0]
        for sy in range(math.floor(top), math.ceil(top + side)):
            height = min(sy + 1, top + side) - max(sy, top)
            for sx in range(math.floor(left), math.ceil(left + side)):
                colour = self.get(sx, sy)
                if colour is TRANSPARENT:
                    continue
                weight = height * (min(sx + 1, left + side) - max(sx, left))
                alpha_sum += weight
                for channel in range(3):
                    channel_sums[channel] += weight * colour[channel]
        alpha = round(255 * alpha_sum / (side * side))
        if alpha == 0:
            return TRANSPARENT
        return (*(round(total / alpha_sum) for total in channel_sums), alpha)


# --- Writing files -------------------------------------------------------------------------------

# Characters that may stand for a colour in an XPM: printable ASCII without the quote and the
# backslash, which would need escaping inside a C string.
XPM_KEYS = [chr(c) for c in range(32, 127) if chr(c) not in '"\\']


def xpm_key(index, chars_per_pixel):
    key = ""
    for _ in range(chars_per_pixel):
        key = XPM_KEYS[index % len(XPM_KEYS)] + key
        index //= len(XPM_KEYS)
    return key


def xpm_text(picture, name):
    colours = picture.colours()
    # The transparent colour, when present, gets the first key so it reads as blank space.
    colours.sort(key=lambda colour: colour is not TRANSPARENT)
    chars_per_pixel = 1
    while len(XPM_KEYS) ** chars_per_pixel < len(colours):
        chars_per_pixel += 1
    keys = {colour: xpm_key(i, chars_per_pixel) for i, colour in enumerate(colours)}

    lines = [f"{picture.width} {picture.height} {len(colours)} {chars_per_pixel}"]
    for colour in colours:
        value = "None" if colour is TRANSPARENT else "#%02X%02X%02X" % colour
        lines.append(f"{keys[colour]}\tc {value}")
    for row in picture.rows:
        lines.append("".join(keys[colour] for colour in row))
    body = ",\n".join(f'"{line}"' for line in lines)
    return f"/* XPM */\nstatic const char *const {name}[] = {{\n{body}\n}};\n"


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png_bytes(picture, shown_transparent=None):
    """RGBA PNG; shown_transparent, when given, is the colour drawn where a pixel is transparent.
    A pixel is (r, g, b), opaque, or (r, g, b, alpha)."""
    raw = bytearray()
    for y, row in enumerate(picture.rows):
        raw.append(0)  # no filter
        for x, colour in enumerate(row):
            if colour is not TRANSPARENT:
                raw.extend(colour if len(colour) == 4 else (*colour, 255))
            elif shown_transparent is not None:
                raw.extend((*shown_transparent(x, y), 255))
            else:
                raw.extend((0, 0, 0, 0))
    header = struct.pack(">IIBBBBB", picture.width, picture.height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header)
            + png_chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + png_chunk(b"IEND", b""))


def checkerboard(x, y):
    return (170, 170, 170) if (x // 8 + y // 8) % 2 else (110, 110, 110)


# --- Geometry ------------------------------------------------------------------------------------
# Pixel (x, y) covers the square from (x, y) to (x + 1, y + 1); its centre is (x + 0.5, y + 0.5).


def distance_to_segment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def quadratic_curve(start, control, end, steps):
    points = []
    for i in range(steps + 1):
        t = i / steps
        a, b, c = (1 - t) ** 2, 2 * t * (1 - t), t * t
        points.append((t, a * start[0] + b * control[0] + c * end[0],
                       a * start[1] + b * control[1] + c * end[1]))
    return points


# --- The icon ------------------------------------------------------------------------------------

ICON_SIZE = 32
LIMB_START = (1.0, 1.0)  # upper tip of the bow, in the top-left corner
LIMB_CONTROL = (27.0, 5.0)  # pulls the limb out towards the upper right
LIMB_END = (31.0, 31.0)  # lower tip, in the bottom-right corner
NOCK = (7.0, 25.0)  # where the drawn string holds the arrow, at the lower left
ARROW_TIP = (30.0, 2.0)


def limb_colour(px, py, curve):
    """Colour of the bow's limb at a pixel centre, or None off the limb.

    The limb is thickest at the grip and tapers to the tips; a black outline encloses a light grey
    body with a white highlight along the outer edge.
    """
    best = None
    for (t, x0, y0), (_, x1, y1) in zip(curve, curve[1:]):
        d = distance_to_segment(px, py, x0, y0, x1, y1)
        if best is None or d < best[0]:
            # Positive on the outer side of the curve, the side facing the upper right.
            side = (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0)
            best = (d, t, side)
    distance, t, side = best
    half_width = 0.7 + 1.5 * math.sin(math.pi * t)
    if distance > half_width:
        return None
    if distance > half_width - 0.85:
        return BLACK
    return WHITE if side < 0 else LIGHT_GREY


def arrow_colour(px, py):
    """Colour of the arrow at a pixel centre, or None off it."""
    length = math.hypot(ARROW_TIP[0] - NOCK[0], ARROW_TIP[1] - NOCK[1])
    ux, uy = (ARROW_TIP[0] - NOCK[0]) / length, (ARROW_TIP[1] - NOCK[1]) / length
    along = (px - NOCK[0]) * ux + (py - NOCK[1]) * uy
    across = (px - NOCK[0]) * -uy + (py - NOCK[1]) * ux
    head_length = 5.5
    if length - head_length <= along <= length and abs(across) <= 0.45 * (length - along) + 0.3:
        return RED
    if 0.0 <= along <= 6.0 and 0.6 <= abs(across) <= 2.6 - 0.3 * along:
        return CYAN
    if -0.5 <= along <= length - head_length and abs(across) <= 0.75:
        return YELLOW
    return None


def draw_icon():
    icon = Picture(ICON_SIZE, ICON_SIZE, TRANSPARENT)
    curve = quadratic_curve(LIMB_START, LIMB_CONTROL, LIMB_END, 240)
    for y in range(ICON_SIZE):
        for x in range(ICON_SIZE):
            px, py = x + 0.5, y + 0.5
            colour = TRANSPARENT
            on_string = min(distance_to_segment(px, py, *LIMB_START, *NOCK),
                            distance_to_segment(px, py, *NOCK, *LIMB_END)) <= 0.55
            if on_string:
                colour = LIGHT_GREY
            colour = limb_colour(px, py, curve) or colour
            colour = arrow_colour(px, py) or colour
            icon.set(x, y, colour)
    return icon


# --- The badge -----------------------------------------------------------------------------------

BADGE_WIDTH, BADGE_HEIGHT = 46, 45
SPHERE_CENTRE = (22.5, 22.5)
SPHERE_RADIUS = 21.0
SUBSAMPLES = 4

# Letters seven pixels high, drawn as a pen would: rounded bowls, strokes that do not quite meet.
LETTERS = {
    "A": ["..#..", ".#.#.", ".#.#.", "#...#", "#####", "#...#", "#...#"],
    "B": ["###..", "#..#.", "#..#.", "####.", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "I": ["###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", ".####"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".###.", "#...#", "#....", ".###.", "....#", "#...#", ".###."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
}
BADGE_LINES = ["BALI", "STRO", "PHE"]
LINE_GAP = 2
# Small fixed wobbles, one per letter, so the lettering looks written by hand rather than typeset:
# how far the letter sits below its line, and the extra space before it.
WOBBLE = [(0, 0), (1, 0), (0, 1), (-1, 0), (1, 0), (0, 0), (1, 1), (0, 0), (0, 0), (-1, 1), (0, 0)]


def sphere_shade(px, py):
    """Grey level of the sphere at a point inside it: white around a highlight towards the upper
    left, falling off to mid grey at the lower right rim."""
    nx = (px - SPHERE_CENTRE[0]) / SPHERE_RADIUS
    ny = (py - SPHERE_CENTRE[1]) / SPHERE_RADIUS
    highlight = -0.45
    farthest = math.hypot(1 / math.sqrt(2) - highlight, 1 / math.sqrt(2) - highlight)
    light = 1.0 - math.hypot(nx - highlight, ny - highlight) / farthest
    return 128.0 + 127.0 * max(0.0, min(1.0, light)) ** 0.8


def draw_sphere(badge):
    for y in range(BADGE_HEIGHT):
        for x in range(BADGE_WIDTH):
            covered, grey = 0, 0.0
            for sy in range(SUBSAMPLES):
                for sx in range(SUBSAMPLES):
                    px = x + (sx + 0.5) / SUBSAMPLES
                    py = y + (sy + 0.5) / SUBSAMPLES
                    if math.hypot(px - SPHERE_CENTRE[0], py - SPHERE_CENTRE[1]) <= SPHERE_RADIUS:
                        covered += 1
                        grey += sphere_shade(px, py)
            if covered == 0:
                continue
            share = covered / SUBSAMPLES ** 2
            grey /= covered
            badge.set(x, y, tuple(round(share * grey + (1 - share) * c) for c in PANEL_GREY))


def draw_lettering(badge):
    line_height = len(LETTERS["A"])
    block_height = len(BADGE_LINES) * line_height + (len(BADGE_LINES) - 1) * LINE_GAP
    top = round(SPHERE_CENTRE[1] - block_height / 2)
    letter_number = 0
    for line_number, line in enumerate(BADGE_LINES):
        wobbles = WOBBLE[letter_number:letter_number + len(line)]
        letter_number += len(line)
        width = (sum(len(LETTERS[c][0]) for c in line) + len(line) - 1
                 + sum(space for _, space in wobbles[1:]))
        left = round(SPHERE_CENTRE[0] - width / 2)
        row_top = top + line_number * (line_height + LINE_GAP)
        for index, (letter, (drop, space)) in enumerate(zip(line, wobbles)):
            if index > 0:
                left += space
            glyph = LETTERS[letter]
            for gy, glyph_row in enumerate(glyph):
                for gx, mark in enumerate(glyph_row):
                    if mark == "#":
                        badge.set(left + gx, row_top + gy + drop, BLACK)
            left += len(glyph[0]) + 1


def draw_badge():
    badge = Picture(BADGE_WIDTH, BADGE_HEIGHT, PANEL_GREY)
    draw_sphere(badge)
    draw_lettering(badge)
    # The program takes the bottom-left pixel's colour as the transparent one.
    assert badge.get(0, BADGE_HEIGHT - 1) == PANEL_GREY
    return badge


# --- The target glyph ----------------------------------------------------------------------------

TARGET_WIDTH, TARGET_HEIGHT = 20, 18
TARGET_CENTRE = (10.0, 9.0)
RINGS = [(2.6, RED), (5.0, WHITE), (8.2, RED)]  # outer radius of each ring, from the centre out


def draw_target():
    target = Picture(TARGET_WIDTH, TARGET_HEIGHT, WHITE)
    for y in range(TARGET_HEIGHT):
        for x in range(TARGET_WIDTH):
            distance = math.hypot(x + 0.5 - TARGET_CENTRE[0], y + 0.5 - TARGET_CENTRE[1])
            for radius, colour in RINGS:
                if distance <= radius:
                    target.set(x, y, colour)
                    break
    # The button shows the glyph with its bottom-left pixel's colour transparent.
    assert target.get(0, TARGET_HEIGHT - 1) == WHITE
    return target


def ico_bytes(png):
    """An icon file holding one 32 x 32 image stored as PNG."""
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", 32, 32, 0, 0, 1, 32, len(png), 6 + 16)
    return header + entry + png


# The sizes of the desktop's icon theme besides the icon's own 32 pixels.
ENLARGED_THEME_SIZES = [64, 128, 256]
RESAMPLED_THEME_SIZES = [16, 22, 24, 48]


# --- Main ----------------------------------------------------------------------------------------


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output", type=pathlib.Path,
                        help="write the pictures into this folder instead of beside the script")
    parser.add_argument("--preview", type=pathlib.Path,
                        help="also write eight-times enlarged PNG views into this folder")
    arguments = parser.parse_args()

    here = arguments.output or pathlib.Path(__file__).resolve().parent
    here.mkdir(parents=True, exist_ok=True)
    icon, badge, target = draw_icon(), draw_badge(), draw_target()
    assert len(icon.colours()) <= 16
    assert set(target.colours()) <= {RED, WHITE}

    (here / "mainicon.xpm").write_text(xpm_text(icon, "mainicon"))
    (here / "tavrel.xpm").write_text(xpm_text(badge, "tavrel"))
    (here / "cible.xpm").write_text(xpm_text(target, "cible"))
    (here / "balistrophe.png").write_bytes(png_bytes(icon))
    for size in ENLARGED_THEME_SIZES:
        (here / f"balistrophe-{size}.png").write_bytes(png_bytes(icon.scaled(size // ICON_SIZE)))
    for size in RESAMPLED_THEME_SIZES:
        (here / f"balistrophe-{size}.png").write_bytes(png_bytes(icon.resampled(size)))
    (here / "balistrophe.ico").write_bytes(ico_bytes(png_bytes(icon)))

    if arguments.preview:
        arguments.preview.mkdir(parents=True, exist_ok=True)
        for name, picture in (("mainicon", icon), ("tavrel", badge), ("cible", target)):
            path = arguments.preview / f"{name}-x8.png"
            path.write_bytes(png_bytes(picture.scaled(8), checkerboard))


if __name__ == "__main__":
    main()
