// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The catchable signals whose default action ends the process (with a core
// dump or without), for handlers that must tidy up before it goes: the
// terminal's echo, a half-written file.

#include <csignal>
#include <vector>

namespace kinetics {

inline std::vector<int> EndingSignals() {
  std::vector<int> numbers{SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT,
                           SIGBUS,  SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGPIPE,
                           SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM,
                           SIGPROF, SIGPOLL, SIGPWR,    SIGSYS};
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) {
    numbers.push_back(number);
  }
  return numbers;
}

// The catchable signals whose default action stops the process.
inline constexpr int StoppingSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

} // namespace kinetics
