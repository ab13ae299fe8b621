// SPDX-License-Identifier: GPL-3.0-or-later
#include "password/CheckedLoad.h"

#include "password/Descriptor.h"
#include "password/PathWalk.h"
#include "password/SettingsFile.h"
#include "password/ToolText.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace kinetics {

// Reads a settings file while tying its checks to the open descriptor rather than to the name, so
// a name swapped afterwards changes nothing. OpenCheckedAndLoad opens the file, takes its fstat,
// compares that with the caller's earlier entry and tests who can write it. Only then does it hand
// the same descriptor and fstat to LoadWhole. The first failing step decides the outcome.
Loaded LoadWhole(int fd, const struct stat& info, QByteArray& content) {
  if (!S_ISREG(info.st_mode)) {
    return Loaded::NotRegular;
  }
  if (info.st_size > MaxSettingsFileBytes) {
    return Loaded::TooLarge;
  }
  // One byte more than allowed, in case the file grew since fstat.
  content.resize(MaxSettingsFileBytes + 1);
  qsizetype filled = 0;
  // A read may return fewer bytes than asked for, so the loop runs until end of file or a full
  // buffer; a full buffer means the file is over the limit.
  while (filled < content.size()) {
    const ssize_t got =
        ::read(fd, content.data() + filled, static_cast<std::size_t>(content.size() - filled));
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      return Loaded::Failed;
    }
    if (got == 0) {
      break;
    }
    filled += got;
  }
  if (filled > MaxSettingsFileBytes) {
    return Loaded::TooLarge;
  }
  content.truncate(filled);
  return Loaded::Ok;
}

OpenedFile OpenCheckedAndLoad(int folder, const QByteArray& name, const struct stat& entry,
                              std::optional<uid_t> trusted, const QString& file) {
  OpenedFile result;
  // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer; LoadWhole later turns
  // such a file away as not regular.
  const Descriptor fd(::openat(folder, name.constData(),
                               O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat info {};
  if (!fd.valid() || ::fstat(fd.get(), &info) != 0) {
    result.outcome = OpenedFile::Outcome::CannotOpen;
    result.error = errno;
    return result;
  }
  // Inode and device together identify a file: a mismatch means the name now leads elsewhere than
  // when entry was taken.
  if (info.st_ino != entry.st_ino || info.st_dev != entry.st_dev) {
    result.outcome = OpenedFile::Outcome::Replaced;
    return result;
  }
  if (auto problem = OthersCanWrite(fd.get(), info, trusted.value_or(info.st_uid),
                                    ToolText::tr("the file %1").arg(file), false)) {
    result.outcome = OpenedFile::Outcome::OthersCanWrite;
    result.othersCanWrite = *problem;
    return result;
  }
  switch (LoadWhole(fd.get(), info, result.content)) {
  case Loaded::Ok:
    result.outcome = OpenedFile::Outcome::Read;
    break;
  case Loaded::NotRegular:
    result.outcome = OpenedFile::Outcome::NotRegular;
    break;
  case Loaded::TooLarge:
    result.outcome = OpenedFile::Outcome::TooLarge;
    break;
  case Loaded::Failed:
    result.outcome = OpenedFile::Outcome::Failed;
    result.error = errno;
    break;
  }
  return result;
}

} // namespace kinetics
