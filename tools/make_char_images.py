#!/usr/bin/env python3
"""Writes src/screen/char_images.cpp: the PC character set (code page 437)
as 8 x 8 and 8 x 16 images, taken from the VGA console fonts of Debian's
console-setup packages.

Run once by a developer (apt-get install console-setup-linux), then commit
the output; the game loads no font file at run time. Standard library only,
and the output depends on nothing but the font files.

    tools/make_char_images.py [--fonts /usr/share/consolefonts] [--output FILE]

Each code is mapped to its Unicode character and looked up in the fonts'
Unicode tables, in the order listed below. A font's glyph is taken only when
it is a real drawing of that character: console fonts with too few slots map
some characters onto a look-alike (double box lines onto single ones, a
triangle onto an arrow), so a glyph that the font also gives to another
code of the set is refused there and looked up in the next font.

The box-drawing characters and the upper half block follow from the plain
box lines and the lower half block. Where a font's images do not meet those
(MENDED), they are drawn here from them; everywhere else the font must agree.
"""

import argparse
import gzip
import hashlib
import os
import struct
import sys

# The 8 x 16 images: console-setup's VGA face, drawn after Dmitry
# Bolkhovityanov's Uni-VGA font. FullGreek carries every code of the set but
# four accented letters, which Uni2 has.
FONTS_16 = ("FullGreek-VGA16.psf.gz", "Uni2-VGA16.psf.gz")

# The 8 x 8 images: console-setup's VGA8 face, in the same order.
FONTS_8 = ("FullGreek-VGA8.psf.gz", "Uni2-VGA8.psf.gz")

# The 8 x 8 fonts have no glyph for Pts, the reversed not sign, infinity,
# intersection and identity, and their Unicode tables put the letters and
# signs of 0xE0..0xEE on the wrong drawings (alpha shows the sharp s, pi the
# identity sign, and so on). These codes are drawn here, in the face's own
# style: two-pixel strokes, capitals on rows 0..6, small letters on rows 2..6.
DRAWN_8 = {
    0x9E: ("######..",  # Pts
           ".##..##.",
           ".##..##.",
           ".#####..",
           ".##...#.",
           ".##.####",
           "####..##",
           "........"),
    0xA9: ("........",  # reversed not: the face's own not sign, mirrored
           "........",
           "........",
           "#######.",
           "##......",
           "##......",
           "........",
           "........"),
    0xE0: ("........",  # alpha
           "........",
           ".###.##.",
           "##.###..",
           "##..#...",
           "##.###..",
           ".###.##.",
           "........"),
    0xE2: ("#######.",  # Gamma
           "##...##.",
           "##......",
           "##......",
           "##......",
           "##......",
           "##......",
           "........"),
    0xE3: ("........",  # pi
           "........",
           "#######.",
           ".##.##..",
           ".##.##..",
           ".##.##..",
           ".##.##..",
           "........"),
    0xE4: ("#######.",  # Sigma
           "##...##.",
           ".##.....",
           "..##....",
           ".##.....",
           "##...##.",
           "#######.",
           "........"),
    0xE5: ("........",  # sigma
           "........",
           ".######.",
           "##.##...",
           "##.##...",
           "##.##...",
           ".###....",
           "........"),
    0xE7: ("........",  # tau
           ".###.##.",
           "##.###..",
           "...##...",
           "...##...",
           "...##...",
           "...##...",
           "........"),
    0xE8: ("######..",  # Phi
           "..##....",
           ".####...",
           "##..##..",
           ".####...",
           "..##....",
           "######..",
           "........"),
    0xE9: ("..###...",  # Theta
           ".##.##..",
           "##...##.",
           "#######.",
           "##...##.",
           ".##.##..",
           "..###...",
           "........"),
    0xEA: ("..###...",  # Omega
           ".##.##..",
           "##...##.",
           "##...##.",
           ".##.##..",
           ".##.##..",
           "###.###.",
           "........"),
    0xEB: ("...###..",  # delta
           "..##....",
           "...##...",
           ".#####..",
           "##..##..",
           "##..##..",
           ".####...",
           "........"),
    0xEC: ("........",  # infinity
           "........",
           ".######.",
           "##.##.##",
           "##.##.##",
           ".######.",
           "........",
           "........"),
    0xED: (".....##.",  # phi
           "....##..",
           ".######.",
           "##.##.##",
           "##.##.##",
           ".######.",
           ".##.....",
           "##......"),
    0xEE: ("..###...",  # epsilon
           ".##.....",
           "##......",
           "#####...",
           "##......",
           ".##.....",
           "..###...",
           "........"),
    0xEF: ("........",  # intersection
           ".####...",
           "##..##..",
           "##..##..",
           "##..##..",
           "##..##..",
           "##..##..",
           "........"),
    0xF0: ("........",  # identical to
           ".######.",
           "........",
           ".######.",
           "........",
           ".######.",
           "........",
           "........"),
}

