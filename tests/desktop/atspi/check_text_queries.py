#!/usr/bin/python3
"""Asks every text of Balistrophe for its pieces through the accessibility bus, as a screen
reader does, while the pointer read-outs change under the questions.

Starts the program (path given as the only argument) on the X server named by DISPLAY, inside
the D-Bus session this runs in. Every text object (the captions, the value labels, the pointer
read-outs and the bars) is asked for the text at, before and after a range of offsets (0, the
end, -1, past the end, negative, the largest) by every boundary, while another thread moves the
pointer over the drawing area. Each call must be answered within a deadline; the texts that do
not change must give the answers listed here, the others answers that fit together.
"""

import os
import random
import subprocess
import sys
import threading

import pyatspi
from gi.repository import Atspi, GLib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_atspi as common  # noqa: E402
from check_atspi import Failure, check, children, extents, find_application, stop_program  # noqa: E402
from x_client import XClient  # noqa: E402

CALL_DEADLINE_MS = 10000
ROUNDS = int(os.environ.get("ATSPI_TEXT_ROUNDS", "3"))
LARGEST = 2**31 - 1
SMALLEST = -2**31

BOUNDARIES = {
    "char": pyatspi.TEXT_BOUNDARY_CHAR,
    "word start": pyatspi.TEXT_BOUNDARY_WORD_START,
    "word end": pyatspi.TEXT_BOUNDARY_WORD_END,
    "sentence start": pyatspi.TEXT_BOUNDARY_SENTENCE_START,
    "sentence end": pyatspi.TEXT_BOUNDARY_SENTENCE_END,
    "line start": pyatspi.TEXT_BOUNDARY_LINE_START,
    "line end": pyatspi.TEXT_BOUNDARY_LINE_END,
}
WORDS = ["word start", "word end"]
WHOLE = ["sentence start", "sentence end", "line start", "line end"]
NOTHING = ("", -1, -1)

# What the texts that stay as they are answer: (object, side, boundaries, offset) -> answer.
EXPECTED = []


def expect(obj, side, boundaries, answers):
    for boundary in boundaries:
        for offset, answer in answers.items():
            EXPECTED.append((obj, side, boundary, offset, answer))


expect("Inclinaison", "at", WORDS + WHOLE,
       {-1: ("Inclinaison", 0, 11), 0: ("Inclinaison", 0, 11), 11: ("Inclinaison", 0, 11), 12: NOTHING,
        -2: NOTHING, LARGEST: NOTHING, SMALLEST: NOTHING})
expect("Inclinaison", "before", WORDS + WHOLE, {-1: NOTHING, 11: NOTHING, 0: NOTHING})
expect("Inclinaison", "after", WORDS + WHOLE, {-1: NOTHING, 11: NOTHING, 0: NOTHING})
expect("Inclinaison", "at", ["char"], {0: ("I", 0, 1), 10: ("n", 10, 11), 11: NOTHING, -1: NOTHING})
expect("Inclinaison", "before", ["char"], {11: ("n", 10, 11), -1: ("n", 10, 11), 0: NOTHING})
expect("Inclinaison", "after", ["char"], {0: ("n", 1, 2), 10: NOTHING})
expect("15", "at", WORDS + WHOLE, {2: ("15", 0, 2), -1: ("15", 0, 2), 1: ("15", 0, 2), 3: NOTHING})
expect("15", "before", ["char"], {2: ("5", 1, 2), 1: ("1", 0, 1)})
expect("30°", "at", WORDS, {3: ("°", 2, 3), -1: ("°", 2, 3), 0: ("30", 0, 2), 2: ("°", 2, 3), 4: NOTHING})
expect("30°", "before", WORDS, {3: ("30", 0, 2), 2: ("30", 0, 2), 1: NOTHING})
expect("30°", "after", WORDS, {0: ("°", 2, 3), 2: NOTHING})
expect("30°", "at", WHOLE, {3: ("30°", 0, 3), -1: ("30°", 0, 3), 0: ("30°", 0, 3)})
expect("Vitesse (m/s)", "at", WORDS,
       {13: (")", 12, 13), -1: (")", 12, 13), 0: ("Vitesse", 0, 7), 7: (" (", 7, 9), 9: ("m", 9, 10)})
expect("Vitesse (m/s)", "before", WORDS, {13: ("s", 11, 12), 7: ("Vitesse", 0, 7)})
expect("Vitesse (m/s)", "after", WORDS, {0: (" (", 7, 9), 12: NOTHING})
expect("Altitude départ", "at", WORDS,
       {15: ("départ", 9, 15), -1: ("départ", 9, 15), 8: (" ", 8, 9), 0: ("Altitude", 0, 8)})
