// SPDX-License-Identifier: GPL-3.0-or-later
#include "password/SettingsFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <functional>

#include "FolderSnapshot.h"

using namespace kinetics;

namespace {

const QByteArray Existing =
    "; kept by hand\n[General]\nAnswerPassword=\"old\"\n[Window]\nWidth=640\n";

void WriteFile(const QString& path, const QByteArray& content, int mode = 0644) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(content), content.size());
  file.close();
  QCOMPARE(::chmod(QFile::encodeName(path).constData(), static_cast<mode_t>(mode)), 0);
}

std::optional<QString> SetAnswer(const QString& path,
                                 const WriteCalls& calls = SystemWriteCalls()) {
  return WriteSettingsFile(
      path,
      [](SettingsText& text) {
        text.SetValue(QStringLiteral("AnswerPassword"), QStringLiteral("new,hash"));
        return std::optional<QString>();
      },
      calls);
}

// Calls that fail as a full disk or a read-only file system would.
WriteCalls FullDisk() {
  WriteCalls calls = SystemWriteCalls();
  calls.write = [](int, const void*, std::size_t) -> ssize_t {
    errno = ENOSPC;
    return -1;
  };
  return calls;
}
WriteCalls ReadOnlyFileSystem() {
  WriteCalls calls = SystemWriteCalls();
  calls.createAt = [](int, const char*, mode_t) {
    errno = EROFS;
    return -1;
  };
  return calls;
}
// A disk that takes a little less than each write offers, as a pipe or a
// signal can make it.
WriteCalls ShortWrites() {
  WriteCalls calls = SystemWriteCalls();
  calls.write = [](int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size - size / 3);
  };
  return calls;
}
WriteCalls FailingSync() {
  WriteCalls calls = SystemWriteCalls();
  calls.fsync = [](int) {
    errno = EIO;
    return -1;
  };
  return calls;
}

// Runs `body` in a child with mounts of its own, as root or, through a user
// namespace, as anyone; the child's exit status is the answer, 77 when the
// namespace cannot be had.
int InPrivateMounts(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    const int flags = ::geteuid() == 0 ? CLONE_NEWNS : CLONE_NEWNS | CLONE_NEWUSER;
    if (::unshare(flags) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      ::_exit(77);
    }
    ::_exit(body());
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
    return -1;
  }
  return WEXITSTATUS(status);
}

} // namespace

class SettingsFileTest : public QObject {
  Q_OBJECT

private slots:
  void init();

  void values_data();
  void values();
  void setValueKeepsTheRest_data();
  void setValueKeepsTheRest();
  void reading_data();
  void reading();
  void writes();
  void hostileTargets_data();
  void hostileTargets();
  void deviceTarget();
  void leftoversAreRemoved();
  void signalDuringTheWriteRemovesTheNewFile();

private:
  std::unique_ptr<QTemporaryDir> m_dir;
  QString m_file;
};

// A fresh folder for every row; it must itself pass the checks, or no row
// could show anything.
void SettingsFileTest::init() {
  m_dir = std::make_unique<QTemporaryDir>();
  QVERIFY(m_dir->isValid());
  m_file = m_dir->filePath(QStringLiteral("kinetics.conf"));
  const std::optional<QString> problem = WriteProblem(m_file);
  QVERIFY2(!problem, qPrintable(problem.value_or(QString())));
}

void SettingsFileTest::values_data() {
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<bool>("wellFormed");
  QTest::addColumn<QString>("value"); // of Key; null: none

  const QString none;
  QTest::addRow("quoted, with commas") << QByteArray("Key=\"a,b\"\n") << true << "a,b";
  QTest::addRow("plain word under General")
      << QByteArray("[General]\nKey=false\n") << true << "false";
  QTest::addRow("spaces around, CR LF") << QByteArray("Key = x \r\n") << true << "x";
  QTest::addRow("commas unquoted read as a list") << QByteArray("Key=a,b\n") << true << none;
  QTest::addRow("typed value") << QByteArray("Key=@ByteArray(x)\n") << true << none;
  QTest::addRow("given twice") << QByteArray("Key=a\nKey=b\n") << true << none;
  QTest::addRow("in another group") << QByteArray("[Window]\nKey=a\n") << true << none;
  QTest::addRow("back to General")
      << QByteArray("[Window]\nW=1\n[General]\nKey=a\n") << true << "a";
  QTest::addRow("comments and blank lines") << QByteArray("; c\n# d\n\nKey=a\n") << true << "a";
  QTest::addRow("line without =") << QByteArray("Key=a\njust words\n") << false << none;
  QTest::addRow("unclosed group") << QByteArray("[General\nKey=a\n") << false << none;
}

