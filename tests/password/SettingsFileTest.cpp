// SPDX-License-Identifier: GPL-3.0-or-later
#include "password/SettingsFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <functional>
#include <thread>

#include "FolderSnapshot.h"
#include "GrantWrite.h"
#include "PrivateMounts.h"

using namespace kinetics;

namespace {

// Checks how settings text is parsed and edited, how a settings file is read from disk, and how
// one value in such a file is replaced under hostile or failing conditions. Qt Test runs init()
// before each data row, so a row starts with a new folder and no settings file in it. The disk
// tests prepare that folder and then call ReadSettingsFile(), or SetAnswer() with a WriteCalls in
// which single system calls can be swapped for failing ones. hostileTargets() judges a refusal by
// its message and by equal snapshots from before and after. Cases that mount something or die of a
// signal run in a forked child, which answers by exit status or signal. Rows that give a file to
// another uid need root.
const QByteArray Existing =
    "; kept by hand\n[General]\nAnswerPassword=\"old\"\n[Window]\nWidth=640\n";

// Sets the mode with chmod() after writing, so the process's umask has no say in it. Opening
// truncates, so a second call puts a file back to known bytes. A failing check here returns only
// from this helper: Qt marks the test as failed, but the caller carries on.
void WriteFile(const QString& path, const QByteArray& content, int mode = 0644) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(content), content.size());
  file.close();
  QCOMPARE(::chmod(QFile::encodeName(path).constData(), static_cast<mode_t>(mode)), 0);
}

// The system's calls, with the writers' lock in a folder of the test's own
// instead of /run.
WriteCalls PrivateCalls() {
  // Static, so every call in this process gets the same lock folder and its writers meet at the
  // same lock. The "lock held" row depends on that: it takes the lock through one copy of the
  // calls and expects the write to meet it.
  static const QTemporaryDir lockFolder;
  WriteCalls calls = SystemWriteCalls();
  calls.lockFolder = lockFolder.path();
  return calls;
}

// Runs the one edit that the write tests share. An empty result means that the file was written;
// otherwise it holds the message for the user. The callback's empty optional likewise reports no
// problem with the edit. The new value has a comma in it, so it can only be read back if it was
// written in quotes.
std::optional<QString> SetAnswer(const QString& path, const WriteCalls& calls = PrivateCalls()) {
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
  WriteCalls calls = PrivateCalls();
  // Only write fails, so a new file can already have been created when the error comes, and the
  // writer has something to clear away.
  calls.write = [](int, const void*, std::size_t) -> ssize_t {
    errno = ENOSPC;
    return -1;
  };
  return calls;
}
WriteCalls ReadOnlyFileSystem() {
  WriteCalls calls = PrivateCalls();
  // Fails one step earlier than FullDisk(): the new file never comes into being.
  calls.createAt = [](int, const char*, mode_t) {
    errno = EROFS;
    return -1;
  };
  return calls;
}
// A disk that takes a little less than each write offers, as a pipe or a
// signal can make it.
WriteCalls ShortWrites() {
  WriteCalls calls = PrivateCalls();
  calls.write = [](int fd, const void* data, std::size_t size) {
    // Offered 9 bytes, it takes 6, then 2 of the remaining 3, then the last 1, since 1 / 3 is 0. A
    // non-empty offer is never cut to nothing, so a caller that loops over the rest comes to an
    // end.
    return ::write(fd, data, size - size / 3);
  };
  return calls;
}
WriteCalls FailingSync() {
  WriteCalls calls = PrivateCalls();
  // Fails for whatever descriptor it is given, file or folder. folderIsSyncedAfterTheRename() has
  // a version that fails for folders only.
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
  // The child leaves through _exit(), which skips static destructors and exit handlers. With a
  // normal exit it would delete temporary folders that the parent still uses.
  const pid_t child = ::fork();
  if (child == 0) {
    if (!PrivateMounts(true)) {
      ::_exit(77);
    }
    ::_exit(body());
  }
  int status = 0;
  // A failed fork, a failed wait and a child killed by a signal all give -1, which no exit status
  // can equal. An exit status keeps only its low 8 bits, so `body` should return 0 to 255 and keep
  // 77 for "cannot be tried here".
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
    return -1;
  }
  return WEXITSTATUS(status);
}

} // namespace

// One object serves all tests and rows, so its members outlive a row. init() renews the folder and
// the path, while the lock descriptor has to be given back by the row that opened it.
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
  void missingFolderThatCannotBeMade_data();
  void missingFolderThatCannotBeMade();
  void folderIsSyncedAfterTheRename();
  void leftoversAreRemoved();
  void swappedLinkNeverRedirectsTheWrite();
  void signalDuringTheWriteRemovesTheNewFile();

private:
  // Owns the current row's folder. Replacing the pointer deletes the former folder with all that
  // the row left in it.
  std::unique_ptr<QTemporaryDir> m_dir;
  // Path of the settings file in m_dir. init() only names it; a test that needs the file creates
  // it.
  QString m_file;
  // Descriptor that holds the writers' lock during the "lock held" row, -1 at other times. It is a
  // member so that hostileTargets() can close it after the branch that opened it has ended.
  int m_heldLock = -1;
};

