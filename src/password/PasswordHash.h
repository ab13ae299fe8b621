// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Only an Argon2id hash of the teacher's password is ever kept. Hashing is the
// tool's; verifying is the program's, and accepts no hash but one made with
// the tool's very parameters.

#include "password/Secret.h"

#include <QString>
#include <QStringView>

#include <string>

namespace kinetics {

// An Argon2id hash string (libsodium's crypto_pwhash_str format, interactive
// limits, random salt) of the password's UTF-8 bytes. Throws std::runtime_error
// when libsodium cannot start or the memory for hashing is not available.
std::string HashPassword(const Secret& password);

// True only when `hash` is an Argon2id hash string with the very parameters
// that HashPassword uses (version, memory, passes and parallelism, salt and
// hash lengths) and `typed` is its password. Any other hash is refused without
// trying it, since its parameters would decide how much memory and time the
// check takes; nothing is ever reported.
bool VerifyPassword(const QString& hash, const Secret& typed);

// True when `hash` has the form and the parameters HashPassword gives, its
// salt and hash each the one Base64 text of their bytes, and so could be
// verified; nothing is hashed to find out.
bool IsAcceptedHash(QStringView hash);
// Those parameters, as a hash string names them: "$argon2id$v=19$m=65536,t=2,p=1$".
QString AcceptedHashPrefix();

} // namespace kinetics