void SettingsFileTest::values() {
  QFETCH(QByteArray, content);
  QFETCH(bool, wellFormed);
  QFETCH(QString, value);
  const std::optional<SettingsText> text = SettingsText::Parse(content);
  QCOMPARE(text.has_value(), wellFormed);
  if (text) {
    QCOMPARE(text->Value(QStringLiteral("Key")).value_or(QString()), value);
  }
}

void SettingsFileTest::setValueKeepsTheRest_data() {
  QTest::addColumn<QByteArray>("before");
  QTest::addColumn<QByteArray>("after");

  QTest::addRow("empty file") << QByteArray() << QByteArray("[General]\nKey=\"a,b\"\n");
  QTest::addRow("replaced in place, comment kept")
      << QByteArray("; note\n[General]\nKey=old\nOther=1\n")
      << QByteArray("; note\n[General]\nKey=\"a,b\"\nOther=1\n");
  QTest::addRow("added under General")
      << QByteArray("[Window]\nW=1\n[General]\nOther=1\n")
      << QByteArray("[Window]\nW=1\n[General]\nKey=\"a,b\"\nOther=1\n");
  QTest::addRow("added above other groups")
      << QByteArray("[Window]\nKey=w\n") << QByteArray("[General]\nKey=\"a,b\"\n[Window]\nKey=w\n");
  // One line end throughout, never the old lines' CRs beside the new line's LF.
  QTest::addRow("CR LF lines") << QByteArray("[General]\r\nKey=old\r\nOther=1\r\n")
                               << QByteArray("[General]\nKey=\"a,b\"\nOther=1\n");
  QTest::addRow("second copy dropped")
      << QByteArray("Key=1\nKey=2\n") << QByteArray("Key=\"a,b\"\n");
}

void SettingsFileTest::setValueKeepsTheRest() {
  QFETCH(QByteArray, before);
  QFETCH(QByteArray, after);
  std::optional<SettingsText> text = SettingsText::Parse(before);
  QVERIFY(text);
  text->SetValue(QStringLiteral("Key"), QStringLiteral("a,b"));
  QCOMPARE(text->Bytes(), after);
  QCOMPARE(SettingsText::Parse(text->Bytes())->Value(QStringLiteral("Key")), QStringLiteral("a,b"));
}

void SettingsFileTest::reading_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<bool>("read");

  QTest::addRow("regular file") << "file" << true;
  QTest::addRow("exactly 64 KiB") << "64 KiB" << true;
  QTest::addRow("65 KiB") << "65 KiB" << false;
  QTest::addRow("FIFO, which would wait for a writer") << "fifo" << false;
  QTest::addRow("folder") << "folder" << false;
  QTest::addRow("symlink to a regular file") << "symlink" << true;
}

void SettingsFileTest::reading() {
  QFETCH(QString, kind);
  QFETCH(bool, read);
  const QByteArray line = "Key=a\n";
  const QByteArray native = QFile::encodeName(m_file);
  if (kind == u"file") {
    WriteFile(m_file, line);
  } else if (kind.endsWith(u"KiB")) {
    const qsizetype size = kind.startsWith(u"64") ? 64 * 1024 : 65 * 1024;
    WriteFile(m_file, line + QByteArray(size - line.size() - 1, ';') + '\n');
  } else if (kind == u"fifo") {
    QCOMPARE(::mkfifo(native.constData(), 0644), 0);
  } else if (kind == u"folder") {
    QVERIFY(QDir().mkpath(m_file));
  } else if (kind == u"symlink") {
    WriteFile(m_file + QStringLiteral(".real"), line);
    QVERIFY(QFile::link(m_file + QStringLiteral(".real"), m_file));
  }
  const std::optional<SettingsText> text = ReadSettingsFile(m_file);
  QCOMPARE(text.has_value(), read);
  if (text) {
    QCOMPARE(text->Value(QStringLiteral("Key")), QStringLiteral("a"));
  }
}