// A fresh folder for every row; it must itself pass the checks, or no row
// could show anything.
void SettingsFileTest::init() {
  m_dir = std::make_unique<QTemporaryDir>();
  QVERIFY(m_dir->isValid());
  m_file = m_dir->filePath(QStringLiteral("kinetics.conf"));
  // The file does not exist yet at this point, so this also shows that a missing file is no reason
  // to refuse.
  const std::optional<QString> problem = WriteProblem(m_file);
  QVERIFY2(!problem, qPrintable(problem.value_or(QString())));
}

// Two results are kept apart here: a file can be well formed as a whole while Key has no usable
// value in it. Only a line that is neither key, group, comment nor blank makes the whole text
// fail.
void SettingsFileTest::values_data() {
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<bool>("wellFormed");
  QTest::addColumn<QString>("value"); // of Key; null: none

  const QString none;
  QTest::addRow("quoted, with commas") << QByteArray("Key=\"a,b\"\n") << true << "a,b";
  QTest::addRow("plain word under General")
      << QByteArray("[General]\nKey=false\n") << true << "false";
  QTest::addRow("spaces around, CR LF") << QByteArray("Key = x \r\n") << true << "x";
  // QSettings would hand back a list of "a" and "b" here, not one string, so Value() has to report
  // none rather than "a,b" or "a".
  QTest::addRow("commas unquoted read as a list") << QByteArray("Key=a,b\n") << true << none;
  // QSettings marks values of other types with a leading @, as in @ByteArray(...). Such a value is
  // not plain text and counts as none.
  QTest::addRow("typed value") << QByteArray("Key=@ByteArray(x)\n") << true << none;
  QTest::addRow("given twice, the last wins") << QByteArray("Key=a\nKey=b\n") << true << "b";
  QTest::addRow("in another group") << QByteArray("[Window]\nKey=a\n") << true << none;
  QTest::addRow("back to General")
      << QByteArray("[Window]\nW=1\n[General]\nKey=a\n") << true << "a";
  QTest::addRow("comments and blank lines") << QByteArray("; c\n# d\n\nKey=a\n") << true << "a";
  // As teachers write them by hand.
  QTest::addRow("group name in lower case") << QByteArray("[general]\nKey=a\n") << true << "a";
  QTest::addRow("comment after a quoted value")
      << QByteArray("Key=\"a,b\" ; set 2025\n") << true << "a,b";
  QTest::addRow("# comment after a quoted value") << QByteArray("Key=\"a\"# set\n") << true << "a";
  QTest::addRow("comment after a plain value")
      << QByteArray("Key=false ; exam\n") << true << "false";
  QTest::addRow("comment after the group")
      << QByteArray("[General] ; main\nKey=a\n") << true << "a";
  // The \xBF escape ends here only because K is not a hex digit. A key that began with A to F
  // would be swallowed by the escape and would need a split string literal.
  QTest::addRow("byte-order mark, no group") << QByteArray("\xEF\xBB\xBFKey=a\n") << true << "a";
  QTest::addRow("byte-order mark before the group")
      << QByteArray("\xEF\xBB\xBF[General]\r\nKey=a\r\n") << true << "a";
  QTest::addRow("CR line ends") << QByteArray("[Window]\rKey=w\r[General]\rKey=a\r") << true << "a";
  // Only a comment may follow the closing quote. With other words there the value is unclear, so
  // it counts as none, though the file still parses.
  QTest::addRow("words after a quoted value") << QByteArray("Key=\"a\" b\n") << true << none;
  QTest::addRow("unclosed quote") << QByteArray("Key=\"a\n") << true << none;
  // Key=a would be fine by itself, but one line that cannot be understood makes Parse() give up on
  // the whole text.
  QTest::addRow("line without =") << QByteArray("Key=a\njust words\n") << false << none;
  QTest::addRow("unclosed group") << QByteArray("[General\nKey=a\n") << false << none;
}

void SettingsFileTest::values() {
  QFETCH(QByteArray, content);
  QFETCH(bool, wellFormed);
  QFETCH(QString, value);
  const std::optional<SettingsText> text = SettingsText::Parse(content);
  QCOMPARE(text.has_value(), wellFormed);
  // Rows with malformed content end here, as there is no text to ask for a value.
  if (text) {
    QCOMPARE(text->Value(QStringLiteral("Key")).value_or(QString()), value);
  }
}

