#!/usr/bin/env python3
"""Builds LautschriftTarmelos2.ttf, the phonetic font the programs register at start.

The card files keep pronunciations in ordinary typed characters; the phonetic
font draws phonetic signs for some of them. Ours takes DejaVu Sans (which has
the IPA glyphs), keeps Latin and IPA, and points the typed keys below at the
signs, following the X-SAMPA convention where it has one. Run with Debian's
python3-fonttools; the generated font is committed, so the build needs no Python.

    python3 make_phonetic_font.py /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
"""
import sys
from fontTools.ttLib import TTFont
from fontTools import subset

FAMILY = "Lautschrift Tarmelos 2"

# typed key -> phonetic sign
KEYS = {
    "@": "\u0259",  # ə  schwa
    "{": "\u00e6",  # æ  cat
    "A": "\u0251",  # ɑ  father
    "Q": "\u0252",  # ɒ  hot (British)
    "V": "\u028c",  # ʌ  but
    "E": "\u025b",  # ɛ  bed
    "3": "\u025c",  # ɜ  bird
    "I": "\u026a",  # ɪ  sit
    "O": "\u0254",  # ɔ  law
    "U": "\u028a",  # ʊ  put
    "Y": "\u028f",  # ʏ  hübsch
    "2": "\u00f8",  # ø  schön
    "9": "\u0153",  # œ  können
    "6": "\u0250",  # ɐ  besser
    "D": "\u00f0",  # ð  this
    "T": "\u03b8",  # θ  thin
    "S": "\u0283",  # ʃ  she
    "Z": "\u0292",  # ʒ  measure
    "N": "\u014b",  # ŋ  sing
    "R": "\u0281",  # ʁ  rot (German r)
    "C": "\u00e7",  # ç  ich
    "B": "\u03b2",  # β  Spanish b
    "G": "\u0263",  # ɣ  Spanish g
    "J": "\u0272",  # ɲ  España
    "L": "\u028e",  # ʎ  Italian gli
    "H": "\u0265",  # ɥ  French huit
    "?": "\u0294",  # ʔ  glottal stop
    ":": "\u02d0",  # ː  long
    "'": "\u02c8",  # ˈ  primary stress
    "%": "\u02cc",  # ˌ  secondary stress
}

KEEP = (list(range(0x20, 0x7F)) + list(range(0xA0, 0x180)) + list(range(0x250, 0x2B0))
        + list(range(0x2B0, 0x300)) + list(range(0x300, 0x370)) + [0x3B2, 0x3B8, 0x3C7]
        + list(range(0x2010, 0x2027)) + [0x20AC, 0x2122])


def main(src, out="LautschriftTarmelos2.ttf"):
    font = TTFont(src)
    opts = subset.Options()
    opts.layout_features = ["*"]
    opts.name_IDs = ["*"]
    opts.name_languages = ["*"]
    opts.notdef_outline = True
    opts.hinting = False
    sub = subset.Subsetter(opts)
    sub.populate(unicodes=KEEP)
    sub.subset(font)

    for table in font["cmap"].tables:
        if not table.isUnicode():
            continue
        cmap = table.cmap
        for key, sign in KEYS.items():
            glyph = cmap.get(ord(sign))
            if glyph is None:
                sys.exit(f"{src} has no glyph for U+{ord(sign):04X}")
            cmap[ord(key)] = glyph

    name = font["name"]
    for rec in name.names:
        if rec.nameID in (1, 16):
            rec.string = FAMILY
        elif rec.nameID in (4,):
            rec.string = FAMILY
        elif rec.nameID == 6:
            rec.string = FAMILY.replace(" ", "")
        elif rec.nameID == 3:
            rec.string = FAMILY + " 1.0"
        elif rec.nameID == 5:
            rec.string = "Version 1.0, derived from DejaVu Sans"
    font.save(out)


if __name__ == "__main__":
    main(*sys.argv[1:])
