// SPDX-License-Identifier: GPL-3.0-or-later
#include "password/SettingsFile.h"

#include "password/Descriptor.h"
#include "password/EndingSignals.h"
#include "password/ErrnoText.h"
#include "password/PathWalk.h"
#include "password/Sodium.h"
#include "password/ToolText.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QThread>

#include <sodium.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <utility>
#include <vector>

namespace kinetics {
namespace {

enum class Loaded { Ok, NotRegular, TooLarge, Failed };

// Reads a whole regular file through `fd`, whose fstat is `info`.
Loaded Load(int fd, const struct stat& info, QByteArray& content) {
  if (!S_ISREG(info.st_mode)) {
    return Loaded::NotRegular;
  }
  if (info.st_size > MaxSettingsFileBytes) {
    return Loaded::TooLarge;
  }
  // One byte more than allowed, in case the file grew since fstat.
  content.resize(MaxSettingsFileBytes + 1);
  qsizetype filled = 0;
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

// What became of opening and reading a settings file, for the caller to word.
struct Opened {
  enum class Outcome { Read, CannotOpen, Replaced, OthersCanWrite, NotRegular, TooLarge, Failed };
  Outcome outcome = Outcome::Failed;
  int error = 0;          // errno, for CannotOpen and Failed
  QString othersCanWrite; // why, for OthersCanWrite
  QByteArray content;     // for Read
};

// Opens `name` in `folder` without following a link or waiting, checks that
// it is still the file `entry` describes and that no one but root and
// `trusted` (nullopt: its own owner) can write it, then reads it whole.
Opened OpenAndLoad(int folder, const QByteArray& name, const struct stat& entry,
                   std::optional<uid_t> trusted, const QString& file) {
  Opened result;
  const Descriptor fd(::openat(folder, name.constData(),
                               O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat info {};
  if (!fd.valid() || ::fstat(fd.get(), &info) != 0) {
    result.outcome = Opened::Outcome::CannotOpen;
    result.error = errno;
    return result;
  }
  if (info.st_ino != entry.st_ino || info.st_dev != entry.st_dev) {
    result.outcome = Opened::Outcome::Replaced;
    return result;
  }
  if (auto problem = OthersCanWrite(fd.get(), info, trusted.value_or(info.st_uid),
                                    ToolText::tr("the file %1").arg(file), false)) {
    result.outcome = Opened::Outcome::OthersCanWrite;
    result.othersCanWrite = *problem;
    return result;
  }
  switch (Load(fd.get(), info, result.content)) {
  case Loaded::Ok:
    result.outcome = Opened::Outcome::Read;
    break;
  case Loaded::NotRegular:
    result.outcome = Opened::Outcome::NotRegular;
    break;
  case Loaded::TooLarge:
    result.outcome = Opened::Outcome::TooLarge;
    break;
  case Loaded::Failed:
    result.outcome = Opened::Outcome::Failed;
    result.error = errno;
    break;
  }
  return result;
}

// Signal-time clean-up of the new file: the folder's descriptor and the name,
// kept where a handler can reach them without allocating.
volatile std::sig_atomic_t g_tempActive = 0;
int g_tempFolder = -1;
char g_tempName[NAME_MAX + 1] = {};

extern "C" void RemoveTempAndDie(int number) {
  if (g_tempActive != 0) {
    ::unlinkat(g_tempFolder, g_tempName, 0);
    g_tempActive = 0;
  }
  // SA_RESETHAND has put the default action back: the signal ends the process.
  std::raise(number);
}

// While it lives, a signal that would end the process removes the new file first.
class TempFileGuard {
public:
  TempFileGuard(int folder, const QByteArray& name) {
    g_tempFolder = folder;
    std::memcpy(g_tempName, name.constData(), static_cast<std::size_t>(name.size()) + 1);
    struct sigaction action {};
    action.sa_handler = RemoveTempAndDie;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (const int number : EndingSignals()) {
      struct sigaction previous {};
      if (::sigaction(number, &action, &previous) == 0) {
        m_previous.push_back({number, previous});
      }
    }
    g_tempActive = 1;
  }
  ~TempFileGuard() {
    Remove();
    for (const auto& [number, previous] : m_previous) {
      ::sigaction(number, &previous, nullptr);
    }
  }
  TempFileGuard(const TempFileGuard&) = delete;
  TempFileGuard& operator=(const TempFileGuard&) = delete;

  void Remove() {
    if (g_tempActive != 0) {
      g_tempActive = 0;
      ::unlinkat(g_tempFolder, g_tempName, 0);
    }
  }
  // Once renamed, the name no longer belongs to us.
  void Forget() { g_tempActive = 0; }

private:
  std::vector<std::pair<int, struct sigaction>> m_previous;
};

QByteArray TempPrefix(const QByteArray& name) { return '.' + name + ".new-"; }

constexpr char TempLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr int TempLetterCount = 8;

QByteArray TempName(const QByteArray& name) {
  // randombytes_uniform needs the library started, which nothing else may have done.
  SodiumReady();
  QByteArray result = TempPrefix(name);
  for (int i = 0; i < TempLetterCount; ++i) {
    result += TempLetters[randombytes_uniform(sizeof TempLetters - 1)];
  }
  return result;
}

bool IsTempName(const QByteArray& entry, const QByteArray& name) {
  const QByteArray prefix = TempPrefix(name);
  return entry.size() == prefix.size() + TempLetterCount && entry.startsWith(prefix) &&
         std::all_of(entry.begin() + prefix.size(), entry.end(),
                     [](char c) { return std::strchr(TempLetters, c) != nullptr && c != 0; });
}

// Leftovers of a run that was killed before it could tidy up: new files of
// this tool's own pattern, the running user's, regular, with one link.
void RemoveLeftovers(int folder, const QByteArray& name) {
  const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) {
    return;
  }
  DIR* dir = ::fdopendir(listing);
  if (dir == nullptr) {
    ::close(listing);
    return;
  }
  QList<QByteArray> stale;
  while (const dirent* entry = ::readdir(dir)) {
    const QByteArray entryName(entry->d_name);
    if (IsTempName(entryName, name)) {
      stale << entryName;
    }
  }
  ::closedir(dir);
  for (const QByteArray& entryName : stale) {
    struct stat info {};
    if (::fstatat(folder, entryName.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_nlink == 1) {
      ::unlinkat(folder, entryName.constData(), 0);
    }
  }
}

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

// The writers' lock: a file in a folder only root (or, for a user, their own
// runtime folder) can write, so that no one else can take it and make a
// writer wait.
std::optional<QString> TakeLock(const QString& chosen, Descriptor& lock) {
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
  const Opened opened = OpenAndLoad(folder, name, info, ::geteuid(), file);
  switch (opened.outcome) {
  case Opened::Outcome::Read:
    break;
  case Opened::Outcome::CannotOpen:
  case Opened::Outcome::Failed:
    return ToolText::tr("cannot read %1: %2").arg(file, ErrnoText(opened.error));
  case Opened::Outcome::Replaced:
    return ToolText::tr("%1 was replaced while it was read; nothing was changed").arg(file);
  case Opened::Outcome::OthersCanWrite:
    return RefusingToWrite(file, opened.othersCanWrite);
  case Opened::Outcome::NotRegular:
    return ToolText::tr("refusing to write %1: it is not a regular file").arg(file);
  case Opened::Outcome::TooLarge:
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
         Load(fd, info, back) == Loaded::Ok && back == bytes &&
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

// The file's folder and the file itself as the program's reader takes them:
// no one but root and the file's owner may be able to write either.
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
  const Opened opened = OpenAndLoad(folder, name, entry, std::nullopt, path);
  switch (opened.outcome) {
  case Opened::Outcome::Read:
    return {SettingsText::Read(opened.content), QString()};
  case Opened::Outcome::CannotOpen:
  case Opened::Outcome::Failed:
    break;
  case Opened::Outcome::Replaced:
    return {std::nullopt, ToolText::tr("%1 was replaced while it was read").arg(path)};
  case Opened::Outcome::OthersCanWrite:
    return {std::nullopt, opened.othersCanWrite};
  case Opened::Outcome::NotRegular:
    return {std::nullopt, ToolText::tr("%1 is not a regular file").arg(path)};
  case Opened::Outcome::TooLarge:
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
      return {std::nullopt, ToolText::tr("cannot read %1: %2").arg(path, ErrnoText(errno))};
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
  if (auto problem = TakeLock(calls.lockFolder, lock)) {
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
