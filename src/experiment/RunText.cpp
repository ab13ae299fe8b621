// SPDX-License-Identifier: GPL-3.0-or-later
#include "experiment/RunText.h"

namespace kinetics {

// Turns logged runs into captions, table cells and tab-separated text. RunConditions and
// ReadingTable supply the cells as strings; RunText joins them with tabs and line ends, and
// LogText stacks those blocks for the whole log. Times and concentrations are copied from the text
// stored with each reading, not formatted again from the numbers, so they match what was recorded.
std::vector<LabelledText> RunConditions(const RunEntry& run) {
  return {{"T, [°K]", run.temperatureText},
          {"Катализатор", std::string(CatalystCaption(run.catalyst))},
          {"Порядок реакции", std::string(OrderCaption(run.order))}};
}

std::vector<std::array<std::string, 3>> ReadingTable(const RunEntry& run) {
  std::vector<std::array<std::string, 3>> rows;
  rows.push_back({std::string(ReadingHeaders[0]), std::string(ReadingHeaders[1]),
                  std::string(ReadingHeaders[2])});
  int row = 0;
  for (const LoggedReading& reading : run.readings) {
    rows.push_back({std::to_string(++row), reading.timeText, reading.concentrationText});
  }
  return rows;
}

std::string_view CatalystCaption(Catalyst catalyst) {
  return catalyst == Catalyst::With ? CatalystCaptions[1] : CatalystCaptions[0];
}

// The orders' values are their captions' places.
std::string_view OrderCaption(Order order) {
  // The index isn't range-checked: a new Order value needs its own entry in OrderCaptions.
  return OrderCaptions[static_cast<std::size_t>(order)];
}

std::string ReadingCountText(const RunEntry& run) {
  std::string text = std::to_string(run.readings.size());
  if (!run.ended) {
    text += ", идёт";
  }
  return text;
}

std::string RunText(const RunEntry& run) {
  std::string text;
  for (const LabelledText& condition : RunConditions(run)) {
    text += condition.label + "\t" + condition.value + "\n";
  }
  text += "\n";
  for (const auto& row : ReadingTable(run)) {
    text += row[0] + "\t" + row[1] + "\t" + row[2] + "\n";
  }
  return text;
}

std::string LogText(const RunLog& log) {
  std::string text;
  for (const RunEntry& run : log.Runs()) {
    // The text is empty only before the first run, so blank lines fall between runs and none
    // trails.
    if (!text.empty()) {
      text += "\n";
    }
    text += "Опыт " + std::to_string(run.number) + "\n" + RunText(run);
  }
  return text;
}

} // namespace kinetics