// Each row gives the full bytes before and after Key is set to "a,b", so a change to any other
// line, comment or line end shows up as a difference.
void SettingsFileTest::setValueKeepsTheRest_data() {
  QTest::addColumn<QByteArray>("before");
  QTest::addColumn<QByteArray>("after");

  // With no General group and no line end to copy, the edit adds the group header itself and uses
  // LF.
  QTest::addRow("empty file") << QByteArray() << QByteArray("[General]\nKey=\"a,b\"\n");
  QTest::addRow("replaced in place, comment kept")
      << QByteArray("; note\n[General]\nKey=old\nOther=1\n")
      << QByteArray("; note\n[General]\nKey=\"a,b\"\nOther=1\n");
  QTest::addRow("added under General")
      << QByteArray("[Window]\nW=1\n[General]\nOther=1\n")
      << QByteArray("[Window]\nW=1\n[General]\nKey=\"a,b\"\nOther=1\n");
  // The Key under Window is a different setting and must stay. The new group goes to the top,
  // where it cannot cut Window off from its own lines.
  QTest::addRow("added above other groups")
      << QByteArray("[Window]\nKey=w\n") << QByteArray("[General]\nKey=\"a,b\"\n[Window]\nKey=w\n");
  // One line end throughout, never the old lines' CRs beside the new line's LF.
  QTest::addRow("CR LF lines") << QByteArray("[General]\r\nKey=old\r\nOther=1\r\n")
                               << QByteArray("[General]\r\nKey=\"a,b\"\r\nOther=1\r\n");
  // The last line has no line end and must not gain one. The added line takes its CR from the
  // header above it.
  QTest::addRow("CR lines, added under General")
      << QByteArray("[General]\rOther=1") << QByteArray("[General]\rKey=\"a,b\"\rOther=1");
  // The mark, the lower-case header and both comments survive; only the text between the quotes
  // changes.
  QTest::addRow("byte-order mark, lower-case group, comment after the value")
      << QByteArray("\xEF\xBB\xBF[general] ; main\nKey=\"old\" ; set 2025\n")
      << QByteArray("\xEF\xBB\xBF[general] ; main\nKey=\"a,b\" ; set 2025\n");
  // The quote never closes, so ";part" belongs to the old value. Kept as a comment, it would leave
  // a piece of the old password in the file.
  QTest::addRow("unclosed quote, none of it kept as a comment")
      << QByteArray("Key=\"old;part\n") << QByteArray("Key=\"a,b\"\n");
  // Lines before any group header count as General, so no header is added. The second copy has to
  // go because the last one wins on reading: a remaining Key=2 would hide the new value.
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
  // Parses the written bytes again, so that writer and reader are shown to agree on the quoting
  // and not only on the expected bytes.
  QCOMPARE(SettingsText::Parse(text->Bytes())->Value(QStringLiteral("Key")), QStringLiteral("a,b"));
}

void SettingsFileTest::reading_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<bool>("read");

  QTest::addRow("regular file") << "file" << true;
  // The limit is inclusive: 65536 bytes are still read. reading() pads the file with a comment
  // line, so size is the only thing that differs from the plain file.
  QTest::addRow("exactly 64 KiB") << "64 KiB" << true;
  QTest::addRow("65 KiB") << "65 KiB" << false;
  QTest::addRow("FIFO, which would wait for a writer") << "fifo" << false;
  QTest::addRow("folder") << "folder" << false;
  // Reading follows such a link, while the "symlink" row of hostileTargets() expects a write to
  // refuse one.
  QTest::addRow("symlink to a regular file") << "symlink" << true;
  // Someone besides root and the file's owner could have put their own hash there.
  QTest::addRow("file writable by every user") << "open file" << false;
  QTest::addRow("file writable by a group") << "group file" << false;
  QTest::addRow("file with an ACL granting a user write") << "file ACL" << false;
  QTest::addRow("folder writable by every user") << "open folder" << false;
  QTest::addRow("folder with an ACL granting a user write") << "folder ACL" << false;
  // The owner of the file is accepted as a writer; what counts is that nobody beyond root and that
  // owner can change it.
  QTest::addRow("another user's file in root's folder") << "their file" << true;
  // Whoever can write a folder above can put a folder of their own in its place.
  QTest::addRow("folder above writable by every user") << "open above" << false;
  // In a sticky folder only root, the folder's owner or an entry's owner may rename or delete that
  // entry, so other users cannot swap the inner folder for one of theirs.
  QTest::addRow("folder above writable by every user, sticky") << "sticky above" << true;
  QTest::addRow("folder above owned by another user") << "their above" << false;
  QTest::addRow("folder above writable by a group") << "group above" << false;
  QTest::addRow("folder above with an ACL granting a user write") << "ACL above" << false;
}

