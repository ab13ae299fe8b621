// SPDX-License-Identifier: GPL-3.0-or-later
#include "experiment/UUtils.h"

#include "experiment/NumberText.h"

namespace kinetics {

// Works on a copy, looking the separator up once, so "300.1" and "300,1" come out the same.
std::string FixDecimalSeparator(std::string_view text) {
  const char separator = LocaleDecimalSeparator();
  std::string repaired(text);
  for (char& c : repaired) {
    if (c == '.' || c == ',') {
      c = separator;
    }
  }
  return repaired;
}

} // namespace kinetics
