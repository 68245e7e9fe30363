#!/usr/bin/python3
# Test helper: works the desktop window as a person with a keyboard and a
# screen reader does (the accessibility bus of $DBUS_SESSION_BUS_ADDRESS, real
# key presses on $DISPLAY through XTest), with no WebDriver session: under one
# the web view answers file choosers itself and the program never sees them.
# It signs in as "admin", presses the page's buttons named in --press, one
# after another (a name ending in "*" matches by its beginning), then waits for
# the file chooser that the last one opens, prints what it holds as one JSON
# line and cancels it.
#
#   open_file_chooser.py --password P --deadline-ms N --press NAME...
#
# Printed: {"role", "name", "buttons": [...]}, or {"waited for": ...}. Exit
# status 0 once the chooser was found and cancelled.
import argparse
import ctypes
import json
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

from atspi_nodes import children, walk  # noqa: E402


def matches(node, role, name):
    try:
        found = node.get_name() or ""
        same = found.startswith(name[:-1]) if name.endswith("*") else found == name
        return node.get_role_name() == role and same
    except GLib.Error:
        return False  # a node that went away while it was read


def find(role, name, limit):
    while time.monotonic() < limit:
        for node in walk(Atspi.get_desktop(0)):
            if matches(node, role, name):
                return node
        time.sleep(0.1)
    return None


def focus(field, limit):
    Atspi.Component.grab_focus(field)
    while time.monotonic() < limit:
        try:
            if field.get_state_set().contains(Atspi.StateType.FOCUSED):
                return
        except GLib.Error:
            return  # drawn again: the keys go where the focus is
        time.sleep(0.05)


class Keyboard:
    """Real key presses on the X display, as a person types them."""

    def __init__(self):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(None)
        if not self.display:
            raise SystemExit(json.dumps({"waited for": "the X display"}))

    def key(self, name, down):
        code = self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(name.encode()))
        self.xtst.XTestFakeKeyEvent(self.display, code, down, 0)

    def select_all_and_type(self, text):
        # Ctrl+A, then the text over whatever the field held.
        self.key("Control_L", 1)
        self.key("a", 1)
        self.key("a", 0)
        self.key("Control_L", 0)
        self.x11.XFlush(self.display)
        self.type(text)

    def type(self, text):
        names = {"-": "minus", " ": "space", ".": "period"}
        for character in text:
            shifted = character.isupper()
            name = names.get(character, character.lower())
            if shifted:
                self.key("Shift_L", 1)
            self.key(name, 1)
            self.key(name, 0)
            if shifted:
                self.key("Shift_L", 0)
            self.x11.XFlush(self.display)
            time.sleep(0.03)


def fail(what):
    windows = []
    for app in children(Atspi.get_desktop(0)):
        try:
            windows += [[window.get_role_name(), window.get_name()] for window in children(app)]
        except GLib.Error:
            continue
    print(json.dumps({"waited for": what, "windows": windows}))
    return 1


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--password", required=True)
    parser.add_argument("--deadline-ms", type=int, required=True)
    parser.add_argument("--press", nargs="+", required=True)
    args = parser.parse_args()
    limit = time.monotonic() + args.deadline_ms / 1000
    keyboard = Keyboard()

    # Signed in once the first button to press shows. A form drawn again
    # while keys went in (a busy machine) is typed into again.
    first = None
    while first is None and time.monotonic() < limit:
        for role, name, text in [("entry", "Username", "admin"), ("password text", "Password", args.password)]:
            field = find(role, name, limit)
            if field is None:
                return fail("the sign-in field " + name)
            focus(field, limit)
            keyboard.select_all_and_type(text)
        button = find("push button", "Sign in", limit)
        if button is None:
            return fail("the button Sign in")
        Atspi.Action.do_action(button, 0)
        first = find("push button", args.press[0], min(limit, time.monotonic() + 15))
    if first is None:
        return fail("the button " + args.press[0] + " after signing in")
    Atspi.Action.do_action(first, 0)
    for name in args.press[1:]:
        button = find("push button", name, limit)
        if button is None:
            return fail("the button " + name)
        Atspi.Action.do_action(button, 0)

    chooser = find("file chooser", "*", limit)
    if chooser is None:
        return fail("a file chooser")
    buttons = [node.get_name() for node in walk(chooser) if matches(node, "push button", "*")]
    print(json.dumps({"role": chooser.get_role_name(), "name": chooser.get_name(), "buttons": buttons}), flush=True)
    for node in walk(chooser):
        if matches(node, "push button", "Cancel"):
            Atspi.Action.do_action(node, 0)
            while find("file chooser", "*", time.monotonic() + 0.2) is not None:
                if time.monotonic() >= limit:
                    return fail("the file chooser to close")
            return 0
    return fail("the chooser's Cancel button")


if __name__ == "__main__":
    sys.exit(main())
