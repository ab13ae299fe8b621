# SPDX-License-Identifier: GPL-3.0-or-later
"""The journal as the shipped program keeps it, driven over AT-SPI on a
virtual screen. Usage: on_screen.py SCENARIO PROGRAM, with XDG_STATE_HOME
naming a fresh folder (tests/journal/run-on-screen sets it all up).

  kill      three runs, SIGKILL in the middle of the third; started again,
            "Да" brings every shown reading back into the log window
  broken    for each kind of unreadable journal: one message, the file kept
            aside, and the lab work goes on and is kept; a newer version's
            journal: one message, the file left as it was
  readonly  the state folder is read-only: one message, the work goes on
  full      the file system fills up in the middle of a run: one message
            after the reading it could not keep, and the work goes on
  held      another connection holds the write lock while readings are
            taken: one message that the journal cannot keep up; let go,
            every reading shown is written before a SIGKILL
  copies    a second copy started while the first runs is offered nothing;
            killed, each copy's work is offered on its own, the last
            changed first
"""

import glob
import os
import random
import signal
import sqlite3
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "atspi"))
from read_windows import (Atspi, Role, State, check, click_centre, descendants,  # noqa: E402
                          failures, find, press, start_program, wait_for, window, xdotool,
                          LAB_TITLE)

BOX_TITLE = "Kinetics"
# The informative text under the question to continue, read after it.
NO_MEANS = "«Нет» — начать новую работу; прежняя останется в журнале."
LOG_TITLE = "Журнал опытов"
STATE = os.path.join(os.environ["XDG_STATE_HOME"], "kinetics")
JOURNAL = os.path.join(STATE, "journal.db")


class Program:
    def __init__(self, path):
        self.process, self.app, self.main = start_program([path])

    def box(self, seconds=5.0):
        """The message box or question shown now, if one is within `seconds`."""
        try:
            return wait_for("a message box", lambda: self.shown_box(), seconds)
        except SystemExit:
            return None

    def shown_box(self):
        for index in range(self.app.get_child_count()):
            child = self.app.get_child_at_index(index)
            if (child is not None and child.get_name() == BOX_TITLE
                    and child.get_state_set().contains(State.SHOWING)):
                return child
        return None

    def box_text(self, box):
        return " ".join(n.get_name() for n in descendants(box)
                        if n.get_role() == Role.LABEL and n.get_name())

    def answer(self, box, button):
        press(find(box, Role.PUSH_BUTTON, button))
        wait_for("the box closed", lambda: self.shown_box() is None)

    def open_lab(self):
        press(find(self.main, Role.PUSH_BUTTON, "Лабораторная работа"))
        return Lab(wait_for("lab window", lambda: window(self.app, Role.DIALOG, LAB_TITLE)))

    def end(self, how=signal.SIGTERM):
        self.process.send_signal(how)
        return self.process.wait(timeout=20)


class Lab:
    def __init__(self, node):
        self.node = node
        # The gauge tells the elapsed time in the time label's words.
        self.gauge = find(node, Role.PROGRESS_BAR, "Текущее время 0 c.")
        self.table = find(node, Role.TABLE, "Результат работы")

    def start(self, temperature):
        Atspi.EditableText.set_text_contents(find(self.node, Role.TEXT, "Температура опыта"),
                                             temperature)
        for role, name in ((Role.RADIO_BUTTON, "Введен катализатор"),
                           (Role.RADIO_BUTTON, "первый"),
                           (Role.CHECK_BOX, "Ускорить выполнение л/р?")):
            node = find(self.node, role, name)
            if not node.get_state_set().contains(State.CHECKED):
                press(node)
                wait_for(f"{name} checked",
                         lambda node=node: node.get_state_set().contains(State.CHECKED))
        press(find(self.node, Role.PUSH_BUTTON, "Начать"))

    def seconds(self):
        return int(self.gauge.get_name().split()[2])

    def record(self, row):
        """Takes a reading a few seconds on, and answers the row as shown."""
        after = self.seconds() + 3
        wait_for("time going on", lambda: self.seconds() >= after)
        press(find(self.node, Role.PUSH_BUTTON, "Занести"))
        return wait_for(f"reading {row} shown", lambda: self.row(row)[0] and self.row(row))

    def row(self, row):
        return tuple(Atspi.Table.get_accessible_at(self.table, row, column).get_name()
                     for column in (1, 2))

    def reset(self):
        press(find(self.node, Role.PUSH_BUTTON, "Сбросить"))
        wait_for("table emptied", lambda: not self.row(1)[0])


def grid_rows(table, columns, first=1):
    """The rows' texts in `columns`; a readings grid's first row is its header."""
    rows = []
    for row in range(first, Atspi.Table.get_n_rows(table)):
        rows.append(tuple(Atspi.Table.get_accessible_at(table, row, column).get_name()
                          for column in columns))
    return rows


