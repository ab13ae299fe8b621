// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstring>

namespace kinetics {

// The system's words for the error `number`, in the user's locale.
inline QString ErrnoText(int number) { return QString::fromLocal8Bit(std::strerror(number)); }

} // namespace kinetics
