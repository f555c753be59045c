#!/usr/bin/python3
"""Puts random questions and random actions to every object Balistrophe shows on the
accessibility bus while the pointer moves over the drawing area, and pings the window with
_NET_WM_PING as a window manager does: the program must answer every call and every ping within
a deadline, and still run at the end.

Starts the program (path given as the only argument) on the X server named by DISPLAY, inside
the D-Bus session this runs in. The run is repeatable from its seed, BALISTROPHE_FUZZ_SEED (2323
unless set); it lasts BALISTROPHE_FUZZ_SECONDS (40 unless set). It prints the seed first and the
numbers of questions, actions, pings and pointer moves and the program's memory at the end.
"""

import math
import os
import random
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import Atspi, GLib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_atspi import Failure, check, extents, find_application, fresh, stop_program  # noqa: E402
from check_text_queries import PointerMover  # noqa: E402
from x_client import XClient  # noqa: E402

SEED = int(os.environ.get("BALISTROPHE_FUZZ_SEED", "2323"))
SECONDS = float(os.environ.get("BALISTROPHE_FUZZ_SECONDS", "40"))
CALL_DEADLINE_MS = 10000
PING_DEADLINE = 10.0
PING_EVERY = 0.2
WALK_EVERY = 3.0
TITLE = "Tir Balistrophe"
# The libatspi answers to a call that got no reply in time, or whose other end went away.
NO_ANSWER = ("Did not receive a reply", "Timeout was reached", "timed out", "NoReply")


class Fuzzer:
    def __init__(self, application, program, seed):
        self.application = application
        self.program = program
        self.random = random.Random(seed)
        self.objects = []
        self.questions = 0
        self.actions = 0
        self.refused = 0

    def walk(self):
        """Every object under the application, and the interfaces each offers."""
        found = []
        pending = [self.application]
        while pending:
            accessible = pending.pop()
            try:
                fresh(accessible)
                interfaces = set(accessible.get_interfaces())
                pending.extend(child for child in accessible if child is not None)
            except GLib.GError as error:
                self.note_refusal(error)
                continue
            if accessible is not self.application:
                found.append((accessible, interfaces))
        check(found, "the application shows no object on the accessibility bus")
        self.objects = found

    def note_refusal(self, error):
        message = error.message if isinstance(error, GLib.GError) else str(error)
        if any(phrase in message for phrase in NO_ANSWER):
            raise Failure(f"a call got no answer within {CALL_DEADLINE_MS / 1000:.0f} s: {message}")
        self.refused += 1

    def offset(self, length):
        return self.random.choice([-2**31, -1000, -2, -1, 0, 1, 2, length - 1, length, length + 1, length + 2,
                                   1000, 2**31 - 1, self.random.randint(-5, length + 5)])

    def text_question(self, accessible):
        text = accessible.queryText()
        length = text.characterCount
        offset = self.offset(length)
        boundary = self.random.randrange(7)
        kind = self.random.randrange(9)
        if kind == 0:
            answer = text.getTextAtOffset(offset, boundary)
        elif kind == 1:
            answer = text.getTextBeforeOffset(offset, boundary)
        elif kind == 2:
            answer = text.getTextAfterOffset(offset, boundary)
        elif kind == 3:
            answer = text.getText(offset, self.offset(length))
        elif kind == 4:
            answer = text.getCharacterAtOffset(offset)
        elif kind == 5:
            answer = text.getCharacterExtents(offset, pyatspi.DESKTOP_COORDS)
        elif kind == 6:
            answer = text.getAttributeRun(offset, self.random.random() < 0.5)
        elif kind == 7:
            answer = text.getRangeExtents(self.random.randint(-2, length + 2), self.random.randint(-2, length + 2),
                                          pyatspi.DESKTOP_COORDS)
        else:
            answer = (text.caretOffset, text.getNSelections(), text.getOffsetAtPoint(
                self.random.randint(-10, 1300), self.random.randint(-10, 1100), pyatspi.DESKTOP_COORDS))
        return answer

    def question(self, accessible, interfaces):
        kind = self.random.randrange(6)
        if kind == 0 and "Text" in interfaces:
            return self.text_question(accessible)
        if kind == 1 and "Value" in interfaces:
            value = accessible.queryValue()
            return (value.currentValue, value.minimumValue, value.maximumValue, value.minimumIncrement)
        if kind == 2 and "Component" in interfaces:
            component = accessible.queryComponent()
            return (component.getExtents(pyatspi.DESKTOP_COORDS), component.getAccessibleAtPoint(
                self.random.randint(-10, 1300), self.random.randint(-10, 1100), pyatspi.DESKTOP_COORDS))
        if kind == 3 and "Action" in interfaces:
            actions = accessible.queryAction()
            return [(actions.getName(i), actions.getDescription(i), actions.getKeyBinding(i))
                    for i in range(actions.nActions)]
        fresh(accessible)
        return (accessible.name, accessible.description, accessible.getRoleName(), accessible.getState().getStates(),
                accessible.childCount, accessible.getIndexInParent(), accessible.getAttributes())

    def action(self, accessible, interfaces):
        if "Value" in interfaces and self.random.random() < 0.5:
            value = accessible.queryValue()
            low, high = value.minimumValue, value.maximumValue
            value.currentValue = self.random.choice([low - 5, high + 5, math.nan, math.inf, -math.inf,
                                                     self.random.uniform(low, high)])
            return
        if "Action" in interfaces:
            actions = accessible.queryAction()
            if actions.nActions > 0:
                actions.doAction(self.random.randrange(actions.nActions))
                return
        if "Component" in interfaces:
            accessible.queryComponent().grabFocus()

    def step(self):
        accessible, interfaces = self.random.choice(self.objects)
        acting = self.random.random() < 0.15
        try:
            if acting:
                self.action(accessible, interfaces)
                self.actions += 1
            else:
                self.question(accessible, interfaces)
                self.questions += 1
        except GLib.GError as error:
            self.note_refusal(error)
        except (NotImplementedError, LookupError, ValueError) as error:
            self.note_refusal(error)


