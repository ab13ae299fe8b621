// SPDX-License-Identifier: GPL-3.0-or-later
#include "password/SettingsFile.h"

#include "password/EndingSignals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sodium.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

namespace kinetics {
namespace {

constexpr QByteArrayView TopLevelGroup("General");

QString ErrnoText(int number) { return QString::fromLocal8Bit(std::strerror(number)); }

QString Octal(mode_t mode) {
  return QStringLiteral("%1").arg(static_cast<unsigned>(mode & 07777), 4, 8, QChar(u'0'));
}

// A descriptor that closes itself.
class Descriptor {
public:
  explicit Descriptor(int fd = -1) : m_fd(fd) {}
  ~Descriptor() {
    if (m_fd >= 0) {
      ::close(m_fd);
    }
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return m_fd; }
  int release() { return std::exchange(m_fd, -1); }

private:
  int m_fd;
};

enum class Loaded { Ok, NotRegular, TooLarge, Failed };

// Reads a whole regular file through `fd`, checked on the descriptor itself.
Loaded Load(int fd, QByteArray& content) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    return Loaded::Failed;
  }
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

bool IsPlainValueByte(char c) {
  return c != '"' && c != '\\' && c != ',' && static_cast<unsigned char>(c) >= 0x20 && c != 0x7F;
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

QByteArray TempName(const QByteArray& name) {
  static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  QByteArray result = TempPrefix(name);
  for (int i = 0; i < 8; ++i) {
    result += Letters[randombytes_uniform(sizeof Letters - 1)];
  }
  return result;
}

// Leftovers of a run that was killed before it could tidy up: our own new
// files, and the lock file that earlier versions of the tool left behind.
void RemoveLeftovers(int folder, const QByteArray& name) {
  const int listing = ::dup(folder);
  if (listing < 0) {
    return;
  }
  DIR* dir = ::fdopendir(listing);
  if (dir == nullptr) {
    ::close(listing);
    return;
  }
  const QByteArray prefix = TempPrefix(name);
  const QByteArray lock = name + ".lock";
  QList<QByteArray> stale;
  while (const dirent* entry = ::readdir(dir)) {
    const QByteArray entryName(entry->d_name);
    if (entryName.startsWith(prefix) || entryName == lock) {
      stale << entryName;
    }
  }
  ::closedir(dir);
  for (const QByteArray& entryName : stale) {
    struct stat info {};
    if (::fstatat(folder, entryName.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode) && (info.st_uid == ::geteuid() || info.st_uid == 0)) {
      ::unlinkat(folder, entryName.constData(), 0);
    }
  }
}

// Why `folder` lets someone other than root and us replace what is in it.
std::optional<QString> FolderProblem(const QString& folder, const struct stat& info,
                                     bool holdsTheFile) {
  const uid_t us = ::geteuid();
  if (info.st_uid != 0 && info.st_uid != us) {
    return QStringLiteral("the folder %1 belongs to another user (uid %2), who could replace "
                          "the file")
        .arg(folder)
        .arg(info.st_uid);
  }
  // The sticky bit keeps others from replacing what they do not own, which is
  // enough for the folders above; in the file's own folder they could still
  // plant the name before we make it.
  if ((info.st_mode & S_IWOTH) != 0 && (holdsTheFile || (info.st_mode & S_ISVTX) == 0)) {
    return QStringLiteral("the folder %1 can be written by every user (mode %2)")
        .arg(folder, Octal(info.st_mode));
  }
  if ((info.st_mode & S_IWGRP) != 0 && info.st_gid != 0) {
    return QStringLiteral("the folder %1 can be written by the group with gid %2 (mode %3)")
        .arg(folder)
        .arg(info.st_gid)
        .arg(Octal(info.st_mode));
  }
  return std::nullopt;
}

struct Target {
  QString file;        // absolute and clean
  QString folder;      // the file's folder, symlinks resolved where it exists
  QStringList missing; // folders to make, outermost first
};

std::optional<QString> Resolve(const QString& path, Target& target) {
  target.file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  const QString name = QFileInfo(target.file).fileName();
  if (name.isEmpty() || name == u"." || name == u"..") {
    return QStringLiteral("%1 names no file").arg(path);
  }
  QString existing = QFileInfo(target.file).absolutePath();
  QStringList missing;
  struct stat info {};
  while (::lstat(QFile::encodeName(existing).constData(), &info) != 0) {
    if (errno != ENOENT) {
      return QStringLiteral("cannot reach %1: %2").arg(existing, ErrnoText(errno));
    }
    missing.prepend(QFileInfo(existing).fileName());
    existing = QFileInfo(existing).absolutePath();
  }
  char resolved[PATH_MAX] = {};
  if (::realpath(QFile::encodeName(existing).constData(), resolved) == nullptr) {
    return QStringLiteral("cannot reach %1: %2").arg(existing, ErrnoText(errno));
  }
  const QString real = QFile::decodeName(resolved);
  if (::stat(resolved, &info) != 0 || !S_ISDIR(info.st_mode)) {
    return QStringLiteral("cannot create %1: %2 is not a folder").arg(target.file, existing);
  }
  if (missing.isEmpty()) {
    const QString file = QDir(real).filePath(name);
    if (::lstat(QFile::encodeName(file).constData(), &info) == 0) {
      if (S_ISLNK(info.st_mode)) {
        return QStringLiteral("refusing to write %1: it is a symbolic link").arg(target.file);
      }
      if (S_ISDIR(info.st_mode)) {
        return QStringLiteral("%1 is a folder, not a settings file").arg(target.file);
      }
      if (!S_ISREG(info.st_mode)) {
        return QStringLiteral("refusing to write %1: it is not a regular file").arg(target.file);
      }
    } else if (errno != ENOENT) {
      return QStringLiteral("cannot reach %1: %2").arg(target.file, ErrnoText(errno));
    }
  }
  // Every folder from the nearest existing one up to the root.
  for (QString folder = real;; folder = QFileInfo(folder).absolutePath()) {
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0) {
      return QStringLiteral("cannot reach %1: %2").arg(folder, ErrnoText(errno));
    }
    if (auto problem = FolderProblem(folder, info, folder == real && missing.isEmpty())) {
      return QStringLiteral("refusing to write %1: %2").arg(target.file, *problem);
    }
    if (folder == u"/") {
      break;
    }
  }
  target.folder = real;
  target.missing.clear();
  for (const QString& part : missing) {
    target.folder += (target.folder.endsWith(u'/') ? QString() : QStringLiteral("/")) + part;
    target.missing << target.folder;
  }
  if (::access(QFile::encodeName(real).constData(), W_OK) != 0) {
    return QStringLiteral("cannot write %1: %2. Run it as root, or give --file PATH.")
        .arg(real, ErrnoText(errno));
  }
  return std::nullopt;
}

std::optional<QString> MakeFolders(const QStringList& folders) {
  for (const QString& folder : folders) {
    const QByteArray native = QFile::encodeName(folder);
    // Each gets 0755 whatever the umask, so that every user's program reaches the file.
    if (::mkdir(native.constData(), 0755) != 0 || ::chmod(native.constData(), 0755) != 0) {
      return QStringLiteral("cannot create the folder %1: %2").arg(folder, ErrnoText(errno));
    }
  }
  return std::nullopt;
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

} // namespace

std::optional<SettingsText> SettingsText::Parse(QByteArrayView content) {
  SettingsText text;
  bool topLevel = true;
  const QList<QByteArray> rawLines = content.toByteArray().split('\n');
  for (qsizetype i = 0; i < rawLines.size(); ++i) {
    const QByteArray& raw = rawLines.at(i);
    if (i == rawLines.size() - 1 && raw.isEmpty()) {
      break; // the end of the last line
    }
    Line line{raw, topLevel, {}, {}};
    if (line.text.endsWith('\r')) {
      line.text.chop(1);
    }
    const QByteArray trimmed = line.text.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(';') || trimmed.startsWith('#')) {
      // a blank line or a comment
    } else if (trimmed.startsWith('[')) {
      if (!trimmed.endsWith(']')) {
        return std::nullopt;
      }
      topLevel = trimmed.sliced(1, trimmed.size() - 2).trimmed() == TopLevelGroup;
      line.topLevel = topLevel;
    } else {
      const qsizetype equals = trimmed.indexOf('=');
      if (equals <= 0) {
        return std::nullopt;
      }
      line.key = trimmed.first(equals).trimmed();
      line.value = trimmed.sliced(equals + 1).trimmed();
      if (line.key.isEmpty()) {
        return std::nullopt;
      }
    }
    text.m_lines << line;
  }
  return text;
}

