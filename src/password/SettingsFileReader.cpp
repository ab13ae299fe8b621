// SPDX-License-Identifier: GPL-3.0-or-later
// The program's reader of the settings file, and --status's.
#include "password/SettingsFile.h"

#include "password/CheckedLoad.h"
#include "password/Descriptor.h"
#include "password/ErrnoText.h"
#include "password/PathWalk.h"
#include "password/ToolText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <utility>

namespace kinetics {
namespace {

// The path the kernel gives the descriptor `fd`, for a message.
QString PathOf(int fd) {
  QByteArray target(PATH_MAX, '\0');
  const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
  const ssize_t size = ::readlink(self.constData(), target.data(), PATH_MAX);
  return size > 0 ? QFile::decodeName(target.left(size)) : QString();
}

// Why a folder above the file's own, up to /, lets someone but root replace
// what it holds: the folders the descriptor really lies in, whatever links
// led there. As for root's writer, a sticky folder is enough above.
std::optional<QString> FolderAboveProblem(int folder) {
  struct stat root {};
  if (::stat("/", &root) != 0) {
    return ToolText::tr("cannot reach %1: %2").arg(QStringLiteral("/"), ErrnoText(errno));
  }
  Descriptor above(::openat(folder, "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
  // Deeper than any real path can be: a guard against a loop, never reached.
  for (int depth = 0; depth < PATH_MAX / 2; ++depth) {
    struct stat info {};
    if (!above.valid() || ::fstat(above.get(), &info) != 0) {
      return ToolText::tr("cannot reach the folders above it: %1").arg(ErrnoText(errno));
    }
    if (auto problem = OthersCanWrite(
            above.get(), info, 0, ToolText::tr("the folder %1").arg(PathOf(above.get())), true)) {
      return problem;
    }
    if (info.st_ino == root.st_ino && info.st_dev == root.st_dev) {
      return std::nullopt;
    }
    above.Reset(::openat(above.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
  }
  return ToolText::tr("cannot reach the folders above it: %1").arg(ErrnoText(ELOOP));
}

// The file's folder and the file itself as the program's reader takes them:
// no one but root and the file's owner may be able to write either, nor
// anyone but root a folder above them.
SettingsFileRead InspectOpened(int folder, const QString& folderPath, const QByteArray& name,
                               const QString& path, const struct stat& entry) {
  struct stat info {};
  if (::fstat(folder, &info) != 0) {
    return {std::nullopt, ToolText::tr("cannot reach %1: %2").arg(folderPath, ErrnoText(errno))};
  }
  if (auto problem = OthersCanWrite(folder, info, entry.st_uid,
                                    ToolText::tr("the folder %1").arg(folderPath), false)) {
    return {std::nullopt, *problem};
  }
  if (auto problem = FolderAboveProblem(folder)) {
    return {std::nullopt, *problem};
  }
  const OpenedFile opened = OpenCheckedAndLoad(folder, name, entry, std::nullopt, path);
  switch (opened.outcome) {
  case OpenedFile::Outcome::Read:
    return {SettingsText::Read(opened.content), QString()};
  case OpenedFile::Outcome::CannotOpen:
  case OpenedFile::Outcome::Failed:
    break;
  case OpenedFile::Outcome::Replaced:
    return {std::nullopt, ToolText::tr("%1 was replaced while it was read").arg(path)};
  case OpenedFile::Outcome::OthersCanWrite:
    return {std::nullopt, opened.othersCanWrite};
  case OpenedFile::Outcome::NotRegular:
    return {std::nullopt, ToolText::tr("%1 is not a regular file").arg(path)};
  case OpenedFile::Outcome::TooLarge:
    return {std::nullopt, ToolText::tr("%1 is larger than %2 bytes, which the program does "
                                       "not read")
                              .arg(path)
                              .arg(MaxSettingsFileBytes)};
  }
  return {std::nullopt, ToolText::tr("cannot read %1: %2").arg(path, ErrnoText(opened.error))};
}

} // namespace

SettingsFileRead InspectSettingsFile(const QString& path) {
  QString file = QFileInfo(path).absoluteFilePath();
  // A link in the file's own place is followed to its target, whose folder
  // is then the one checked.
  for (int links = 0; links <= 8; ++links) {
    const QString folderPath = QFileInfo(file).absolutePath();
    const QByteArray name = QFile::encodeName(QFileInfo(file).fileName());
    const Descriptor folder(
        ::open(QFile::encodeName(folderPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat entry {};
    if (!folder.valid() ||
        ::fstatat(folder.get(), name.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
      // Nothing set yet is no fault; a link that leads nowhere is one.
      const bool absent = errno == ENOENT && links == 0;
      return {std::nullopt, ToolText::tr("cannot read %1: %2").arg(path, ErrnoText(errno)), absent};
    }
    if (S_ISLNK(entry.st_mode)) {
      QByteArray target(PATH_MAX, '\0');
      const ssize_t size = ::readlinkat(folder.get(), name.constData(), target.data(), PATH_MAX);
      if (size <= 0) {
        return {std::nullopt, ToolText::tr("cannot read %1: %2").arg(path, ErrnoText(errno))};
      }
      target.truncate(size);
      file = QFileInfo(QDir(folderPath), QFile::decodeName(target)).absoluteFilePath();
      continue;
    }
    // By its entry first, so that a FIFO or a device is never opened at all.
    if (!S_ISREG(entry.st_mode)) {
      return {std::nullopt, ToolText::tr("%1 is not a regular file").arg(path)};
    }
    return InspectOpened(folder.get(), folderPath, name, path, entry);
  }
  return {std::nullopt, ToolText::tr("cannot read %1: %2").arg(path, ErrnoText(ELOOP))};
}

std::optional<SettingsText> ReadSettingsFile(const QString& path) {
  SettingsFileRead read = InspectSettingsFile(path);
  if (!read.text || !read.text->Readable()) {
    return std::nullopt;
  }
  return std::move(read.text);
}

} // namespace kinetics
