#!/usr/bin/python3
"""Plays one whole game of Balistrophe with the keyboard alone while the screen reader Orca runs,
and checks what Orca says at each step.

Runs inside a private D-Bus session on the X server named by DISPLAY (run_orca.sh makes both).
Starts, each as a child of its own and stopped again at the end: the window manager openbox,
Orca with speech-dispatcher's dummy output sent to libao's null driver, and the program (path
given as the only argument) under a French locale. Orca's words are read from the log of what
it speaks, whose every line is written at once. Keys are real X key events (XTest). Every wait polls with
a deadline. Orca finds other screen readers with pgrep across the machine: the stand-in pgrep
first on its PATH sees none, so this Orca neither refuses to start nor touches any other one.
"""

import ctypes
import os
import re
import subprocess
import sys
import time

import pyatspi

TIMEOUT = float(os.environ.get("ORCA_TIMEOUT", "60"))
# Orca may say more about a step a moment after its first words: that long is waited for them.
SETTLE = float(os.environ.get("ORCA_SETTLE", "1.5"))
HOME_PAGE = "http://balistrophe.example.org/"
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\S+)?\s*$")


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def write_file(path, text, mode=None):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as file:
        file.write(text)
    if mode is not None:
        os.chmod(path, mode)


class Keyboard:
    """The X keyboard, pressed with XTest as a real keyboard would press it."""

    def __init__(self):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.x11.XAutoRepeatOff.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(None)
        check(self.display, "cannot open the X display " + os.environ.get("DISPLAY", "(unset)"))
        # On a busy machine this driver may be held up between a press and its release for
        # longer than the repeat delay: the test's own server repeats no key.
        self.x11.XAutoRepeatOff(self.display)
        self.x11.XSync(self.display, 0)

    def _code(self, name):
        code = self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(name.encode()))
        check(code != 0, f"the X server has no key {name}")
        return code

    def press(self, chord):
        """Presses and releases a key, or a chord such as "Shift+Tab"."""
        codes = [self._code(name) for name in chord.split("+")]
        for code in codes:
            self.xtst.XTestFakeKeyEvent(self.display, code, 1, 0)
            self.x11.XSync(self.display, 0)
            time.sleep(0.03)
        for code in reversed(codes):
            self.xtst.XTestFakeKeyEvent(self.display, code, 0, 0)
            self.x11.XSync(self.display, 0)
            time.sleep(0.03)

    def double_click(self, x, y):
        """Moves the pointer to (x, y) of the screen and clicks the left button twice, quickly."""
        self.xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.x11.XSync(self.display, 0)
        time.sleep(0.1)
        for _ in range(2):
            self.xtst.XTestFakeButtonEvent(self.display, 1, 1, 0)
            self.x11.XSync(self.display, 0)
            time.sleep(0.02)
            self.xtst.XTestFakeButtonEvent(self.display, 1, 0, 0)
            self.x11.XSync(self.display, 0)
            time.sleep(0.04)

    def close(self):
        self.x11.XCloseDisplay(self.display)


class Speech:
    """What Orca has said so far, read from its debug log."""

    def __init__(self, log_path):
        self.log_path = log_path
        self.lines = []
        self.offset = 0
        self.partial = ""

    def read(self):
        if not os.path.exists(self.log_path):
            return
        with open(self.log_path, encoding="utf-8", errors="replace") as log:
            log.seek(self.offset)
            chunk = log.read()
            self.offset = log.tell()
        text = self.partial + chunk
        *complete, self.partial = text.split("\n")
        for line in complete:
            match = SPOKEN.search(line)
            if match:
                self.lines.append(match.group(1))

    def mark(self):
        self.read()
        return len(self.lines)

    def since(self, mark):
        self.read()
        return self.lines[mark:]

    def wait_for(self, what, mark, wanted, timeout=TIMEOUT):
        """Waits until Orca has said each of `wanted` (parts of lines) since `mark`, then a moment
        more for what it says next; returns every line said since `mark`."""
        deadline = time.monotonic() + timeout
        while True:
            said = self.since(mark)
            missing = [w for w in wanted if not any(w in line for line in said)]
            if not missing:
                break
            if time.monotonic() > deadline:
                raise Failure(f"{what}: Orca never said {missing}; it said {said}")
            time.sleep(0.05)
        time.sleep(SETTLE)
        return self.since(mark)


