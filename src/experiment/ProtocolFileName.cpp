// SPDX-License-Identifier: GPL-3.0-or-later
#include "experiment/ProtocolFileName.h"

namespace kinetics {

// Builds the changing part of a file name: a cleaned word cut from free text, then a space and the
// date, or the date with no space before it when no word is left.
std::string FileNameWord(std::string_view student) {
  constexpr std::string_view Blanks = " \t\n\r\v\f";
  const std::size_t first = student.find_first_not_of(Blanks);
  if (first == std::string_view::npos) {
    return {};
  }
  student.remove_prefix(first);
  student = student.substr(0, student.find_first_of(std::string(Blanks) + ","));

  constexpr std::string_view Forbidden = "/\\:*?\"<>|";
  std::string word;
  std::size_t characters = 0;
  for (const char byte : student) {
    const auto code = static_cast<unsigned char>(byte);
    const bool continues = (code & 0xC0) == 0x80; // inside a UTF-8 character
    // Continuation bytes aren't counted, so the cut falls between UTF-8 characters: 40 two-byte
    // letters keep all 80 bytes, and the 41st lead byte stops the loop.
    if (!continues && ++characters > FileNameWordLength) {
      break;
    }
    const bool control = code < 0x20 || code == 0x7F;
    word += control || Forbidden.find(byte) != std::string_view::npos ? '_' : byte;
  }
  return word;
}

std::string ProtocolFileNameTail(std::string_view student, const WallClockTime& date) {
  const std::string word = FileNameWord(student);
  return (word.empty() ? std::string() : word + " ") + FormatIsoDate(date);
}

} // namespace kinetics