# Codes that are blank whatever a font says: NUL, the space and the
# no-break space.
BLANK = (0x00, 0x20, 0xFF)

# The box-drawing codes by their arms: the weight of the line going up, down,
# west and east (0 none, 1 single, 2 double).
BOX_ARMS = {
    0xB3: (1, 1, 0, 0), 0xB4: (1, 1, 1, 0), 0xB5: (1, 1, 2, 0), 0xB6: (2, 2, 1, 0),
    0xB7: (0, 2, 1, 0), 0xB8: (0, 1, 2, 0), 0xB9: (2, 2, 2, 0), 0xBA: (2, 2, 0, 0),
    0xBB: (0, 2, 2, 0), 0xBC: (2, 0, 2, 0), 0xBD: (2, 0, 1, 0), 0xBE: (1, 0, 2, 0),
    0xBF: (0, 1, 1, 0), 0xC0: (1, 0, 0, 1), 0xC1: (1, 0, 1, 1), 0xC2: (0, 1, 1, 1),
    0xC3: (1, 1, 0, 1), 0xC4: (0, 0, 1, 1), 0xC5: (1, 1, 1, 1), 0xC6: (1, 1, 0, 2),
    0xC7: (2, 2, 0, 1), 0xC8: (2, 0, 0, 2), 0xC9: (0, 2, 0, 2), 0xCA: (2, 0, 2, 2),
    0xCB: (0, 2, 2, 2), 0xCC: (2, 2, 0, 2), 0xCD: (0, 0, 2, 2), 0xCE: (2, 2, 2, 2),
    0xCF: (1, 0, 2, 2), 0xD0: (2, 0, 1, 1), 0xD1: (0, 1, 2, 2), 0xD2: (0, 2, 1, 1),
    0xD3: (2, 0, 0, 1), 0xD4: (1, 0, 0, 2), 0xD5: (0, 1, 0, 2), 0xD6: (0, 2, 0, 1),
    0xD7: (2, 2, 1, 1), 0xD8: (1, 1, 2, 2), 0xD9: (1, 0, 1, 0), 0xDA: (0, 1, 0, 1),
}

# Codes whose font images do not meet their neighbours, by cell height: they
# are drawn here from the images they must match. The 8 x 8 fonts draw the box
# characters that mix single and double lines with one-pixel strokes, where
# the plain lines have two; the 8 x 16 upper half block stops a row short of
# the lower one. The fonts' other box characters, and the upper half block of
# the other height, must come out of the same rules, or the script stops.
MENDED = {
    8: tuple(c for c, arms in BOX_ARMS.items() if {1, 2} <= set(arms)),
    16: (0xDF,),
}

# The graphic symbols of codes 1..31 and 127 (the Python codec gives control
# characters there); 128..255 come from the standard cp437 codec.
SYMBOLS_1_TO_31 = "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
HOUSE = "⌂"

# Look-alike code points some fonts use in place of the standard ones.
ALTERNATES = {
    0x25BA: (0x25B6,),  # right-pointing pointer: right-pointing triangle
    0x25C4: (0x25C0,),  # left-pointing pointer: left-pointing triangle
}


def cp437_table():
    """Unicode code point of each code 0..255 (None for the blank codes)."""
    table = [None] * 256
    for code in range(1, 32):
        table[code] = ord(SYMBOLS_1_TO_31[code - 1])
    for code in range(32, 127):
        table[code] = code
    table[127] = ord(HOUSE)
    for code in range(128, 256):
        table[code] = ord(bytes([code]).decode("cp437"))
    for code in BLANK:
        table[code] = None
    return table