expect("Altitude départ", "at", WHOLE, {15: ("Altitude départ", 0, 15), 16: NOTHING})
expect("0.0 m", "at", WORDS, {5: ("m", 4, 5), -1: ("m", 4, 5), 0: ("0.0", 0, 3), 3: (" ", 3, 4)})
expect("0.0 m", "before", WORDS, {5: (" ", 3, 4), 4: (" ", 3, 4), 3: ("0.0", 0, 3)})
expect("bar Vitesse (m/s)", "at", WORDS, {6: ("s", 5, 6), -1: ("s", 5, 6), 1: ("15", 0, 2), 7: NOTHING})
expect("bar Vitesse (m/s)", "at", WHOLE, {6: ("15 m/s", 0, 6), -1: ("15 m/s", 0, 6), 7: NOTHING})
expect("bar Vitesse (m/s)", "at", ["char"], {6: NOTHING, 5: ("s", 5, 6)})
expect("bar Inclinaison", "at", WORDS, {3: ("°", 2, 3), -1: ("°", 2, 3), 1: ("30", 0, 2)})
expect("bar Altitude départ", "at", WORDS, {5: ("m", 4, 5), -1: ("m", 4, 5)})


def ask(name, text, side, offset, boundary):
    call = {"at": text.getTextAtOffset, "before": text.getTextBeforeOffset,
            "after": text.getTextAfterOffset}[side]
    try:
        return tuple(call(offset, boundary))
    except GLib.GError as error:
        raise Failure(f"{name!r}: the text {side} offset {offset} by boundary {boundary} was not answered: "
                      f"{error.message}") from error


def fits(answer):
    """An answer that can be true of some text: a piece of its own length, or nothing."""
    text, start, end = answer
    if text == "":
        return (start, end) == (-1, -1)
    return 0 <= start < end and end - start == len(text)


class PointerMover(threading.Thread):
    """Moves the pointer over the drawing area until told to stop, so that the read-outs change."""

    def __init__(self, area, seed):
        super().__init__(daemon=True)
        self.area = area
        self.random = random.Random(seed)
        self.stopping = threading.Event()
        self.moves = 0

    def run(self):
        client = XClient()
        left, top, width, height = self.area
        try:
            while not self.stopping.is_set():
                client.move_pointer(left + self.random.randrange(width), top + self.random.randrange(height))
                self.moves += 1
                self.stopping.wait(0.003)
        finally:
            client.close()


def text_objects(frame, panel):
    """The objects that serve a text, by the names used above."""
    found = {}
    for parent in (frame, panel):
        for child in children(parent):
            if child.getRoleName() == "label":
                found[child.name] = child
            elif child.getRoleName() == "spin button":
                found["bar " + child.name] = child
    read_outs = [name for name in found if name in ("x", "z")]
    check(len(read_outs) == 2, f"the pointer read-outs are not x and z: {sorted(found)}")
    return found


def main():
    if len(sys.argv) != 2:
        print("usage: check_text_queries.py <balistrophe>", file=sys.stderr)
        return 2
    Atspi.set_timeout(CALL_DEADLINE_MS, 30000)
    environment = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                       LC_ALL="C.UTF-8")
    environment.pop("NO_AT_BRIDGE", None)
    program = subprocess.Popen([sys.argv[1]], env=environment)
    mover = None
    calls = 0
    try:
        application = find_application()
        frame = [c for c in children(application) if c.getRoleName() == "frame"][0]
        panel = common.child_named(frame, "panel", "Réglages du tir")
        drawing = common.child_named(frame, "image", "Zone de tir")
        objects = text_objects(frame, panel)
        texts = {name: obj.queryText() for name, obj in objects.items()}

        # The listed answers first, with the pointer still away from the drawing area.
        for name, side, boundary, offset, answer in EXPECTED:
            check(name in texts, f"no text object {name!r} among {sorted(texts)}")
            got = ask(name, texts[name], side, offset, BOUNDARIES[boundary])
            calls += 1
            check(got == answer, f"{name!r}, {boundary} {side} offset {offset}: {got} instead of {answer}")

        mover = PointerMover(extents(drawing), 23)
        mover.start()
        for _ in range(ROUNDS):
            for name, text in texts.items():
                length = text.characterCount
                for offset in sorted({0, 1, length - 1, length, length + 1, -1, -2, LARGEST, SMALLEST}):
                    for boundary_name, boundary in BOUNDARIES.items():
                        for side in ("at", "before", "after"):
                            got = ask(name, text, side, offset, boundary)
                            calls += 1
                            check(fits(got), f"{name!r}, {boundary_name} {side} offset {offset}: {got}")
        changed = sorted(name for name in ("x", "z") if common.name_of(objects[name]) != name)
        check(changed, "the pointer read-outs never changed while the pointer moved")
        check(program.poll() is None, f"Balistrophe ended during the check with status {program.returncode}")
    except Failure as failure:
        print(f"atspi text: FAIL: {failure}", file=sys.stderr)
        return 1
    finally:
        if mover is not None:
            mover.stopping.set()
            mover.join()
        stop_program(program)
    print(f"atspi text: PASS: {calls} text queries answered, {mover.moves} pointer moves meanwhile")
    return 0


if __name__ == "__main__":
    sys.exit(main())
