// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace kinetics {

// Replaces every '.' and ',' by the locale decimal separator, so that a
// student may type either; every other character, and the length, stay.
std::string FixDecimalSeparator(std::string_view text);

} // namespace kinetics