def filled_rows(readings):
    return [row for row in grid_rows(readings, (1, 2)) if row[0]]


def kill(program_path):
    program = Program(program_path)
    check("kill: nothing asked in a new journal", program.box(1.0) is None)
    lab = program.open_lab()
    shown = []
    for run, readings in enumerate((2, 1, 2)):
        lab.start(str(300 + 10 * run))
        shown.append([lab.record(row) for row in range(1, readings + 1)])
        if run < 2:
            lab.reset()
    program.end(signal.SIGKILL)  # in the middle of the third run

    program = Program(program_path)
    box = program.box()
    text = program.box_text(box) if box else ""
    check("kill: asked once to continue", "Продолжить работу, начатую в" in text
          and text.endswith("(3 опыта)? " + NO_MEANS), repr(text))
    if box:
        program.answer(box, "Да")
    check("kill: asked no more", program.box(1.0) is None)
    lab = program.open_lab()
    check("kill: the lab window starts empty", not lab.row(1)[0])
    xdotool("key", "ctrl+j")
    log = wait_for("log window", lambda: window(program.app, Role.DIALOG, LOG_TITLE))
    runs = find(log, Role.TABLE, "Опыты")
    readings = find(log, Role.TABLE, "Показания выбранного опыта")
    listed = grid_rows(runs, (0, 5), first=0)
    check("kill: every run back, each ended", listed == [("1", "2"), ("2", "1"), ("3", "2")],
          str(listed))
    for number, run in enumerate(shown):
        click_centre(Atspi.Table.get_accessible_at(runs, number, 0))
        try:
            wait_for(f"run {number + 1} selected",
                     lambda run=run: filled_rows(readings) == run, seconds=3)
        except SystemExit:
            pass
        got = filled_rows(readings)
        check(f"kill: run {number + 1}'s readings as they were shown", got == run,
              f"shown {run}, back {got}")
    program.end()


def held(program_path):
    program = Program(program_path)
    lab = program.open_lab()
    lab.start("300")
    shown = [lab.record(1)]
    other = sqlite3.connect(JOURNAL, isolation_level=None)
    other.execute("BEGIN IMMEDIATE")
    shown += [lab.record(row) for row in (2, 3, 4)]
    box = program.box(10.0)
    text = program.box_text(box) if box else ""
    check("held: says the journal cannot keep up",
          text.startswith("Журнал не успевает записывать работу"), repr(text))
    other.execute("ROLLBACK")
    other.close()
    if box:
        program.answer(box, "OK")

    def written():
        with sqlite3.connect(f"file:{JOURNAL}?mode=ro", uri=True) as db:
            return db.execute("SELECT time_text, concentration_text FROM reading "
                              "ORDER BY row").fetchall()
    try:
        wait_for("the readings written", lambda: len(written()) == len(shown), seconds=5)
    except SystemExit:
        pass
    check("held: said once", program.box(1.0) is None)
    program.end(signal.SIGKILL)
    got = [tuple(row) for row in written()]
    check("held: every reading shown is in the journal", got == shown, f"shown {shown}, kept {got}")


def make_journal(program_path, spoil):
    """A journal of the program's own with one reading, then spoilt."""
    program = Program(program_path)
    lab = program.open_lab()
    lab.start("300")
    lab.record(1)
    program.end()
    spoil()


