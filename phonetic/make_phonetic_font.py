#!/usr/bin/env python3
"""Builds LautschriftTarmelos2.ttf, the phonetic font the programs register at start.

The card files keep pronunciations in ordinary typed characters; the phonetic
font draws phonetic signs for some of them. Ours takes DejaVu Sans (which has
the IPA glyphs), keeps Latin and IPA, and points the typed keys of the key
table PhoneticKeys.json beside it at their signs. The table is the only place the
keys are written down: the editor draws its key pictures from it and the
sample sets are checked against it, so change it there and rebuild the font.

A sign of one character reuses DejaVu's glyph; a sign of several (a vowel with
a tilde above, a vowel with the length mark) becomes one new glyph made of
DejaVu's pieces, because a key can only point at a single glyph.

Run with Debian's python3-fonttools; the generated font is committed, so the
build needs no Python:

    python3 phonetic/make_phonetic_font.py /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
"""
import json
import pathlib
import sys
import unicodedata

from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont
from fontTools import subset

HERE = pathlib.Path(__file__).resolve().parent
TABLE = HERE / "PhoneticKeys.json"
FAMILY = "Lautschrift Tarmelos 2"
VERSION = "1.1"

KEEP = (list(range(0x20, 0x7F)) + list(range(0xA0, 0x180)) + list(range(0x250, 0x2B0))
        + list(range(0x2B0, 0x300)) + list(range(0x300, 0x370)) + [0x3B2, 0x3B8, 0x3C7]
        + list(range(0x2010, 0x2027)) + [0x20AC, 0x2122])


def load_keys(path=TABLE):
    table = json.loads(path.read_text(encoding="utf-8"))
    keys = {}
    for entry in table["keys"]:
        key, sign = entry["key"], unicodedata.normalize("NFC", entry["sign"])
        if len(key) != 1 or not sign:
            sys.exit(f"{path}: a key is one character and its sign is not empty: {entry}")
        if key in keys:
            sys.exit(f"{path}: key {key!r} twice")
        keys[key] = sign
    return keys


def centre(glyf, name):
    g = glyf[name]
    return (g.xMin + g.xMax) / 2 if g.numberOfContours else 0


def compose(font, name, sign, cmap):
    """One glyph for a sign of several characters: spacing pieces side by side,
    marks (combining characters) centred over the piece before them."""
    glyf, hmtx = font["glyf"], font["hmtx"]
    pen = TTGlyphPen(font.getGlyphSet())
    advance = 0
    last = None  # (glyph name, x offset) of the last spacing piece
    for ch in sign:
        piece = cmap.get(ord(ch))
        if piece is None:
            sys.exit(f"no glyph for U+{ord(ch):04X} in {sign!r}")
        glyf[piece].recalcBounds(glyf)
        if unicodedata.combining(ch):
            if last is None:
                sys.exit(f"{sign!r} starts with a mark")
            base, at = last
            dx = round(at + centre(glyf, base) - centre(glyf, piece))
            pen.addComponent(piece, (1, 0, 0, 1, dx, 0))
        else:
            pen.addComponent(piece, (1, 0, 0, 1, advance, 0))
            last = (piece, advance)
            advance += hmtx[piece][0]
    glyph = pen.glyph()
    glyph.recalcBounds(glyf)
    order = list(font.getGlyphOrder())
    glyf[name] = glyph
    hmtx[name] = (advance, glyph.xMin)
    font.setGlyphOrder(order + [name])


def main(src, out=str(HERE / "LautschriftTarmelos2.ttf")):
    keys = load_keys()
    wanted = set(KEEP)
    for sign in keys.values():
        wanted.update(ord(ch) for ch in sign)

    font = TTFont(src)
    opts = subset.Options()
    opts.layout_features = ["*"]
    opts.name_IDs = ["*"]
    opts.name_languages = ["*"]
    opts.notdef_outline = True
    opts.hinting = False
    sub = subset.Subsetter(opts)
    sub.populate(unicodes=sorted(wanted))
    sub.subset(font)

    cmap = font.getBestCmap()
    targets = {}
    for key, sign in keys.items():
        if len(sign) == 1:
            glyph = cmap.get(ord(sign))
            if glyph is None:
                sys.exit(f"{src} has no glyph for U+{ord(sign):04X}")
            targets[key] = glyph
        else:
            name = "key" + "_".join(f"{ord(ch):04X}" for ch in sign)
            if name not in font["glyf"].glyphs:
                compose(font, name, sign, cmap)
            targets[key] = name

    for table in font["cmap"].tables:
        if table.isUnicode():
            for key, glyph in targets.items():
                table.cmap[ord(key)] = glyph

    for rec in font["name"].names:
        if rec.nameID in (1, 4, 16):
            rec.string = FAMILY
        elif rec.nameID == 6:
            rec.string = FAMILY.replace(" ", "")
        elif rec.nameID == 3:
            rec.string = f"{FAMILY} {VERSION}"
        elif rec.nameID == 5:
            rec.string = f"Version {VERSION}, derived from DejaVu Sans"
    font.save(out)
    print(f"{out}: {len(keys)} keys")


if __name__ == "__main__":
    main(*sys.argv[1:])
