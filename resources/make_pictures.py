#!/usr/bin/env python3
"""Draws Balistrophe's pictures and writes them beside this script.

    mainicon.xpm       the program icon, 32 x 32, 16 colours at most, transparent background
    balistrophe.svg    the same bow and arrow drawn as shapes, for the desktop's icon theme
    balistrophe.png    the icon theme's 32 x 32 RGBA picture, rendered from the drawing
    balistrophe-N.png  the icon at the theme's other sizes N (16, 22, 24, 48, 64, 128, 256),
                       rendered from the drawing, the sizes up to 24 with heavier strokes so the
                       bow stays clear on light and dark backgrounds; no menu or dock has to scale
                       the icon itself
    balistrophe.ico    the icon for a Windows build's executable
    tavrel.xpm         the maker's badge, 46 x 45, true colour on the panel grey
    cible.xpm          the target glyph, 20 x 18, red and white only

The XPM files are the ones compiled into the program; they are plain text, so a pixel can also be
touched up by hand. Running this script again redraws them from scratch.

    python3 make_pictures.py [--output DIR] [--preview DIR]

--output writes the pictures into DIR instead (to compare them with the committed ones);
--preview also writes every picture enlarged eight times as PNG into DIR, to look at.
Only the standard library is used, and rsvg-convert (Debian package librsvg2-bin) renders the
theme's PNG sizes from the drawing.
"""

import argparse
import math
import os
import pathlib
import struct
import subprocess
import sys
import tempfile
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


# --- The scalable icon ---------------------------------------------------------------------------
# The same bow and arrow as the 32-pixel icon, drawn as shapes in the icon's own 32-unit square, so
# that every theme size is rendered from one drawing rather than enlarged or resampled pixels.


class IconStrokes:
    """How heavy the icon's strokes are, in units of the 32-unit square."""

    def __init__(self, limb_tip, limb_swell, outline, string, shaft, edge):
        self.limb_tip = limb_tip  # half the limb's width at its tips
        self.limb_swell = limb_swell  # how much wider the half width grows at the grip
        self.outline = outline  # the black outline of the limb
        self.string = string  # the width of the string's light grey core
        self.shaft = shaft  # the width of the arrow's yellow shaft
        self.edge = edge  # the dark edge around the string and the arrow, 0 for none


# Sizes from 32 pixels up; below that a unit is less than a pixel and thin strokes would blur
# away, so the small sizes draw every stroke at least about a pixel wide and edge the light parts
# in black, which keeps the bow apart from light and dark backgrounds alike.
LARGE_STROKES = IconStrokes(limb_tip=0.7, limb_swell=1.5, outline=0.85, string=1.1, shaft=1.5,
                            edge=0.0)
SMALL_STROKES = IconStrokes(limb_tip=1.2, limb_swell=2.2, outline=1.4, string=1.2, shaft=2.2,
                            edge=0.9)
LARGEST_SMALL_SIZE = 24


def svg_colour(colour):
    return "#%02x%02x%02x" % colour


def svg_points(points):
    return " ".join(f"{x:.3f},{y:.3f}" for x, y in points)


def limb_outlines(strokes, inset):
    """The limb's outline inset by `inset` on both sides: the outer and the inner edge, each a list
    of points from the upper tip to the lower one, and the centre line."""
    curve = quadratic_curve(LIMB_START, LIMB_CONTROL, LIMB_END, 48)
    outer, inner, centre = [], [], []
    for t, x, y in curve:
        # The tangent of the curve, and the normal towards the upper right (the outer side).
        a = (1 - t) * (LIMB_CONTROL[0] - LIMB_START[0]) + t * (LIMB_END[0] - LIMB_CONTROL[0])
        b = (1 - t) * (LIMB_CONTROL[1] - LIMB_START[1]) + t * (LIMB_END[1] - LIMB_CONTROL[1])
        length = math.hypot(a, b)
        nx, ny = b / length, -a / length
        half_width = strokes.limb_tip + strokes.limb_swell * math.sin(math.pi * t) - inset
        outer.append((x + nx * half_width, y + ny * half_width))
        inner.append((x - nx * half_width, y - ny * half_width))
        centre.append((x, y))
    return outer, inner, centre


def arrow_shapes():
    """The arrow's head and its two feathers, as polygons."""
    length = math.hypot(ARROW_TIP[0] - NOCK[0], ARROW_TIP[1] - NOCK[1])
    ux, uy = (ARROW_TIP[0] - NOCK[0]) / length, (ARROW_TIP[1] - NOCK[1]) / length

    def point(along, across):
        return (NOCK[0] + along * ux - across * uy, NOCK[1] + along * uy + across * ux)

    head_length = 5.5
    head_half = 0.45 * head_length + 0.3
    head = [point(length - head_length, -head_half), point(length + 0.3, 0.0),
            point(length - head_length, head_half)]
    feathers = [[point(0.0, side * 0.6), point(0.0, side * 2.6), point(6.0, side * 0.8),
                 point(6.0, side * 0.6)] for side in (-1, 1)]
    return point(-0.5, 0.0), point(length - head_length + 0.5, 0.0), head, feathers