def memory_of(pid):
    """The resident memory and its peak, in kB, as /proc reports them."""
    numbers = {}
    with open(f"/proc/{pid}/status", encoding="ascii") as status:
        for line in status:
            key, _, rest = line.partition(":")
            if key in ("VmRSS", "VmHWM"):
                numbers[key] = int(rest.split()[0])
    return numbers.get("VmRSS", 0), numbers.get("VmHWM", 0)


def main():
    if len(sys.argv) != 2:
        print("usage: fuzz_atspi.py <balistrophe>", file=sys.stderr)
        return 2
    print(f"atspi fuzz: seed {SEED} (BALISTROPHE_FUZZ_SEED), {SECONDS:.0f} s (BALISTROPHE_FUZZ_SECONDS)", flush=True)
    Atspi.set_timeout(CALL_DEADLINE_MS, 30000)
    work_dir = os.environ.get("ATSPI_WORK_DIR") or tempfile.mkdtemp()
    # The badge opens the home page with the browser named by BROWSER: one that does nothing.
    browser = os.path.join(work_dir, "browser")
    with open(browser, "w", encoding="utf-8") as script:
        script.write("#!/bin/sh\nexit 0\n")
    os.chmod(browser, 0o755)
    environment = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                       LC_ALL="fr_FR.UTF-8", BROWSER=browser, DEFAULT_BROWSER=browser)
    environment.pop("NO_AT_BRIDGE", None)
    program = subprocess.Popen([sys.argv[1]], env=environment)
    x = XClient()
    mover = None
    try:
        application = find_application()
        fuzzer = Fuzzer(application, program, SEED)
        fuzzer.walk()
        drawings = [a for a, _ in fuzzer.objects if a.getRoleName() == "image" and a.name == "Zone de tir"]
        check(len(drawings) == 1, "no drawing area named Zone de tir")
        window = None
        deadline = time.monotonic() + 60
        while window is None:
            window = x.find_window(TITLE, program.pid)
            check(window is not None or time.monotonic() < deadline, f"no X window titled {TITLE!r}")
            time.sleep(0.05)
        memory_at_start = memory_of(program.pid)

        mover = PointerMover(extents(drawings[0]), SEED + 1)
        mover.start()
        started = time.monotonic()
        last_walk = started
        ping, ping_sent, pings = 1, started, 0
        x.ping(window, ping)
        while time.monotonic() - started < SECONDS:
            fuzzer.step()
            now = time.monotonic()
            if x.answered(ping):
                pings += 1
                if now - ping_sent >= PING_EVERY:
                    ping, ping_sent = ping + 1, now
                    x.ping(window, ping)
            check(now - ping_sent < PING_DEADLINE,
                  f"ping {ping} unanswered after {PING_DEADLINE:.0f} s ({fuzzer.questions} questions and "
                  f"{fuzzer.actions} actions so far)")
            check(program.poll() is None, f"Balistrophe ended with status {program.returncode}")
            if now - last_walk >= WALK_EVERY:
                fuzzer.walk()
                last_walk = now
        duration = time.monotonic() - started
        # The last ping sent is answered too.
        while not x.answered(ping):
            check(time.monotonic() - ping_sent < PING_DEADLINE, f"the last ping ({ping}) was not answered")
            time.sleep(0.01)
        pings = len(x.pongs)
        memory_at_end = memory_of(program.pid)
        check(program.poll() is None, f"Balistrophe ended with status {program.returncode}")
    except Failure as failure:
        print(f"atspi fuzz: FAIL (seed {SEED}): {failure}", file=sys.stderr)
        return 1
    finally:
        if mover is not None:
            mover.stopping.set()
            mover.join()
        x.close()
        stop_program(program)
    print(f"atspi fuzz: PASS (seed {SEED}): {duration:.1f} s, {fuzzer.questions} questions, {fuzzer.actions} "
          f"actions ({fuzzer.refused} refused), {pings} pings answered, {mover.moves} pointer moves, "
          f"{len(fuzzer.objects)} objects; resident memory {memory_at_start[0]} kB after start-up, "
          f"{memory_at_end[0]} kB at the end (peak {memory_at_end[1]} kB)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
