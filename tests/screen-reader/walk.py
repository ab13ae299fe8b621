# SPDX-License-Identifier: GPL-3.0-or-later
"""A whole lab work by keyboard alone, heard through a real screen reader.

Started by `run` inside private namespaces, a virtual screen and a D-Bus
session: brings up the window manager, the speech server and the reader,
starts the program, presses one key after another and waits, for each step,
until the reader has spoken what the step expects. The reader's debug log
(its "SPEECH OUTPUT" lines) is the witness; the speech server's utterance file
is kept beside it for a failure's report.
"""

import os
import re
import subprocess
import sys
import time

WORK = os.environ["KINETICS_SCREEN_READER_WORK"]
PROGRAM = sys.argv[1]
ORCA_LOG = os.path.join(WORK, "orca-debug.txt")
SPOKEN = os.path.join(WORK, "spoken.txt")
# Generous: a loaded CI host may be slow, and a wait ends as soon as the words come.
STEP_TIMEOUT = float(os.environ.get("KINETICS_SCREEN_READER_TIMEOUT", "30"))
EXPLORE = bool(os.environ.get("KINETICS_SCREEN_READER_EXPLORE"))

SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)'(?: ?\{[^{}]*\})?$")

children = []


def start(name, command, **kwargs):
    log = open(os.path.join(WORK, name + ".log"), "w")
    child = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT, **kwargs)
    children.append(child)
    return child


def wait_until(what, condition, timeout=STEP_TIMEOUT):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.05)
    fail("timed out waiting for " + what)


class Reader:
    """The reader's speech, read from its debug log as it grows."""

    def __init__(self):
        self.heard = []
        self.offset = 0
        self.partial = ""

    def poll(self):
        try:
            with open(ORCA_LOG, encoding="utf-8", errors="replace") as log:
                log.seek(self.offset)
                chunk = log.read()
                self.offset = log.tell()
        except FileNotFoundError:
            return
        lines = (self.partial + chunk).split("\n")
        self.partial = lines.pop()
        for line in lines:
            match = SPEECH.search(line)
            if match and match.group(1).strip():
                self.heard.append(match.group(1))

    def mark(self):
        self.poll()
        return len(self.heard)

    def since(self, mark):
        self.poll()
        return self.heard[mark:]


reader = Reader()


def fail(message):
    print("screen-reader: " + message, file=sys.stderr)
    print("screen-reader: the reader said, last first:", file=sys.stderr)
    for line in reversed(reader.since(0)[-40:]):
        print("    " + line, file=sys.stderr)
    sys.exit(1)


def key(*names):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *names], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "120", text], check=True)


def hear(step, expected, mark, absent=()):
    """Waits until every phrase of `expected` has been spoken since `mark`;
    then no utterance may match a pattern of `absent`. A phrase "once:X" must
    be in exactly one utterance; a compiled pattern must match one."""

    expected = [p() if callable(p) else p for p in expected]

    def count(phrase):
        if isinstance(phrase, re.Pattern):
            return sum(bool(phrase.search(said)) for said in reader.since(mark))
        return sum(phrase in said for said in reader.since(mark))

    def once(phrase):
        return isinstance(phrase, str) and phrase.startswith("once:")

    def heard_all():
        return all(count(p[5:]) >= 1 if once(p) else count(p) >= 1 for p in expected)

    if EXPLORE:
        time.sleep(2.5)
        print("%-40s %s" % (step, " | ".join(reader.since(mark))))
        return
    deadline = time.monotonic() + STEP_TIMEOUT
    while not heard_all():
        if time.monotonic() > deadline:
            fail("%s: expected %r, heard %r" % (step, expected, reader.since(mark)))
        time.sleep(0.05)
    for phrase in expected:
        if once(phrase) and count(phrase[5:]) != 1:
            fail("%s: %r spoken %d times: %r"
                 % (step, phrase[5:], count(phrase[5:]), reader.since(mark)))
    for pattern in absent:
        for said in reader.since(mark):
            if re.search(pattern, said):
                fail("%s: %r was spoken: %r" % (step, pattern, said))


def bring_up_desktop():
    subprocess.run(
        ["gsettings", "set", "org.gnome.desktop.interface", "toolkit-accessibility", "true"],
        check=True)
    start("openbox", ["openbox", "--sm-disable"])
    socket = os.path.join(WORK, "speechd.sock")
    start("speech-dispatcher",
          ["speech-dispatcher", "--run-single", "--timeout", "0",
           "--config-dir", os.path.join(WORK, "speech"),
           "--communication-method", "unix_socket", "--socket-path", socket,
           "--log-dir", WORK, "--pid-file", os.path.join(WORK, "speechd.pid")])
    wait_until("the speech server", lambda: os.path.exists(socket))
    os.environ["SPEECHD_ADDRESS"] = "unix_socket:" + socket
    start("orca", [sys.executable, os.path.join(os.path.dirname(__file__), "orca-lines.py"),
                   ORCA_LOG, "--user-prefs", os.path.join(WORK, "orca"),
                   "--debug", "--debug-file", ORCA_LOG])
    # The reader is ready once it speaks its greeting.
    mark = 0
    wait_until("the screen reader", lambda: reader.since(mark))