def icon_svg(strokes):
    shaft_start, shaft_end, head, feathers = arrow_shapes()
    string = svg_points([LIMB_START, NOCK, LIMB_END])
    outer, inner, _ = limb_outlines(strokes, 0.0)
    body_outer, body_inner, centre = limb_outlines(strokes, strokes.outline)
    lines = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">',
        "<title>Balistrophe</title>",
    ]
    if strokes.edge:
        lines.append(f'<polyline points="{string}" fill="none" stroke="{svg_colour(BLACK)}" '
                     f'stroke-width="{strokes.string + 2 * strokes.edge:g}" '
                     'stroke-linejoin="round"/>')
    lines.append(f'<polyline points="{string}" fill="none" stroke="{svg_colour(LIGHT_GREY)}" '
                 f'stroke-width="{strokes.string:g}" stroke-linejoin="round"/>')
    lines.append(f'<polygon points="{svg_points(outer + inner[::-1])}" '
                 f'fill="{svg_colour(BLACK)}"/>')
    lines.append(f'<polygon points="{svg_points(body_outer + body_inner[::-1])}" '
                 f'fill="{svg_colour(LIGHT_GREY)}"/>')
    lines.append(f'<polygon points="{svg_points(body_outer + centre[::-1])}" '
                 f'fill="{svg_colour(WHITE)}"/>')
    shaft = (f'x1="{shaft_start[0]:.3f}" y1="{shaft_start[1]:.3f}" '
             f'x2="{shaft_end[0]:.3f}" y2="{shaft_end[1]:.3f}"')
    arrow_parts = [(feather, CYAN) for feather in feathers] + [(head, RED)]
    if strokes.edge:
        lines.append(f'<line {shaft} stroke="{svg_colour(BLACK)}" '
                     f'stroke-width="{strokes.shaft + 2 * strokes.edge:g}"/>')
        for shape, _ in arrow_parts:
            lines.append(f'<polygon points="{svg_points(shape)}" fill="{svg_colour(BLACK)}" '
                         f'stroke="{svg_colour(BLACK)}" stroke-width="{2 * strokes.edge:g}" '
                         'stroke-linejoin="round"/>')
    lines.append(f'<line {shaft} stroke="{svg_colour(YELLOW)}" '
                 f'stroke-width="{strokes.shaft:g}"/>')
    for shape, colour in arrow_parts:
        lines.append(f'<polygon points="{svg_points(shape)}" fill="{svg_colour(colour)}"/>')
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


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
THEME_SIZES = [16, 22, 24, 48, 64, 128, 256]


def render_svg(svg_path, size, png_path):
    """Renders the SVG file at size x size pixels into a PNG file with rsvg-convert (Debian
    package librsvg2-bin; RSVG_CONVERT names another one)."""
    command = [os.environ.get("RSVG_CONVERT", "rsvg-convert"), "--width", str(size),
               "--height", str(size), "--output", str(png_path), str(svg_path)]
    try:
        subprocess.run(command, check=True)
    except FileNotFoundError:
        sys.exit(f"make_pictures.py: {command[0]} not found (Debian package librsvg2-bin)")


def write_theme_icons(here):
    """The scalable icon and the theme's PNG sizes rendered from it; the small sizes come from
    the same drawing with heavier strokes."""
    svg_path = here / "balistrophe.svg"
    svg_path.write_text(icon_svg(LARGE_STROKES))
    with tempfile.TemporaryDirectory() as work_dir:
        small_svg_path = pathlib.Path(work_dir) / "balistrophe-small.svg"
        small_svg_path.write_text(icon_svg(SMALL_STROKES))
        for size in [ICON_SIZE] + THEME_SIZES:
            name = "balistrophe.png" if size == ICON_SIZE else f"balistrophe-{size}.png"
            source = small_svg_path if size <= LARGEST_SMALL_SIZE else svg_path
            render_svg(source, size, here / name)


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
    write_theme_icons(here)
    (here / "balistrophe.ico").write_bytes(ico_bytes(png_bytes(icon)))

    if arguments.preview:
        arguments.preview.mkdir(parents=True, exist_ok=True)
        for name, picture in (("mainicon", icon), ("tavrel", badge), ("cible", target)):
            path = arguments.preview / f"{name}-x8.png"
            path.write_bytes(png_bytes(picture.scaled(8), checkerboard))


if __name__ == "__main__":
    main()