void SettingsFileTest::writes() {
  const QString folder = m_dir->filePath(QStringLiteral("new/deeper"));
  const QString file = folder + QStringLiteral("/kinetics.conf");
  const mode_t savedMask = ::umask(077);
  const std::optional<QString> first = SetAnswer(file);
  ::umask(savedMask);
  QVERIFY2(!first, qPrintable(first.value_or(QString())));
  QCOMPARE(QFileInfo(folder).permissions(),
           QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
               QFile::WriteUser | QFile::ExeUser | QFile::ReadGroup | QFile::ExeGroup |
               QFile::ReadOther | QFile::ExeOther);

  WriteFile(m_file, Existing, 0600);
  const std::optional<QString> second = SetAnswer(m_file);
  QVERIFY2(!second, qPrintable(second.value_or(QString())));
  struct stat info {};
  QCOMPARE(::stat(QFile::encodeName(m_file).constData(), &info), 0);
  QCOMPARE(info.st_mode & 07777, 0644U);
  const std::optional<SettingsText> text = ReadSettingsFile(m_file);
  QVERIFY(text);
  QCOMPARE(text->Value(QStringLiteral("AnswerPassword")), QStringLiteral("new,hash"));
  QCOMPARE(text->Bytes(), QByteArray(Existing).replace("\"old\"", "\"new,hash\""));

  WriteFile(m_file, Existing, 0600);
  const std::optional<QString> shortWrites = SetAnswer(m_file, ShortWrites());
  QVERIFY2(!shortWrites, qPrintable(shortWrites.value_or(QString())));
  QFile written(m_file);
  QVERIFY(written.open(QIODevice::ReadOnly));
  QCOMPARE(written.readAll(), QByteArray(Existing).replace("\"old\"", "\"new,hash\""));
  QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
           (QStringList{QStringLiteral("kinetics.conf"), QStringLiteral("new")}));
}

void SettingsFileTest::hostileTargets_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("message");

  QTest::addRow("symlink to a root-only file") << "symlink"
                                               << "is a symbolic link";
  QTest::addRow("dangling symlink") << "dangling"
                                    << "is a symbolic link";
  QTest::addRow("FIFO") << "fifo"
                        << "is not a regular file";
  QTest::addRow("socket") << "socket"
                          << "is not a regular file";
  QTest::addRow("folder") << "folder"
                          << "is a folder, not a settings file";
  QTest::addRow("folder writable by others") << "open folder"
                                             << "can be written by every user (mode 0777)";
  QTest::addRow("sticky folder holding the file") << "sticky folder"
                                                  << "can be written by every user (mode 1777)";
  QTest::addRow("folder writable by a group") << "group folder"
                                              << "can be written by the group";
  QTest::addRow("folder above writable by others") << "open folder above"
                                                   << "can be written by every user (mode 0777)";
  QTest::addRow("malformed file") << "malformed"
                                  << "not a well-formed settings file";
  QTest::addRow("file over 64 KiB") << "large"
                                    << "too large for a settings file";
  QTest::addRow("read-only file system") << "read-only"
                                         << "Read-only file system";
  QTest::addRow("full disk") << "full"
                             << "No space left on device";
  QTest::addRow("failing sync") << "sync"
                                << "Input/output error";
}