// Builds the case that `kind` names, then reads. Kinds are matched by their endings as well as in
// full, so a new kind ending in "above", "KiB" or "ACL" falls into an existing branch.
void SettingsFileTest::reading() {
  QFETCH(QString, kind);
  QFETCH(bool, read);
  const QByteArray line = "Key=a\n";
  const QByteArray native = QFile::encodeName(m_file);
  QString path = m_file;
  if (kind.endsWith(u"above")) {
    // The file in a folder of root's, inside the folder above.
    path = m_dir->filePath(QStringLiteral("inner/kinetics.conf"));
    // The inner folder keeps ordinary rights, so the result depends only on the folder above it,
    // which the branches below change.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("inner")));
    WriteFile(path, line);
    const QByteArray above = QFile::encodeName(m_dir->path());
    if (kind == u"open above" || kind == u"sticky above") {
      QCOMPARE(::chmod(above.constData(), kind == u"open above" ? 0777 : 01777), 0);
    } else if (kind == u"their above") {
      // Giving a folder to another uid needs root's rights; run by an ordinary user, this check
      // fails.
      QCOMPARE(::chown(above.constData(), OtherUser, OtherUser), 0);
    } else if (kind == u"group above") {
      // A uid of -1 tells chown() to leave the owner as it is, so the group is the only thing that
      // changes.
      QCOMPARE(::chown(above.constData(), static_cast<uid_t>(-1), OtherUser), 0);
      QCOMPARE(::chmod(above.constData(), 0775), 0);
    } else if (!GrantWrite(m_dir->path(), OtherUser)) {
      QSKIP("no POSIX ACLs on this file system");
    }
  } else if (kind == u"file") {
    WriteFile(m_file, line);
  } else if (kind.endsWith(u"KiB")) {
    const qsizetype size = kind.startsWith(u"64") ? 64 * 1024 : 65 * 1024;
    // For 64 KiB this is 6 bytes of Key line, 65529 semicolons and a line end: 65536 in all. The
    // semicolons form one long comment, so the text stays well formed.
    WriteFile(m_file, line + QByteArray(size - line.size() - 1, ';') + '\n');
  } else if (kind == u"fifo") {
    QCOMPARE(::mkfifo(native.constData(), 0644), 0);
  } else if (kind == u"folder") {
    QVERIFY(QDir().mkpath(m_file));
  } else if (kind == u"symlink") {
    WriteFile(m_file + QStringLiteral(".real"), line);
    QVERIFY(QFile::link(m_file + QStringLiteral(".real"), m_file));
  } else {
    // The mode alone makes the case for "open file" (0646, others may write). "group file" also
    // needs the foreign group set below, and the remaining kinds start from a plain 0644.
    WriteFile(m_file, line, kind == u"open file" ? 0646 : kind == u"group file" ? 0664 : 0644);
    if (kind == u"group file") {
      QCOMPARE(::chown(native.constData(), static_cast<uid_t>(-1), OtherUser), 0);
    } else if (kind == u"their file") {
      QCOMPARE(::chown(native.constData(), OtherUser, OtherUser), 0);
    } else if (kind == u"open folder") {
      QCOMPARE(::chmod(QFile::encodeName(m_dir->path()).constData(), 0777), 0);
    } else if (kind.endsWith(u"ACL") &&
               !GrantWrite(kind == u"file ACL" ? m_file : m_dir->path(), OtherUser)) {
      QSKIP("no POSIX ACLs on this file system");
    }
  }
  const std::optional<SettingsText> text = ReadSettingsFile(path);
  QCOMPARE(text.has_value(), read);
  if (text) {
    QCOMPARE(text->Value(QStringLiteral("Key")), QStringLiteral("a"));
  }
}

// The writes that must succeed: into folders that do not exist yet, over an existing file, with
// short writes, and through a link.
void SettingsFileTest::writes() {
  const QString folder = m_dir->filePath(QStringLiteral("new/deeper"));
  const QString file = folder + QStringLiteral("/kinetics.conf");
  // A mask of 077 would turn 0755 into 0700 for a new folder. The result must be readable by
  // everyone whatever mask the caller runs with. The old mask is put back before the first check
  // that could return early.
  const mode_t savedMask = ::umask(077);
  const std::optional<QString> first = SetAnswer(file);
  ::umask(savedMask);
  QVERIFY2(!first, qPrintable(first.value_or(QString())));
  // Qt lists the rights of the running user beside those of the owner. The two are the same person
  // here, so mode 0755 shows up as both Owner and User flags.
  QCOMPARE(QFileInfo(folder).permissions(),
           QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
               QFile::WriteUser | QFile::ExeUser | QFile::ReadGroup | QFile::ExeGroup |
               QFile::ReadOther | QFile::ExeOther);

  // Starts at 0600 on purpose: the write has to end at 0644 and not carry over the old file's
  // narrower mode.
  WriteFile(m_file, Existing, 0600);
  const std::optional<QString> second = SetAnswer(m_file);
  QVERIFY2(!second, qPrintable(second.value_or(QString())));
  struct stat info {};
  QCOMPARE(::stat(QFile::encodeName(m_file).constData(), &info), 0);
  QCOMPARE(info.st_mode & 07777, 0644U);
  const std::optional<SettingsText> text = ReadSettingsFile(m_file);
  QVERIFY(text);
  QCOMPARE(text->Value(QStringLiteral("AnswerPassword")), QStringLiteral("new,hash"));
  // Apart from the value between the quotes, the bytes must equal the old ones, with the comment
  // and the Window group still there.
  QCOMPARE(text->Bytes(), QByteArray(Existing).replace("\"old\"", "\"new,hash\""));

  WriteFile(m_file, Existing, 0600);
  const std::optional<QString> shortWrites = SetAnswer(m_file, ShortWrites());
  QVERIFY2(!shortWrites, qPrintable(shortWrites.value_or(QString())));
  // Reads the raw bytes, so a piece lost or doubled between two short writes shows up.
  QFile written(m_file);
  QVERIFY(written.open(QIODevice::ReadOnly));
  QCOMPARE(written.readAll(), QByteArray(Existing).replace("\"old\"", "\"new,hash\""));
  written.close();

  // A link of root's in root's own folder is followed; a lock on the folder,
  // which any user who can read it may take, makes the write wait for nothing.
  const QString real = m_dir->filePath(QStringLiteral("real"));
  QVERIFY(QDir().mkpath(real));
  QVERIFY(QFile::link(real, m_dir->filePath(QStringLiteral("via"))));
  // This descriptor holds its lock until it is closed after the write. A writer that locked the
  // settings folder itself would get stuck here.
  const int folderLock = ::open(QFile::encodeName(real).constData(), O_RDONLY | O_DIRECTORY);
  QCOMPARE(::flock(folderLock, LOCK_EX), 0);
  const std::optional<QString> throughLink =
      SetAnswer(m_dir->filePath(QStringLiteral("via/kinetics.conf")));
  ::close(folderLock);
  QVERIFY2(!throughLink, qPrintable(throughLink.value_or(QString())));
  QVERIFY(ReadSettingsFile(real + QStringLiteral("/kinetics.conf")));
  // Hidden entries are listed too, since the writer's temporary names start with a dot; one left
  // behind would make this list longer. The expected order is QDir's default, by name.
  QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
           (QStringList{QStringLiteral("kinetics.conf"), QStringLiteral("new"),
                        QStringLiteral("real"), QStringLiteral("via")}));
}

