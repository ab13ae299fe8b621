// SPDX-License-Identifier: GPL-3.0-or-later
#include "password/WritersLock.h"

#include "password/ErrnoText.h"
#include "password/PathWalk.h"
#include "password/SettingsFile.h"
#include "password/ToolText.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kinetics {

// Lets one writer at a time go on, by an exclusive flock on a fixed-name file. The folder is
// opened and judged first, then the file is opened through that descriptor and judged in turn, and
// only then is the lock asked for, again and again until a deadline. The lock rests on the
// descriptor left in the caller's `lock`, so the caller must keep that open until its writing is
// done.
std::optional<QString> TakeWritersLock(const QString& chosen, Descriptor& lock) {
  const QString folder = !chosen.isEmpty()  ? chosen
                         : ::geteuid() == 0 ? QStringLiteral("/run")
                                            : qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (folder.isEmpty()) {
    return ToolText::tr("cannot take the writers' lock: XDG_RUNTIME_DIR names no folder of "
                        "yours; nothing was changed");
  }
  const QString path =
      QFileInfo(folder).absoluteFilePath() + QStringLiteral("/kinetics-set-password.lock");
  const Descriptor dir(::open(QFile::encodeName(folder).constData(),
                              O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat info {};
  if (!dir.valid() || ::fstat(dir.get(), &info) != 0) {
    return ToolText::tr("cannot take the writers' lock in %1: %2").arg(folder, ErrnoText(errno));
  }
  if (auto problem = OthersCanWrite(dir.get(), info, ::geteuid(),
                                    ToolText::tr("the folder %1").arg(folder), false)) {
    return ToolText::tr("cannot take the writers' lock: %1").arg(*problem);
  }
  // Opened through `dir`, so the file lies in the very folder just checked, even if the path has
  // since come to name another. Without O_EXCL, a file left by an earlier run is used again.
  lock.Reset(::openat(dir.get(), "kinetics-set-password.lock",
                      O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600));
  if (!lock.valid() || ::fstat(lock.get(), &info) != 0) {
    return ToolText::tr("cannot take the writers' lock %1: %2").arg(path, ErrnoText(errno));
  }
  if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
    return ToolText::tr("cannot take the writers' lock %1: it is not a file of yours").arg(path);
  }
  const QDeadlineTimer deadline(LockWaitSeconds * 1000);
  while (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
    // EWOULDBLOCK means that the lock is held elsewhere and EINTR that a signal broke in; both
    // lead to another try, and any other error ends the wait.
    if (errno != EWOULDBLOCK && errno != EINTR) {
      return ToolText::tr("cannot take the writers' lock %1: %2").arg(path, ErrnoText(errno));
    }
    if (deadline.hasExpired()) {
      return ToolText::tr("another kinetics-set-password has held the lock %1 for %2 s; "
                          "nothing was changed. Try again once it has finished.")
          .arg(path)
          .arg(LockWaitSeconds);
    }
    QThread::msleep(50);
  }
  return std::nullopt;
}

} // namespace kinetics
