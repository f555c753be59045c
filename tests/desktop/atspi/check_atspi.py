#!/usr/bin/python3
"""Drives Balistrophe through the accessibility bus alone, as a screen reader sees it.

Starts the program (path given as the only argument) on the X server named by DISPLAY, inside
the D-Bus session this runs in, under a French locale. Then checks that every text the window
shows can be read (labels, value labels, pointer read-outs after a real pointer move, badge,
drawing area, colour list) and that a flight, a bar value, the Moon, a colour and the badge
link can all be operated through AT-SPI; that after the first real click on Start no control has
the focus in the flight and Start has it at the landing, and that a real double click on "Air"
toggles it twice. Every wait polls with a deadline.
"""

import ctypes
import os
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from x_client import XClient  # noqa: E402

TIMEOUT = float(os.environ.get("ATSPI_TIMEOUT", "60"))
HOME_PAGE = "http://balistrophe.example.org/"


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def pump_events():
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait_for(what, probe, timeout=TIMEOUT):
    """Polls probe() until it returns something true, and returns that."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        pump_events()
        try:
            value = probe()
            if value:
                return value
        except Exception as error:  # the tree may change under a query
            last_error = error
        if time.monotonic() > deadline:
            detail = f" (last error: {last_error})" if last_error else ""
            raise Failure(f"timed out after {timeout:.0f} s waiting for {what}{detail}")
        time.sleep(0.02)


def fresh(accessible):
    """The object with the client's cached properties and states dropped."""
    accessible.clear_cache()
    return accessible


def name_of(accessible):
    return fresh(accessible).name


def states_of(accessible):
    return fresh(accessible).getState()


def text_of(accessible):
    text = fresh(accessible).queryText()
    return text.getText(0, text.characterCount)


def children(accessible):
    return [child for child in fresh(accessible) if child is not None]


def child_named(parent, role, name):
    matches = [c for c in children(parent) if c.getRoleName() == role and c.name == name]
    check(len(matches) == 1, f"expected one {role} named {name!r} in {parent.name!r}, found {len(matches)}: "
          f"{[(c.getRoleName(), c.name) for c in children(parent)]}")
    return matches[0]


def do_action(accessible, action_name):
    actions = accessible.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    check(action_name in names, f"{accessible.name!r} has no action {action_name!r}, only {names}")
    check(actions.doAction(names.index(action_name)), f"{action_name!r} on {accessible.name!r} was refused")


def extents(accessible):
    box = fresh(accessible).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def fr_tenths(tenths):
    """A number of tenths as the window shows it under a French locale: one decimal, comma."""
    sign = "-" if tenths < 0 else ""
    return f"{sign}{abs(tenths) // 10},{abs(tenths) % 10}"


class Pointer:
    """The X pointer, moved with XTest as a real pointer device would move it."""

    def __init__(self):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(None)
        check(self.display, "cannot open the X display " + os.environ.get("DISPLAY", "(unset)"))

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.x11.XFlush(self.display)

    def click(self, x, y, times=1):
        """Clicks the left button at (x, y) of the screen, `times` times in quick succession."""
        self.move(x, y)
        time.sleep(0.1)
        for _ in range(times):
            for press in (1, 0):
                self.xtst.XTestFakeButtonEvent(self.display, 1, press, 0)
                self.x11.XFlush(self.display)
                time.sleep(0.03)

    def close(self):
        self.x11.XCloseDisplay(self.display)


def stop_program(program):
    """Ends the program under test if it still runs, and waits for it."""
    if program.poll() is None:
        program.terminate()
    try:
        program.wait(timeout=30)
    except subprocess.TimeoutExpired:
        program.kill()
        program.wait()


def find_application():
    def probe():
        desktop = fresh(pyatspi.Registry.getDesktop(0))
        for application in desktop:
            if application is not None and application.name == "Balistrophe" and application.childCount > 0:
                return application
        return None

    return wait_for("Balistrophe on the accessibility bus", probe)


def wait_until_placed(frame, pid, managed):
    """Waits until the window is where the X server has it and, under a window manager, until the
    manager has taken it in (its state and frame set on it): a manager reparents and moves a new
    window after the program has shown it, so places read before then are out of date."""
    x = XClient()
    try:
        window = wait_for("the window on the X server", lambda: x.find_window("Tir Balistrophe", pid))
        if managed:
            wait_for("the window manager to take the window in",
                     lambda: x.has_property(window, "WM_STATE") and x.has_property(window, "_NET_FRAME_EXTENTS"))
        wait_for("the window's place on the accessibility bus to be the X server's",
                 lambda: extents(frame)[:2] == x.position(window))
    finally:
        x.close()


