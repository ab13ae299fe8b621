// SPDX-License-Identifier: GPL-3.0-or-later
#include "experiment/HandIn.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

namespace kinetics {
namespace {

// Turns a finished piece of lab work into a file name and a record of values. HandInName cuts the
// group and surname out of the student's line and passes them, with the computer's name, through
// NamePart before adding the date and time. MakeHandInRecord copies the log's runs and attempts,
// then filters the typed answers by the same AnswerableRuns and AnswerableCatalysts that tell what
// may be answered. The log is only read; the context and answers arrive by value and are moved
// into the record.
constexpr std::string_view Blanks = " \t\n\r\v\f";

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(Blanks);
  if (first == std::string_view::npos) {
    return {};
  }
  const std::size_t last = text.find_last_not_of(Blanks);
  return text.substr(first, last - first + 1);
}

// The bytes of the UTF-8 character that `lead` begins, or 0 for a byte that
// begins none.
std::size_t CharacterBytes(unsigned char lead) {
  // Bytes 0x80 to 0xC1 and above 0xF4 fall through to 0: continuation bytes, leads of overlong
  // forms and values past Unicode's end.
  if (lead < 0x80) {
    return 1;
  }
  if (lead >= 0xC2 && lead <= 0xDF) {
    return 2;
  }
  if (lead >= 0xE0 && lead <= 0xEF) {
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    return 4;
  }
  return 0;
}

// One part of the name: characters a Windows share refuses, blanks and broken
// UTF-8 made "_", runs of "_" made one, no "_" or "." at either end (a share
// drops a trailing dot), cut on a whole character to `limit` bytes.
std::string NamePart(std::string_view text, std::size_t limit) {
  constexpr std::string_view Refused = "\\/:*?\"<>|";
  std::string part;
  const auto add = [&](std::string_view character) {
    // A dropped "_" still answers true, so the scan goes on; false means only that the limit is
    // reached.
    if (character == "_" && (part.empty() || part.back() == '_')) {
      return true;
    }
    // The first character that does not fit ends the part, and no shorter one after it is squeezed
    // in. A limit of 40 holds 20 Cyrillic letters of two bytes each.
    if (part.size() + character.size() > limit) {
      return false;
    }
    part += character;
    return true;
  };
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t bytes = CharacterBytes(lead);
    // The length test must come before all_of, which would otherwise read past the end when the
    // text stops inside a character.
    const bool whole = bytes > 0 && at + bytes <= text.size() &&
                       std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                                   text.begin() + static_cast<std::ptrdiff_t>(at + bytes),
                                   [](char byte) { return (byte & 0xC0) == 0x80; });
    // A broken character advances by one byte only, so a valid one right after it is kept: 0xD0
    // followed by "A" gives "_A" within a part.
    std::string_view character = text.substr(at, whole ? bytes : 1);
    const bool refused = !whole || lead < 0x20 || lead == 0x7F ||
                         (bytes == 1 && (Refused.find(text[at]) != std::string_view::npos ||
                                         Blanks.find(text[at]) != std::string_view::npos));
    if (!add(refused ? std::string_view("_") : character)) {
      break;
    }
    at += character.size();
  }
  // Done after the cut, since the cut itself may leave a "_" or "." at the end.
  while (!part.empty() && (part.back() == '_' || part.back() == '.')) {
    part.pop_back();
  }
  const std::size_t first = part.find_first_not_of("_.");
  return first == std::string::npos ? std::string() : part.substr(first);
}

std::string TwoDigits(int value) {
  std::array<char, 8> digits{};
  std::snprintf(digits.data(), digits.size(), "%02d", value);
  return digits.data();
}

Catalyst EnergyCatalyst(std::size_t index) {
  return index == 0 ? Catalyst::Without : Catalyst::With;
}

} // namespace

std::string HandInName(std::string_view student, std::string_view computer,
                       const WallClockTime& time) {
  const std::string_view line = Trimmed(student);
  // "Фамилия, имя, 9 Б" gives the surname "Фамилия" and the group "9 Б", so the name starts
  // "9_Б_Фамилия_". Without a comma the group stays empty.
  const std::string_view surname = line.substr(0, line.find_first_of(std::string(Blanks) + ","));
  std::string_view group;
  if (const std::size_t comma = line.rfind(','); comma != std::string_view::npos) {
    group = Trimmed(line.substr(comma + 1));
  }
  std::string name;
  for (std::string part : {NamePart(group, HandInGroupBytes), NamePart(surname, HandInSurnameBytes),
                           NamePart(computer, HandInComputerBytes)}) {
    if (!part.empty()) {
      name += part + '_';
    }
  }
  return name + FormatIsoDate(time) + '_' + TwoDigits(time.hour) + TwoDigits(time.minute);
}

std::string NumberedHandInName(std::string_view name, int n) {
  return n <= 1 ? std::string(name) : std::string(name) + '-' + std::to_string(n);
}

std::vector<int> AnswerableRuns(const RunLog& log) {
  std::vector<int> runs;
  for (const RunEntry& run : log.Runs()) {
    if (run.ended) {
      runs.push_back(run.number);
    }
  }
  return runs;
}

std::vector<Catalyst> AnswerableCatalysts(const RunLog& log) {
  // Slot 0 counts ended runs without the catalyst, slot 1 those with it; EnergyCatalyst maps a
  // slot back, so the two must agree.
  std::array<int, 2> ended{};
  for (const RunEntry& run : log.Runs()) {
    if (run.ended) {
      ++ended[run.catalyst == Catalyst::With ? 1 : 0];
    }
  }
  std::vector<Catalyst> catalysts;
  for (std::size_t index = 0; index < ended.size(); ++index) {
    if (ended[index] >= 2) {
      catalysts.push_back(EnergyCatalyst(index));
    }
  }
  return catalysts;
}

HandInRecord MakeHandInRecord(const RunLog& log, HandInContext context, HandInAnswers answers) {
  HandInRecord record;
  record.context = std::move(context);
  record.student = log.Student();
  for (const RunEntry& run : log.Runs()) {
    // The values fill HandInRun by position, so its fields must keep this order. Runs that have
    // not ended are copied too, with their flag.
    record.runs.push_back({run.number, run.start, run.temperatureText, run.catalyst, run.order,
                           run.readings, run.ended});
  }
  record.checks = log.Checks();

  const std::vector<int> runs = AnswerableRuns(log);
  for (RunAnswer& answer : answers.runs) {
    // The trimmed view points into the same string, so a new string is built before the assignment
    // replaces it.
    answer.rateConstantText = std::string(Trimmed(answer.rateConstantText));
    // Random is no claim about the order: with a blank k the whole answer is dropped, with a typed
    // k only the order is.
    if (answer.order == Order::Random) {
      answer.order.reset();
    }
    const bool given = answer.order || !answer.rateConstantText.empty();
    // Several answers to one run are all kept, in the order given.
    if (given && std::find(runs.begin(), runs.end(), answer.run) != runs.end()) {
      record.answers.runs.push_back(std::move(answer));
    }
  }
  const std::vector<Catalyst> catalysts = AnswerableCatalysts(log);
  for (EnergyAnswer& answer : answers.energies) {
    answer.activationEnergyText = std::string(Trimmed(answer.activationEnergyText));
    if (!answer.activationEnergyText.empty() &&
        std::find(catalysts.begin(), catalysts.end(), answer.catalyst) != catalysts.end()) {
      record.answers.energies.push_back(std::move(answer));
    }
  }
  return record;
}

} // namespace kinetics
