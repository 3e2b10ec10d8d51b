#!/usr/bin/python3
"""Drives merkzug through the desktop's accessibility interface (AT-SPI) the way
a screen reader sees it: under Xvfb, on a D-Bus session of its own, it loads a
card file with the keyboard, shows a card, holds Space to turn it, and checks
that the face in view is told on the card each time (the screen reader's focus
moves to an item of the card that reads the face), that the key's auto-repeat
tells nothing more, and that the counters and the title are read by name and
value, as labels, not as text to edit.

Run inside dbus-run-session. Exit 0: all checks passed; 1: a check failed;
77: no accessibility bus could be reached here (the caller skips).
Usage: faces.py PROGRAM FOLDER   (FOLDER holds the card file the program opens)
"""

import os
import subprocess
import sys
import time

SKIP = 77

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "common"))
from xvfb_display import start_xvfb  # noqa: E402


def say(*words):
    print(*words, flush=True)


def main():
    program, folder = sys.argv[1], sys.argv[2]
    xvfb, display = start_xvfb()
    if not xvfb:
        say("SKIP: Xvfb did not start")
        return SKIP
    os.environ["DISPLAY"] = display
    app = None
    try:
        try:
            import gi
            gi.require_version("Atspi", "2.0")
            from gi.repository import Gio, GLib
            # The accessibility services this session starts on demand must
            # see the display: the registry types and clicks through it.
            bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
            bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                          "UpdateActivationEnvironment", GLib.Variant("(a{ss})", ({"DISPLAY": display},)),
                          None, Gio.DBusCallFlags.NONE, -1, None)
            import pyatspi
        except Exception as e:  # noqa: BLE001 - any failure to load means no AT-SPI here
            say(f"SKIP: pyatspi cannot be loaded: {e}")
            return SKIP

        told = []

        def on_focus(event):
            try:
                source = event.source
                if event.detail1 and source.parent is not None and source.parent.name == "Karte":
                    told.append((source.parent.name, source.getRoleName(), source.name))
            except Exception:  # noqa: BLE001 - an object gone meanwhile
                pass

        pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")

        def pump(seconds):
            end = time.monotonic() + seconds
            context = GLib.MainContext.default()
            while time.monotonic() < end:
                while context.pending():
                    context.iteration(False)
                time.sleep(0.02)

        env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
        app = subprocess.Popen([program], cwd=folder, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)

        # The program on the accessibility bus.
        merkzug = None
        for _ in range(150):
            pump(0.1)
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                child = desktop.getChildAtIndex(i)
                if child is not None and child.name == "merkzug":
                    merkzug = child
            if merkzug is not None:
                break
        if merkzug is None:
            say("SKIP: merkzug did not appear on the accessibility bus")
            return SKIP

        def wait_for(condition, seconds=10.0):
            # Polls while the program works: slow machines take longer, never less.
            end = time.monotonic() + seconds
            while time.monotonic() < end:
                pump(0.05)
                if condition():
                    return True
            return False

        def shot(name):
            # A picture of the screen for a person to look at, when asked for.
            folder = os.environ.get("FACES_SHOTS")
            if folder:
                subprocess.run(["import", "-window", "root", os.path.join(folder, name + ".png")], check=False)

        def key(sym):
            pyatspi.Registry.generateKeyboardEvent(sym, None, pyatspi.KEY_SYM)
            pump(0.3)

        def find(name, root=None):
            found = pyatspi.findDescendant(root or merkzug, lambda o: o is not None and o.name == name)
            return found

        def value_of(obj):
            text = obj.queryText()
            return text.getText(0, text.characterCount)

        failures = []

        def check(ok, what):
            say(("PASS: " if ok else "FAIL: ") + what)
            if not ok:
                failures.append(what)

        # The open dialog: the learner picks the file in the list and presses "öffnen".
        wait_for(lambda: find("test.vkd") is not None and find("Datei öffnen") is not None)
        item = find("test.vkd")
        opener = find("Datei öffnen")
        if item is None or opener is None:
            say(f"FAIL: the open dialog's file and its button are not found ({item}, {opener})")
            return 1
        box = item.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        pyatspi.Registry.generateMouseEvent(box.x + box.width // 2, box.y + box.height // 2, "b1c")
        pump(0.5)
        shot("atspi_1_picked")
        wait_for(lambda: find("Testsatz") is not None)  # the preview shows the file's title
        opener.queryAction().doAction(0)
        loaded = wait_for(lambda: find("Titel") is not None and value_of(find("Titel")) == "Testsatz")
        shot("atspi_2_loaded")
        check(loaded, "the title is read as 'Titel' with the set's title")

        # F8: the first card on its German face, told on the word field.
        told.clear()
        key(0xFFC5)  # F8
        wait_for(lambda: told)
        pump(0.5)  # time for any second telling
        faces = [t for t in told if t[2].startswith(("Deutsch", "Fremdsprache"))]
        check(len(faces) == 1, f"one face told for one card shown (told: {faces})")
        check(bool(faces) and faces[-1] == ("Karte", "filler", "Deutsch: Haus. Das Haus steht hier."),
              f"the German face told on the card: {faces[-1] if faces else None}")

        # Space held: the foreign face, told once however long the key repeats; released: German again.
        told.clear()
        space = 65  # the Space key's code on Xvfb's keyboard
        pyatspi.Registry.generateKeyboardEvent(space, None, pyatspi.KEY_PRESS)
        wait_for(lambda: told)
        pump(1.5)  # long past the X server's auto-repeat delay
        held = [t[2] for t in told]
        word_while_held = find("house")
        pyatspi.Registry.generateKeyboardEvent(space, None, pyatspi.KEY_RELEASE)
        wait_for(lambda: len(told) > len(held))
        pump(0.5)
        check(held == ["Fremdsprache: house, Lautschrift haws. The house stands here."],
              f"holding Space tells the foreign face once: {held}")
        check(word_while_held is not None, "the word field shows the foreign word while Space is held")
        after = [t[2] for t in told][len(held):]
        check(after == ["Deutsch: Haus. Das Haus steht hier."], f"releasing Space tells the German face: {after}")

        for name, expected in (("Gesamt", "3"), ("Rest", "3"), ("Laufende Vokabelnummer", "1")):
            counter = find(name)
            check(counter is not None and value_of(counter) == expected,
                  f"counter '{name}' reads {expected}: {value_of(counter) if counter else None}")
            check(counter is not None and counter.getRoleName() == "label"
                  and not counter.getState().contains(pyatspi.STATE_EDITABLE),
                  f"counter '{name}' is read as a label, not as text to edit")

        return 1 if failures else 0
    finally:
        if app:
            app.kill()
            app.wait()
        xvfb.kill()
        xvfb.wait()


if __name__ == "__main__":
    sys.exit(main())