def check_texts(frame, panel):
    """Every text the window shows at start-up, with the names a screen reader reads."""
    read_outs = [c for c in children(frame) if c.getRoleName() == "label"]
    check([c.name for c in read_outs] == ["x", "z"], f"pointer read-outs: {[c.name for c in read_outs]}")
    labels = {}
    for caption in ["15", "Vitesse (m/s)", "30°", "Inclinaison", "0.0 m", "Altitude départ"]:
        label = child_named(panel, "label", caption)
        check(text_of(label) == caption, f"label {caption!r} has the text {text_of(label)!r}")
        labels[caption] = label
    drawing = child_named(frame, "image", "Zone de tir")
    badge = child_named(panel, "link", "Page d'accueil de Balistrophe")
    check(pyatspi.STATE_VISIBLE in states_of(badge).getStates(), "the badge is not visible")

    colours = child_named(panel, "combo box", "Couleur du tracé")
    lists = children(colours)
    check([c.getRoleName() for c in lists] == ["list"], f"the colour list holds {[c.getRoleName() for c in lists]}")
    entries = children(lists[0])
    check(len(entries) == 50, f"the colour list has {len(entries)} entries")
    selected = [e.name for e in entries if states_of(e).contains(pyatspi.STATE_SELECTED)]
    check(selected == ["rouge"], f"selected colours at start-up: {selected}")
    check(text_of(colours) == "rouge", f"the colour list's text is {text_of(colours)!r}")

    # Bars are spin buttons, whose value screen readers speak as their text.
    bars = {c.name: c for c in children(panel) if c.getRoleName() == "spin button"}
    expected_bars = {"Vitesse (m/s)": (15, 0, 100, "15 m/s"), "Inclinaison": (30, 0, 90, "30°"),
                     "Altitude départ": (0, 0, 30, "0.0 m")}
    for name, (value, low, high, shown) in expected_bars.items():
        check(name in bars, f"no spin button named {name!r}: {list(bars)}")
        numbers = fresh(bars[name]).queryValue()
        got = (numbers.currentValue, numbers.minimumValue, numbers.maximumValue, text_of(bars[name]))
        check(got == (value, low, high, shown), f"bar {name!r} reads {got}, expected {(value, low, high, shown)}")
    return read_outs, labels, drawing, badge, colours, bars


def check_pointer_read_out(read_outs, drawing):
    """A real pointer move over the drawing area is read out in metres, and announced."""
    x_label, z_label = read_outs
    _, _, width, height = extents(drawing)
    column, row = 123, height - 231
    expected = (f"x: {fr_tenths(column)} m", f"z: {fr_tenths(height - row)} m")
    announced = []

    def on_name_change(event):
        if event.source.getRoleName() == "label":
            announced.append(event.source.name)

    pyatspi.Registry.registerEventListener(on_name_change, "object:property-change:accessible-name")
    pointer = Pointer()
    try:
        # The program learns of the listener a moment after it is registered: until both names
        # have been announced, the pointer goes on coming back to the same place from elsewhere
        # (a move to where the pointer already is makes no event).
        def probe():
            if (name_of(x_label), name_of(z_label)) == expected and all(name in announced for name in expected):
                return True
            left, top, _, _ = extents(drawing)
            pointer.move(left + column + 7, top + row + 7)
            pointer.move(left + column, top + row)
            return False

        wait_for(f"the read-outs {expected}, announced", probe)
    finally:
        pointer.close()
        pyatspi.Registry.deregisterEventListener(on_name_change, "object:property-change:accessible-name")
    check(text_of(x_label) == expected[0], f"x read-out text {text_of(x_label)!r}")
    left = extents(drawing)[0]
    check(extents(x_label)[0] == left + column, f"x read-out at {extents(x_label)[0]}, pointer at {left + column}")


def check_flight(panel):
    """Start's action flies: Start is disabled in flight and enabled again at landing."""
    start = child_named(panel, "push button", "Start")
    seen_disabled = []

    def on_state_change(event):
        if event.type.endswith(":sensitive") and event.source.name == "Start" and not event.detail1:
            seen_disabled.append(True)

    pyatspi.Registry.registerEventListener(on_state_change, "object:state-changed:sensitive")
    try:
        check(states_of(start).contains(pyatspi.STATE_SENSITIVE), "Start is disabled before the flight")
        do_action(start, "Press")

        def flying_or_flown():
            if not states_of(start).contains(pyatspi.STATE_SENSITIVE):
                seen_disabled.append(True)
            return seen_disabled

        wait_for("Start to be disabled by the flight", flying_or_flown)
        wait_for("the landing (Start enabled again)", lambda: states_of(start).contains(pyatspi.STATE_SENSITIVE))
    finally:
        pyatspi.Registry.deregisterEventListener(on_state_change, "object:state-changed:sensitive")


