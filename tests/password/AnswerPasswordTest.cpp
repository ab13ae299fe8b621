// SPDX-License-Identifier: GPL-3.0-or-later
#include "password/AnswerKey.h"
#include "password/PasswordHash.h"
#include "password/PasswordRules.h"
#include "password/SystemSettings.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <sodium.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <memory>
#include <optional>

#include "FolderSnapshot.h"

using namespace kinetics;

namespace {

const QString Password = QStringLiteral("ПАРОЛЬ-1984");

// A hash such as another tool, or a hand-edited file, could hold.
QString HashWith(const QString& password, int algorithm, unsigned long long opsLimit,
                 std::size_t memLimit) {
  const QByteArray bytes = password.toUtf8();
  char hash[crypto_pwhash_STRBYTES] = {};
  if (crypto_pwhash_str_alg(hash, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                            opsLimit, memLimit, algorithm) != 0) {
    qFatal("libsodium could not make a fixture hash");
  }
  return QString::fromLatin1(hash);
}

// `hash` with the Base64 character at `at` one step on: a last character as
// Base64 writes it has its spare bits clear, so this sets one of them only.
QString WithSpareBitSet(QString hash, qsizetype at) {
  static const QString Alphabet =
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
  hash[at] = Alphabet.at(Alphabet.indexOf(hash.at(at)) + 1);
  return hash;
}

} // namespace

class AnswerPasswordTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();

  void secretHoldsUtf8_data();
  void secretHoldsUtf8();
  void enterablePasswords_data();
  void enterablePasswords();
  void verification_data();
  void verification();
  void settingsFileFollowsSetPath_data();
  void settingsFileFollowsSetPath();
  void storedHash_data();
  void storedHash();
  void readingWritesNothing_data();
  void readingWritesNothing();
  void unenterableCharacters_data();
  void unenterableCharacters();
  void generatedPasswords();
  void strength_data();
  void strength();
  void strengthWarningWritesNumbersAsTheLocaleDoes_data();
  void strengthWarningWritesNumbersAsTheLocaleDoes();
  void selfCheck_data();
  void selfCheck();
  void language_data();
  void language();
  void handInFolder_data();
  void handInFolder();

private:
  void WriteSettings(const QByteArray& content);

  QString m_hash; // of Password, made the way every stored hash is made
  std::unique_ptr<QTemporaryDir> m_systemFolder;
  QString m_file; // where the system scope puts kinetics' settings
};

void AnswerPasswordTest::initTestCase() {
  QVERIFY(sodium_init() >= 0);
  m_hash = QString::fromStdString(HashPassword(Secret(Password)));
}

// A fresh system-wide folder for every row, so that no row sees another's file.
void AnswerPasswordTest::init() {
  m_systemFolder = std::make_unique<QTemporaryDir>();
  QVERIFY(m_systemFolder->isValid());
  UseSystemSettingsFolder(m_systemFolder->path());
  m_file = m_systemFolder->filePath(QStringLiteral("kinetics/kinetics.conf"));
}

void AnswerPasswordTest::WriteSettings(const QByteArray& content) {
  QVERIFY(QDir().mkpath(QFileInfo(m_file).absolutePath()));
  QFile file(m_file);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(content), content.size());
}

// Each boundary of UTF-8's lengths and lead bytes, against Qt's own encoder.
void AnswerPasswordTest::secretHoldsUtf8_data() {
  QTest::addColumn<char32_t>("code");

  for (const char32_t code : {U'\x7F', U'\x80', U'\x7FF', U'\x800', U'\xFFFF', U'\x10000',
                              U'\x3FFFF', U'\x40000', U'\xFFFFF', U'\x100000', U'\x10FFFF'}) {
    QTest::addRow("U+%04X", static_cast<unsigned>(code)) << code;
  }
}

void AnswerPasswordTest::secretHoldsUtf8() {
  QFETCH(char32_t, code);
  const QString text = QStringLiteral("A") + QString::fromUcs4(&code, 1) + QStringLiteral("Z");
  const Secret secret(text);
  QVERIFY(secret.Fits());
  QCOMPARE(QByteArray(secret.data(), static_cast<qsizetype>(secret.size())).toHex(' '),
           text.toUtf8().toHex(' '));
}