void SettingsFileTest::hostileTargets() {
  QFETCH(QString, kind);
  QFETCH(QString, message);
  const QString root = m_dir->path();
  const QString rootOnly = m_dir->filePath(QStringLiteral("root-only"));
  WriteFile(rootOnly, "secret\n", 0600);
  QString target = m_file;
  const QByteArray native = QFile::encodeName(m_file);
  WriteCalls calls = SystemWriteCalls();

  if (kind == u"symlink") {
    QVERIFY(QFile::link(rootOnly, m_file));
  } else if (kind == u"dangling") {
    QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("nowhere")), m_file));
  } else if (kind == u"fifo") {
    QCOMPARE(::mkfifo(native.constData(), 0644), 0);
  } else if (kind == u"socket") {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    QVERIFY(static_cast<std::size_t>(native.size()) < sizeof address.sun_path);
    std::memcpy(address.sun_path, native.constData(), static_cast<std::size_t>(native.size()));
    QCOMPARE(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
  } else if (kind == u"folder") {
    QVERIFY(QDir().mkpath(m_file));
  } else if (kind.endsWith(u"folder") || kind == u"open folder above") {
    const QString open = m_dir->filePath(QStringLiteral("open"));
    QVERIFY(QDir().mkpath(open + QStringLiteral("/inner")));
    // Root ignores permissions, so the modes themselves must decide.
    const mode_t mode = kind == u"sticky folder" ? 01777 : kind == u"group folder" ? 0775 : 0777;
    QCOMPARE(::chmod(QFile::encodeName(open).constData(), mode), 0);
    if (kind == u"group folder") {
      // A group of its own, never root's: the running user's, or else nobody's.
      const gid_t group = ::getegid() != 0 ? ::getegid() : 65534;
      QCOMPARE(::chown(QFile::encodeName(open).constData(), static_cast<uid_t>(-1), group), 0);
    }
    target = kind == u"open folder above" ? open + QStringLiteral("/inner/kinetics.conf")
                                          : open + QStringLiteral("/kinetics.conf");
    WriteFile(target, Existing);
  } else if (kind == u"long name") {
    target = m_dir->filePath(QString(250, u'k'));
    WriteFile(target, Existing);
  } else if (kind == u"malformed") {
    WriteFile(m_file, "[General\nAnswerPassword=\"old\"\n");
  } else if (kind == u"large") {
    WriteFile(m_file, Existing + QByteArray(65 * 1024, ';'));
  } else {
    WriteFile(m_file, Existing);
    calls = kind == u"read-only" ? ReadOnlyFileSystem()
            : kind == u"full"    ? FullDisk()
                                 : FailingSync();
  }
  const QStringList before = Snapshot(root, SnapshotTimes::Left);

  const std::optional<QString> problem = SetAnswer(target, calls);

  QVERIFY(problem);
  QVERIFY2(problem->contains(message), qPrintable(*problem));
  QVERIFY2(problem->contains(target) || problem->contains(QFileInfo(target).absolutePath()),
           qPrintable(*problem));
  QCOMPARE(Snapshot(root, SnapshotTimes::Left), before);
}

// A device in place of the file: /dev/null mounted over a file of the test's
// own, in mounts that only a child process sees.
void SettingsFileTest::deviceTarget() {
  WriteFile(m_file, Existing);
  const int result = InPrivateMounts([&] {
    if (::mount("/dev/null", QFile::encodeName(m_file).constData(), nullptr, MS_BIND, nullptr) !=
        0) {
      return 77;
    }
    const std::optional<QString> problem = SetAnswer(m_file);
    struct stat info {};
    const bool stillDevice =
        ::lstat(QFile::encodeName(m_file).constData(), &info) == 0 && S_ISCHR(info.st_mode);
    return problem && problem->contains(QStringLiteral("is not a regular file")) && stillDevice ? 0
                                                                                                : 1;
  });
  if (result == 77) {
    QSKIP("no private mount namespace here");
  }
  QCOMPARE(result, 0);
  QFile file(m_file);
  QVERIFY(file.open(QIODevice::ReadOnly));
  QCOMPARE(file.readAll(), Existing);
}

void SettingsFileTest::leftoversAreRemoved() {
  WriteFile(m_file, Existing);
  const QStringList stale{QStringLiteral(".kinetics.conf.new-k1ll3d00"),
                          QStringLiteral("kinetics.conf.lock")};
  for (const QString& name : stale) {
    WriteFile(m_dir->filePath(name), "half\n");
  }
  const QString unrelated = m_dir->filePath(QStringLiteral(".other.new-k1ll3d00"));
  WriteFile(unrelated, "mine\n");

  QVERIFY(SetAnswer(m_file, FullDisk()));
  QVERIFY(!SetAnswer(m_file));

  for (const QString& name : stale) {
    QVERIFY2(!QFileInfo::exists(m_dir->filePath(name)), qPrintable(name));
  }
  QVERIFY(QFileInfo::exists(unrelated));
}

void SettingsFileTest::signalDuringTheWriteRemovesTheNewFile() {
  WriteFile(m_file, Existing);
  const QStringList before = Snapshot(m_dir->path(), SnapshotTimes::Left);
  const pid_t child = ::fork();
  if (child == 0) {
    WriteCalls calls = SystemWriteCalls();
    calls.write = [](int, const void*, std::size_t) -> ssize_t {
      ::raise(SIGTERM);
      return -1;
    };
    static_cast<void>(SetAnswer(m_file, calls));
    ::_exit(0);
  }
  int status = 0;
  QCOMPARE(::waitpid(child, &status, 0), child);
  QVERIFY(WIFSIGNALED(status));
  QCOMPARE(WTERMSIG(status), SIGTERM);
  QCOMPARE(Snapshot(m_dir->path(), SnapshotTimes::Left), before);
}

QTEST_GUILESS_MAIN(SettingsFileTest)
#include "SettingsFileTest.moc"