std::optional<QString> SettingsText::Value(const QString& key) const {
  const QByteArray wanted = key.toUtf8();
  const Line* found = nullptr;
  for (const Line& line : m_lines) {
    if (line.topLevel && line.key == wanted) {
      if (found != nullptr) {
        return std::nullopt;
      }
      found = &line;
    }
  }
  if (found == nullptr) {
    return std::nullopt;
  }
  QByteArrayView value = found->value;
  if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) {
    value = value.sliced(1, value.size() - 2);
    if (value.contains('"') || value.contains('\\')) {
      return std::nullopt;
    }
  } else if (value.startsWith('@') || value.contains(',') || value.contains('"') ||
             value.contains('\\')) {
    return std::nullopt; // Qt's lists and typed values
  }
  return QString::fromUtf8(value);
}

void SettingsText::SetValue(const QString& key, const QString& value) {
  const QByteArray keyBytes = key.toUtf8();
  const QByteArray valueBytes = value.toUtf8();
  const bool plain = std::all_of(valueBytes.begin(), valueBytes.end(), IsPlainValueByte) &&
                     !valueBytes.startsWith('@');
  const QByteArray written = plain ? valueBytes : '"' + valueBytes + '"';
  const Line line{keyBytes + '=' + written, true, keyBytes, written};

  qsizetype header = -1;
  bool replaced = false;
  for (qsizetype i = 0; i < m_lines.size(); ++i) {
    Line& existing = m_lines[i];
    if (existing.topLevel && existing.key == keyBytes) {
      if (replaced) {
        m_lines.removeAt(i--);
      } else {
        existing = line;
        replaced = true;
      }
    } else if (header < 0 && existing.topLevel && existing.key.isEmpty() &&
               existing.text.trimmed().startsWith('[')) {
      header = i;
    }
  }
  if (replaced) {
    return;
  }
  if (header >= 0) {
    m_lines.insert(header + 1, line);
    return;
  }
  // Lines before any group are top-level already; a header above them keeps them so.
  m_lines.prepend(line);
  m_lines.prepend(Line{"[" + TopLevelGroup.toByteArray() + "]", true, {}, {}});
}

