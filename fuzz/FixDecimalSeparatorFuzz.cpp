// SPDX-License-Identifier: GPL-3.0-or-later
// Input: the separator to ask for, then the text to repair.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"

#include "experiment/NumberText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const char requested = static_cast<char>(data[0]);
  kinetics::SetLocaleDecimalSeparator(requested);
  const char separator = kinetics::LocaleDecimalSeparator();
  // The parse target's reference grammar relies on the separator never
  // doubling as another character of a number.
  const bool unambiguous =
      separator > ' ' && separator < 0x7f &&
      std::string_view("0123456789+-eE").find(separator) == std::string_view::npos;
  Require((separator == requested || separator == '.') && unambiguous,
          "the separator is the one asked for or the full stop, and is unambiguous");

  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string repaired = kinetics::FixDecimalSeparator(text);
  Require(repaired.size() == text.size(), "the repair keeps the length");
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool mark = text[i] == '.' || text[i] == ',';
    Require(repaired[i] == (mark ? separator : text[i]),
            "full stops and commas become the separator and nothing else changes", repaired);
  }
  return 0;
}
