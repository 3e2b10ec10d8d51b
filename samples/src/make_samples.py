#!/usr/bin/env python3
"""Writes the sample card sets from their JSON sources.

Each JSON file here becomes a card file of the same name in samples/: the
".vkd" or ".fak" extension is taken from the JSON's "kind" ("vkd" unless
given), the text is Windows-1252 with CR LF line ends, first line
"Tovaleksystem V.3", then the count, the header record and one record per
card.

A set shown in the phonetic font (font code LA or LT) gives each card's
pronunciation twice: "phonetic" as typed, which goes into the file, and
"reads" as the phonetic font must show it. The typed keys are drawn through
the font's key table (phonetic/PhoneticKeys.json) and must read exactly so;
when they do not, nothing is written and the keys that would read right are
suggested.

    python3 samples/src/make_samples.py
"""
import json
import pathlib
import sys
import unicodedata

HERE = pathlib.Path(__file__).resolve().parent
OUT = HERE.parent
KEY_TABLE = OUT.parent / "phonetic" / "PhoneticKeys.json"
FIELDS = ("germanWord", "germanText", "foreignWord", "foreignText", "phonetic")
PHONETIC_CODES = ("LA", "LT")


def load_keys():
    table = json.loads(KEY_TABLE.read_text(encoding="utf-8"))
    return {e["key"]: unicodedata.normalize("NFC", e["sign"]) for e in table["keys"]}


def drawn(typed, keys):
    """What the phonetic font shows for the typed text."""
    return unicodedata.normalize("NFC", "".join(keys.get(ch, ch) for ch in typed))


def typed_for(reads, keys):
    """Keys that show `reads`: the longest sign first, else a character that draws itself."""
    by_sign = {}
    for key, sign in keys.items():
        by_sign.setdefault(sign, key)
    out, i = "", 0
    reads = unicodedata.normalize("NFC", reads)
    while i < len(reads):
        length = next((n for n in range(min(3, len(reads) - i), 0, -1) if reads[i:i + n] in by_sign), 0)
        if length:
            out += by_sign[reads[i:i + length]]
            i += length
        else:
            out += reads[i] if reads[i] not in keys else "?"
            i += 1
    return out


def check_pronunciations(data, name, keys):
    if data["fontCode"] not in PHONETIC_CODES:
        return
    for number, card in enumerate(data["cards"], 1):
        if not card["phonetic"]:
            continue
        if "reads" not in card:
            sys.exit(f"{name}: card {number} has a pronunciation but no \"reads\"")
        shown = drawn(card["phonetic"], keys)
        if shown != unicodedata.normalize("NFC", card["reads"]):
            sys.exit(f"{name}: card {number}: {card['phonetic']!r} reads [{shown}], not [{card['reads']}]; "
                     f"type {typed_for(card['reads'], keys)!r}")


def quoted(text, where):
    if '"' in text or "\r" in text or "\n" in text:
        sys.exit(f"{where}: straight quotes and line breaks cannot be stored, use @ or ”")
    return '"' + text + '"\r\n'


def build(source):
    data = json.loads(source.read_text(encoding="utf-8"))
    check_pronunciations(data, source.name, KEYS)
    cards = data["cards"]
    lines = [quoted("Tovaleksystem V.3", "first line"), f"{len(cards)}\r\n"]
    for key in ("title", "date", "language", "source", "fontCode"):
        lines.append(quoted(data[key], f"{source.name}: {key}"))
    for number, card in enumerate(cards, 1):
        if not card["germanWord"]:
            sys.exit(f"{source.name}: card {number} has no German word")
        for key in FIELDS:
            lines.append(quoted(card[key], f"{source.name}: card {number} {key}"))
    target = OUT / (source.stem + "." + data.get("kind", "vkd"))
    target.write_bytes("".join(lines).encode("cp1252"))
    print(f"{target.relative_to(OUT.parent)}: {len(cards)} cards")


KEYS = load_keys()
for json_file in sorted(HERE.glob("*.json")):
    build(json_file)