QByteArray SettingsText::Bytes() const {
  QByteArray bytes;
  for (const Line& line : m_lines) {
    bytes += line.text + '\n';
  }
  return bytes;
}

std::optional<SettingsText> ReadSettingsFile(const QString& path) {
  const QByteArray native = QFile::encodeName(path);
  // By name first, so that a FIFO or a device is never opened at all; the
  // descriptor's own check below is the one that counts.
  struct stat info {};
  if (::stat(native.constData(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return std::nullopt;
  }
  const Descriptor fd(::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  QByteArray content;
  if (fd.get() < 0 || Load(fd.get(), content) != Loaded::Ok) {
    return std::nullopt;
  }
  return SettingsText::Parse(content);
}

WriteCalls SystemWriteCalls() {
  return WriteCalls{
      [](int folder, const char* name, mode_t mode) {
        return ::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
      },
      [](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); },
      [](int fd) { return ::fsync(fd); }};
}

std::optional<QString> WriteProblem(const QString& path) {
  Target target;
  return Resolve(path, target);
}

namespace {

// The settings already in the folder's file, if there is one.
std::optional<QString> LoadExisting(int folder, const QByteArray& name, const QString& file,
                                    SettingsText& text) {
  struct stat info {};
  if (::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) {
      return std::nullopt;
    }
    return QStringLiteral("cannot reach %1: %2").arg(file, ErrnoText(errno));
  }
  const Descriptor existing(::openat(folder, name.constData(),
                                     O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (existing.get() < 0) {
    return QStringLiteral("cannot read %1: %2").arg(file, ErrnoText(errno));
  }
  QByteArray content;
  switch (Load(existing.get(), content)) {
  case Loaded::Ok:
    break;
  case Loaded::NotRegular:
    return QStringLiteral("refusing to write %1: it is not a regular file").arg(file);
  case Loaded::TooLarge:
    return QStringLiteral("%1 is larger than %2 bytes, too large for a settings file; "
                          "nothing was changed")
        .arg(file)
        .arg(MaxSettingsFileBytes);
  case Loaded::Failed:
    return QStringLiteral("cannot read %1: %2").arg(file, ErrnoText(errno));
  }
  std::optional<SettingsText> parsed = SettingsText::Parse(content);
  if (!parsed) {
    return QStringLiteral("%1 is not a well-formed settings file; mend or remove it first. "
                          "Nothing was changed.")
        .arg(file);
  }
  text = std::move(*parsed);
  return std::nullopt;
}

// A new file beside the old one, written whole, synced and readable by every
// user, then renamed over it; on any failure the new file goes.
std::optional<QString> Replace(int folder, const QByteArray& name, const QString& file,
                               const QString& folderPath, const QByteArray& bytes,
                               const WriteCalls& calls) {
  const QByteArray tempName = TempName(name);
  if (tempName.size() > NAME_MAX) {
    return QStringLiteral("cannot create a new file beside %1: %2; nothing was changed")
        .arg(file, ErrnoText(ENAMETOOLONG));
  }
  const Descriptor temp(calls.createAt(folder, tempName.constData(), 0600));
  if (temp.get() < 0) {
    return QStringLiteral("cannot create a new file in %1: %2; nothing was changed")
        .arg(folderPath, ErrnoText(errno));
  }
  TempFileGuard guard(folder, tempName);
  const auto fail = [&](const QString& what) {
    const int number = errno;
    guard.Remove();
    return QStringLiteral("cannot %1 %2: %3; nothing was changed")
        .arg(what, file, ErrnoText(number));
  };
  if (!WriteAll(calls, temp.get(), bytes)) {
    return fail(QStringLiteral("write"));
  }
  if (calls.fsync(temp.get()) != 0) {
    return fail(QStringLiteral("write"));
  }
  if (::fchmod(temp.get(), 0644) != 0) {
    return fail(QStringLiteral("make readable by every user"));
  }
  if (::renameat(folder, tempName.constData(), folder, name.constData()) != 0) {
    return fail(QStringLiteral("replace"));
  }
  guard.Forget();
  // The rename is done; the folder's sync makes it last through a power cut.
  ::fsync(folder);
  return std::nullopt;
}

} // namespace

std::optional<QString>
WriteSettingsFile(const QString& path,
                  const std::function<std::optional<QString>(SettingsText&)>& edit,
                  const WriteCalls& calls) {
  Target target;
  if (auto problem = Resolve(path, target)) {
    return problem;
  }
  if (auto problem = MakeFolders(target.missing)) {
    return problem;
  }
  const QByteArray name = QFile::encodeName(QFileInfo(target.file).fileName());
  const Descriptor folder(::open(QFile::encodeName(target.folder).constData(),
                                 O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (folder.get() < 0) {
    return QStringLiteral("cannot open the folder %1: %2").arg(target.folder, ErrnoText(errno));
  }
  // One writer at a time; a lock on the folder itself leaves no file behind.
  if (::flock(folder.get(), LOCK_EX) != 0) {
    return QStringLiteral("cannot lock the folder %1: %2").arg(target.folder, ErrnoText(errno));
  }
  RemoveLeftovers(folder.get(), name);
  SettingsText text;
  if (auto problem = LoadExisting(folder.get(), name, target.file, text)) {
    return problem;
  }
  if (auto problem = edit(text)) {
    return problem;
  }
  return Replace(folder.get(), name, target.file, target.folder, text.Bytes(), calls);
}

} // namespace kinetics
