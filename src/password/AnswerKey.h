// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The check of the teacher's password that unlocks the answer key, against a
// hash kept somewhere only the teacher's side can write. The system settings
// file is that place today; another source only has to give the hash.

#include "password/Secret.h"

#include <QString>

#include <optional>

namespace kinetics {

class AnswerKey {
public:
  virtual ~AnswerKey() = default;
  // The stored hash, or nullopt when none is set or it cannot be read.
  virtual std::optional<QString> StoredHash() const = 0;
  // True when a hash is stored and `typed` is its password; with none, or a
  // malformed one, the answer key stays locked.
  bool Matches(const Secret& typed) const;
};

// The key in the system-wide settings file.
class SystemAnswerKey final : public AnswerKey {
public:
  std::optional<QString> StoredHash() const override;
};

// SystemAnswerKey().Matches(typed).
bool MatchesAnswerPassword(const Secret& typed);

} // namespace kinetics
