"""wortwerk with the real Orca: a blind user steps through a small card file
with Shift+Enter and Alt+Enter, jumps to the first card with the mouse and to
the last with the keyboard, and types on; Orca must say which card is shown
each time, once, still echo the typing, and read the pronunciation as IPA.

Usage: orca_wortwerk.py WORTWERK CARDTOOL
Exit 0 pass, 1 fail, 77 skip (Orca, Xvfb or the like missing).
"""

import datetime
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orca_session import SKIP, OrcaSession, Skip  # noqa: E402

# One utterance a line, with the time Orca said it; its text may hold quotes,
# and a list of voices may follow it.
SPEECH_LINE = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '(.*)'\s*\[?\{[^\n]*$", re.M)


def utterances(log):
    """(seconds since midnight, text) of everything Orca said."""
    with open(log, encoding="utf-8", errors="replace") as f:
        return [(int(h) * 3600 + int(m) * 60 + float(sec), " ".join(text.split()))
                for h, m, sec, text in SPEECH_LINE.findall(f.read())]


def now_of_day():
    t = datetime.datetime.now()
    return t.hour * 3600 + t.minute * 60 + t.second + t.microsecond / 1e6


CARDS = {
    "firstLine": "Tovaleksystem V.3",
    "cardCount": 2,
    "title": "Orca",
    "date": "17.12.2026",
    "language": "Englisch",
    "source": "Test",
    "fontCode": "LA",
    "cards": [
        {"germanWord": "das Haus", "germanText": "", "foreignWord": "house", "foreignText": "", "phonetic": "ha7s"},
        {"germanWord": "gehen", "germanText": "", "foreignWord": "to go", "foreignText": "", "phonetic": "g@7"},
    ],
}

# The jump button "zur ersten Vokabel springen": its middle in the window, in
# pixels (its place in twips: 7920, 2040, 1455 x 570; 15 twips a pixel).
FIRST_CARD_BUTTON = ((7920 + 1455 // 2) // 15, (2040 + 570 // 2) // 15)


def make_card_file(cardtool, folder):
    source = os.path.join(folder, "cards.json")
    with open(source, "w", encoding="utf-8") as f:
        json.dump(CARDS, f, ensure_ascii=False)
    path = os.path.join(folder, "Orca01.vkd")
    subprocess.run([cardtool, "build", source, path, "--force"], check=True, stdout=subprocess.DEVNULL)
    return path


class Run:
    """Steps with the time each began. Orca writes its log in pieces, so what
    it said is read after it has ended, and each utterance belongs to the step
    during which it was said."""

    def __init__(self, session):
        self.s = session
        self.steps = []  # (label, began, wanted)

    def step(self, label, act, wanted, pause=3.0, nothing_else=False):
        self.steps.append((label, now_of_day(), wanted, nothing_else))
        act()
        time.sleep(pause)  # Orca is slow

    def check(self):
        said = utterances(self.s.log)
        failures = []
        for i, (label, began, wanted, nothing_else) in enumerate(self.steps):
            if label.startswith("("):
                continue
            until = self.steps[i + 1][1] if i + 1 < len(self.steps) else float("inf")
            heard = [text for at, text in said if began <= at < until]
            print(f"{label}: {heard}")
            missing = [w for w in wanted if not any(w in h for h in heard)]
            if missing:
                failures.append(f"{label}: Orca did not say {missing}")
            if nothing_else and len(heard) != len(wanted):
                failures.append(f"{label}: Orca said more than {wanted}")
            cards = [h for h in heard if h.startswith("Vokabel ")]
            if len(cards) > 1:
                failures.append(f"{label}: the card was told {len(cards)} times")
        return failures


def window_id(session):
    out = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--class", "wortwerk"], env=session.env,
                         capture_output=True, text=True, timeout=30).stdout.split()
    return out[0] if out else None


class Session(OrcaSession):
    def _spawn(self, argv, cwd=None):
        # Orca's --replace kills every other Orca of this user, those of
        # sessions running beside this one as well; this session has a D-Bus
        # of its own, so there is nothing here to replace.
        if argv and argv[0] == "orca":
            argv = [a for a in argv if a != "--replace"]
        return super()._spawn(argv, cwd)


def attempt(wortwerk, cardtool, folder):
    """One run with a fresh desktop: (exit code, whether the desktop itself failed)."""
    session = Session()
    try:
        card_file = make_card_file(cardtool, folder)
        session.start()
        session.run_program([wortwerk, card_file], folder)
        window = window_id(session)
        if not window:
            print("FAIL: no wortwerk window")
            return 1, False
        run = Run(session)
        # There is no window manager: the window gets the keyboard as a click on it would give it.
        run.step("window gets the keyboard",
                 lambda: subprocess.run(["xdotool", "windowfocus", "--sync", window], env=session.env),
                 ["Fremdsprachige Vokabel"])
        run.step("Shift+Enter", lambda: session.key("shift+Return"), ["Vokabel 2 von 3"])
        run.step("Shift+Enter", lambda: session.key("shift+Return"), ["Vokabel 3 von 4, neu"])
        run.step("Alt+Enter", lambda: session.key("alt+Return"), ["Vokabel 2 von 4"])
        run.step("typing ab", lambda: session.type("ab"), ["a", "b"])
        run.step("Left arrow", lambda: session.key("Left"), ["b"])

        def click_first():
            x, y = FIRST_CARD_BUTTON
            subprocess.run(["xdotool", "mousemove", "--window", window, str(x), str(y), "click", "1"],
                           env=session.env, check=True)

        run.step("click on the jump to the first card", click_first, ["Vokabel 1 von 4"])
        run.step("Enter to the pronunciation", lambda: session.key("Return"), ["Aussprache: haʊs"])
        # The name that follows the pronunciation is no noise while typing.
        run.step("typing x", lambda: session.type("x"), ["x"], nothing_else=True)
        # The keyboard's way to a jump: back over the step buttons to it, Space presses it.
        run.step("Shift+Tab to the jump to the last card", lambda: session.key(*["shift+Tab"] * 5),
                 ["zur letzten Vokabel springen"])
        # Orca hears of the field again after the card: it follows the caret there only then.
        run.step("Space", lambda: session.key("space"), ["Vokabel 4 von 4, neu", "Fremdsprachige Vokabel"],
                 pause=4.5)
        run.step("typing y", lambda: session.type("y"), ["y"], nothing_else=True)
        run.step("Left arrow", lambda: session.key("Left"), ["y"])
        # A status from under a question: told once the window is back.
        run.step("Ctrl+Entf", lambda: session.key("ctrl+Delete"), ["Die angezeigte Vokabel löschen?"])
        run.step("Shift+Tab to Ja", lambda: session.key("shift+Tab"), ["Ja"])
        run.step("Space", lambda: session.key("space"), [])
        # Without a window manager the window does not get the keyboard back by itself.
        run.step("the window is back",
                 lambda: subprocess.run(["xdotool", "windowfocus", "--sync", window], env=session.env),
                 ["Vokabel gelöscht. Vokabel 3 von 3, neu", "Fremdsprachige Vokabel"], pause=5.0)
        run.step("typing zw", lambda: session.type("zw"), ["z", "w"], nothing_else=True)
        run.step("Left arrow", lambda: session.key("Left"), ["w"])
        # Orca writes its log in blocks, and may not get to the last one as it
        # is ended: two more focus moves push what the steps made out to the file.
        run.step("(more log)", lambda: session.key("Tab", "Tab"), [], pause=4.0)
        session.stop()
        said = [text for _, text in utterances(session.log)]
        if not any(text in ("left shift", "return") for text in said):
            # Not even the keys were echoed: Orca or the accessibility bus did not work.
            print("the desktop did not work: Orca echoed no key; it said", said)
            return 1, True
        failures = run.check()
        if failures:
            print("FAIL:\n  " + "\n  ".join(failures))
            return 1, False
        print("PASS")
        return 0, False
    finally:
        session.stop()


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 1
    wortwerk, cardtool = (os.path.abspath(p) for p in sys.argv[1:])
    folder = tempfile.mkdtemp(prefix="orca-wortwerk-")
    try:
        why = ""
        for _ in range(2):
            try:
                code, desktop_failed = attempt(wortwerk, cardtool, folder)
            except Skip as e:
                why = str(e)
                if shutil.which("orca") is None or shutil.which("Xvfb") is None:
                    break
                continue
            if not desktop_failed:
                return code
            why = "the desktop for Orca did not work"
        print("SKIP:", why)
        return SKIP
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
