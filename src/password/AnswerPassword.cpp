#include "password/AnswerPassword.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QStringList>
#include <QVariant>

#include <sodium.h>

#include <array>
#include <cstring>
#include <stdexcept>

namespace kinetics {
namespace {

constexpr unsigned long long OpsLimit = crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE;
constexpr std::size_t MemLimit = crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE;

constexpr QLatin1StringView SettingsName("kinetics");

bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// The UTF-8 copy of a password, zeroed however the function holding it is left.
class Utf8Secret {
public:
  explicit Utf8Secret(const QString& text) : bytes_(text.toUtf8()) {}
  ~Utf8Secret() { sodium_memzero(bytes_.data(), static_cast<std::size_t>(bytes_.size())); }
  Utf8Secret(const Utf8Secret&) = delete;
  Utf8Secret& operator=(const Utf8Secret&) = delete;

  const char* data() const { return bytes_.constData(); }
  unsigned long long size() const { return static_cast<unsigned long long>(bytes_.size()); }

private:
  QByteArray bytes_;
};

// Qt parses a file once per process and reports FormatError to that first
// reader only; later readers get what it could make of the file. The verdict
// is kept per version of the file, so that every read gives the same answer.
bool IsMalformed(const QFileInfo& file, bool reportedNow) {
  struct Version {
    QString path;
    qint64 size = 0;
    QDateTime modified;
    bool operator==(const Version&) const = default;
  };
  static QMutex mutex;
  static std::optional<Version> malformed;

  const Version current{file.absoluteFilePath(), file.size(), file.lastModified()};
  const QMutexLocker lock(&mutex);
  if (reportedNow) {
    malformed = current;
  }
  return malformed == current;
}

} // namespace

bool IsEnterablePassword(const QString& password) {
  return !password.isEmpty() && password.toUpper() == password;
}

std::string HashPassword(const QString& password) {
  if (!SodiumReady()) {
    throw std::runtime_error("libsodium could not be initialised");
  }
  const Utf8Secret secret(password);
  std::array<char, crypto_pwhash_STRBYTES> hash{};
  if (crypto_pwhash_str_alg(hash.data(), secret.data(), secret.size(), OpsLimit, MemLimit,
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    throw std::runtime_error("not enough memory to hash the password");
  }
  return std::string(hash.data());
}

bool VerifyPassword(const QString& hash, const QString& typed) {
  if (!SodiumReady()) {
    return false;
  }
  const QByteArray bytes = hash.toUtf8();
  // libsodium reads a C string: a NUL would hide whatever follows it.
  if (bytes.isEmpty() || bytes.size() >= qsizetype{crypto_pwhash_STRBYTES} ||
      bytes.contains('\0')) {
    return false;
  }
  // libsodium's prototypes take a full STRBYTES array, so give it one.
  std::array<char, crypto_pwhash_STRBYTES> text{};
  std::memcpy(text.data(), bytes.constData(), static_cast<std::size_t>(bytes.size()));
  if (crypto_pwhash_argon2id_str_needs_rehash(text.data(), OpsLimit, MemLimit) != 0) {
    return false;
  }
  const Utf8Secret secret(typed);
  return crypto_pwhash_argon2id_str_verify(text.data(), secret.data(), secret.size()) == 0;
}

QString SystemSettingsFile() {
  // Qt is asked where the organisation-wide file lies, which makes it open only
  // that file: asking for ours would open ours, and Qt reports a malformed file
  // to its first reader alone.
  const QString orgFile =
      QSettings(QSettings::NativeFormat, QSettings::SystemScope, SettingsName).fileName();
  // Organisation and application share the name, and so do the two files.
  const QString name = QFileInfo(orgFile).fileName();
  QString folder = QFileInfo(orgFile).absolutePath();
  // Qt joins each listed folder, even an empty or a relative one, with the name.
  const QString cleanOrgFile = QDir::cleanPath(orgFile);
  const QString variable = qEnvironmentVariable("XDG_CONFIG_DIRS");
  for (const QString& listed : variable.isEmpty() ? QStringList() : variable.split(u':')) {
    const QString base = listed.isEmpty() ? QString() : QDir(listed).absolutePath();
    if (QDir::cleanPath(base + u'/' + name) == cleanOrgFile) {
      folder = QLibraryInfo::path(QLibraryInfo::SettingsPath);
      break;
    }
  }
  return QDir::cleanPath(folder + u'/' + SettingsName + u'/' + name);
}

std::optional<QString> AnswerPasswordHash() {
  const QString file = SystemSettingsFile();
  // The one file only: no organisation-wide file, no other folders.
  const QSettings settings(file, QSettings::IniFormat);
  const QVariant value = settings.value(QLatin1StringView(AnswerPasswordKey));
  // Qt parses a group only when asked for it, and only then finds it malformed.
  static_cast<void>(settings.allKeys());
  const QSettings::Status status = settings.status();
  const bool malformed = IsMalformed(QFileInfo(file), status == QSettings::FormatError);
  if (malformed || status != QSettings::NoError || value.typeId() != QMetaType::QString) {
    return std::nullopt;
  }
  QString hash = value.toString();
  if (hash.isEmpty()) {
    return std::nullopt;
  }
  return hash;
}

bool MatchesAnswerPassword(const QString& typed) {
  const std::optional<QString> hash = AnswerPasswordHash();
  return hash && VerifyPassword(*hash, typed);
}

} // namespace kinetics
