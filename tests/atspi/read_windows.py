# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the program over AT-SPI, as a screen reader does, and checks what it
finds: the main window, the password box, the lab work window, the gauge
in the middle of a run and the news of its readings. Usage: read_windows.py
PROGRAM

Started by tests/atspi/run on a virtual X screen with a D-Bus session of its
own. Each window's expectations are a table: a row names a control by its
role and accessible name and lists what it must (and must not) show.
"""

import os
import signal
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

Role = Atspi.Role
State = Atspi.StateType

MAIN_TITLE = "Лабораторные работы по химии"
LAB_TITLE = "Лабораторная работа №1"
PASSWORD_TITLE = "Enter password..."

# (what the row shows, role, name, states it has, states it lacks)
MAIN_WINDOW = [
    ("window is a frame", Role.FRAME, MAIN_TITLE, {State.SHOWING}, {State.MODAL}),
    ("picture is named", Role.IMAGE, MAIN_TITLE, {State.SHOWING}, set()),
    ("lab work button", Role.PUSH_BUTTON, "Лабораторная работа", {State.FOCUSABLE}, set()),
]
PASSWORD_BOX = [
    ("box is a modal dialog", Role.DIALOG, PASSWORD_TITLE, {State.MODAL}, set()),
    ("entry is a password text", Role.PASSWORD_TEXT, "Ввести пароль:", {State.EDITABLE}, set()),
    ("OK button", Role.PUSH_BUTTON, "OK", {State.IS_DEFAULT}, set()),
]
LAB_WINDOW = [
    ("window is a modal dialog", Role.DIALOG, LAB_TITLE, {State.MODAL, State.SHOWING}, set()),
    ("temperature box", Role.TEXT, "Температура опыта", {State.EDITABLE}, set()),
    ("catalyst group", Role.PANEL, "Катализатор", set(), set()),
    ("catalyst choice", Role.RADIO_BUTTON, "Введен катализатор", {State.SENSITIVE}, set()),
    ("order group", Role.PANEL, "Порядок реакции", set(), set()),
    ("order choice", Role.RADIO_BUTTON, "первый", {State.SENSITIVE}, set()),
    ("speed-up box", Role.CHECK_BOX, "Ускорить выполнение л/р?", {State.SENSITIVE}, set()),
    ("start button", Role.PUSH_BUTTON, "Начать", {State.SENSITIVE}, set()),
    ("record button", Role.PUSH_BUTTON, "Занести", set(), {State.SENSITIVE}),
    ("reset button", Role.PUSH_BUTTON, "Сбросить", {State.SENSITIVE}, set()),
    ("time label", Role.LABEL, "Текущее время 0 c.", {State.SHOWING}, set()),
    ("gauge", Role.PROGRESS_BAR, "Текущее время 0 c.", {State.SHOWING, State.FOCUSABLE}, set()),
    ("readings table", Role.TABLE, "Результат работы", {State.SHOWING}, set()),
    ("table's time column", Role.TABLE_COLUMN_HEADER, "t,[c]", {State.SHOWING}, set()),
]

failures = []


def check(what, condition, detail=""):
    print(("ok   " if condition else "FAIL ") + what + (f": {detail}" if detail else ""))
    if not condition:
        failures.append(what)


def arrived_within(probe, seconds):
    """The probe's first true answer within `seconds`, or None; the bus's
    events are delivered meanwhile."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while GLib.MainContext.default().iteration(False):
            pass
        try:
            found = probe()
        except GLib.GError:
            found = None
        if found:
            return found
        time.sleep(0.05)
    return None


def wait_for(what, probe, seconds=10.0):
    found = arrived_within(probe, seconds)
    if not found:
        raise SystemExit(f"FAIL {what}: not found within {seconds} s")
    return found


class NameChanges:
    """The names that objects of one role report as they change them."""

    def __init__(self, role):
        self.names = []
        self._role = role
        self._listener = Atspi.EventListener.new(self._heard)
        self._listener.register("object:property-change:accessible-name")

    def _heard(self, event):
        try:
            if event.source.get_role() == self._role:
                self.names.append(event.source.get_name())
        except GLib.GError:
            pass


def descendants(node):
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child is not None:
            yield child
            yield from descendants(child)


def find(root, role, name):
    if root.get_role() == role and root.get_name() == name:
        return root
    return next((n for n in descendants(root) if n.get_role() == role and n.get_name() == name),
                None)


def application(pid):
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(index)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def window(app, role, title):
    """The shown top-level window of that role and title, if any."""
    for index in range(app.get_child_count()):
        child = app.get_child_at_index(index)
        if (child is not None and child.get_role() == role and child.get_name() == title
                and child.get_state_set().contains(State.SHOWING)):
            return child
    return None


def check_table(table_name, root, rows):
    for what, role, name, has, lacks in rows:
        node = find(root, role, name)
        if node is None:
            check(f"{table_name}: {what}", False, f"no {role.value_nick} named {name!r}")
            continue
        states = node.get_state_set()
        missing = [s.value_nick for s in has if not states.contains(s)]
        extra = [s.value_nick for s in lacks if states.contains(s)]
        check(f"{table_name}: {what}", not missing and not extra,
              f"lacks {missing}, has {extra}" if missing or extra else "")


def press(node):
    Atspi.Action.do_action(node, 0)


