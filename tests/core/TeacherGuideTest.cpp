// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's guide quotes the program's numbers; these tests compute its
// tables with the core and compare them line by line, so a change to the model
// or to the reading format shows up here and not in a classroom.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "experiment/Experiment.h"
#include "experiment/NumberText.h"
#include "experiment/RunLog.h"
#include "experiment/SelfCheck.h"

namespace kinetics {
namespace {

constexpr std::array<int, 3> GuideTemperatures = {290, 320, 350};
constexpr std::array<int, 3> GuideSeconds = {60, 150, 300};

std::vector<std::string> GuideLines() {
  std::ifstream file(KINETICS_TEACHER_GUIDE);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) {
    lines.push_back(line);
  }
  return lines;
}

// The rows of the table under `header`, after its |---| line.
std::vector<std::string> GuideTable(const std::string& header) {
  const std::vector<std::string> lines = GuideLines();
  std::vector<std::string> rows;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != header) {
      continue;
    }
    for (std::size_t row = i + 2; row < lines.size() && lines[row].starts_with("|"); ++row) {
      rows.push_back(lines[row]);
    }
    break;
  }
  return rows;
}

std::string Joined(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) {
    text += row + "\n";
  }
  return text;
}

std::string Row(const std::vector<std::string>& cells) {
  std::string row = "|";
  for (const std::string& cell : cells) {
    row += " " + cell + " |";
  }
  return row;
}

// A run as the lab window drives it, its concentration read at `seconds`.
struct GuideRun {
  ExperimentState state;
  std::mt19937 random{1};

  GuideRun(int catalyst, int order, int temperature) {
    StartRun(state, catalyst, order, std::to_string(temperature), random);
  }
  double At(int seconds) {
    while (state.ElapsedSeconds < seconds) {
      TickRun(state);
    }
    return state.Concentration;
  }
};

// Six significant digits, as the guide rounds a worked quotient.
std::string Rounded(double value) {
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::scientific, 5);
  std::string text(buffer.data(), result.ptr);
  for (char& c : text) {
    c = c == '.' ? ',' : c == 'e' ? 'E' : c;
  }
  return text;
}

class TeacherGuide : public ::testing::Test {
protected:
  void SetUp() override { SetLocaleDecimalSeparator(','); }
  void TearDown() override { SetLocaleDecimalSeparator('.'); }

  static void ExpectTable(const std::string& header, const std::vector<std::string>& expected) {
    EXPECT_EQ(Joined(GuideTable(header)), Joined(expected))
        << "the table under \"" << header << "\" in " << KINETICS_TEACHER_GUIDE << " should read:\n"
        << header << "\n"
        << Joined(expected);
  }
};

TEST_F(TeacherGuide, RateConstantTable) {
  std::vector<std::string> rows;
  for (const int temperature : GuideTemperatures) {
    for (const int catalyst : {0, 1}) {
      const GuideRun run(catalyst, 0, temperature);
      rows.push_back(Row({std::to_string(temperature), std::string(CatalystCaptions[catalyst]),
                          FormatConcentration(run.state.RateConstant)}));
    }
  }
  ExpectTable("| T, K | Катализатор | k |", rows);
}

TEST_F(TeacherGuide, ConcentrationTable) {
  std::vector<std::string> rows;
  for (const int temperature : GuideTemperatures) {
    for (const int catalyst : {0, 1}) {
      for (const int order : {0, 1}) {
        GuideRun run(catalyst, order, temperature);
        std::vector<std::string> cells = {std::to_string(temperature),
                                          std::string(CatalystCaptions[catalyst]),
                                          std::string(OrderCaptions[order])};
        for (const int seconds : GuideSeconds) {
          cells.push_back(FormatConcentration(run.At(seconds)));
        }
        rows.push_back(Row(cells));
      }
    }
  }
  ExpectTable("| T, K | Катализатор | Порядок | C(60 c) | C(150 c) | C(300 c) |", rows);
}

// What the student computes from the readings as shown: (ln C)/t is the same
// at every t for the first order, (1/C − 1)/t for the second.
TEST_F(TeacherGuide, OrderFromReadingsTables) {
  for (const int order : {0, 1}) {
    GuideRun run(0, order, 290);
    std::vector<std::string> rows;
    for (const int seconds : GuideSeconds) {
      const std::string reading = FormatConcentration(run.At(seconds));
      const double c = *ReadTypedNumber(reading);
      rows.push_back(Row({std::to_string(seconds), reading, Rounded(-std::log(c) / seconds),
                          Rounded((1 / c - 1) / seconds)}));
    }
    ExpectTable("| t, c | C, " + std::string(OrderCaptions[order]) +
                    " порядок | −(ln C)/t | (1/C − 1)/t |",
                rows);
  }
}

// Near 200 K the run barely moves in 300 s and the two laws part only in the
// fourth digit.
TEST_F(TeacherGuide, LowTemperatureTable) {
  std::vector<std::string> rows;
  for (const int temperature : {200, 250, 290}) {
    GuideRun first(0, 0, temperature);
    GuideRun second(0, 1, temperature);
    rows.push_back(Row({std::to_string(temperature), FormatConcentration(first.At(300)),
                        FormatConcentration(second.At(300))}));
  }
  ExpectTable("| T, K | C(300 c), первый порядок | C(300 c), второй порядок |", rows);
}

TEST_F(TeacherGuide, QuotesTheCheckAndTheKey) {
  // As the guide reads once rendered: its lines wrapped into running text.
  std::string guide;
  for (const std::string& line : GuideLines()) {
    guide += line.substr(std::min(line.find_first_not_of(' '), line.size())) + " ";
  }
  for (const std::string_view text :
       {RateConstantRightText, RateConstantWrongText, ActivationEnergyRightText,
        ActivationEnergyWrongText, PairRefusedText, AttemptsSpentText, UnreadableNumberText,
        std::string_view("R=8.31441+-0.00026"), std::string_view("[моль/л.]")}) {
    EXPECT_NE(guide.find(text), std::string::npos) << text;
  }
}

} // namespace
} // namespace kinetics
