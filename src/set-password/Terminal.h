// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The teacher's side of the tool: a prompt on the terminal with its echo off,
// and reading a password line from the terminal or a pipe. The echo comes back
// on every way out: a normal return, and every catchable signal that ends or
// stops the process (a stop gives it back while stopped and turns it off again,
// with the prompt repeated, on continuing).

#include "password/Secret.h"

namespace kinetics {

enum class LineRead { Complete, TooLong, Failed };

// Reads one line into `line`, without its end (LF, or CR LF), and at most
// Secret::MaxBytes + 1 bytes: a longer line is TooLong and the rest is left
// unread. The end of the input ends the line too.
LineRead ReadSecretLine(int fd, Secret& line);

class QuietTerminal {
public:
  explicit QuietTerminal(int fd);
  ~QuietTerminal();
  QuietTerminal(const QuietTerminal&) = delete;
  QuietTerminal& operator=(const QuietTerminal&) = delete;

  // Shows `text` on standard error; it is shown again after a stop. `text`
  // must outlive the prompt.
  void Prompt(const char* text);
};

} // namespace kinetics
