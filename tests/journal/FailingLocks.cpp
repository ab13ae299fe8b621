// SPDX-License-Identifier: GPL-3.0-or-later
#include "FailingLocks.h"

#include <dlfcn.h>
#include <fcntl.h>

#include <cerrno>
#include <cstdarg>

namespace {

int g_lockError = 0; // 0: every call goes to the C library

} // namespace

FailingLocks::FailingLocks(int error) { g_lockError = error; }
FailingLocks::~FailingLocks() { g_lockError = 0; }

// The C library reads fcntl's third argument as a pointer whatever the
// command, and so does this.
extern "C" int fcntl(int fd, int command, ...) {
  va_list arguments;
  va_start(arguments, command);
  void* argument = va_arg(arguments, void*);
  va_end(arguments);
  if (command == F_OFD_SETLK && g_lockError != 0) {
    errno = g_lockError;
    return -1;
  }
  using Call = int (*)(int, int, ...);
  static const Call next = reinterpret_cast<Call>(dlsym(RTLD_NEXT, "fcntl"));
  return next(fd, command, argument);
}