def truncated():
    size = os.path.getsize(JOURNAL)
    with open(JOURNAL, "r+b") as journal:
        journal.truncate(size // 2)


def random_bytes():
    with open(JOURNAL, "wb") as journal:
        journal.write(random.Random(23).randbytes(8192))


def another_programs():
    os.remove(JOURNAL)
    with sqlite3.connect(JOURNAL) as db:
        db.execute("CREATE TABLE notes (text TEXT)")
        db.execute("INSERT INTO notes VALUES ('a shopping list')")


def newer_schema():
    db = sqlite3.connect(JOURNAL)
    db.execute("PRAGMA user_version = 3")
    db.close()  # the last connection: its log goes into the file


def works_on(program, what, lab=None):
    lab = lab or program.open_lab()
    lab.start("320")
    first = lab.record(1)
    check(f"{what}: a reading is shown", bool(first[0]), str(first))
    return lab


def broken(program_path):
    for name, spoil in (("truncated", truncated), ("random bytes", random_bytes),
                        ("another program's file", another_programs)):
        for path in glob.glob(os.path.join(STATE, "*")):
            os.remove(path)
        make_journal(program_path, spoil)
        program = Program(program_path)
        box = program.box()
        text = program.box_text(box) if box else ""
        check(f"broken, {name}: says the earlier work could not be read, and where it is",
              text.startswith("Прежнюю работу прочитать не удалось; её файл сохранён как "
                              + os.path.join(STATE, "journal-broken-")), repr(text))
        if box:
            program.answer(box, "OK")
        check(f"broken, {name}: said once, and nothing asked", program.box(1.0) is None)
        check(f"broken, {name}: the file is kept aside",
              len(glob.glob(os.path.join(STATE, "journal-broken-*.db"))) == 1)
        works_on(program, f"broken, {name}")
        program.end()
        with sqlite3.connect(f"file:{JOURNAL}?mode=ro", uri=True) as db:
            kept = db.execute("SELECT count(*) FROM reading").fetchone()[0]
        check(f"broken, {name}: the new journal keeps the work", kept == 1, str(kept))
    newer(program_path)


def newer(program_path):
    """A newer version's journal is said once, left as it is, and the work
    goes on without it."""
    for path in glob.glob(os.path.join(STATE, "*")):
        os.remove(path)
    make_journal(program_path, newer_schema)
    with open(JOURNAL, "rb") as journal:
        before = journal.read()
    program = Program(program_path)
    box = program.box()
    text = program.box_text(box) if box else ""
    check("newer schema: says a newer version keeps the journal",
          text.startswith("Журнал записан более новой версией программы"), repr(text))
    if box:
        program.answer(box, "OK")
    check("newer schema: said once, and nothing asked", program.box(1.0) is None)
    works_on(program, "newer schema")
    program.end()
    check("newer schema: nothing kept aside",
          not glob.glob(os.path.join(STATE, "journal-broken-*")))
    with open(JOURNAL, "rb") as journal:
        check("newer schema: the file as it was", journal.read() == before)


def readonly(program_path):
    program = Program(program_path)
    box = program.box()
    text = program.box_text(box) if box else ""
    check("read-only: says the work will not be kept",
          text == f"Работа не будет сохранена на диске: в папку {STATE} записать не удаётся.",
          repr(text))
    if box:
        program.answer(box, "OK")
    lab = works_on(program, "read-only")
    lab.record(2)
    check("read-only: said once", program.box(1.0) is None)
    check("read-only: the program ends in order", program.end() == 0)


def full(program_path):
    program = Program(program_path)
    check("full: nothing said while there is room", program.box(1.0) is None)
    lab = works_on(program, "full")
    # Fill the file system to the last byte.
    filler = os.open(os.path.join(os.environ["XDG_STATE_HOME"], "filler"),
                     os.O_WRONLY | os.O_CREAT, 0o600)
    try:
        while os.write(filler, b"\0" * 4096) > 0:
            pass
    except OSError:
        pass
    os.close(filler)
    second = lab.record(2)
    box = program.box()
    text = program.box_text(box) if box else ""
    check("full: the reading is shown", bool(second[0]), str(second))
    check("full: says the work will not be kept",
          text == f"Работа не будет сохранена на диске: в папку {STATE} записать не удаётся.",
          repr(text))
    if box:
        program.answer(box, "OK")
    third = lab.record(3)
    check("full: the run goes on", bool(third[0]), str(third))
    check("full: said once", program.box(1.0) is None)
    check("full: the program ends in order", program.end() == 0)


def question(program):
    box = program.box()
    text = program.box_text(box) if box else ""
    if box:
        program.answer(box, "Да")
    return text


def copies(program_path):
    first = Program(program_path)
    lab = first.open_lab()
    lab.start("300")
    lab.record(1)
    lab.reset()
    lab.start("305")
    lab.record(1)
    second = Program(program_path)
    check("copies: the second copy is offered nothing while the first runs",
          second.box(1.0) is None)
    lab = second.open_lab()
    lab.start("350")
    lab.record(1)
    first.end(signal.SIGKILL)
    second.end(signal.SIGKILL)

    third = Program(program_path)
    text = question(third)
    check("copies: the last changed work is offered first", text.endswith("(1 опыт)? " + NO_MEANS),
          repr(text))
    fourth = Program(program_path)
    text = question(fourth)
    check("copies: the other is offered to the next copy", text.endswith("(2 опыта)? " + NO_MEANS),
          repr(text))
    fourth.end()
    third.end()
    with sqlite3.connect(f"file:{JOURNAL}?mode=ro", uri=True) as db:
        works = db.execute("SELECT count(*) FROM work WHERE archived = 0 AND id IN "
                           "(SELECT work FROM reading)").fetchone()[0]
    check("copies: both works kept, neither archived", works == 2, str(works))


def main():
    scenario, program = sys.argv[1], sys.argv[2]
    {"kill": kill, "broken": broken, "readonly": readonly, "full": full,
     "held": held, "copies": copies}[scenario](program)
    print(f"{len(failures)} failed" if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
