// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "modules/PasswordCheck.h"

// The teacher's password checked against its stored Argon2id hash.
class AnswerPasswordCheck : public QObject, public PasswordCheck {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID KINETICS_PASSWORD_CHECK_IID)
  Q_INTERFACES(PasswordCheck)

public:
  bool verify(const QString& hash, const QString& typed) const override;
};