def text_of(node):
    return Atspi.Text.get_text(node, 0, -1)


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True)


def click_centre(node, button="1"):
    extents = node.get_extents(Atspi.CoordType.SCREEN)
    xdotool("mousemove", str(extents.x + extents.width // 2), str(extents.y + extents.height // 2))
    xdotool("click", button)


def start_program(command, wait=wait_for):
    """Starts COMMAND with accessibility on and waits, by `wait`, for it on
    the bus and for its main window: returns the process, its application
    and that window. COMMAND must become the program (exec), so that its
    process is the one on the bus."""
    process = subprocess.Popen(command, env=dict(os.environ, QT_QPA_PLATFORM="xcb",
                                                 QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
    try:
        app = wait("the program on the accessibility bus", lambda: application(process.pid))
        main = wait("main window", lambda: window(app, Role.FRAME, MAIN_TITLE))
    except BaseException:
        process.send_signal(signal.SIGTERM)
        process.wait(timeout=20)
        raise
    return process, app, main


def read_main_window(main):
    check_table("main window", main, MAIN_WINDOW)
    picture = find(main, Role.IMAGE, MAIN_TITLE)
    check("main window: picture is described", bool(picture and picture.get_description()),
          picture.get_description() if picture else "")


def read_password_box(app, main):
    # The password box opens only from the picture's menu, on a right click.
    click_centre(find(main, Role.IMAGE, MAIN_TITLE), "3")
    time.sleep(0.3)
    xdotool("key", "Down", "Return")
    box = wait_for("password box", lambda: window(app, Role.DIALOG, PASSWORD_TITLE))
    check_table("password box", box, PASSWORD_BOX)

    entry = find(box, Role.PASSWORD_TEXT, "Ввести пароль:")
    xdotool("type", "--delay", "20", "ABC")
    wait_for("typed password", lambda: Atspi.Text.get_character_count(entry) == 3)
    check("password box: content reads as nothing or the mask",
          text_of(entry) in ("", "***"), repr(text_of(entry)))
    press(find(box, Role.PUSH_BUTTON, "OK"))
    wait_for("password box closed", lambda: window(app, Role.DIALOG, PASSWORD_TITLE) is None)


def open_lab_window(app, main):
    press(find(main, Role.PUSH_BUTTON, "Лабораторная работа"))
    return wait_for("lab work window", lambda: window(app, Role.DIALOG, LAB_TITLE))


def start_run(lab):
    """Starts an accelerated run at 300 K with a catalyst and the first order,
    as a student sets it up; returns the listener that hears the readings' news."""
    temperature = find(lab, Role.TEXT, "Температура опыта")
    Atspi.EditableText.set_text_contents(temperature, "300")
    for role, name in ((Role.RADIO_BUTTON, "Введен катализатор"), (Role.RADIO_BUTTON, "первый"),
                       (Role.CHECK_BOX, "Ускорить выполнение л/р?")):
        node = find(lab, role, name)
        press(node)
        wait_for(f"{name} checked", lambda node=node: node.get_state_set().contains(State.CHECKED))
    news = NameChanges(Role.NOTIFICATION)
    press(find(lab, Role.PUSH_BUTTON, "Начать"))
    return news


def end_program(process):
    """Ends the program as a desktop does, by SIGTERM, checks that it ends in
    order, and returns the drive's exit status for every check made."""
    process.send_signal(signal.SIGTERM)
    status = process.wait(timeout=20)
    check("program ends in order on SIGTERM", status == 0, f"exit status {status}")
    print(f"{len(failures)} failed" if failures else "all passed")
    return 1 if failures else 0


def read_lab_window(app, main):
    lab = open_lab_window(app, main)
    check_table("lab window", lab, LAB_WINDOW)
    news = start_run(lab)

    # The gauge tells the time in the label's words, and offers no value
    # that a screen reader would turn into a percentage.
    gauge = find(lab, Role.PROGRESS_BAR, "Текущее время 0 c.")
    check("gauge: no value interface", "Value" not in gauge.get_interfaces(),
          str(gauge.get_interfaces()))
    wait_for("a run well under way", lambda: int(gauge.get_name().split()[2]) >= 10)

    # A tick may fall between two reads: read until the name holds still.
    for _ in range(20):
        spoken = gauge.get_name()
        label = find(lab, Role.LABEL, spoken)
        if gauge.get_name() == spoken:
            break
    seconds = int(spoken.split()[2])
    check("gauge: time mid-run", 10 <= seconds < 300, spoken)
    check("time label: reads the time", label is not None, f"{seconds} s")

    # Each reading's news comes as a name change of the unseen notification.
    record = find(lab, Role.PUSH_BUTTON, "Занести")
    wait_for("record button enabled", lambda: record.get_state_set().contains(State.SENSITIVE))
    for reading in (1, 2):
        press(record)
        prefix = f"Показание {reading}: t = "
        check(f"news of reading {reading} told as a name change",
              arrived_within(lambda: any(n.startswith(prefix) for n in news.names), 5.0),
              repr(news.names))


def main():
    process, app, main_window = start_program([sys.argv[1]])
    try:
        read_main_window(main_window)
        read_password_box(app, main_window)
        read_lab_window(app, main_window)
    finally:
        status = end_program(process)
    return status


if __name__ == "__main__":
    sys.exit(main())