void AnswerPasswordTest::enterablePasswords_data() {
  QTest::addColumn<QString>("password");
  QTest::addColumn<bool>("enterable");

  QTest::addRow("eight digits") << QStringLiteral("20240917") << true;
  QTest::addRow("Latin capitals") << QStringLiteral("KINETICS") << true;
  QTest::addRow("Cyrillic capitals") << QStringLiteral("ПАРОЛЬ") << true;
  QTest::addRow("symbols and a space") << QStringLiteral("#1 A-Z!") << true;
  QTest::addRow("one lower-case Latin letter") << QStringLiteral("KINETICs") << false;
  QTest::addRow("lower-case Cyrillic") << QStringLiteral("пароль") << false;
  QTest::addRow("sharp s, upper-cased to SS") << QStringLiteral("STRAßE") << false;
  QTest::addRow("empty") << QString() << false;
}

void AnswerPasswordTest::enterablePasswords() {
  QFETCH(QString, password);
  QFETCH(bool, enterable);
  QCOMPARE(IsEnterablePassword(password), enterable);
}

void AnswerPasswordTest::verification_data() {
  QTest::addColumn<QString>("hash");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("accepted");

  const QString nul(QChar(u'\0'));
  QTest::addRow("right password") << m_hash << Password << true;
  QTest::addRow("wrong password") << m_hash << QStringLiteral("ПАРОЛЬ-1985") << false;
  QTest::addRow("same letters in lower case") << m_hash << Password.toLower() << false;
  // Any conversion to Latin-1 or ASCII would turn both into "??????-1984".
  QTest::addRow("other Cyrillic letters") << m_hash << QStringLiteral("ЖЖЖЖЖЖ-1984") << false;
  QTest::addRow("empty typed") << m_hash << QString() << false;
  QTest::addRow("typed with a NUL after it") << m_hash << Password + nul << false;
  QTest::addRow("empty hash") << QString() << Password << false;
  QTest::addRow("not a hash") << QStringLiteral("12345678") << Password << false;
  QTest::addRow("truncated hash") << m_hash.chopped(8) << Password << false;
  QTest::addRow("hash too long") << m_hash + QString(200, u'A') << Password << false;
  QTest::addRow("NUL inside the hash")
      << m_hash + nul + QStringLiteral("junk") << Password << false;
  const qsizetype saltAt = AcceptedHashPrefix().size();
  QTest::addRow("a ! in the salt")
      << QString(m_hash).replace(saltAt + 3, 1, u'!') << Password << false;
  QTest::addRow("a ! in the hash") << m_hash.chopped(1) + u'!' << Password << false;
  QTest::addRow("argon2i hash") << HashWith(Password, crypto_pwhash_ALG_ARGON2I13,
                                            crypto_pwhash_argon2i_OPSLIMIT_INTERACTIVE,
                                            crypto_pwhash_argon2i_MEMLIMIT_INTERACTIVE)
                                << Password << false;
  QTest::addRow("argon2id with minimal limits")
      << HashWith(Password, crypto_pwhash_ALG_ARGON2ID13, crypto_pwhash_argon2id_OPSLIMIT_MIN,
                  crypto_pwhash_argon2id_MEMLIMIT_MIN)
      << Password << false;
  QTest::addRow("argon2id with parallelism 2")
      << QString(m_hash).replace(QStringLiteral(",p=1$"), QStringLiteral(",p=2$")) << Password
      << false;
  QTest::addRow("argon2id with a longer salt")
      << QString(m_hash).replace(QStringLiteral(",p=1$"), QStringLiteral(",p=1$AAAA")) << Password
      << false;
  // Text that decodes to the same bytes, but not as Base64 writes them: no
  // password opens it, so it must not pass for a good hash either.
  QTest::addRow("hash's padding bits set")
      << WithSpareBitSet(m_hash, m_hash.size() - 1) << Password << false;
  QTest::addRow("salt's padding bits set")
      << WithSpareBitSet(m_hash, m_hash.lastIndexOf(u'$') - 1) << Password << false;
  QTest::addRow("argon2id with one pass more")
      << HashWith(Password, crypto_pwhash_ALG_ARGON2ID13,
                  crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE + 1,
                  crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE)
      << Password << false;
}