def focused_in(frame):
    """The names of the objects of the window that have the keyboard focus."""
    def walk(accessible):
        found = [name_of(accessible)] if states_of(accessible).contains(pyatspi.STATE_FOCUSED) else []
        for child in children(accessible):
            if child is not None and child.getRoleName() != "list item":
                found += walk(child)
        return found
    return [name for name in walk(frame) if name != name_of(frame)]


def centre(accessible):
    left, top, width, height = extents(accessible)
    return left + width // 2, top + height // 2


def check_first_click_on_start(frame, panel):
    """The first real click on Start, in a window no manager has activated: no control has the
    focus in the flight, and Start has it at the landing."""
    start = child_named(panel, "push button", "Start")
    pointer = Pointer()
    try:
        pointer.click(*centre(start))
    finally:
        pointer.close()
    wait_for("Start to be disabled by the flight", lambda: not states_of(start).contains(pyatspi.STATE_SENSITIVE))
    in_flight = focused_in(frame)
    check(in_flight == [], f"in flight the focus is on {in_flight}")
    wait_for("the landing (Start enabled again)", lambda: states_of(start).contains(pyatspi.STATE_SENSITIVE))
    wait_for("Start to have the focus after the landing", lambda: focused_in(frame) == ["Start"])


def check_window_switch_in_flight(frame, panel, bars):
    """Under a window manager, another window activated in a long flight and this one again:
    no control has the focus then, and the control that had it before the flight ("Air", double
    clicked just before, which is disabled with its group in flight) has it again at the landing."""
    start = child_named(panel, "push button", "Start")
    speed, elevation = bars["Vitesse (m/s)"], bars["Inclinaison"]
    for bar, value in ((speed, 100.0), (elevation, 90.0)):
        fresh(bar).queryValue().currentValue = value
    wait_for("the bars at 100 m/s and 90°", lambda: (text_of(speed), text_of(elevation)) == ("100 m/s", "90°"))
    before = focused_in(frame)
    check(before == ["Air"], f"before the flight the focus is on {before}")
    do_action(start, "Press")
    wait_for("Start to be disabled by the flight", lambda: not states_of(start).contains(pyatspi.STATE_SENSITIVE))
    other = subprocess.Popen(["xmessage", "-geometry", "+0+0", "autre fenêtre"],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_for("the other window to be active", lambda: not states_of(frame).contains(pyatspi.STATE_ACTIVE))
    finally:
        other.terminate()
        other.wait()
    wait_for("the window to be active again", lambda: states_of(frame).contains(pyatspi.STATE_ACTIVE))
    time.sleep(0.5)
    pump_events()
    check(not states_of(start).contains(pyatspi.STATE_SENSITIVE), "the flight ended before the check")
    in_flight = focused_in(frame)
    check(in_flight == [], f"activated again in flight, the focus is on {in_flight}")
    wait_for("the landing (Start enabled again)", lambda: states_of(start).contains(pyatspi.STATE_SENSITIVE))
    wait_for("Air to have the focus again after the landing", lambda: focused_in(frame) == ["Air"])
    for bar, value in ((speed, 15.0), (elevation, 30.0)):
        fresh(bar).queryValue().currentValue = value


def check_double_click_on_air(panel):
    """A double click on "Air" toggles it twice, as two clicks do."""
    air = child_named(child_named(panel, "panel", "Où ça?"), "check box", "Air")
    before = states_of(air).contains(pyatspi.STATE_CHECKED)
    changes = []

    def on_checked(event):
        if event.source.name == "Air":
            changes.append(event.detail1)

    pyatspi.Registry.registerEventListener(on_checked, "object:state-changed:checked")
    pointer = Pointer()
    try:
        pointer.click(*centre(air), times=2)
        wait_for("Air to be toggled twice", lambda: len(changes) >= 2)
        time.sleep(0.5)
        pump_events()
        check(changes == [int(not before), int(before)], f"a double click on Air made the changes {changes}")
        check(states_of(air).contains(pyatspi.STATE_CHECKED) == before, "Air did not end as it was")
    finally:
        pointer.close()
        pyatspi.Registry.deregisterEventListener(on_checked, "object:state-changed:checked")


def check_bar_values(labels, bars):
    """Bars are set in the units the user sees, and run their handlers as a user's move would."""
    altitude = bars["Altitude départ"]
    fresh(altitude).queryValue().currentValue = 12.5
    wait_for("the altitude label to read 12,5 m", lambda: name_of(labels["0.0 m"]) == "12,5 m")
    numbers = fresh(altitude).queryValue()
    check(numbers.currentValue == 12.5, f"the altitude bar reads {numbers.currentValue}")
    check(text_of(altitude) == "12,5 m", f"the altitude bar says {text_of(altitude)!r}")

    elevation = bars["Inclinaison"]
    fresh(elevation).queryValue().currentValue = 45
    wait_for("the elevation label to read 45°", lambda: name_of(labels["30°"]) == "45°")
    check(text_of(elevation) == "45°", f"the elevation bar says {text_of(elevation)!r}")


def check_moon(panel):
    group = child_named(panel, "panel", "Où ça?")
    moon = child_named(group, "radio button", "Lune")
    air = child_named(group, "check box", "Air")
    do_action(moon, "Toggle")
    wait_for("Lune to be checked", lambda: states_of(moon).contains(pyatspi.STATE_CHECKED))
    wait_for("Air to be disabled on the Moon", lambda: not states_of(air).contains(pyatspi.STATE_SENSITIVE))


def check_colour(colours):
    entries = {e.name: e for e in children(children(colours)[0])}
    do_action(entries["citron vert"], "Press")
    wait_for("clLime to be the selected colour",
             lambda: [n for n, e in entries.items() if states_of(e).contains(pyatspi.STATE_SELECTED)] == ["citron vert"])
    check(text_of(colours) == "citron vert", f"the colour list's text is {text_of(colours)!r}")
    check(name_of(colours) == "Couleur du tracé", f"the colour list is now named {name_of(colours)!r}")


def check_badge(badge, opened):
    do_action(badge, "Press")

    def browser_asked():
        return os.path.exists(opened) and open(opened, encoding="utf-8").read().strip()

    address = wait_for("the browser to be asked for the home page", browser_asked)
    check(address == HOME_PAGE, f"the badge opened {address!r}")


def main():
    if len(sys.argv) != 2:
        print("usage: check_atspi.py <balistrophe>", file=sys.stderr)
        return 2
    work_dir = os.environ.get("ATSPI_WORK_DIR") or tempfile.mkdtemp()
    # The badge opens the home page with the browser named by BROWSER: one that only notes it.
    opened = os.path.join(work_dir, "opened")
    browser = os.path.join(work_dir, "browser")
    with open(browser, "w", encoding="utf-8") as script:
        script.write(f'#!/bin/sh\nprintf "%s\\n" "$1" > "{opened}.part" && mv "{opened}.part" "{opened}"\n')
    os.chmod(browser, 0o755)

    environment = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                       LC_ALL="fr_FR.UTF-8", BROWSER=browser, DEFAULT_BROWSER=browser)
    environment.pop("NO_AT_BRIDGE", None)
    program = subprocess.Popen([sys.argv[1]], env=environment)
    try:
        application = find_application()
        frames = [c for c in children(application) if c.getRoleName() == "frame"]
        check([f.name for f in frames] == ["Tir Balistrophe"],
              f"top-level objects: {[(c.getRoleName(), c.name) for c in children(application)]}")
        frame = frames[0]
        panel = child_named(frame, "panel", "Réglages du tir")
        wait_until_placed(frame, program.pid, bool(os.environ.get("ATSPI_MANAGER")))

        read_outs, labels, drawing, badge, colours, bars = check_texts(frame, panel)
        check_pointer_read_out(read_outs, drawing)
        check_first_click_on_start(frame, panel)
        check_flight(panel)
        check_double_click_on_air(panel)
        if os.environ.get("ATSPI_MANAGER"):
            check_window_switch_in_flight(frame, panel, bars)
        check_bar_values(labels, bars)
        check_moon(panel)
        check_colour(colours)
        check_badge(badge, opened)
        check(program.poll() is None, f"Balistrophe ended during the check with status {program.returncode}")
    except Failure as failure:
        print(f"atspi: FAIL: {failure}", file=sys.stderr)
        return 1
    finally:
        stop_program(program)
    print("atspi: PASS: every text is read and every control is operated through AT-SPI")
    return 0


if __name__ == "__main__":
    sys.exit(main())
