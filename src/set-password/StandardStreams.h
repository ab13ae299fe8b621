// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The tool's standard streams: put back when it was started without them, and
// written so that a closed or full one is noticed.

#include <QString>

#include <cstddef>
#include <cstdio>

namespace kinetics {

// Opens /dev/null on each of the three that is closed, so that no file the
// tool opens takes its number; remembers that standard output or error was.
void RepairStandardStreams();
bool StandardOutputWasClosed();

// `text` in the locale's encoding, flushed.
void Say(std::FILE* stream, const QString& text);

// The bytes and a newline on `stream`, flushed. A stream that was closed at
// start writes into /dev/null, which would seem to succeed: it fails as the
// closed stream it is, with errno EBADF.
bool WrittenWhole(std::FILE* stream, const char* bytes, std::size_t size);

// A drawn password on `stream` as WrittenWhole writes it; at a terminal after
// a label, so that a teacher sees what to write down, in a pipe bare, so that
// a script reads the password alone.
bool DrawnPasswordWritten(std::FILE* stream, const char* bytes, std::size_t size);

} // namespace kinetics