void AnswerPasswordTest::verification() {
  QFETCH(QString, hash);
  QFETCH(QString, typed);
  QFETCH(bool, accepted);
  // The tool's --hash and --status take a hash by this check alone.
  QCOMPARE(IsAcceptedHash(hash), hash == m_hash);
  QCOMPARE(VerifyPassword(hash, Secret(typed)), accepted);
}

void AnswerPasswordTest::settingsFileFollowsSetPath_data() {
  QTest::addColumn<bool>("builtIn");

  QTest::addRow("the tests' folder") << false;
  QTest::addRow("the built-in folder") << true;
}

// Fixed when the program is built: what Qt, a qt.conf beside a copied program
// or XDG_CONFIG_DIRS say changes nothing; only the tests' own call does.
void AnswerPasswordTest::settingsFileFollowsSetPath() {
  QFETCH(bool, builtIn);
  const QByteArray saved = qgetenv("XDG_CONFIG_DIRS");
  const QTemporaryDir other;
  QVERIFY(other.isValid());
  const auto restore = qScopeGuard([&] {
    qputenv("XDG_CONFIG_DIRS", saved);
    UseSystemSettingsFolder(m_systemFolder->path());
  });
  qputenv("XDG_CONFIG_DIRS", QFile::encodeName(other.path()));
  QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, other.path());
  if (builtIn) {
    UseSystemSettingsFolder(QString());
  }
  QCOMPARE(SystemSettingsFile(),
           builtIn ? QStringLiteral(KINETICS_BUILT_IN_SETTINGS_FOLDER "/kinetics/kinetics.conf")
                   : m_file);
}

void AnswerPasswordTest::storedHash_data() {
  QTest::addColumn<bool>("fileExists");
  QTest::addColumn<QByteArray>("content"); // HASH stands for a valid hash of Password
  QTest::addColumn<bool>("unreadable");
  QTest::addColumn<bool>("configured");

  QTest::addRow("no file") << false << QByteArray() << false << false;
  QTest::addRow("no such key") << true << QByteArray("[General]\nVolume=3\n") << false << false;
  QTest::addRow("empty value") << true << QByteArray("AnswerPassword=\n") << false << false;
  QTest::addRow("hash without quotes, read as a list")
      << true << QByteArray("AnswerPassword=HASH\n") << false << false;
  QTest::addRow("byte array value")
      << true << QByteArray("AnswerPassword=@ByteArray(HASH)\n") << false << false;
  QTest::addRow("garbage file") << true << QByteArray("\x00\xff\xfe[[[=\n\xc3", 10) << false
                                << false;
  QTest::addRow("malformed file that still holds the hash")
      << true << QByteArray("[General\nAnswerPassword=\"HASH\"\n") << false << false;
  QTest::addRow("malformed line in another group")
      << true << QByteArray("[Window]\njust words\n[General]\nAnswerPassword=\"HASH\"\n") << false
      << false;
  QTest::addRow("unreadable file")
      << true << QByteArray("AnswerPassword=\"HASH\"\n") << true << false;
  QTest::addRow("quoted hash") << true << QByteArray("AnswerPassword=\"HASH\"\n") << false << true;
  // As teachers edit the file by hand, and as the program read it before.
  QTest::addRow("group name in lower case")
      << true << QByteArray("[general]\nAnswerPassword=\"HASH\"\n") << false << true;
  QTest::addRow("comment after the value")
      << true << QByteArray("[General]\nAnswerPassword=\"HASH\" ; set 2025\n") << false << true;
  QTest::addRow("given twice, the last wins")
      << true << QByteArray("AnswerPassword=\"old\"\nAnswerPassword=\"HASH\"\n") << false << true;
  QTest::addRow("byte-order mark, no group") << true
                                             << QByteArray("\xEF\xBB\xBF"
                                                           "AnswerPassword=\"HASH\"\n")
                                             << false << true;
  QTest::addRow("CR line ends") << true
                                << QByteArray("[Window]\rW=1\r[General]\rAnswerPassword=\"HASH\"\r")
                                << false << true;
  QTest::addRow("quoted hash among other groups")
      << true << QByteArray("[Window]\nWidth=640\n[General]\nAnswerPassword=\"HASH\"\n") << false
      << true;
}

