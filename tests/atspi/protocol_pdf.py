# SPDX-License-Identifier: GPL-3.0-or-later
"""Saves a lab work's protocol as PDF as a student does: one run with one
reading, Ctrl+S in the lab window, the student's name, then the save dialog
pointed at PDF. The file must hold the name and the reading as the table
shows it (pdftotext reads it). Then Ctrl+P opens the print preview, which
the printing module draws, and Escape closes it with the program still up.
Usage: protocol_pdf.py PDF COMMAND [ARGUMENT]...

COMMAND starts the program and becomes it (exec), as for unlock.py; started
on a virtual X screen with a D-Bus session of its own.
"""

import os
import re
import subprocess
import sys

import read_windows as tree
from read_windows import Atspi, Role, State, check, find, press, wait_for, xdotool

STUDENT = "Иванов Иван, 10 Б"
NAME_TITLE = "Протокол"
SAVE_TITLE = "Сохранить протокол в PDF"
PREVIEW_TITLE = "Предварительный просмотр"


def focus(title, node):
    """Gives the window the keyboard, which no window manager gives back
    here when a dialog closes, and waits until it is active."""
    windows = wait_for(f"{title!r} on the screen", lambda: subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(title)}$"],
        capture_output=True, text=True).stdout.split())
    xdotool("windowfocus", "--sync", windows[0])
    wait_for(f"{title!r} active", lambda: node.get_state_set().contains(State.ACTIVE))


def default_button(dialog):
    # Named by Qt's own translation, which comes after the first paint.
    return next((node for node in tree.descendants(dialog)
                 if node.get_role() == Role.PUSH_BUTTON
                 and node.get_state_set().contains(State.IS_DEFAULT)), None)


def editable_texts(dialog):
    return [node for node in tree.descendants(dialog)
            if node.get_role() == Role.TEXT and node.get_state_set().contains(State.EDITABLE)]


def record_one_reading(app, main):
    """Starts a run and records one reading; returns its time and concentration texts."""
    lab = tree.open_lab_window(app, main)
    news = tree.start_run(lab)
    record = find(lab, Role.PUSH_BUTTON, "Занести")
    wait_for("record button enabled", lambda: record.get_state_set().contains(State.SENSITIVE))
    press(record)
    pattern = re.compile(r"^Показание 1: t = (\S+) c, C = (\S+)$")
    heard = wait_for("news of the reading",
                     lambda: next(filter(None, map(pattern.match, news.names)), None))
    return lab, heard.group(1), heard.group(2)


def save_pdf(app, lab, path):
    focus(tree.LAB_TITLE, lab)
    xdotool("key", "ctrl+s")
    asked = wait_for("student's name box", lambda: tree.window(app, Role.DIALOG, NAME_TITLE))
    entry = wait_for("name entry", lambda: next(iter(editable_texts(asked)), None))
    Atspi.EditableText.set_text_contents(entry, STUDENT)
    wait_for("name typed", lambda: tree.text_of(entry) == STUDENT)
    press(wait_for("name box's OK", lambda: default_button(asked)))

    dialog = wait_for("save dialog", lambda: tree.window(app, Role.DIALOG, SAVE_TITLE))
    # The file name box is the one holding the proposed name.
    name_box = wait_for("proposed file name", lambda: next(
        (node for node in editable_texts(dialog) if tree.text_of(node).startswith("Протокол ЛР1 ")),
        None))
    check("save dialog proposes the student's first word",
          tree.text_of(name_box).startswith("Протокол ЛР1 Иванов "), tree.text_of(name_box))
    Atspi.EditableText.set_text_contents(name_box, path)
    wait_for("path typed", lambda: tree.text_of(name_box) == path)
    press(wait_for("save button", lambda: default_button(dialog)))
    wait_for("save dialog closed", lambda: tree.window(app, Role.DIALOG, SAVE_TITLE) is None)


def check_pdf(path, time_text, concentration_text):
    wait_for(f"{path} written", lambda: os.path.isfile(path))
    # In the page's layout, so that a row of the readings' table is one line;
    # the plot's axis may go on after it.
    text = subprocess.run(["pdftotext", "-layout", "-enc", "UTF-8", path, "-"], check=True,
                          capture_output=True, text=True).stdout
    named = f"Фамилия, имя, группа: {STUDENT}" in text
    check("PDF holds the student's name", named, "" if named else repr(text[:300]))
    cells = rf"{re.escape(time_text)}\s+{re.escape(concentration_text)}"
    row = re.compile(rf"^\s*1\s+{cells}(\s|$)", re.MULTILINE)
    found = row.search(text) is not None
    check("PDF holds the reading as row 1", found,
          "" if found else f"t = {time_text}, C = {concentration_text} in\n{text}")


def open_preview(app, lab):
    focus(tree.LAB_TITLE, lab)
    xdotool("key", "ctrl+p")
    preview = wait_for("print preview", lambda: tree.window(app, Role.DIALOG, PREVIEW_TITLE),
                       seconds=20.0)
    focus(PREVIEW_TITLE, preview)
    check("the printing module opens the preview", True)
    xdotool("key", "Escape")
    wait_for("print preview closed", lambda: tree.window(app, Role.DIALOG, PREVIEW_TITLE) is None)
    wait_for("lab window back", lambda: tree.window(app, Role.DIALOG, tree.LAB_TITLE))


def main():
    path, command = os.path.abspath(sys.argv[1]), sys.argv[2:]
    process, app, main_window = tree.start_program(command)
    try:
        lab, time_text, concentration_text = record_one_reading(app, main_window)
        save_pdf(app, lab, path)
        check_pdf(path, time_text, concentration_text)
        open_preview(app, lab)
        check("program still up after the preview", process.poll() is None)
    finally:
        status = tree.end_program(process)
    return status


if __name__ == "__main__":
    sys.exit(main())
