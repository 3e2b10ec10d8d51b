#!/usr/bin/env python3
"""Writes the sample card sets from their JSON sources.

Each JSON file here becomes a card file of the same name in samples/: the
".vkd" or ".fak" extension is taken from the JSON's "kind" ("vkd" unless
given), the text is Windows-1252 with CR LF line ends, first line
"Tovaleksystem V.3", then the count, the header record and one record per
card.

    python3 samples/src/make_samples.py
"""
import json
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
OUT = HERE.parent
FIELDS = ("germanWord", "germanText", "foreignWord", "foreignText", "phonetic")


def quoted(text, where):
    if '"' in text or "\r" in text or "\n" in text:
        sys.exit(f"{where}: straight quotes and line breaks cannot be stored, use @ or ”")
    return '"' + text + '"\r\n'


def build(source):
    data = json.loads(source.read_text(encoding="utf-8"))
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


for json_file in sorted(HERE.glob("*.json")):
    build(json_file)
