// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The texts that carry a run out of the program: its choices' captions, the
// readings table as the clipboard takes it, the log's column of readings.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "experiment/RunLog.h"

namespace kinetics {

// The captions of the lab window's choices, indexed as its radio groups are.
inline constexpr std::array<std::string_view, 2> CatalystCaptions = {"Без катализатора",
                                                                     "Введен катализатор"};
inline constexpr std::array<std::string_view, 3> OrderCaptions = {"первый", "второй", "случайный"};
// The readings table's header row: number, time, concentration.
inline constexpr std::array<std::string_view, 3> ReadingHeaders = {"№", "t,[c]", "C,[моль/л]"};

// The captions of a run's choices.
std::string_view CatalystCaption(Catalyst catalyst);
std::string_view OrderCaption(Order order);

// The log's "Показаний" column: "3", or "3, идёт" while the run goes on.
std::string ReadingCountText(const RunEntry& run);

// The run as tab-separated lines, each ending in "\n": temperature, catalyst
// and order, an empty line, the table's header and its rows.
std::string RunText(const RunEntry& run);

// Every run as "Опыт N" followed by RunText, runs separated by an empty line.
std::string LogText(const RunLog& log);

// A pair of texts: a caption and its value.
struct LabelledText {
  std::string label, value;
};

// The run's conditions: temperature, catalyst and order as chosen.
std::vector<LabelledText> RunConditions(const RunEntry& run);

// The readings table: the header row, then a row a reading.
std::vector<std::array<std::string, 3>> ReadingTable(const RunEntry& run);

} // namespace kinetics