class Font:
    """A PSF1 or PSF2 console font of 8-pixel-wide glyphs with its Unicode table."""

    def __init__(self, path):
        self.name = os.path.basename(path)
        with open(path, "rb") as f:
            raw = f.read()
        self.sha256 = hashlib.sha256(raw).hexdigest()
        data = gzip.decompress(raw) if raw[:2] == b"\x1f\x8b" else raw
        if data[:2] == b"\x36\x04":
            self._read_psf1(data)
        elif data[:4] == b"\x72\xb5\x4a\x86":
            self._read_psf2(data)
        else:
            raise ValueError(f"{self.name}: not a PSF font")
        if self.width != 8:
            raise ValueError(f"{self.name}: glyphs are {self.width} pixels wide, not 8")
        if not self.unicode:
            raise ValueError(f"{self.name}: no Unicode table")

    def _read_psf1(self, data):
        mode, height = data[2], data[3]
        count = 512 if mode & 0x01 else 256
        self.width, self.height = 8, height
        self.glyphs = [data[4 + i * height:4 + (i + 1) * height] for i in range(count)]
        self.unicode = {}
        if not mode & 0x06:
            return
        pos, glyph, in_sequence = 4 + count * height, 0, False
        while glyph < count:
            (value,) = struct.unpack_from("<H", data, pos)
            pos += 2
            if value == 0xFFFF:
                glyph, in_sequence = glyph + 1, False
            elif value == 0xFFFE:
                in_sequence = True  # combining sequences are no single character
            elif not in_sequence:
                self.unicode.setdefault(value, glyph)

    def _read_psf2(self, data):
        (_, _, header, flags, count, size, height, width) = struct.unpack_from("<8I", data)
        if (width + 7) // 8 * height != size:
            raise ValueError(f"{self.name}: glyph size does not match its height")
        self.width, self.height = width, height
        self.glyphs = [data[header + i * size:header + (i + 1) * size] for i in range(count)]
        self.unicode = {}
        if not flags & 0x01:
            return
        pos = header + count * size
        for glyph in range(count):
            end = data.index(b"\xff", pos)
            single = data[pos:end].split(b"\xfe")[0]  # the rest are sequences
            for ch in single.decode("utf-8"):
                self.unicode.setdefault(ord(ch), glyph)
            pos = end + 1

    def image(self, code_point):
        """The glyph drawn for a code point, or None."""
        for cp in (code_point,) + ALTERNATES.get(code_point, ()):
            if cp in self.unicode:
                return bytes(self.glyphs[self.unicode[cp]])
        return None

    def genuine_images(self, table, codes):
        """Images of `codes` that are real drawings: not blank, and not also
        given to another code of the set (a look-alike)."""
        images = {c: self.image(table[c]) for c in codes}
        images = {c: img for c, img in images.items() if img is not None and any(img)}
        uses = {}
        for img in images.values():
            uses[img] = uses.get(img, 0) + 1
        return {c: img for c, img in images.items() if uses[img] == 1}


def drawn_image(rows):
    if len(rows) != 8 or any(len(r) != 8 or set(r) - {"#", "."} for r in rows):
        raise ValueError("a drawn 8 x 8 image needs 8 rows of 8 '#' or '.'")
    return bytes(int(r.replace("#", "1").replace(".", "0"), 2) for r in rows)


def build_images(fonts, height, drawn):
    """The 256 images of one cell height, and for each code where it came from."""
    table = cp437_table()
    images, sources = [bytes(height)] * 256, ["blank"] * 256
    for code, rows in drawn.items():
        images[code], sources[code] = drawn_image(rows), "drawn here"
    wanted = [c for c in range(256) if table[c] is not None and c not in drawn]
    found = {}
    for font in fonts:
        if font.height != height:
            raise ValueError(f"{font.name}: glyphs are {font.height} rows high, not {height}")
        genuine = font.genuine_images(table, wanted)
        for code, img in genuine.items():
            if code in found and found[code][0] != img:
                # The fonts are meant to be one face; a second drawing of the
                # same character means they are not.
                raise ValueError(f"{font.name} draws code {code:#04x} unlike {found[code][1]}")
            found.setdefault(code, (img, font.name))
    missing = [c for c in wanted if c not in found]
    if missing:
        raise ValueError("no font draws codes " + " ".join(f"{c:#04x}" for c in missing))
    for code in wanted:
        images[code], sources[code] = found[code]
    mend(images, sources, height)
    for code in BLANK:
        if any(images[code]):
            raise ValueError(f"code {code:#04x} must be blank")
    return images, sources