void AnswerPasswordTest::storedHash() {
  QFETCH(bool, fileExists);
  QFETCH(QByteArray, content);
  QFETCH(bool, unreadable);
  QFETCH(bool, configured);

  if (unreadable && ::geteuid() == 0) {
    QSKIP("root reads a file whatever its mode");
  }
  if (fileExists) {
    WriteSettings(content.replace("HASH", m_hash.toLatin1()));
  }
  if (unreadable) {
    QCOMPARE(::chmod(QFile::encodeName(m_file).constData(), 0), 0);
  }

  const std::optional<QString> hash = AnswerPasswordHash();
  QCOMPARE(hash.has_value(), configured);
  if (configured) {
    QCOMPARE(*hash, m_hash);
  }
  QCOMPARE(MatchesAnswerPassword(Secret(Password)), configured);
}

void AnswerPasswordTest::readingWritesNothing_data() {
  QTest::addColumn<bool>("folderExists");
  QTest::addColumn<bool>("fileExists");
  QTest::addColumn<QByteArray>("content");

  // Spacing and a comment that a rewrite by QSettings would not keep.
  QTest::addRow("no folder") << false << false << QByteArray();
  QTest::addRow("folder without the file") << true << false << QByteArray();
  QTest::addRow("file with the hash")
      << true << true << QByteArray("; set by the teacher\n[General]\nAnswerPassword = \"HASH\"\n");
  QTest::addRow("malformed file") << true << true
                                  << QByteArray("[General\nAnswerPassword = \"HASH\"\n");
}

void AnswerPasswordTest::readingWritesNothing() {
  QFETCH(bool, folderExists);
  QFETCH(bool, fileExists);
  QFETCH(QByteArray, content);

  if (folderExists) {
    QVERIFY(QDir().mkpath(QFileInfo(m_file).absolutePath()));
  }
  if (fileExists) {
    WriteSettings(content.replace("HASH", m_hash.toLatin1()));
    // Long ago, so that a rewrite within the same instant still shows.
    QFile file(m_file);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime(QDate(2001, 1, 1), QTime(0, 0)),
                             QFileDevice::FileModificationTime));
  }
  const QStringList before = Snapshot(m_systemFolder->path(), SnapshotTimes::Kept);

  static_cast<void>(SystemSettingsFile());
  static_cast<void>(AnswerPasswordHash());
  static_cast<void>(MatchesAnswerPassword(Secret(Password)));

  QCOMPARE(Snapshot(m_systemFolder->path(), SnapshotTimes::Kept), before);
}

void AnswerPasswordTest::unenterableCharacters_data() {
  using Kind = PasswordProblem::Kind;
  QTest::addColumn<QString>("password");
  QTest::addColumn<Kind>("kind");
  QTest::addColumn<int>("position");
  QTest::addColumn<QString>("named"); // in the description

  QTest::addRow("NUL") << QStringLiteral("12") + QChar(u'\0') + QStringLiteral("34")
                       << Kind::ControlCharacter << 3 << "a control character (U+0000)";
  QTest::addRow("TAB") << QStringLiteral("1234\t") << Kind::ControlCharacter << 5
                       << "a control character (U+0009)";
  QTest::addRow("byte-order mark") << QStringLiteral("\uFEFF1234") << Kind::FormatCharacter << 1
                                   << "an invisible format character (U+FEFF)";
  QTest::addRow("zero-width space") << QStringLiteral("ПАР\u200BОЛЬ") << Kind::FormatCharacter << 4
                                    << "an invisible format character (U+200B)";
  QTest::addRow("line separator") << QStringLiteral("12\u202834") << Kind::LineSeparator << 3
                                  << "a line or paragraph separator";
  QTest::addRow("private use, counted after a non-BMP capital")
      << QStringLiteral("\U0001D400\uE000") << Kind::UnassignedOrPrivate << 2 << "U+E000";
  QTest::addRow("lower case, the letter not named")
      << QStringLiteral("ABCd") << Kind::LowerCase << 4
      << "character 4 of the password is a lower-case";
  QTest::addRow("small Roman numeral")
      << QStringLiteral("\u2170") << Kind::LowerCase << 1 << "capitals, digits and symbols";
  QTest::addRow("half a surrogate pair")
      << QString(QChar(0xD800)) << Kind::NotUtf8 << 0 << "not valid UTF-8";
  QTest::addRow("1025 bytes") << QString(1025, u'7') << Kind::TooLong << 0 << "password too long";
}

