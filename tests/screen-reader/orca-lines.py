# SPDX-License-Identifier: GPL-3.0-or-later
"""orca-lines.py LOG ARGUMENT...: starts the screen reader with ARGUMENTs and
its debug log LOG written line by line, so that a test reads each utterance
as soon as it is spoken; the reader itself opens the log block-buffered."""

import builtins
import runpy
import sys

log_path = sys.argv[1]
_open = builtins.open


def open_line_by_line(file, mode="r", buffering=-1, *args, **kwargs):
    if file == log_path and "w" in mode:
        buffering = 1
    return _open(file, mode, buffering, *args, **kwargs)


builtins.open = open_line_by_line
sys.argv = ["orca", *sys.argv[2:]]
runpy.run_path("/usr/bin/orca", run_name="__main__")
