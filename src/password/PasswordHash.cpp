// SPDX-License-Identifier: GPL-3.0-or-later
#include "password/PasswordHash.h"

#include "password/Sodium.h"

#include <QByteArray>
#include <QByteArrayView>

#include <sodium.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

namespace kinetics {
namespace {

constexpr unsigned long long OpsLimit = crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE;
constexpr std::size_t MemLimit = crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE;
// libsodium's hash strings: a 16-byte salt and a 32-byte hash in unpadded Base64.
constexpr std::size_t SaltBytes = 16;
constexpr std::size_t HashBytes = 32;
constexpr qsizetype SaltChars = 22;
constexpr qsizetype HashChars = 43;

// libsodium's own form for the limits HashPassword uses.
QByteArray ExpectedHashPrefix() {
  return QByteArrayLiteral("$argon2id$v=19$m=") + QByteArray::number(MemLimit / 1024) +
         ",t=" + QByteArray::number(OpsLimit) + ",p=1$";
}

// True when `text` is the one unpadded Base64 text of `bytes` bytes: the bits
// left over in its last character must be zero, or the hash would be stored
// and reported as good while no password could ever open it.
bool IsCanonicalBase64(QByteArrayView text, std::size_t bytes) {
  std::array<unsigned char, 64> decoded{};
  std::size_t length = 0;
  const char* end = nullptr;
  return SodiumReady() && bytes <= decoded.size() &&
         sodium_base642bin(decoded.data(), decoded.size(), text.data(),
                           static_cast<std::size_t>(text.size()), nullptr, &length, &end,
                           sodium_base64_VARIANT_ORIGINAL_NO_PADDING) == 0 &&
         end == text.data() + text.size() && length == bytes;
}

} // namespace

std::string HashPassword(const Secret& password) {
  if (!SodiumReady()) {
    throw std::runtime_error("libsodium could not be initialised");
  }
  std::array<char, crypto_pwhash_STRBYTES> hash{};
  if (crypto_pwhash_str_alg(hash.data(), password.data(), password.size(), OpsLimit, MemLimit,
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    throw std::runtime_error("not enough memory to hash the password");
  }
  return std::string(hash.data());
}

bool IsAcceptedHash(QStringView hash) {
  const QByteArray bytes = hash.toUtf8();
  const QByteArray prefix = ExpectedHashPrefix();
  return bytes.size() == prefix.size() + SaltChars + 1 + HashChars && bytes.startsWith(prefix) &&
         bytes.at(prefix.size() + SaltChars) == '$' &&
         IsCanonicalBase64(QByteArrayView(bytes).sliced(prefix.size(), SaltChars), SaltBytes) &&
         IsCanonicalBase64(QByteArrayView(bytes).last(HashChars), HashBytes);
}

QString AcceptedHashPrefix() { return QString::fromLatin1(ExpectedHashPrefix()); }

bool VerifyPassword(const QString& hash, const Secret& typed) {
  if (!SodiumReady() || !typed.Fits()) {
    return false;
  }
  // Every parameter is compared before any hashing, parallelism included:
  // libsodium's own check would let another one through to be hashed.
  if (!IsAcceptedHash(hash)) {
    return false;
  }
  const QByteArray bytes = hash.toUtf8();
  // libsodium's prototypes take a full STRBYTES array, so give it one.
  std::array<char, crypto_pwhash_STRBYTES> text{};
  static_assert(crypto_pwhash_STRBYTES > 31 + SaltChars + 1 + HashChars);
  std::memcpy(text.data(), bytes.constData(), static_cast<std::size_t>(bytes.size()));
  if (crypto_pwhash_argon2id_str_needs_rehash(text.data(), OpsLimit, MemLimit) != 0) {
    return false;
  }
  return crypto_pwhash_argon2id_str_verify(text.data(), typed.data(), typed.size()) == 0;
}

} // namespace kinetics