def runs(bits):
    """The (first, last) index of each run of set entries."""
    out, start = [], None
    for i, b in enumerate(list(bits) + [False]):
        if b and start is None:
            start = i
        elif not b and start is not None:
            out.append((start, i - 1))
            start = None
    return out


def box_lines(images):
    """The lines of the plain box characters: for weight 1 and 2, the columns
    of the vertical lines (west to east) and the rows of the horizontal ones
    (north to south), each as (first, last)."""
    def columns(code):
        img = images[code]
        if len(set(img)) != 1:
            raise ValueError(f"code {code:#04x} is not the same on every row")
        return runs(img[0] >> (7 - x) & 1 for x in range(8))

    def rows(code):
        img = images[code]
        if set(img) - {0x00, 0xFF}:
            raise ValueError(f"code {code:#04x} has rows that do not cross the cell")
        return runs(b == 0xFF for b in img)

    vertical = {1: columns(0xB3), 2: columns(0xBA)}
    horizontal = {1: rows(0xC4), 2: rows(0xCD)}
    for weight in (1, 2):
        if len(vertical[weight]) != weight or len(horizontal[weight]) != weight:
            raise ValueError("the plain box lines are not one single and two double lines")
    return vertical, horizontal


def box_image(arms, vertical, horizontal, height):
    """A box character drawn from the lines of its arms, joined as the face
    joins its plain single and double ones.

    A single line runs straight on when its opposite arm is there. Else it
    stops at the first crossing line if the crossing arms go both ways, and at
    the last if they go one way, to hold their ends together. Each line of a
    double arm turns into the nearest line of the arm on its own side; with no
    arm there it runs straight on, or else out to the last crossing line, as
    the outer line of a corner."""
    up, down, west, east = arms
    pixels = [[False] * 8 for _ in range(height)]

    def draw(arm, line, reach):
        """Draws one line of an arm from its cell edge to `reach`: a crossing
        line, or None to cross the whole cell."""
        first, last = line
        if arm in ("up", "down"):
            top, bottom = 0, height - 1
            if reach is not None:
                top, bottom = (0, reach[1]) if arm == "up" else (reach[0], height - 1)
            for y in range(top, bottom + 1):
                for x in range(first, last + 1):
                    pixels[y][x] = True
        else:
            left, right = 0, 7
            if reach is not None:
                left, right = (0, reach[1]) if arm == "west" else (reach[0], 7)
            for y in range(first, last + 1):
                for x in range(left, right + 1):
                    pixels[y][x] = True

    weights = {"up": up, "down": down, "west": west, "east": east}
    opposite = {"up": "down", "down": "up", "west": "east", "east": "west"}
    # The two arms that cross each arm; a double arm's first line lies on the
    # side of the first of them.
    sides = {"up": ("west", "east"), "down": ("west", "east"),
             "west": ("up", "down"), "east": ("up", "down")}

    def lines(arm):
        return (vertical if arm in ("up", "down") else horizontal)[weights[arm]]

    def from_edge(arm, crossing):
        """The lines of the arm `crossing` in the order `arm` meets them."""
        found = lines(crossing)
        return found if arm in ("up", "west") else found[::-1]

    for arm, weight in weights.items():
        if not weight:
            continue
        across = [a for a in sides[arm] if weights[a]]
        through = weights[opposite[arm]] > 0
        if weight == 1:
            if through:
                draw(arm, lines(arm)[0], None)
            elif len(across) == 2:
                draw(arm, lines(arm)[0], from_edge(arm, across[0])[0])
            else:
                draw(arm, lines(arm)[0], from_edge(arm, across[0])[-1])
            continue
        for line, side in zip(lines(arm), sides[arm]):
            if weights[side]:
                draw(arm, line, from_edge(arm, side)[0])
            elif through:
                draw(arm, line, None)
            else:
                draw(arm, line, from_edge(arm, across[0])[-1])
    return bytes(sum(1 << (7 - x) for x in range(8) if row[x]) for row in pixels)


def derived_images(images, height):
    """The images that follow from others: each box character from the lines
    of the plain ones, the upper half block as the lower one's complement."""
    vertical, horizontal = box_lines(images)
    derived = {code: box_image(arms, vertical, horizontal, height)
               for code, arms in BOX_ARMS.items()}
    derived[0xDF] = bytes(b ^ 0xFF for b in images[0xDC])
    return derived


