#!/usr/bin/python3
"""merkzug and zweiblick as a blind learner hears them: the real Orca screen
reader, driven by keys, and what it says read from its debug log.

Usage: orca_learners.py merkzug|zweiblick PROGRAM FOLDER FILE
Exit 0: every check passed; 1: a check failed; 77: Orca cannot run here.
What Orca said for each step is printed, for a person to read.
"""

import re
import sys

from orca_session import SKIP, OrcaSession, Skip

FAILURES = []


def check(ok, what):
    print(("PASS: " if ok else "FAIL: ") + what, flush=True)
    if not ok:
        FAILURES.append(what)


def said(lines):
    # Orca's echo of the keys themselves is left out.
    keys = {"space", "tab", "escape", "left alt", "left shift", "left control", "return"}
    return [line for line in lines if line.rstrip(" .").lower() not in keys and not re.fullmatch(r"F\d+ ?", line)]


def show(step, lines):
    print(f"{step}: {lines}", flush=True)
    return lines


def any_starts(lines, prefix):
    return any(line.startswith(prefix) for line in lines)


FONT_KEYS = re.compile(r"Lautschrift [^.]*[A-ZÄÖÜ:@]")  # the font's keys ("naÄt"), never IPA


def learn(s):
    show("start", said(s.run_program(s.argv, s.folder)))
    heard = show("F8 (first card)", said(s.step("F8")))
    check(len(heard) == 1 and heard[0].startswith("Deutsch: "), "F8 tells the first card's German face once")
    german = heard[0] if heard else ""

    s.new_speech(0.5, 2.0)
    s.hold("space", 1.5)
    held = show("Space held 1.5 s, released", said(s.new_speech(settle=1.5, first_within=6.0)))
    foreign = [line for line in held if line.startswith("Fremdsprache: ")]
    check(len(foreign) == 1, "holding Space tells the other face once, however long the key repeats")
    check(not any(FONT_KEYS.search(line) for line in held), "the pronunciation is never read as the font's keys")
    check(held[-1:] == [german], "releasing Space tells the German face again")

    heard = show("F1", said(s.step("F1")))
    check(len(heard) == 1 and heard[0].startswith("Deutsch: "), "F1 tells the next card once")

    heard = show("F4", said(s.step("F4")))
    check(any_starts(heard, "Entfernt. Noch 35. Deutsch: "), "F4 says what happened and how many cards are left")
    heard = show("F5", said(s.step("F5")))
    check(any_starts(heard, "Alle Karten wieder dabei. Noch 36. "), "F5 says that all cards are back")

    heard = show("Tab", said(s.step("Tab")))
    check(heard == ["Nächste Vokabel push button."], "Tab goes from the card to the next button")
    heard = show("Space on the next button", said(s.step("space")))
    check(any_starts(heard, "Deutsch: "), "the next button tells the new card")
    heard = show("Shift+Tab", said(s.step("shift+Tab")))
    check(not any("Rest" in line for line in heard), "no counter takes the reader's focus")
    check(not re.search(r"locusOfFocus from .* to \[(text|label) \| (Rest|Gesamt|Laufende Vokabelnummer)\]",
                        s.log_text()), "the counters never become the reader's focus")

    heard = show("KP_Enter (where am I)", said(s.step("KP_Enter")))
    check(any("Deutsch: " in line for line in heard), "'where am I' reads the face in view")


def compare(s):
    show("start", said(s.run_program(s.argv, s.folder)))
    heard = show("F6 (next position)", said(s.step("F6")))
    check(len(heard) == 1 and re.match(r"Fremdsprache: .*Deutsch: ", heard[0]) is not None,
          "a step tells both faces once")
    heard = show("F2", said(s.step("F2")))
    check(any_starts(heard, "Fremdsprache abgedeckt. Deutsch: "), "F2 says the left side is covered and what is visible")
    s.new_speech(0.5, 2.0)
    s.hold("space", 1.5)
    held = show("Space held 1.5 s, released", said(s.new_speech(settle=1.5, first_within=6.0)))
    check(len([line for line in held if line.startswith("Fremdsprache: ")]) == 1,
          "holding Space tells the uncovered card once")
    check(held[-1:] and held[-1].startswith("Fremdsprache abgedeckt."), "releasing Space tells the cover again")
    heard = show("Ctrl+R", said(s.step("ctrl+r")))
    check(any(re.search(r"Deutsch abgedeckt\.$", line) for line in heard), "Ctrl+R covers the right side")
    heard = show("F4", said(s.step("F4")))
    check(any_starts(heard, "Entfernt. Noch 35. "), "F4 says what happened and how many cards are left")
    heard = show("Alt+A (menu Abdeckung)", said(s.step("alt+a")))
    heard += show("Down", said(s.step("Down")))
    check("Links, F2." in heard and "Rechts, F3." in heard, "menu entries say their shortcut")
    show("Escape, Escape", said(s.step("Escape", "Escape")))
    heard = []
    for _ in range(8):  # Tab on to L and R
        heard += said(s.step("Tab", settle=1.0, first_within=3.0))
        if any(line.startswith("R ") for line in heard):
            break
    show("Tab to L and R", heard)
    check(any(re.match(r"L check box not checked", line) for line in heard), "L says that its side is open")
    check(any(re.match(r"R check box checked", line) for line in heard), "R says that its side is covered")


def main():
    which, program, folder, card_file = sys.argv[1:5]
    s = OrcaSession()
    try:
        s.start()
        s.argv = [program, card_file]
        s.folder = folder
        (learn if which == "merkzug" else compare)(s)
    except Skip as e:
        print(f"SKIP: {e}", flush=True)
        return SKIP
    finally:
        s.stop()
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
