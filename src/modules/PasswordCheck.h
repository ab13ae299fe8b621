// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtPlugin>

// The answer key's check as the windows see it, so that the program links no
// hashing library: the module `kinetics-password` implements it.
class PasswordCheck {
public:
  virtual ~PasswordCheck() = default;

  // True when `typed` is the password of `hash`, as the system settings
  // store it; false for a malformed hash.
  virtual bool verify(const QString& hash, const QString& typed) const = 0;
};

#define KINETICS_PASSWORD_CHECK_IID "org.kinetics.PasswordCheck/1"
Q_DECLARE_INTERFACE(PasswordCheck, KINETICS_PASSWORD_CHECK_IID)
