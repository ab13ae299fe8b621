// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The numbers a student types as answers, k and E: how they are read and how
// the protocol shows them again.

#include <optional>
#include <string>
#include <string_view>

namespace kinetics {

// Reads a number as a student writes it, whatever the locale's separator:
//   blanks* digits* [("." | ",") digits*] [("e" | "E") ["+" | "-"] digits+] blanks*
// with at least one digit before the exponent; blanks are spaces and tabs.
// Answers nullopt for any other text, and for a value that is not finite and
// greater than 0, which neither k nor E can be. Under floating-point settings
// of its own, as the temperature parse.
std::optional<double> ReadTypedNumber(std::string_view text);

// A typed answer as the protocol shows it: as the student typed it, without
// the blanks around it, so the teacher reads what was checked: "0,00488".
std::string ShownTypedNumber(std::string_view text);

} // namespace kinetics