def start_program():
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    return start("kinetics", [PROGRAM], env=environment)


def main():
    bring_up_desktop()
    mark = reader.mark()
    program = start_program()
    hear("main window", ["Лабораторные работы по химии"], mark)
    for step, keys, expected, absent in STEPS:
        mark = reader.mark()
        for k in keys:
            if k.startswith("type:"):
                type_text(k[5:])
            else:
                key(k)
        hear(step, expected, mark, absent)
        if program.poll() is not None:
            fail("%s: the program ended with %s" % (step, program.returncode))
    # The hand-in left its two files under one name, and nothing else.
    handed_in = sorted(os.listdir(HAND_IN))
    if (len(handed_in) != 2 or not handed_in[0].endswith(".kinetics.json")
            or handed_in[1] != handed_in[0][:-len(".kinetics.json")] + ".pdf"):
        fail("the hand-in folder holds %r" % handed_in)
    print("screen-reader: %d steps heard as expected" % len(STEPS))


READING = re.compile(r"Показание (\d): t = (\d+) c, C = (\d[.,]\d{11}E[+-]\d{2,3})")


def concentration(row):
    """The concentration of reading `row` as the reader spoke it; a table's row
    is read to its last cell, so a step that waits for it waits for the whole
    row, not for a number that an earlier cell may hold too."""

    def spoken():
        for said in reader.since(0):
            match = READING.search(said)
            if match and int(match.group(1)) == row:
                return match.group(3)
        fail("reading %d was never spoken" % row)

    return spoken


# The gauge during a run: some seconds on.
ELAPSED = re.compile(r"Текущее время [1-9]\d* c\.")


# The teacher's hand-in folder, which `run` named in the private settings.
HAND_IN = os.environ["KINETICS_SCREEN_READER_HAND_IN"]

# The teacher's password, which `run` set in the private settings.
PASSWORD = os.environ["KINETICS_SCREEN_READER_PASSWORD"]
# A typed character spoken alone, or two of them together: the text so far.
LEAKS = (r"^\s*[A-Da-d1-4]\s*$", r"(?i)a1|1b|b2|2c|c3|3d|d4")

