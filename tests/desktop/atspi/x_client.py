"""A connection of its own to the X server named by DISPLAY, through Xlib with ctypes: moves the
pointer with XTest, finds the program's window and pings it with _NET_WM_PING as a window
manager does, noting the replies. One object serves one thread."""

import ctypes
import os

CLIENT_MESSAGE = 33
STRUCTURE_NOTIFY_MASK = 1 << 17
XA_CARDINAL = 6


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)


def _ignore_error(_display, _error):
    return 0  # a window that went away while it was looked at


_IGNORE_ERROR = ERROR_HANDLER(_ignore_error)


class XClient:
    def __init__(self):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        x11 = self.x11
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XSetErrorHandler.argtypes = [ERROR_HANDLER]
        x11.XSetErrorHandler.restype = ctypes.c_void_p
        for name in ["XFlush", "XCloseDisplay", "XPending", "XSync"]:
            getattr(x11, name).argtypes = [ctypes.c_void_p] + ([ctypes.c_int] if name == "XSync" else [])
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                   ctypes.POINTER(XEvent)]
        x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
        x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p),
                                   ctypes.POINTER(ctypes.c_uint)]
        x11.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
        x11.XFree.argtypes = [ctypes.c_void_p]
        x11.XGetWindowProperty.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long, ctypes.c_int,
            ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
        x11.XTranslateCoordinates.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.POINTER(ctypes.c_int),
            ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong)]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        x11.XSetErrorHandler(_IGNORE_ERROR)
        self.display = x11.XOpenDisplay(None)
        if not self.display:
            raise RuntimeError("cannot open the X display " + os.environ.get("DISPLAY", "(unset)"))
        self.root = x11.XDefaultRootWindow(self.display)
        self.wm_protocols = x11.XInternAtom(self.display, b"WM_PROTOCOLS", 0)
        self.net_wm_ping = x11.XInternAtom(self.display, b"_NET_WM_PING", 0)
        self.net_wm_pid = x11.XInternAtom(self.display, b"_NET_WM_PID", 0)
        self.pongs = set()
        self.listening = False

    def close(self):
        self.x11.XCloseDisplay(self.display)

    def move_pointer(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.x11.XFlush(self.display)

    def _children(self, window):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.c_void_p(), ctypes.c_uint()
        if not self.x11.XQueryTree(self.display, window, ctypes.byref(root), ctypes.byref(parent),
                                   ctypes.byref(children), ctypes.byref(count)):
            return []
        if not children.value:
            return []
        found = list(ctypes.cast(children, ctypes.POINTER(ctypes.c_ulong))[:count.value])
        self.x11.XFree(children)
        return found

    def _name(self, window):
        name = ctypes.c_char_p()
        if not self.x11.XFetchName(self.display, window, ctypes.byref(name)) or not name.value:
            return None
        text = name.value.decode("latin-1")
        self.x11.XFree(name)
        return text

    def _pid(self, window):
        kind, size = ctypes.c_ulong(), ctypes.c_int()
        items, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        if self.x11.XGetWindowProperty(self.display, window, self.net_wm_pid, 0, 1, 0, XA_CARDINAL,
                                       ctypes.byref(kind), ctypes.byref(size), ctypes.byref(items),
                                       ctypes.byref(after), ctypes.byref(data)) != 0 or not data.value:
            return None
        pid = ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))[0] if items.value == 1 else None
        self.x11.XFree(data)
        return pid

    def has_property(self, window, name):
        """Whether the window holds the property of this name, of any type."""
        atom = self.x11.XInternAtom(self.display, name.encode(), 0)
        kind, size = ctypes.c_ulong(), ctypes.c_int()
        items, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        if self.x11.XGetWindowProperty(self.display, window, atom, 0, 1, 0, 0, ctypes.byref(kind), ctypes.byref(size),
                                       ctypes.byref(items), ctypes.byref(after), ctypes.byref(data)) != 0:
            return False
        if data.value:
            self.x11.XFree(data)
        return kind.value != 0

    def position(self, window):
        """Where the window's top left corner is on the screen, as the X server has it now."""
        x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        if not self.x11.XTranslateCoordinates(self.display, window, self.root, 0, 0, ctypes.byref(x), ctypes.byref(y),
                                              ctypes.byref(child)):
            return None
        return x.value, y.value

    def find_window(self, title, pid):
        """The window of that title and process, wherever a window manager put it; or None."""
        pending = [self.root]
        while pending:
            window = pending.pop()
            if window != self.root and self._name(window) == title and self._pid(window) == pid:
                return window
            pending.extend(self._children(window))
        return None

    def ping(self, window, serial):
        """Sends a _NET_WM_PING with this serial in place of the time stamp."""
        if not self.listening:
            # The reply goes to the root window, to those that select structure changes on it.
            self.x11.XSelectInput(self.display, self.root, STRUCTURE_NOTIFY_MASK)
            self.listening = True
        event = XEvent()
        event.xclient.type = CLIENT_MESSAGE
        event.xclient.window = window
        event.xclient.message_type = self.wm_protocols
        event.xclient.format = 32
        event.xclient.data[0] = self.net_wm_ping
        event.xclient.data[1] = serial
        event.xclient.data[2] = window
        self.x11.XSendEvent(self.display, window, 0, 0, ctypes.byref(event))
        self.x11.XFlush(self.display)

    def answered(self, serial):
        """Whether the ping with this serial has come back, after reading what has arrived."""
        event = XEvent()
        while self.x11.XPending(self.display):
            self.x11.XNextEvent(self.display, ctypes.byref(event))
            message = event.xclient
            if (event.type == CLIENT_MESSAGE and message.message_type == self.wm_protocols and
                    message.data[0] == self.net_wm_ping):
                self.pongs.add(message.data[1])
        return serial in self.pongs
