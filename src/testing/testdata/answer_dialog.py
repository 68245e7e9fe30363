#!/usr/bin/python3
# Test helper: waits for a dialog of the program as a screen reader finds it
# (through the accessibility bus of $DBUS_SESSION_BUS_ADDRESS), prints what it
# holds as one JSON line, then answers it as a person would: types into its
# field and presses one of its buttons.
#
#   answer_dialog.py --name N --deadline-ms N [--look] [--type TEXT] [--press BUTTON]
#
# With --look (and the program's $DISPLAY) a second line tells how the dialog
# is drawn, once it is (shown, its text placed, two looks alike): {"look":
# {"text_top", "lightness"}}, the pixels from the dialog's top edge to its
# first text, and the mean lightness (0 to 255) of its pixels on the screen.
#
# The dialog is the first one (role dialog or alert) whose accessible name is
# N: a dialog's title, or a message dialog's kind ("Error"). Printed: {"role", "name", "labels": [...], "fields": [...], "buttons": [...]}.
# Exit status 0 once answered (the dialog gone), 1 when no such dialog came
# or it stayed open past the deadline.
import argparse
import json
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

from atspi_nodes import children, walk  # noqa: E402

DIALOG_ROLES = {Atspi.Role.DIALOG, Atspi.Role.ALERT}


def find_dialog(name):
    # Dialogs are windows: children of their application.
    desktop = Atspi.get_desktop(0)
    for app in children(desktop):
        try:
            for window in children(app):
                if window.get_role() in DIALOG_ROLES and window.get_name() == name:
                    return window
        except GLib.Error:
            continue  # an application that went away while it was read
    return None


def windows():
    # What there was instead, for the failing test's message.
    found = []
    desktop = Atspi.get_desktop(0)
    for app in children(desktop):
        try:
            for window in children(app):
                found.append([app.get_name(), window.get_role_name(), window.get_name()])
        except GLib.Error:
            continue
    return found


def describe(dialog):
    found = {"role": dialog.get_role_name(), "name": dialog.get_name(), "labels": [], "fields": [], "buttons": []}
    for node in walk(dialog):
        role = node.get_role()
        if role == Atspi.Role.LABEL and node.get_name():
            found["labels"].append(node.get_name())
        elif role == Atspi.Role.TEXT:
            found["fields"].append(Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node)))
        elif role == Atspi.Role.PUSH_BUTTON:
            found["buttons"].append(node.get_name())
    return found


def look(dialog):
    gi.require_version("Gdk", "3.0")
    from gi.repository import Gdk  # noqa: E402

    box = dialog.get_extents(Atspi.CoordType.SCREEN)
    tops = [node.get_extents(Atspi.CoordType.SCREEN).y for node in walk(dialog)
            if node.get_role() == Atspi.Role.LABEL and node.get_name()]
    showing = dialog.get_state_set().contains(Atspi.StateType.SHOWING)
    pixels = None
    if showing and box.width > 0 and box.height > 0:
        pixels = Gdk.pixbuf_get_from_window(Gdk.get_default_root_window(), box.x, box.y, box.width, box.height)
    if pixels is None or not tops:
        return {"text_top": None, "lightness": None}
    data = pixels.get_pixels()
    step = pixels.get_n_channels()
    stride = pixels.get_rowstride()
    total = 0
    count = 0
    for row in range(0, pixels.get_height(), 2):
        for column in range(0, pixels.get_width(), 2):
            at = row * stride + column * step
            total += (data[at] + data[at + 1] + data[at + 2]) / 3
            count += 1
    return {"text_top": min(tops) - box.y, "lightness": round(total / max(count, 1))}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--name", required=True)
    parser.add_argument("--deadline-ms", type=int, required=True)
    parser.add_argument("--look", action="store_true")
    parser.add_argument("--type")
    parser.add_argument("--press")
    args = parser.parse_args()

    limit = time.monotonic() + args.deadline_ms / 1000
    dialog = None
    while dialog is None and time.monotonic() < limit:
        dialog = find_dialog(args.name)
        if dialog is None:
            time.sleep(0.05)
    if dialog is None:
        print(json.dumps({"waited for": "a dialog named " + args.name, "windows": windows()}))
        return 1
    print(json.dumps(describe(dialog)), flush=True)
    if args.look:
        # Read once it is drawn: its text has a place, and two looks a moment
        # apart find the same pixels.
        seen = None
        drawn = None
        while drawn is None and time.monotonic() < limit:
            time.sleep(0.1)
            now = look(dialog)
            if now["text_top"] is not None and now == seen:
                drawn = now
            seen = now
        if drawn is None:
            print(json.dumps({"waited for": "the dialog drawn on the screen", "last look": seen}), flush=True)
            return 1
        print(json.dumps({"look": drawn}), flush=True)
    for node in walk(dialog):
        if args.type is not None and node.get_role() == Atspi.Role.TEXT:
            Atspi.EditableText.set_text_contents(node, args.type)
    if args.press is not None:
        for node in walk(dialog):
            if node.get_role() == Atspi.Role.PUSH_BUTTON and node.get_name() == args.press:
                Atspi.Action.do_action(node, 0)
                # Answered once the dialog has gone.
                while find_dialog(args.name) is not None:
                    if time.monotonic() >= limit:
                        print(json.dumps({"waited for": "the dialog to close"}))
                        return 1
                    time.sleep(0.05)
                return 0
        print(json.dumps({"no button": args.press}))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