// Each message is a part of the expected error text. <dir> stands for the row's folder, whose path
// is not known yet: this function runs before init() creates it.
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
  // Unlike the sticky folder above in reading(), this one holds the settings file itself, and
  // there the sticky bit does not excuse a folder that everyone can write to.
  QTest::addRow("sticky folder holding the file") << "sticky folder"
                                                  << "can be written by every user (mode 1777)";
  QTest::addRow("folder writable by a group") << "group folder"
                                              << "can be written by the group";
  QTest::addRow("folder above writable by others") << "open folder above"
                                                   << "can be written by every user (mode 0777)";
  // The folder named as the link names it, to the last byte.
  QTest::addRow("folder writable by others, through a link")
      << "linked open folder"
      << "the folder <dir>/open can be written by every user (mode 0777)";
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
  // A student's link in /tmp to a folder of root's: the write must not follow it.
  QTest::addRow("student's link in a sticky folder")
      << "student's link"
      << "/sticky/kt is a symbolic link that belongs to another user";
  QTest::addRow("root's link in a sticky folder")
      << "root's link"
      << "/sticky/kt is a symbolic link in a folder that others can write";
  QTest::addRow("folder with an ACL granting a user write")
      << "folder ACL"
      << "can be written by the user with uid 65534 (its ACL says so)";
  QTest::addRow("file with an ACL granting a user write")
      << "file ACL"
      << "can be written by the user with uid 65534 (its ACL says so)";
  QTest::addRow("folder with an ACL granting a group write")
      << "folder group ACL"
      << "can be written by the group with gid 65534 (its ACL says so)";
  QTest::addRow("hard link") << "hard link"
                             << "one of 2 hard links";
  QTest::addRow("trailing slash") << "trailing slash"
                                  << "names no file";
  // The file starts at 65535 bytes, one under the limit. Changing "old" to "new,hash" adds 5 and
  // gives 65540, so only the size of the result can be the reason to refuse.
  QTest::addRow("result over 64 KiB") << "would be large"
                                      << "more than the 65536 that the program reads";
  QTest::addRow("bytes changed on their way to the disk") << "changed"
                                                          << "did not read back";
  QTest::addRow("lock held by another writer for 10 s") << "lock held"
                                                        << "has held the lock";
}