def find_accessible(pid, role, name):
    """The object of the program with this process id that has this role name and name."""
    def probe():
        for application in pyatspi.Registry.getDesktop(0):
            if application is None or application.get_process_id() != pid:
                continue
            found = pyatspi.findDescendant(application, lambda o: o.getRoleName() == role and o.name == name)
            if found is not None:
                return found
        return None
    return wait_until(f"the {role} {name!r}", probe)


def wait_until(what, probe, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(0.05)


def prepare(work_dir):
    """Writes the stand-in tools and the settings that keep everything inside this test."""
    tools = os.path.join(work_dir, "bin")
    # Orca 43 runs `pgrep -u UID -x orca` and refuses to start beside any Orca it finds: this
    # test's processes hold no other Orca, and no process outside the test counts.
    write_file(os.path.join(tools, "pgrep"), "#!/bin/sh\nexit 1\n", 0o755)
    opened = os.path.join(work_dir, "opened")
    write_file(os.path.join(tools, "browser"),
               f'#!/bin/sh\nprintf "%s\\n" "$1" > "{opened}.part" && mv "{opened}.part" "{opened}"\n', 0o755)

    # speech-dispatcher speaks through its dummy module, and libao's null driver takes the sound.
    write_file(os.path.join(work_dir, "speechd", "speechd.conf"),
               'LogLevel 3\nAudioOutputMethod "libao"\nAddModule "dummy" "sd_dummy" ""\n'
               'DefaultModule dummy\nDefaultLanguage "fr"\n')
    os.makedirs(os.path.join(work_dir, "speechd", "modules"), exist_ok=True)
    os.makedirs(os.path.join(work_dir, "speechd", "log"), exist_ok=True)
    write_file(os.path.join(os.environ["HOME"], ".libao"), "default_driver=null\nquiet\n")

    # Orca logs each line it speaks to its "speech" logger, kept in memory: this starts Orca with
    # that logger also writing to a file, each line at once. (Orca's full debug log would do too,
    # but it is written through a buffer, and it asks the program so much that a busy machine
    # slows the program's answers past Orca's patience.)
    log_path = os.path.join(work_dir, "orca-speech.log")
    write_file(os.path.join(tools, "orca-speech-logged"),
               "#!/usr/bin/python3\n"
               "import logging, runpy, sys\n"
               "handler = logging.FileHandler(sys.argv[1], encoding='utf-8')\n"
               "handler.setFormatter(logging.Formatter('%(message)s'))\n"
               "logging.getLogger('speech').addHandler(handler)\n"
               "sys.argv = ['/usr/bin/orca']\n"
               "runpy.run_path('/usr/bin/orca', run_name='__main__')\n", 0o755)
    return tools, opened, log_path


def stop(process, seconds):
    """Asks a child of this test to end, and ends it when it has not within `seconds`."""
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def start_speech_dispatcher(work_dir, environment):
    """Starts speech-dispatcher in the foreground on a socket of this test; returns it and the
    address to give its clients."""
    folder = os.path.join(work_dir, "speechd")
    socket = os.path.join(folder, "speechd.sock")
    server = subprocess.Popen(["speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", folder,
                               "--log-dir", os.path.join(folder, "log"), "--communication-method", "unix_socket",
                               "--socket-path", socket, "--pid-file", os.path.join(folder, "speechd.pid")],
                              env=environment, stdout=open(os.path.join(folder, "server.out"), "w"),
                              stderr=subprocess.STDOUT)
    wait_until("speech-dispatcher to listen", lambda: os.path.exists(socket) or server.poll() is not None)
    check(server.poll() is None, f"speech-dispatcher ended at start with status {server.returncode}")
    return server, "unix_socket:" + socket


def main():
    if len(sys.argv) != 2:
        print("usage: play_with_orca.py <balistrophe>", file=sys.stderr)
        return 2
    work_dir = os.environ["ORCA_WORK_DIR"]
    tools, opened, log_path = prepare(work_dir)
    base = dict(os.environ, PATH=tools + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin"),
                LANG="fr_FR.UTF-8", LC_ALL="fr_FR.UTF-8", LANGUAGE="fr")
    base.pop("NO_AT_BRIDGE", None)
    speech = Speech(log_path)
    window_manager = speech_server = orca = program = None
    keyboard = None
    try:
        window_manager = subprocess.Popen(["openbox", "--sm-disable"], env=base,
                                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        speech_server, address = start_speech_dispatcher(work_dir, base)
        base["SPEECHD_ADDRESS"] = address
        orca = subprocess.Popen([os.path.join(tools, "orca-speech-logged"), log_path], env=base,
                                stdout=open(os.path.join(work_dir, "orca.out"), "w"), stderr=subprocess.STDOUT)
        # Orca says that it has started.
        wait_until("Orca to start", lambda: speech.mark() > 0 or orca.poll() is not None)
        check(orca.poll() is None, f"Orca ended at start with status {orca.returncode}")

        mark = speech.mark()
        program = subprocess.Popen([sys.argv[1]], env=dict(base, QT_QPA_PLATFORM="xcb",
                                                           QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                                                           BROWSER=os.path.join(tools, "browser")))
        keyboard = Keyboard()
        game = []

        def step(title, keys, wanted):
            """Presses `keys`, waits until Orca has said each of `wanted` and returns what it said."""
            mark = speech.mark()
            for key in keys:
                keyboard.press(key)
            said = speech.wait_for(title, mark, wanted)
            game.append((title, said))
            return said

        def said_line(said, pattern, what):
            lines = [line for line in said if re.search(pattern, line)]
            check(lines, f"{what}: nothing Orca said matches {pattern!r}: {said}")
            return lines[0]

        said = speech.wait_for("the window opening", mark, ["Tir Balistrophe", "Vitesse (m/s) 15 m/s"])
        game.append(("the window opens", said))

        # The three bars speak their value with its unit and a decimal comma.
        step("Right on the speed bar", ["Right"], ["16 m/s"])
        step("Tab", ["Tab"], ["Inclinaison 30°"])
        step("Right on the elevation bar", ["Right"], ["31°"])
        step("Tab", ["Tab"], ["Start bouton"])
        step("Tab", ["Tab"], ["Couleur du tracé liste déroulante", "rouge"])
        # The closed colour list speaks the colour chosen with Down, in words.
        step("Down on the closed colour list", ["Down"], ["citron vert"])
        # Alt+Down opens the list: the entry selected is spoken with its place as it opens, and so
        # is each entry the arrows move to; Escape closes the list on the entry last moved to.
        for title, key, colour, place in (("Alt+Down on the colour list", "Alt_L+Down", "citron vert", "11 sur 50"),
                                          ("Down in the open list", "Down", "jaune", "12 sur 50"),
                                          ("Up in the open list", "Up", "citron vert", "11 sur 50")):
            said = step(title, [key], [colour, place])
            check(f"{colour}." in said and said[said.index(f"{colour}.") + 1:][:1] == [f"{place}."],
                  f"{title}: Orca did not say {colour!r} then {place!r}: {said}")
            others = [line for line in said if line.rstrip(".") in ("rouge", "jaune", "citron vert", "bleu")
                      and line != f"{colour}."]
            check(not others, f"{title}: Orca spoke other colours: {said}")
        step("Escape on the open list", ["Escape"], ["Couleur du tracé liste déroulante", "citron vert"])
        step("Tab", ["Tab"], ["Terre"])
        step("Tab", ["Tab"], ["Air case à cocher"])
        step("Tab", ["Tab"], ["Cible? bouton"])
        said = step("Space on Cible?", ["space"], ["Cible de "])
        target = said_line(said, r"^notification Cible de (\d+),(\d) m à (\d+),(\d) m\.?$", "the target's place")
        near, near_tenth, far, far_tenth = map(int, re.search(r"(\d+),(\d) m à (\d+),(\d) m", target).groups())
        near, far = near * 10 + near_tenth, far * 10 + far_tenth
        check(10 <= near <= 709 and 5 <= far - near <= 34, f"the target is said to lie at {target!r}")
        step("Tab", ["Tab"], ["Altitude départ 0.0 m"])
        step("Up on the altitude bar", ["Up"], ["0,1 m"])
        step("Tab", ["Tab"], ["Effacer bouton"])
        # The badge is the last stop of the Tab chain, a link that Return opens.
        step("Tab", ["Tab"], ["Page d'accueil de Balistrophe lien"])
        keyboard.press("Return")
        address = wait_until("the browser to be asked for the home page",
                             lambda: os.path.exists(opened) and open(opened, encoding="utf-8").read().strip())
        check(address == HOME_PAGE, f"the badge opened {address!r}")
        step("Tab", ["Tab"], ["Vitesse (m/s) 16 m/s"])
        step("Tab", ["Tab"], ["Inclinaison 31°"])
        step("Tab", ["Tab"], ["Start bouton"])

        # A flight: its launch is told, keys other than Tab pressed while it is under way reach no
        # control, and the landing is told with the flight's time and highest point.
        said = step("Space on Start, then Down and Space during the flight", ["space", "Down", "space"],
                    ["Tir lancé ", "Atterrissage à "])
        check("notification Tir lancé à 16 m/s, 31°, altitude 0,1 m, sur la Terre, Start grisé jusqu'à l'atterrissage"
              in [line.rstrip(".") for line in said], f"the launch is not told as expected: {said}")
        landing = said_line(said, r"^notification Atterrissage à \d+,\d m, ", "the landing")
        told = "notification Atterrissage à 23,2 m, après 1,69 s, hauteur maximale 3,5 m"
        check(landing.startswith(told + ", "), f"the landing is said as {landing!r}")
        column = 232
        if near <= column <= far:
            verdict = "cible touchée"
        elif column < near:
            verdict = f"trop court de {(near - column) // 10},{(near - column) % 10} m"
        else:
            verdict = f"trop long de {(column - far) // 10},{(column - far) % 10} m"
        check(landing.rstrip(".") == f"{told}, {verdict}",
              f"the landing is said as {landing!r}, not with {verdict!r}")
        during = said[:said.index(landing)]
        check(not any("Couleur du tracé" in line or "liste déroulante" in line or "jaune" in line for line in during),
              f"the colour list was spoken during the flight: {during}")
        if verdict == "cible touchée":
            # The hit message is closed; the focus goes back to Start.
            step("Return on the hit message", ["Return"], ["Start bouton"])
        # The focus is back on Start: the next stop is the colour list, still lime.
        step("Tab after the landing", ["Tab"], ["Couleur du tracé liste déroulante", "citron vert"])

        # A double click on "Air" toggles it twice: it ends as it was, and Orca spoke its changes.
        step("Tab", ["Tab"], ["Terre"])
        step("Tab", ["Tab"], ["Air case à cocher"])
        air = find_accessible(program.pid, "check box", "Air")
        checked_before = air.getState().contains(pyatspi.STATE_CHECKED)
        mark = speech.mark()
        extents = air.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        keyboard.double_click(extents.x + 8, extents.y + extents.height // 2)
        said = speech.wait_for("a double click on Air", mark, ["coché"])
        game.append(("a double click on Air", said))
        check(wait_until("Air to settle", lambda: air.getState().contains(pyatspi.STATE_CHECKED) == checked_before,
                         timeout=5), "a double click on Air did not toggle it twice")
        # Orca speaks each change of the mark, as it finds the box by then.
        check(len([line for line in said if "coché" in line]) >= 2,
              f"a double click on Air was not told as two changes: {said}")

        # A long flight, straight up at full speed: Start is told disabled during it; another
        # window activated and this one again focuses no control; Start has the focus at the landing.
        step("Tab", ["Tab"], ["Cible? bouton"])
        step("Tab", ["Tab"], ["Altitude départ"])
        step("Tab", ["Tab"], ["Effacer bouton"])
        step("Tab", ["Tab"], ["Page d'accueil de Balistrophe lien"])
        step("Tab", ["Tab"], ["Vitesse (m/s)"])
        step("End on the speed bar", ["End"], ["100 m/s"])
        step("Tab", ["Tab"], ["Inclinaison"])
        step("End on the elevation bar", ["End"], ["90°"])
        step("Tab", ["Tab"], ["Start bouton"])
        said = step("Space on Start for a long flight", ["space"],
                    ["Tir lancé à 100 m/s, 90°, altitude 0,1 m, sur la Terre, Start grisé jusqu'à l'atterrissage"])
        check("notification Tir lancé à 100 m/s, 90°, altitude 0,1 m, sur la Terre, Start grisé jusqu'à l'atterrissage"
              in [line.rstrip(".") for line in said], f"the long launch is not told as expected: {said}")
        # Start is seen disabled in flight, as Orca keeps its states: it then says "grisé" of it
        # wherever it speaks a button's availability (its where-am-I of a button never does, and
        # the launch says it instead).
        start = find_accessible(program.pid, "push button", "Start")
        check(not start.getState().contains(pyatspi.STATE_SENSITIVE), "Start is not seen disabled in flight")
        mark = speech.mark()
        other = subprocess.Popen(["xmessage", "-geometry", "+0+0", "autre fenêtre"], env=base,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(2 * SETTLE)
        stop(other, 5)
        time.sleep(2 * SETTLE)
        back = speech.since(mark)
        game.append(("another window activated, then this one again", back))
        spoken_controls = [line for line in back if any(word in line for word in (
            "bouton", "liste déroulante", "case à cocher", "Vitesse", "Inclinaison", "Altitude", "Terre", "lien"))]
        check(not spoken_controls, f"a control spoke when the window was activated again: {back}")
        said = speech.wait_for("the long flight's landing", mark, ["Atterrissage à "], timeout=TIMEOUT + 40)
        landed = said[said.index(said_line(said, r"Atterrissage à ", "the long landing")):]
        if not any("Start bouton" in line for line in landed):
            landed = speech.wait_for("Start taking the focus back", mark, ["Start bouton"])
        game.append(("the long flight lands", landed))
        check(start.getState().contains(pyatspi.STATE_SENSITIVE), "Start is not seen enabled after the landing")

        # Tab in a flight moves on from Start's place to the controls still enabled: "Cible?"
        # and "Effacer" are reached and work.
        step("Space on Start for another long flight", ["space"], ["Tir lancé à 100 m/s"])
        step("Tab in flight", ["Tab"], ["Couleur du tracé"])
        step("Tab in flight", ["Tab"], ["Cible? bouton"])
        step("Space on Cible? in flight", ["space"], ["Cible de "])
        step("Tab in flight", ["Tab"], ["Altitude départ"])
        step("Tab in flight", ["Tab"], ["Effacer bouton"])
        step("Space on Effacer in flight", ["space"], ["Tracés effacés"])
        step("the flight lands", [], ["Atterrissage à "])

        everything = [line for _, said in game for line in said]
        identifiers = [line for line in everything if re.search(r"\bcl[A-Z0-9]", line)]
        check(not identifiers, f"Orca spoke colour identifiers: {identifiers}")
        check(program.poll() is None, f"Balistrophe ended during the game with status {program.returncode}")
        print("orca: what Orca said, step by step:")
        for title, said in game:
            print(f"orca:   {title}: {' | '.join(said)}")
    except Failure as failure:
        print(f"orca: FAIL: {failure}", file=sys.stderr)
        return 1
    finally:
        if keyboard is not None:
            keyboard.close()
        stop(program, 15)
        stop(orca, 5)
        stop(speech_server, 5)
        stop(window_manager, 5)
    print("orca: PASS: a whole game is played with the keyboard and spoken by Orca")
    return 0


if __name__ == "__main__":
    sys.exit(main())
