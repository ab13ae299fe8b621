// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How the tool ends when it does not do what it was asked: the reason on
// standard error after its name, and the exit status.

#include <QString>

namespace kinetics {

inline constexpr int RefusedStatus = 1;
inline constexpr int WrongUsageStatus = 2;

// Says `reason` and returns RefusedStatus.
int Refuse(const QString& reason);
// Says `reason` and the usage, and returns WrongUsageStatus.
int RefuseUsage(const QString& reason);

} // namespace kinetics
