// SPDX-License-Identifier: GPL-3.0-or-later
// Root's writer of the settings file: the path walked on checked
// descriptors, the writers' lock, a new file beside the old one, read back and
// renamed over it.
#include "password/SettingsFile.h"

#include "password/CheckedLoad.h"
#include "password/Descriptor.h"
#include "password/ErrnoText.h"
#include "password/Leftovers.h"
#include "password/PathWalk.h"
#include "password/TempFile.h"
#include "password/ToolText.h"
#include "password/WritersLock.h"

#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace kinetics {
namespace {

bool WriteAll(const WriteCalls& calls, int fd, const QByteArray& bytes) {
  qsizetype written = 0;
  while (written < bytes.size()) {
    const ssize_t done = calls.write(fd, bytes.constData() + written,
                                     static_cast<std::size_t>(bytes.size() - written));
    if (done < 0 && errno == EINTR) {
      continue;
    }
    if (done <= 0) {
      if (done == 0) {
        errno = EIO;
      }
      return false;
    }
    written += done;
  }
  return true;
}

// Why the file `name` in `folder` must not be replaced; `info` is its stat
// when it exists, and `exists` says whether it does.
std::optional<QString> TargetProblem(int folder, const QByteArray& name, const QString& file,
                                     struct stat& info, bool& exists) {
  exists = ::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0;
  if (!exists) {
    if (errno == ENOENT) {
      return std::nullopt;
    }
    return ToolText::tr("cannot reach %1: %2").arg(file, ErrnoText(errno));
  }
  if (S_ISLNK(info.st_mode)) {
    return ToolText::tr("refusing to write %1: it is a symbolic link").arg(file);
  }
  if (S_ISDIR(info.st_mode)) {
    return ToolText::tr("%1 is a folder, not a settings file").arg(file);
  }
  if (!S_ISREG(info.st_mode)) {
    return ToolText::tr("refusing to write %1: it is not a regular file").arg(file);
  }
  if (info.st_nlink > 1) {
    return ToolText::tr("refusing to write %1: it is one of %2 hard links to the same file, "
                        "whose other names would keep the old content")
        .arg(file)
        .arg(info.st_nlink);
  }
  return std::nullopt;
}

QString Unreadable(const QString& file, const QList<UnreadableLine>& lines) {
  QStringList reasons;
  for (const UnreadableLine& line : lines) {
    reasons << ToolText::tr("line %1 is %2").arg(line.number).arg(line.what);
  }
  return ToolText::tr("%1 is not a well-formed settings file (%2); mend or remove it first. "
                      "Nothing was changed.")
      .arg(file, reasons.join(QStringLiteral("; ")));
}

// The settings already in the folder's file, if there is one.
std::optional<QString> LoadExisting(int folder, const QByteArray& name, const QString& file,
                                    SettingsText& text) {
  struct stat info {};
  bool exists = false;
  if (auto problem = TargetProblem(folder, name, file, info, exists)) {
    return problem;
  }
  if (!exists) {
    return std::nullopt;
  }
  const OpenedFile opened = OpenCheckedAndLoad(folder, name, info, ::geteuid(), file);
  switch (opened.outcome) {
  case OpenedFile::Outcome::Read:
    break;
  case OpenedFile::Outcome::CannotOpen:
  case OpenedFile::Outcome::Failed:
    return ToolText::tr("cannot read %1: %2").arg(file, ErrnoText(opened.error));
  case OpenedFile::Outcome::Replaced:
    return ToolText::tr("%1 was replaced while it was read; nothing was changed").arg(file);
  case OpenedFile::Outcome::OthersCanWrite:
    return RefusingToWrite(file, opened.othersCanWrite);
  case OpenedFile::Outcome::NotRegular:
    return ToolText::tr("refusing to write %1: it is not a regular file").arg(file);
  case OpenedFile::Outcome::TooLarge:
    return ToolText::tr("%1 is larger than %2 bytes, too large for a settings file; "
                        "nothing was changed")
        .arg(file)
        .arg(MaxSettingsFileBytes);
  }
  text = SettingsText::Read(opened.content);
  if (!text.Readable()) {
    return Unreadable(file, text.Unreadable());
  }
  return std::nullopt;
}

// True when the new file holds `bytes` exactly, and so reads as `text`.
bool ReadsBack(int fd, const QByteArray& bytes, const SettingsText& text) {
  struct stat info {};
  QByteArray back;
  return ::lseek(fd, 0, SEEK_SET) == 0 && ::fstat(fd, &info) == 0 &&
         LoadWhole(fd, info, back) == Loaded::Ok && back == bytes &&
         SettingsText::Read(back).SameSettings(text);
}

// A new file beside the old one, written whole, synced, readable by every
// user and read back, then renamed over it; on any failure the new file goes.
std::optional<QString> Replace(int folder, const QByteArray& name, const QString& file,
                               const QString& folderPath, const SettingsText& text,
                               const WriteCalls& calls) {
  const QByteArray bytes = text.Bytes();
  if (bytes.size() > MaxSettingsFileBytes) {
    return ToolText::tr("the new %1 would be %2 bytes, more than the %3 that the program "
                        "reads; nothing was changed")
        .arg(file)
        .arg(bytes.size())
        .arg(MaxSettingsFileBytes);
  }
  const QByteArray tempName = TempName(name);
  if (tempName.size() > NAME_MAX) {
    return ToolText::tr("cannot create a new file beside %1: %2; nothing was changed")
        .arg(file, ErrnoText(ENAMETOOLONG));
  }
  const Descriptor temp(calls.createAt(folder, tempName.constData(), 0600));
  if (!temp.valid()) {
    return ToolText::tr("cannot create a new file in %1: %2; nothing was changed")
        .arg(folderPath, ErrnoText(errno));
  }
  TempFileGuard guard(folder, tempName);
  const auto fail = [&](const QString& what) {
    const int number = errno;
    guard.Remove();
    return ToolText::tr("cannot %1 %2: %3; nothing was changed").arg(what, file, ErrnoText(number));
  };
  if (!WriteAll(calls, temp.get(), bytes)) {
    return fail(ToolText::tr("write"));
  }
  if (calls.fsync(temp.get()) != 0) {
    return fail(ToolText::tr("write"));
  }
  if (::fchmod(temp.get(), 0644) != 0) {
    return fail(ToolText::tr("make readable by every user"));
  }
  if (!ReadsBack(temp.get(), bytes, text)) {
    guard.Remove();
    return ToolText::tr("cannot write %1: the new file did not read back as it was written; "
                        "nothing was changed")
        .arg(file);
  }
  if (::renameat(folder, tempName.constData(), folder, name.constData()) != 0) {
    return fail(ToolText::tr("replace"));
  }
  guard.Forget();
  // The rename is done; the folder's sync makes it last through a power cut.
  // A folder walked for its path only cannot be synced through that descriptor.
  const Descriptor synced(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!synced.valid() || calls.fsync(synced.get()) != 0) {
    return ToolText::tr("%1 was replaced, but its folder %2 could not be synced: %3; a power cut "
                        "may still bring the old file back")
        .arg(file, folderPath, ErrnoText(errno));
  }
  return std::nullopt;
}

} // namespace

