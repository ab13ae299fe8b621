// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <string_view>

// The core speaks UTF-8.
QString FromCore(std::string_view text);