// Sets up one hostile target, takes a snapshot, tries the write, and then expects a refusal that
// names the place and a folder that is unchanged. The order of the branches matters, since several
// match by ending: "folder" and "symlink" must be taken before the broader tests further down.
void SettingsFileTest::hostileTargets() {
  QFETCH(QString, kind);
  QFETCH(QString, message);
  const QString root = m_dir->path();
  message.replace(QStringLiteral("<dir>"), root);
  const QString rootOnly = m_dir->filePath(QStringLiteral("root-only"));
  // Present in every row, so the snapshot also covers a neighbouring file; in the "symlink" row it
  // is what the link points to.
  WriteFile(rootOnly, "secret\n", 0600);
  QString target = m_file;
  const QByteArray native = QFile::encodeName(m_file);
  WriteCalls calls = PrivateCalls();

  if (kind == u"symlink") {
    QVERIFY(QFile::link(rootOnly, m_file));
  } else if (kind == u"dangling") {
    // The link's target does not exist. A write that followed the link would create it, and the
    // snapshot would show the new file.
    QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("nowhere")), m_file));
  } else if (kind == u"fifo") {
    QCOMPARE(::mkfifo(native.constData(), 0644), 0);
  } else if (kind == u"socket") {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less leaves room for the closing zero byte, which the zeroed address already has. A
    // long temporary path fails here instead of overrunning the array.
    QVERIFY(static_cast<std::size_t>(native.size()) < sizeof address.sun_path);
    std::memcpy(address.sun_path, native.constData(), static_cast<std::size_t>(native.size()));
    // bind() creates the socket's file, and that file stays after the descriptor is closed.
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
      const gid_t group = ::getegid() != 0 ? ::getegid() : OtherUser;
      // An ordinary user may give a file to a group of their own, so this works without root when
      // the running group is used.
      QCOMPARE(::chown(QFile::encodeName(open).constData(), static_cast<uid_t>(-1), group), 0);
    }
    // For "open folder above" the file lies one level deeper, in a folder with ordinary rights, so
    // only the check of the folders above can refuse it.
    target = kind == u"open folder above" ? open + QStringLiteral("/inner/kinetics.conf")
                                          : open + QStringLiteral("/kinetics.conf");
    WriteFile(target, Existing);
    if (kind == u"linked open folder") {
      QVERIFY(QFile::link(open, m_dir->filePath(QStringLiteral("via"))));
      target = m_dir->filePath(QStringLiteral("via/kinetics.conf"));
    }
  } else if (kind == u"long name") {
    target = m_dir->filePath(QString(250, u'k'));
    WriteFile(target, Existing);
  } else if (kind.endsWith(u"link") && kind != u"hard link") {
    // Only the student's and root's links get here. They differ in the link's owner alone, and the
    // expected messages differ accordingly.
    const QString sticky = m_dir->filePath(QStringLiteral("sticky"));
    const QString protectedFolder = m_dir->filePath(QStringLiteral("protected"));
    QVERIFY(QDir().mkpath(sticky) && QDir().mkpath(protectedFolder));
    QCOMPARE(::chmod(QFile::encodeName(sticky).constData(), 01777), 0);
    WriteFile(protectedFolder + QStringLiteral("/kinetics.conf"), Existing);
    const QByteArray link = QFile::encodeName(sticky + QStringLiteral("/kt"));
    QCOMPARE(::symlink(QFile::encodeName(protectedFolder).constData(), link.constData()), 0);
    if (kind == u"student's link") {
      // lchown() changes the link itself; chown() would follow it and give away the protected
      // folder.
      QCOMPARE(::lchown(link.constData(), OtherUser, OtherUser), 0);
    }
    target = sticky + QStringLiteral("/kt/kinetics.conf");
  } else if (kind.endsWith(u"ACL")) {
    WriteFile(m_file, Existing);
    const QString open = m_dir->filePath(QStringLiteral("open"));
    QVERIFY(QDir().mkpath(open));
    const bool inFolder = kind.startsWith(u"folder");
    if (inFolder) {
      // For the folder kinds the target does not exist yet, so the refusal has to come from the
      // folder's ACL. The file kind keeps m_file as its target.
      target = open + QStringLiteral("/kinetics.conf");
    }
    if (!GrantWrite(inFolder ? open : m_file, OtherUser,
                    kind.contains(u"group") ? Grantee::Group : Grantee::User)) {
      QSKIP("no POSIX ACLs on this file system");
    }
  } else if (kind == u"hard link") {
    WriteFile(m_file, Existing, 0600);
    // The second name brings the link count to 2. Replacing one name would leave the other on the
    // old content.
    QCOMPARE(::link(native.constData(), QFile::encodeName(m_dir->filePath("other")).constData()),
             0);
  } else if (kind == u"trailing slash") {
    WriteFile(m_file, Existing);
    target = m_file + u'/';
  } else if (kind == u"would be large") {
    // Read as it is, but the longer value would take it past the limit.
    WriteFile(m_file,
              Existing + QByteArray(MaxSettingsFileBytes - Existing.size() - 2, ';') + '\n');
  } else if (kind == u"changed") {
    WriteFile(m_file, Existing);
    // Reports as many bytes written as were offered, so no return value gives the change away.
    // Only comparing what is on the disk can reveal it.
    calls.write = [](int fd, const void*, std::size_t size) {
      return ::write(fd, QByteArray(static_cast<qsizetype>(size), ';').constData(), size);
    };
  } else if (kind == u"lock held") {
    WriteFile(m_file, Existing);
    const QByteArray lock = QFile::encodeName(calls.lockFolder + "/kinetics-set-password.lock");
    // A flock() belongs to the open file description, not to the process. This separate open
    // therefore blocks the writer although both run in the same process.
    m_heldLock = ::open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    QCOMPARE(::flock(m_heldLock, LOCK_EX), 0);
  } else if (kind == u"malformed") {
    WriteFile(m_file, "[General\nAnswerPassword=\"old\"\n");
  } else if (kind == u"large") {
    WriteFile(m_file, Existing + QByteArray(65 * 1024, ';'));
  } else {
    WriteFile(m_file, Existing);
    // A kind that no branch above names ends up here and gets FailingSync(), so a new row needs
    // its own branch.
    calls = kind == u"read-only" ? ReadOnlyFileSystem()
            : kind == u"full"    ? FullDisk()
                                 : FailingSync();
  }
  // Taken once the case is fully set up. The lock file lives in calls.lockFolder, outside this
  // folder, so taking the lock does not count as a change.
  const QStringList before = Snapshot(root, SnapshotTimes::Left);

  const std::optional<QString> problem = SetAnswer(target, calls);
  // Released before the checks, because a failing check returns at once. A lock still held would
  // then block the later writes, which share the lock folder.
  if (m_heldLock >= 0) {
    ::close(m_heldLock);
    m_heldLock = -1;
  }

  QVERIFY(problem);
  QVERIFY2(problem->contains(message), qPrintable(*problem));
  // The user must be able to tell which path is meant, so the message has to name the target or
  // the folder that holds it.
  QVERIFY2(problem->contains(target) || problem->contains(QFileInfo(target).absolutePath()),
           qPrintable(*problem));
  // Covers a changed target and a temporary file left behind alike.
  QCOMPARE(Snapshot(root, SnapshotTimes::Left), before);
}