WriteCalls SystemWriteCalls() {
  return WriteCalls{
      [](int folder, const char* name, mode_t mode) {
        // Read and write: the new file is read back before it replaces the old.
        return ::openat(folder, name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
      },
      [](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); },
      [](int fd) { return ::fsync(fd); }, QString()};
}

std::optional<QString> WriteProblem(const QString& path) {
  WalkedFolder walked;
  if (auto problem = WalkToFolder(path, walked)) {
    return problem;
  }
  const int folder = walked.folders.back().get();
  if (walked.missing.isEmpty()) {
    struct stat info {};
    bool exists = false;
    if (auto problem = TargetProblem(folder, walked.name, path, info, exists)) {
      return problem;
    }
    if (auto problem = OwnFolderProblem(path, walked)) {
      return problem;
    }
    // Opened for its path only: it is checked here, read later.
    const Descriptor file(
        exists ? ::openat(folder, walked.name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC) : -1);
    if (exists && file.valid()) {
      if (auto problem = OthersCanWrite(file.get(), info, ::geteuid(),
                                        ToolText::tr("the file %1").arg(path), false)) {
        return RefusingToWrite(path, *problem);
      }
    }
  }
  if (::faccessat(folder, ".", W_OK, AT_EACCESS) != 0) {
    return ToolText::tr("cannot write %1: %2. Run it as root, or give --file PATH.")
        .arg(walked.path, ErrnoText(errno));
  }
  return std::nullopt;
}

std::optional<QString>
WriteSettingsFile(const QString& path,
                  const std::function<std::optional<QString>(SettingsText&)>& edit,
                  const WriteCalls& calls) {
  WalkedFolder walked;
  if (auto problem = WalkToFolder(path, walked)) {
    return problem;
  }
  // Before any folder is made, so that two first runs do not both make them.
  Descriptor lock;
  if (auto problem = TakeWritersLock(calls.lockFolder, lock)) {
    return ToolText::tr("cannot write %1: %2").arg(path, *problem);
  }
  if (auto problem = MakeMissingFolders(path, walked)) {
    return problem;
  }
  const int folder = walked.folders.back().get();
  RemoveLeftovers(folder, walked.name);
  SettingsText text;
  if (auto problem = LoadExisting(folder, walked.name, path, text)) {
    return problem;
  }
  if (auto problem = OwnFolderProblem(path, walked)) {
    return problem;
  }
  if (auto problem = edit(text)) {
    return problem;
  }
  return Replace(folder, walked.name, path, walked.path, text, calls);
}

} // namespace kinetics
