// SPDX-License-Identifier: GPL-3.0-or-later
#include "password/AnswerKey.h"

#include "password/PasswordHash.h"
#include "password/SystemSettings.h"

namespace kinetics {

// Checks a typed password against whatever hash the subclass's StoredHash gives, asking for it
// anew each time; without one, VerifyPassword is not called.
bool AnswerKey::Matches(const Secret& typed) const {
  const std::optional<QString> hash = StoredHash();
  return hash && VerifyPassword(*hash, typed);
}

std::optional<QString> SystemAnswerKey::StoredHash() const { return AnswerPasswordHash(); }

bool MatchesAnswerPassword(const Secret& typed) { return SystemAnswerKey().Matches(typed); }

} // namespace kinetics
