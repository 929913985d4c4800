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
    for code in BLANK:
        if any(images[code]):
            raise ValueError(f"code {code:#04x} must be blank")
    return images, sources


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
    out += [f"// and {drawn} codes drawn for this game, which those fonts lack or misplace.",
            "// Licence texts: docs/licences/char-images.md.",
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
