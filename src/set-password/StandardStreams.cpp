// SPDX-License-Identifier: GPL-3.0-or-later
#include "set-password/StandardStreams.h"

#include "password/ToolText.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace kinetics {
namespace {

// Puts /dev/null in place of closed standard streams and remembers which outputs were closed.
// RepairStandardStreams has to run before any file is opened and before WrittenWhole, which relies
// on the two flags it sets.
bool g_outputWasClosed = false;
bool g_errorWasClosed = false;

} // namespace

void RepairStandardStreams() {
  // Ascending order matters: open takes the lowest free number, so each closed stream gets its own
  // number back.
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
      g_outputWasClosed = g_outputWasClosed || fd == STDOUT_FILENO;
      g_errorWasClosed = g_errorWasClosed || fd == STDERR_FILENO;
    }
  }
}

bool StandardOutputWasClosed() { return g_outputWasClosed; }

void Say(std::FILE* stream, const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), stream);
  std::fflush(stream);
}

bool WrittenWhole(std::FILE* stream, const char* bytes, std::size_t size) {
  if ((stream == stdout && g_outputWasClosed) || (stream == stderr && g_errorWasClosed)) {
    errno = EBADF;
    return false;
  }
  // The flush is part of the test, since a full disk may show only when the buffer is written out.
  return std::fwrite(bytes, 1, size, stream) == size && std::fputc('\n', stream) != EOF &&
         std::fflush(stream) == 0;
}

bool DrawnPasswordWritten(std::FILE* stream, const char* bytes, std::size_t size) {
  if (::isatty(::fileno(stream)) == 1) {
    std::fputs(ToolText::tr("New password (write it down): ").toLocal8Bit().constData(), stream);
  }
  return WrittenWhole(stream, bytes, size);
}

} // namespace kinetics