# (step, keys, phrases that must be spoken, patterns that no utterance may match)
STEPS = [
    ("open the lab work", ["space"],
     ["Лабораторная работа №1 dialog", "Температура опыта"], ()),
    ("type the temperature", ["type:300"], ["3", "0"], ()),
    ("Tab to Начать", ["Tab"], ["Начать push button"], ()),
    # "Занести" waits for a run: Tab passes it by.
    ("Tab to Сбросить", ["Tab"], ["Сбросить push button"], ()),
    ("Tab to the speed-up box", ["Tab"], ["Ускорить выполнение л/р? check box not checked"], ()),
    ("speed up", ["space"], ["checked"], ()),
    # The gauge tells the time, not a percentage.
    ("Tab to the gauge", ["Tab"], ["Текущее время 0 c."], (r"(?i)percent|%",)),
    # A group with nothing chosen is one Tab stop; its name is spoken once.
    ("Tab to the catalyst group", ["Tab"],
     ["once:Катализатор", "Без катализатора", "not selected radio button"], ()),
    ("Down to the catalyst", ["Down"], ["Введен катализатор"], ()),
    ("choose the catalyst", ["space"], ["selected"], ()),
    ("Tab to the order group", ["Tab"], ["once:Порядок реакции", "случайный"], ()),
    ("Up to the second order", ["Up"], ["второй", "selected radio button"], ()),
    ("back to Начать", ["shift+Tab"] * 5, ["Начать push button"], ()),
    # The start disables "Начать", and the focus goes on to "Занести".
    ("start", ["space"], ["Занести push button"], ()),
    # Past "Сбросить"; the speed-up box is disabled during the run.
    ("Tab to the gauge during the run", ["Tab", "Tab"], [ELAPSED], (r"(?i)percent|%",)),
    ("where am I on the gauge", ["KP_Enter"], [ELAPSED], (r"(?i)percent|%",)),
    ("back to Занести", ["shift+Tab"] * 2, ["Занести push button"], (r"(?i)percent|%",)),
    ("reading 1", ["space"], ["notification Показание 1: t = ", ", C = "], ()),
    ("reading 2", ["space"], ["notification Показание 2: t = "], ()),
    ("reading 3", ["space"], ["notification Показание 3: t = "], ()),
    ("reading 4", ["space"], ["notification Показание 4: t = "], ()),
    ("reading 5 and the end", ["space"],
     ["notification Показание 5: t = ", "Опыт закончен: записано пять показаний"], ()),
    ("the menu by Shift+F10", ["shift+F10"], ["Копировать показания"], ()),
    ("copy the readings", ["Return"],
     ["notification Показания скопированы в буфер обмена"], ()),
    ("the menu, to the log", ["shift+F10", "Down"], ["Журнал опытов..."], ()),
    # The window's title is its name; the caption of its lower table is not
    # read as the window's own text.
    ("open the log", ["Return"], ["Журнал опытов dialog", "Опыты"],
     (r"^Показания выбранного опыта:$",)),
    # The current cell's row, its number first; then a cell with its column's header.
    ("Tab to the readings", ["Tab"],
     ["Показания выбранного опыта", "table with 6 rows 3 columns", "1.", concentration(1)], ()),
    ("down a row", ["Down"], ["2.", concentration(2)], ()),
    ("a reading's cell", ["Right"],
     [lambda: "C,[моль/л] column header " + concentration(2)()], ()),
    ("back to the lab work", ["Escape"], ["Лабораторная работа №1 dialog"], ()),
    ("the menu, to the check", ["shift+F10", "Down", "Down", "Down"],
     ["Проверить расчёт..."], ()),
    ("open the check", ["Return"],
     ["Проверка расчёта dialog", "Опыт:", "notification опыт 1, T = 300"], ()),
    ("Tab to the order", ["Tab"], ["once:Порядок реакции", "первый"], ()),
    # The k box says its name, which names k's unit once the order is chosen.
    ("Tab to k with no order", ["Tab"], [re.compile(r"^notification k\.?$")], ()),
    ("back to the order", ["shift+Tab"], ["первый"], ()),
    ("choose the second order", ["Down", "space"], ["второй", "selected"], ()),
    ("Tab to k", ["Tab"], ["notification k, л/(моль·c)"], ()),
    ("type k", ["type:1"], ["1"], ()),
    ("Tab to Проверить k", ["Tab"], ["Проверить k push button"], ()),
    ("check k", ["space"],
     ["notification Неверно: порядок или k не совпадают. Осталось попыток: 2"], ()),
    ("back to the lab work", ["Escape"], ["Лабораторная работа №1 dialog"], ()),
    # The plot stepped through by keyboard, each point spoken in its view's value.
    ("open the plot", ["ctrl+g"], ["График: опыт 1 dialog"], ()),
    ("Tab to the plot", ["Tab"],
     ["График chart", "Home и End переходят по точкам", "P проигрывает точки звуком"], ()),
    ("the first point", ["Right"], ["notification Точка 1 из 5, опыт 1: t = ", ", C = "], ()),
    ("the last point", ["End"], ["notification Точка 5 из 5, опыт 1: t = "], ()),
    ("back to the views", ["shift+Tab"], ["C от t"], ()),
    ("the ln C view", ["Right"], ["ln C от t"], ()),
    ("Tab to the plot again", ["Tab"], ["График chart"], ()),
    ("a step back keeps the place", ["Left"],
     ["notification Точка 4 из 5, опыт 1: t = ", ", ln C = "], ()),
    # `run` points the sound at a server that is not there.
    ("listen without sound", ["p"],
     ["notification Звук недоступен: нет устройства вывода звука"], ()),
    ("close the plot", ["Escape"], ["Лабораторная работа №1 dialog"], ()),
    # The hand-in: the student's line, once a session, then the answers.
    ("hand in by Ctrl+H", ["ctrl+h"], ["Протокол dialog", "Фамилия, имя, группа: text"], ()),
    ("type the student's line", ["type:Ivanov Ivan, 10B"], ["B"], ()),
    # Each run's list is named by the run's conditions; its item comes as news.
    ("to the hand-in window", ["Return"],
     ["Сдать работу dialog", "Опыт 1: 300 K, Введен катализатор, второй combo box",
      "notification порядок не указан"], ()),
    ("choose the first order", ["Down"], ["notification первый"], ()),
    ("Tab to k", ["Tab"], ["notification k, опыт 1"], ()),
    ("type k", ["type:0.012"], ["2"], ()),
    ("back to the order", ["shift+Tab"], ["combo box", "notification первый"], ()),
    ("Tab past k to Сдать", ["Tab", "Tab"], ["Сдать push button"], ()),
    ("hand in", ["space"], [lambda: "notification Работа сдана: " + HAND_IN,
                            lambda: "Kinetics dialog Работа сдана: " + HAND_IN], ()),
    ("close the message", ["Return"], ["Лабораторная работа №1 dialog"], ()),
    ("close the lab work", ["alt+F4"], ["Лабораторные работы по химии frame"], ()),
    ("the picture's menu by Shift+F10", ["shift+F10"], ["Enter password..."], ()),
    ("open the password box", ["Return"],
     ["Enter password... dialog", "Ввести пароль: password text"], ()),
    # Typed in lower case, shown in capitals, spoken as neither.
    ("type the password", ["type:" + PASSWORD.lower()], ["*"], LEAKS),
    ("close the password box", ["Return"], ["Лабораторные работы по химии frame"], LEAKS),
    ("the menu, to the answers", ["shift+F10", "Down"], ["Посмотреть ответы"], ()),
    ("open the answers", ["Return"], ["Ответы к ЛР"], ()),
]

if __name__ == "__main__":
    try:
        main()
    finally:
        for child in reversed(children):
            child.terminate()
        for child in children:
            try:
                child.wait(timeout=5)
            except subprocess.TimeoutExpired:
                child.kill()
