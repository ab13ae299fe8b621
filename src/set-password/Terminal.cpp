// SPDX-License-Identifier: GPL-3.0-or-later
#include "set-password/Terminal.h"

#include "password/EndingSignals.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

namespace kinetics {
namespace {

// Shared with the signal handlers, which may only make async-signal-safe calls.
int g_terminal = -1;
termios g_savedMode{};
volatile std::sig_atomic_t g_echoOff = 0;
volatile std::sig_atomic_t g_quietWanted = 0;
const char* volatile g_prompt = nullptr;

void Say(const char* text) {
  std::size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t done = ::write(STDERR_FILENO, text, left);
    if (done < 0 && errno == EINTR) {
      continue;
    }
    if (done <= 0) {
      return;
    }
    text += done;
    left -= static_cast<std::size_t>(done);
  }
}

void RestoreEcho() {
  if (g_echoOff != 0) {
    ::tcsetattr(g_terminal, TCSAFLUSH, &g_savedMode);
    g_echoOff = 0;
  }
}

// Only while the process owns the terminal: in the background it would take
// the shell's echo away.
void TurnEchoOff() {
  const pid_t owner = ::tcgetpgrp(g_terminal);
  if (g_quietWanted == 0 || g_echoOff != 0 || (owner != -1 && owner != ::getpgrp())) {
    return;
  }
  if (::tcgetattr(g_terminal, &g_savedMode) != 0) {
    return;
  }
  termios quiet = g_savedMode;
  quiet.c_lflag &= ~tcflag_t{ECHO};
  quiet.c_lflag |= tcflag_t{ECHONL}; // Enter still moves to the next line
  if (::tcsetattr(g_terminal, TCSAFLUSH, &quiet) == 0) {
    g_echoOff = 1;
  }
}

extern "C" void RestoreAndDie(int number) {
  const int saved = errno;
  if (g_echoOff != 0) {
    RestoreEcho();
    Say("\n");
  }
  errno = saved;
  // SA_RESETHAND has put the default action back: the signal ends the process
  // once this handler returns.
  std::raise(number);
}

extern "C" void RestoreAndStop(int number);

void CatchStop(int number) {
  struct sigaction action {};
  action.sa_handler = RestoreAndStop;
  sigemptyset(&action.sa_mask);
  // The other stop signals wait, and so does SIGTTOU that tcsetattr would
  // raise in the background.
  for (const int stop : StoppingSignals) {
    sigaddset(&action.sa_mask, stop);
  }
  action.sa_flags = SA_RESTART;
  ::sigaction(number, &action, nullptr);
}

extern "C" void RestoreAndStop(int number) {
  const int saved = errno;
  const bool wasQuiet = g_echoOff != 0;
  RestoreEcho();
  if (wasQuiet) {
    Say("\n");
  }
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  ::sigaction(number, &standard, nullptr);
  sigset_t only{};
  sigemptyset(&only);
  sigaddset(&only, number);
  std::raise(number);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr); // the process stops here
  ::sigprocmask(SIG_BLOCK, &only, nullptr);
  // Continued. In the foreground the echo goes off again and the prompt is
  // shown again, however the stop came: a job put in the background and then
  // back in the foreground has its echo on until here.
  CatchStop(number);
  TurnEchoOff();
  if (g_echoOff != 0 && g_prompt != nullptr) {
    Say(g_prompt);
  }
  errno = saved;
}

} // namespace

LineRead ReadSecretLine(int fd, Secret& line) {
  line.Clear();
  for (;;) {
    const std::span<char> room = line.Room();
    if (room.empty()) {
      return LineRead::TooLong;
    }
    const ssize_t got = ::read(fd, room.data(), room.size());
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      return LineRead::Failed;
    }
    if (got == 0) {
      break;
    }
    const std::size_t before = line.size();
    line.Grow(static_cast<std::size_t>(got));
    const char* end = static_cast<const char*>(
        std::memchr(line.data() + before, '\n', static_cast<std::size_t>(got)));
    if (end != nullptr) {
      line.Truncate(static_cast<std::size_t>(end - line.data()));
      break;
    }
  }
  if (line.size() > Secret::MaxBytes) {
    return LineRead::TooLong;
  }
  if (line.size() > 0 && line.data()[line.size() - 1] == '\r') {
    line.Truncate(line.size() - 1);
  }
  return LineRead::Complete;
}

QuietTerminal::QuietTerminal(int fd) {
  g_terminal = fd;
  struct sigaction ending {};
  ending.sa_handler = RestoreAndDie;
  sigemptyset(&ending.sa_mask);
  ending.sa_flags = SA_RESETHAND;
  for (const int number : EndingSignals()) {
    ::sigaction(number, &ending, nullptr);
  }
  for (const int number : StoppingSignals) {
    CatchStop(number);
  }
  g_quietWanted = 1;
  TurnEchoOff();
}

QuietTerminal::~QuietTerminal() {
  g_quietWanted = 0;
  g_prompt = nullptr;
  RestoreEcho();
}

void QuietTerminal::Prompt(const char* text) {
  g_prompt = text;
  Say(text);
}

} // namespace kinetics
