"""A blind learner's desktop for tests: Xvfb, a D-Bus session of its own with
the accessibility bus, speech-dispatcher speaking into ALSA's null device, and
the real Orca screen reader writing what it says into its debug log. Keys are
typed through the X server (xdotool), as a keyboard would.

Orca logs every utterance as a line "SPEECH OUTPUT: '...'". `step()` types
keys and returns what Orca said for them, once Orca has been quiet for a
moment.
"""

import os
import pty
import re
import shutil
import signal
import subprocess
import tempfile
import threading
import time
import tty
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from xvfb_display import start_xvfb  # noqa: E402

SKIP = 77

SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)' ?\[?\{", re.S)


class Skip(Exception):
    pass


def _orca_running():
    return subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], stdout=subprocess.DEVNULL).returncode == 0


class OrcaSession:
    def __init__(self):
        for tool in ("Xvfb", "orca", "xdotool", "dbus-daemon", "speech-dispatcher"):
            if not shutil.which(tool):
                raise Skip(f"{tool} is not installed")
        self.home = tempfile.mkdtemp(prefix="orca-home-")
        self.log = os.path.join(self.home, "orca-debug.log")
        self.processes = []
        self.dbus = None
        self.xvfb = None
        self.app = None
        self.read = 0

    # ------------------------------------------------------------ start and stop
    def start(self):
        self.xvfb, display = start_xvfb()
        if not self.xvfb:
            raise Skip("Xvfb did not start")
        env = dict(os.environ)
        runtime = os.path.join(self.home, "run")
        os.makedirs(runtime, mode=0o700)
        speechd = os.path.join(self.home, ".config", "speech-dispatcher")
        os.makedirs(speechd)
        with open(os.path.join(speechd, "speechd.conf"), "w") as f:
            # Sound goes nowhere: ALSA's null device; espeak-ng in German.
            f.write('AudioOutputMethod "alsa"\nAudioALSADevice "null"\n'
                    'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
                    'DefaultModule espeak-ng\nDefaultLanguage "de"\n')
        env.update(HOME=self.home, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                   XDG_DATA_HOME=os.path.join(self.home, ".local", "share"), DISPLAY=display,
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1", QT_QPA_PLATFORM="xcb",
                   NO_AT_BRIDGE="0", LC_ALL="C.UTF-8")
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        self.env = env
        self.dbus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                     stdout=subprocess.PIPE, env=env, text=True)
        address = self.dbus.stdout.readline().strip()
        if not address:
            raise Skip("no D-Bus session bus")
        env["DBUS_SESSION_BUS_ADDRESS"] = address
        launcher = "/usr/libexec/at-spi-bus-launcher"
        if not os.path.exists(launcher):
            raise Skip("at-spi-bus-launcher is missing")
        self._spawn([launcher, "--launch-immediately"])
        time.sleep(1)
        # Orca writes its log through a terminal, which Python flushes line by
        # line: written to a plain file, what Orca said for one key would reach
        # the disk only some keys later.
        master, slave = pty.openpty()
        tty.setraw(slave)
        self._pty = (master, slave)
        threading.Thread(target=self._copy_log, args=(master,), daemon=True).start()
        # Orca runs once per user and its --replace would end the user's own.
        # One that a test before this one stopped may still be on its way out.
        if not self._wait_for(lambda: not _orca_running(), 15):
            raise Skip("another Orca of this user is running (Orca runs once per user)")
        self._spawn(["orca", f"--debug-file={os.ttyname(slave)}"])
        if not self._wait_for(lambda: "Screen reader on." in self.all_said(), 30):
            raise Skip("Orca did not start (no 'Screen reader on.' in its log)")
        self.read = len(self.all_said())

    def _spawn(self, argv, cwd=None):
        p = subprocess.Popen(argv, cwd=cwd, env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             start_new_session=True)
        self.processes.append(p)
        return p

    def _copy_log(self, master):
        with open(self.log, "ab") as out:
            while True:
                try:
                    chunk = os.read(master, 65536)
                except OSError:
                    return
                if not chunk:
                    return
                out.write(chunk.replace(b"\r\n", b"\n"))
                out.flush()

    def run_program(self, argv, cwd):
        """Starts the program under test and returns what Orca said as its window came up."""
        self.app = self._spawn(argv, cwd)
        self._wait_for(lambda: len(self.all_said()) > self.read, 20)
        return self.new_speech(settle=1.5)

    def stop(self):
        for p in reversed(self.processes):
            try:
                os.killpg(p.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        for p in reversed(self.processes):
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                os.killpg(p.pid, signal.SIGKILL)
        if self.dbus:
            self.dbus.terminate()
            self.dbus.wait()
        if self.xvfb:
            self.xvfb.kill()
            self.xvfb.wait()

    # ------------------------------------------------------------ what Orca said
    def all_said(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as f:
                return SPEECH.findall(f.read())
        except FileNotFoundError:
            return []

    def log_text(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def _wait_for(self, condition, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if condition():
                return True
            time.sleep(0.1)
        return False

    def new_speech(self, settle=1.0, at_most=8.0, first_within=0.0):
        """What Orca said since the last call, once it has been quiet for `settle`
        seconds; waits up to `first_within` seconds for it to start."""
        end = time.monotonic() + at_most
        self._wait_for(lambda: len(self.all_said()) > self.read, first_within)
        count = len(self.all_said())
        quiet_since = time.monotonic()
        while time.monotonic() < end:
            time.sleep(0.1)
            now = len(self.all_said())
            if now != count:
                count, quiet_since = now, time.monotonic()
            elif time.monotonic() - quiet_since >= settle:
                break
        said = self.all_said()
        out = said[self.read:]
        self.read = len(said)
        return [" ".join(s.split()) for s in out]

    # ------------------------------------------------------------ the keyboard
    def key(self, *keys):
        subprocess.run(["xdotool", "key", "--delay", "60", *keys], env=self.env, check=True)

    def hold(self, key, seconds):
        subprocess.run(["xdotool", "keydown", key], env=self.env, check=True)
        time.sleep(seconds)
        subprocess.run(["xdotool", "keyup", key], env=self.env, check=True)

    def step(self, *keys, settle=1.5, first_within=6.0):
        self.new_speech(settle=0.5, at_most=2.0)  # what is still coming from before belongs to before
        self.key(*keys)
        return self.new_speech(settle=settle, first_within=first_within)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "80", text], env=self.env, check=True)