// A device in place of the file: a node of the test's own (never opened, so
// it needs no driver) mounted over the file, in mounts that only a child
// process sees.
void SettingsFileTest::deviceTarget() {
  if (::geteuid() != 0) {
    QSKIP("making a device node needs root");
  }
  WriteFile(m_file, Existing);
  const QByteArray node = QFile::encodeName(m_dir->filePath(QStringLiteral("device")));
  const int result = InPrivateMounts([&] {
    // Once the node is mounted over the file, its own name is no longer needed: the mount keeps
    // the device alive after the unlink. The folder is shared with the parent, so the unlink
    // clears the node away there too.
    const bool mounted = ::mknod(node.constData(), S_IFCHR | 0644, ::makedev(240, 0)) == 0 &&
                         ::mount(node.constData(), QFile::encodeName(m_file).constData(), nullptr,
                                 MS_BIND, nullptr) == 0;
    ::unlink(node.constData());
    if (!mounted) {
      // The same value InPrivateMounts() gives when there is no namespace, so both lead to the
      // skip below.
      return 77;
    }
    const std::optional<QString> problem = SetAnswer(m_file);
    struct stat info {};
    // A writer that had replaced the path would have left a regular file here. lstat() looks at
    // the entry itself and does not follow a link.
    const bool stillDevice =
        ::lstat(QFile::encodeName(m_file).constData(), &info) == 0 && S_ISCHR(info.st_mode);
    return problem && problem->contains(QStringLiteral("is not a regular file")) && stillDevice ? 0
                                                                                                : 1;
  });
  if (result == 77) {
    QSKIP("no private mount namespace here");
  }
  QCOMPARE(result, 0);
  // The parent does not see the mount, so this opens the real file underneath, which must still
  // hold its old bytes.
  QFile file(m_file);
  QVERIFY(file.open(QIODevice::ReadOnly));
  QCOMPARE(file.readAll(), Existing);
}

// A folder to make on a mount that will not take it, in mounts that only a
// child process sees.
void SettingsFileTest::missingFolderThatCannotBeMade_data() {
  QTest::addColumn<QByteArray>("options");
  QTest::addColumn<bool>("readOnly");
  QTest::addColumn<QString>("reason");
  // The root of a tmpfs is 1777 unless told otherwise. With mode=0755 the folder's own rights stay
  // out of the matter and the mount itself is what stops the new folder.
  QTest::addRow("read-only mount") << QByteArray("mode=0755") << true << "Read-only file system";
  // Its own folder takes the one inode there is.
  QTest::addRow("full disk") << QByteArray("mode=0755,nr_inodes=1") << false
                             << "No space left on device";
}

void SettingsFileTest::missingFolderThatCannotBeMade() {
  QFETCH(QByteArray, options);
  QFETCH(bool, readOnly);
  QFETCH(QString, reason);
  if (::geteuid() != 0) {
    QSKIP("mounting a file system needs root");
  }
  const QString mounted = m_dir->filePath(QStringLiteral("mounted"));
  QVERIFY(QDir().mkpath(mounted));
  const QByteArray native = QFile::encodeName(mounted);
  // Filling both places in one arg() call means that a % sign in the path is not taken for the
  // second place.
  const QString expected =
      QStringLiteral("cannot create the folder %1/missing: %2").arg(mounted, reason);
  const int result = InPrivateMounts([&] {
    // The mount belongs to the child's namespace and goes away with it, so nothing is unmounted
    // here.
    if (::mount("kinetics-test", native.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData()) != 0 ||
        (readOnly &&
         ::mount(nullptr, native.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)) {
      return 77;
    }
    const std::optional<QString> problem =
        SetAnswer(mounted + QStringLiteral("/missing/kinetics.conf"));
    if (!problem || !problem->contains(expected)) {
      // The parent gets only an exit status, so the child has to print the unexpected message
      // itself.
      qWarning("%s", qPrintable(problem.value_or(QStringLiteral("written"))));
      return 1;
    }
    return 0;
  });
  if (result == 77) {
    QSKIP("no private mount namespace here");
  }
  QCOMPARE(result, 0);
}

namespace {
// Counts calls from the replacement fsync, which captures nothing and so cannot keep the count in
// a local variable. Reset it before each use.
int g_foldersSynced = 0;
}

// Once the new file has its name, the folder is synced; a failure to is told,
// though the file has changed.
void SettingsFileTest::folderIsSyncedAfterTheRename() {
  WriteFile(m_file, Existing);
  WriteCalls calls = PrivateCalls();
  calls.fsync = [](int fd) {
    struct stat info {};
    // The writer syncs through the same call for files and folders; fstat() tells them apart, so
    // the new file's own sync is not counted.
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
      ++g_foldersSynced;
    }
    return ::fsync(fd);
  };
  g_foldersSynced = 0;
  const std::optional<QString> written = SetAnswer(m_file, calls);
  QVERIFY2(!written, qPrintable(written.value_or(QString())));
  QCOMPARE(g_foldersSynced, 1);

  // Fails for folders only. The new file still syncs and gets its name, and the error comes when
  // the old content is already gone.
  calls.fsync = [](int fd) {
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
      errno = EIO;
      return -1;
    }
    return ::fsync(fd);
  };
  // Puts the old value back. Without this, the last check would pass on the first write's result.
  WriteFile(m_file, Existing);
  const std::optional<QString> unsynced = SetAnswer(m_file, calls);
  QVERIFY(unsynced);
  QCOMPARE(*unsynced, QStringLiteral("%1 was replaced, but its folder %2 could not be synced: "
                                     "Input/output error; a power cut may still bring the old "
                                     "file back")
                          .arg(m_file, m_dir->path()));
  QCOMPARE(ReadSettingsFile(m_file)->Value(QStringLiteral("AnswerPassword")),
           QStringLiteral("new,hash"));
}