void AnswerPasswordTest::unenterableCharacters() {
  QFETCH(QString, password);
  QFETCH(PasswordProblem::Kind, kind);
  QFETCH(int, position);
  QFETCH(QString, named);
  const Secret secret(password);
  const std::optional<PasswordProblem> problem = EnterabilityProblem(secret);
  QVERIFY(problem);
  QCOMPARE(problem->kind, kind);
  QCOMPARE(problem->position, static_cast<std::size_t>(position));
  const QString description = Describe(*problem);
  QVERIFY2(description.contains(named), qPrintable(description));
  QVERIFY(!IsEnterablePassword(password));
  if (kind == PasswordProblem::Kind::LowerCase) {
    QVERIFY2(!description.contains(QStringLiteral("U+")), qPrintable(description));
  }
}

void AnswerPasswordTest::generatedPasswords() {
  Secret first;
  Secret second;
  GeneratePassword(first);
  GeneratePassword(second);
  QVERIFY(!(first == second));
  const QString text = QString::fromLatin1(first.data(), static_cast<qsizetype>(first.size()));
  QCOMPARE(text.size(), 12);
  for (const QChar c : text) {
    QVERIFY2(QByteArrayView(GeneratedAlphabet).contains(c.toLatin1()), qPrintable(text));
  }
  QVERIFY(!EnterabilityProblem(first));
  // A drawn password is worth what its draw is worth; the heuristic is for typed
  // ones, and scores a draw that happens to hold no digit (3 % of them) at 56.
  const QByteArrayView alphabet(GeneratedAlphabet);
  const QSet<char> letters(alphabet.begin(), alphabet.end());
  QCOMPARE(letters.size(), alphabet.size());
  QCOMPARE(static_cast<double>(GeneratedLength) * std::log2(letters.size()), 60.0);
  QVERIFY(VerifyPassword(QString::fromStdString(HashPassword(first)), Secret(text)));
}

void AnswerPasswordTest::strength_data() {
  QTest::addColumn<QString>("password");
  QTest::addColumn<double>("bits");

  QTest::addRow("eight digits") << QStringLiteral("20240917") << 8 * std::log2(10.0);
  QTest::addRow("drawn alphabet, 12") << QStringLiteral("ABCDEFGH2345") << 12 * std::log2(36.0);
  QTest::addRow("Cyrillic, digits and a symbol")
      << QStringLiteral("ПАРОЛЬ-1984") << 11 * std::log2(33.0 + 10 + 33);
  QTest::addRow("one character repeated") << QStringLiteral("7777") << 4 * std::log2(10.0);
}

void AnswerPasswordTest::strength() {
  QFETCH(QString, password);
  QFETCH(double, bits);
  QCOMPARE(StrengthBits(Secret(password)), bits);
}

void AnswerPasswordTest::strengthWarningWritesNumbersAsTheLocaleDoes_data() {
  QTest::addColumn<QLocale>("locale");
  QTest::addColumn<QStringList>("said");

  QTest::addRow("C") << QLocale::c() << QStringList{"0.05 s a hash", "about 0.6 days"};
  QTest::addRow("Russian") << QLocale(QLocale::Russian, QLocale::Russia)
                           << QStringList{"0,05 s a hash", "about 0,6 days"};
}

// The tool's numbers follow its language: it sets the default locale.
void AnswerPasswordTest::strengthWarningWritesNumbersAsTheLocaleDoes() {
  QFETCH(QLocale, locale);
  QFETCH(QStringList, said);
  const QLocale before;
  const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
  QLocale::setDefault(locale);

  // 2^20 candidates at 0.05 s each on one core: 0.6 days.
  const QString warning = StrengthWarning(20, 0.05, 1);

  for (const QString& part : said) {
    QVERIFY2(warning.contains(part), qPrintable(warning));
  }
}

