// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the tool stores in the settings file, through the password library's
// safe write path; each returns the tool's exit status.

#include "set-password/Options.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace kinetics {

using Setting = QPair<QString, QString>; // key, value

// Sets each of `settings` in `file`, keeping the rest; why not, or nullopt.
std::optional<QString> StoreSettings(const QString& file, const QList<Setting>& settings);

// --self-check and --language: no password asked, the rest of the file kept.
int StoreSwitches(const QString& file, const Options& options);

// A new password, drawn (and shown before it is stored) or read.
int SetPassword(const QString& file, bool generate);

} // namespace kinetics