// A leftover is removed only if its name fits this settings file's temporary pattern exactly and
// it belongs to the running user.
void SettingsFileTest::leftoversAreRemoved() {
  WriteFile(m_file, Existing);
  const QString stale = m_dir->filePath(QStringLiteral(".kinetics.conf.new-k1ll3d00"));
  WriteFile(stale, "half\n");
  // Not the tool's own: another user's, another pattern, a lock of an earlier version.
  const QStringList kept{
      QStringLiteral(".other.new-k1ll3d00"), QStringLiteral(".kinetics.conf.new-k1ll3d00-mine"),
      QStringLiteral(".kinetics.conf.new-5tudent0"), QStringLiteral("kinetics.conf.lock")};
  for (const QString& name : kept) {
    WriteFile(m_dir->filePath(name), "mine\n");
  }
  // Index 2 is the name that would match the pattern, so its foreign owner is the only thing that
  // keeps it. Reordering the list means changing this index; the chown needs root.
  QCOMPARE(
      ::chown(QFile::encodeName(m_dir->filePath(kept.at(2))).constData(), OtherUser, OtherUser), 0);

  // A returned optional that holds something is a problem, so the first write is expected to fail
  // and the second to succeed. The checks below look at the folder after both.
  QVERIFY(SetAnswer(m_file, FullDisk()));
  QVERIFY(!SetAnswer(m_file));

  QVERIFY(!QFileInfo::exists(stale));
  for (const QString& name : kept) {
    QVERIFY2(QFileInfo::exists(m_dir->filePath(name)), qPrintable(name));
  }
}

void SettingsFileTest::signalDuringTheWriteRemovesTheNewFile() {
  WriteFile(m_file, Existing);
  const QStringList before = Snapshot(m_dir->path(), SnapshotTimes::Left);
  const pid_t child = ::fork();
  if (child == 0) {
    WriteCalls calls = PrivateCalls();
    // Raises the signal from inside the write, the moment when the new file exists but does not
    // have its final name yet.
    calls.write = [](int, const void*, std::size_t) -> ssize_t {
      ::raise(SIGTERM);
      return -1;
    };
    // The result does not matter: if the writer survives the signal, the child exits with 0 and
    // the parent's WIFSIGNALED check fails.
    static_cast<void>(SetAnswer(m_file, calls));
    ::_exit(0);
  }
  int status = 0;
  QCOMPARE(::waitpid(child, &status, 0), child);
  QVERIFY(WIFSIGNALED(status));
  // Cleaning up must not hide the cause: the child still has to end by SIGTERM, as a shell or a
  // service manager would expect.
  QCOMPARE(WTERMSIG(status), SIGTERM);
  QCOMPARE(Snapshot(m_dir->path(), SnapshotTimes::Left), before);
}

// A student swapping a folder of theirs and a link to root's folder in /tmp
// while root writes through it, as fast as they can: every write is refused
// or lands in the student's own folder, never in root's.
void SettingsFileTest::swappedLinkNeverRedirectsTheWrite() {
  const QString sticky = m_dir->filePath(QStringLiteral("sticky"));
  const QString protectedFolder = m_dir->filePath(QStringLiteral("protected"));
  QVERIFY(QDir().mkpath(sticky + QStringLiteral("/kt")) && QDir().mkpath(protectedFolder));
  QCOMPARE(::chmod(QFile::encodeName(sticky).constData(), 01777), 0);
  WriteFile(protectedFolder + QStringLiteral("/kinetics.conf"), Existing);
  const QByteArray folder = QFile::encodeName(sticky + QStringLiteral("/kt"));
  // The link starts under its own name beside the folder; the exchanges below move it to "kt" and
  // back.
  const QByteArray link = QFile::encodeName(sticky + QStringLiteral("/link"));
  QCOMPARE(::symlink(QFile::encodeName(protectedFolder).constData(), link.constData()), 0);
  QCOMPARE(::lchown(link.constData(), OtherUser, OtherUser), 0);
  // Only the protected folder is compared, since writes that land in the sticky folder are allowed
  // to change it.
  const QStringList before = Snapshot(protectedFolder, SnapshotTimes::Kept);

  std::atomic<bool> done = false;
  // RENAME_EXCHANGE swaps both names in one step, so "kt" is there throughout, as the folder or as
  // the link. With two plain renames many writes would just find it missing.
  std::thread student([&] {
    while (!done) {
      ::renameat2(AT_FDCWD, folder.constData(), AT_FDCWD, link.constData(), RENAME_EXCHANGE);
    }
  });
  // No check may stand between starting the thread and joining it. A failing one would return and
  // destroy a running std::thread, which ends the whole program.
  for (int run = 0; run < 300; ++run) {
    // Refusal and success are both allowed, depending on what "kt" is at that moment, so the
    // result of a single run says nothing.
    static_cast<void>(SetAnswer(sticky + QStringLiteral("/kt/kinetics.conf")));
  }
  // Must come before the join, as the thread's loop ends only when it sees this.
  done = true;
  student.join();

  QCOMPARE(Snapshot(protectedFolder, SnapshotTimes::Kept), before);
}

// Gives the tests a main() with a QCoreApplication and no GUI, so no display is needed. The moc
// output is included below because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(SettingsFileTest)
#include "SettingsFileTest.moc"