def mend(images, sources, height):
    """Puts the derived images in place of the fonts' for the codes in
    MENDED, and checks that the fonts already agree on the rest."""
    derived = derived_images(images, height)
    for code in MENDED[height]:
        if code not in derived:
            raise ValueError(f"code {code:#04x} does not follow from other images")
    for code, img in derived.items():
        if code in MENDED[height]:
            if img == images[code]:
                raise ValueError(f"code {code:#04x} needs no mending in {height}-row cells")
            images[code], sources[code] = img, "mended here"
        elif img != images[code]:
            raise ValueError(f"code {code:#04x} does not follow from the others in "
                             f"{height}-row cells")


def format_table(name, images, height):
    table = cp437_table()
    lines = [f"const std::array<std::array<std::uint8_t, {height}>, 256> {name} = {{{{"]
    for code, img in enumerate(images):
        what = "blank" if table[code] is None else f"U+{table[code]:04X}"
        values = [f"0x{b:02x}" for b in img]
        lines.append(f"    // {code:#04x} {what}")
        for start in range(0, height, 8):
            prefix = "    {{" if start == 0 else "      "
            suffix = "}}," if start + 8 >= height else ","
            lines.append(prefix + ", ".join(values[start:start + 8]) + suffix)
    lines.append("}};")
    return lines


def render(fonts8, fonts16, sources8, sources16, images8, images16):
    def used(fonts, sources):
        return [f for f in fonts if f.name in sources]

    out = ["// Generated by tools/make_char_images.py from Debian's console-setup fonts;",
           "// edit the script, not this file. Bit 7 of a row is its leftmost pixel.",
           "//",
           "// 8 x 16: console-setup's VGA face, drawn after the Uni-VGA font,",
           "// (c) 2000, 2001 Dmitry Bolkhovityanov, MIT-style licence. From:"]
    out += [f"//   {f.name} sha256 {f.sha256}" for f in used(fonts16, sources16)]
    out.append("// 8 x 8: console-setup's VGA8 face, public domain. From:")
    out += [f"//   {f.name} sha256 {f.sha256}" for f in used(fonts8, sources8)]
    drawn = sum(1 for s in sources8 if s == "drawn here")
    out.append(f"// and {drawn} codes drawn for this game, which those fonts lack or misplace.")
    out.append("// Drawn here from the images they must meet, as those fonts' do not:")
    for label, sources in (("8 x 8", sources8), ("8 x 16", sources16)):
        mended = [f"{c:#04x}" for c, s in enumerate(sources) if s == "mended here"]
        for start in range(0, len(mended), 12):
            out.append(f"//   {label}: " if start == 0 else "//" + " " * (len(label) + 5))
            out[-1] += " ".join(mended[start:start + 12])
    out += ["// Licence texts: docs/licences/char-images.md.",
            "",
            '#include "screen/char_images.hpp"',
            "",
            "namespace brax {",
            "",
            "// clang-format off"]
    out += format_table("kCharImages8", images8, 8)
    out.append("")
    out += format_table("kCharImages16", images16, 16)
    out += ["// clang-format on", "", "}  // namespace brax", ""]
    return "\n".join(out)


def summary(label, sources):
    counts = {}
    for s in sources:
        counts[s] = counts.get(s, 0) + 1
    parts = ", ".join(f"{n} {s}" for s, n in sorted(counts.items(), key=lambda kv: -kv[1]))
    return f"{label}: {parts}"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--fonts", default="/usr/share/consolefonts",
                        help="folder holding the console-setup fonts")
    parser.add_argument("--output", default=os.path.join(here, "..", "src", "screen",
                                                         "char_images.cpp"))
    args = parser.parse_args()
    try:
        fonts8 = [Font(os.path.join(args.fonts, n)) for n in FONTS_8]
        fonts16 = [Font(os.path.join(args.fonts, n)) for n in FONTS_16]
        images8, sources8 = build_images(fonts8, 8, DRAWN_8)
        images16, sources16 = build_images(fonts16, 16, {})
    except (OSError, ValueError) as e:
        sys.exit(f"make_char_images: {e}")
    text = render(fonts8, fonts16, sources8, sources16, images8, images16)
    with open(args.output, "w", encoding="ascii", newline="\n") as f:
        f.write(text)
    print(summary("8 x 8", sources8))
    print(summary("8 x 16", sources16))
    print(f"wrote {os.path.normpath(args.output)}")


if __name__ == "__main__":
    main()