void AnswerPasswordTest::selfCheck_data() {
  QTest::addColumn<QByteArray>("system"); // empty: no system file
  QTest::addColumn<QByteArray>("user");   // the student's own settings file
  QTest::addColumn<bool>("enabled");

  const QByteArray none;
  QTest::addRow("no file") << none << none << true;
  QTest::addRow("no key") << QByteArray("[General]\nAnswerPassword=\"x\"\n") << none << true;
  QTest::addRow("false") << QByteArray("[General]\nSelfCheck=false\n") << none << false;
  QTest::addRow("false in quotes") << QByteArray("SelfCheck=\"false\"\n") << none << false;
  QTest::addRow("true") << QByteArray("SelfCheck=true\n") << none << true;
  for (const char* off : {"False", "FALSE", "0", "no", "Off", "false ; exam"}) {
    QTest::addRow("%s", off) << "SelfCheck=" + QByteArray(off) + '\n' << none << false;
  }
  for (const char* on : {"yes", "ON", "1", "maybe"}) {
    QTest::addRow("%s", on) << "SelfCheck=" + QByteArray(on) + '\n' << none << true;
  }
  QTest::addRow("in another group") << QByteArray("[Lab]\nSelfCheck=false\n") << none << true;
  QTest::addRow("malformed file") << QByteArray("SelfCheck=false\njust words\n") << none << true;
  QTest::addRow("false in the student's own file only")
      << none << QByteArray("[General]\nSelfCheck=false\n") << true;
  QTest::addRow("true in the student's own file does not override")
      << QByteArray("SelfCheck=false\n") << QByteArray("[General]\nSelfCheck=true\n") << false;
}

void AnswerPasswordTest::selfCheck() {
  QFETCH(QByteArray, system);
  QFETCH(QByteArray, user);
  QFETCH(bool, enabled);
  if (!system.isEmpty()) {
    WriteSettings(system);
  }
  // Where QSettings keeps the student's own settings of the program.
  const QString userFile = QSettings(QSettings::NativeFormat, QSettings::UserScope,
                                     QStringLiteral("kinetics"), QStringLiteral("kinetics"))
                               .fileName();
  const auto removeUserFile = qScopeGuard([&] { QFile::remove(userFile); });
  if (!user.isEmpty()) {
    QVERIFY(QDir().mkpath(QFileInfo(userFile).absolutePath()));
    QFile file(userFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(user);
  }
  QCOMPARE(SelfCheckEnabled(), enabled);
}

void AnswerPasswordTest::language_data() {
  QTest::addColumn<QByteArray>("system"); // empty: no system file
  QTest::addColumn<QString>("language");  // null: none

  QTest::addRow("no file") << QByteArray() << QString();
  QTest::addRow("English") << QByteArray("[General]\nLanguage=en\n") << "en";
  QTest::addRow("Russian, quoted") << QByteArray("Language=\"ru\"\n") << "ru";
  QTest::addRow("no such language") << QByteArray("Language=de\n") << QString();
  QTest::addRow("in another group") << QByteArray("[Lab]\nLanguage=en\n") << QString();
}

void AnswerPasswordTest::language() {
  QFETCH(QByteArray, system);
  QFETCH(QString, language);
  if (!system.isEmpty()) {
    WriteSettings(system);
  }
  QCOMPARE(LanguageSetting().value_or(QString()), language);
}

void AnswerPasswordTest::handInFolder_data() {
  QTest::addColumn<QByteArray>("system"); // empty: no system file
  QTest::addColumn<QString>("folder");    // null: none

  QTest::addRow("no file") << QByteArray() << QString();
  QTest::addRow("set") << QByteArray("[General]\nHandInFolder=/srv/hand-in\n") << "/srv/hand-in";
  QTest::addRow("quoted, with a comma")
      << QByteArray("HandInFolder=\"/srv/Сдача, 10А\"\n") << "/srv/Сдача, 10А";
  QTest::addRow("cleared") << QByteArray("HandInFolder=\n") << QString();
  QTest::addRow("relative") << QByteArray("HandInFolder=hand-in\n") << QString();
  QTest::addRow("in a file with a line it cannot read")
      << QByteArray("HandInFolder=/srv/hand-in\njust words\n") << QString();
}

void AnswerPasswordTest::handInFolder() {
  QFETCH(QByteArray, system);
  QFETCH(QString, folder);
  if (!system.isEmpty()) {
    WriteSettings(system);
  }
  QCOMPARE(HandInFolderSetting().value_or(QString()), folder);
}

QTEST_GUILESS_MAIN(AnswerPasswordTest)
#include "AnswerPasswordTest.moc"
