# SPDX-License-Identifier: GPL-3.0-or-later
"""Tries a password on the program as a teacher does, by mouse and keyboard,
and reads the answer over AT-SPI as a screen reader hears it. The picture's
menu is not a window of the application over AT-SPI; its items announce
themselves when the keyboard reaches them, with their states. A password one
character short must leave "Посмотреть ответы" disabled; the password itself
must enable it, and the item must open the answer window.
Usage: unlock.py PASSWORD COMMAND [ARGUMENT]...

COMMAND starts the program and becomes it (exec), so that its process is the
one on the accessibility bus: the installed program, or one in a chroot.
Started on a virtual X screen with a D-Bus session of its own, as
tests/atspi/run starts read_windows.py.
"""

import sys
import time

import read_windows as tree
from read_windows import Atspi, GLib, Role, State, check, find, window, xdotool

ANSWERS_ITEM = "Посмотреть ответы"
ANSWERS_TITLE = "Ответы к ЛР"

focused = []


def on_focus(event):
    if event.detail1 == 1:
        focused.append(event.source)


def wait_for(what, probe, seconds=10.0):
    """read_windows.wait_for, with the events delivered meanwhile."""
    context = GLib.MainContext.default()

    def pumped():
        while context.iteration(False):
            pass
        return probe()
    return tree.wait_for(what, pumped, seconds)


def open_menu(main):
    tree.click_centre(find(main, Role.IMAGE, tree.MAIN_TITLE), "3")
    time.sleep(0.3)


def reach_item(name, downs):
    """Presses Down until the menu announces `name`; returns that item."""
    del focused[:]
    xdotool("key", *["Down"] * downs)
    return wait_for(f"menu item {name!r} focused",
                    lambda: next((item for item in focused if item.get_name() == name), None))


def enter_password(app, main, password):
    open_menu(main)
    reach_item(tree.PASSWORD_TITLE, 1)
    xdotool("key", "Return")
    box = wait_for("password box", lambda: window(app, Role.DIALOG, tree.PASSWORD_TITLE))
    entry = find(box, Role.PASSWORD_TEXT, "Ввести пароль:")
    # The box keeps what was typed last time.
    xdotool("key", "ctrl+a", "BackSpace")
    wait_for("password box emptied", lambda: Atspi.Text.get_character_count(entry) == 0)
    xdotool("type", "--delay", "20", password)
    wait_for("password typed", lambda: Atspi.Text.get_character_count(entry) == len(password))
    xdotool("key", "Return")
    wait_for("password box closed", lambda: window(app, Role.DIALOG, tree.PASSWORD_TITLE) is None)


def answers_enabled(main):
    """Opens the menu and says whether its answer item is enabled; the menu stays open."""
    open_menu(main)
    return reach_item(ANSWERS_ITEM, 2).get_state_set().contains(State.SENSITIVE)


def main():
    password, command = sys.argv[1], sys.argv[2:]
    listener = Atspi.EventListener.new(on_focus)
    listener.register("object:state-changed:focused")
    process, app, main_window = tree.start_program(command, wait_for)
    try:
        enter_password(app, main_window, password[:-1])
        check("a password one character short leaves the answers locked",
              not answers_enabled(main_window))
        xdotool("key", "Escape")

        enter_password(app, main_window, password)
        unlocked = answers_enabled(main_window)
        check("the password unlocks the answers", unlocked)
        xdotool("key", "Return")
        if unlocked:
            wait_for("answer window", lambda: window(app, Role.DIALOG, ANSWERS_TITLE))
            check("the answer item opens the answer window", True)
    finally:
        status = tree.end_program(process)
    return status


if __name__ == "__main__":
    sys.exit(main())
