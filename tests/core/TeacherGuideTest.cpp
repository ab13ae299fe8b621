// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's guides, in Russian and in English, quote the program's numbers
// and texts; these tests compute their tables with the core and compare them
// line by line, so a change to the model or to the reading format shows up
// here and not in a classroom. The English guide's words are the program's
// own English, read from its translation file.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <random>
#include <set>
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

// What differs between the two guides: the file, the decimal separator its
// numbers are written with, and its words.
struct Guide {
  const char* name;
  std::string file;
  char separator;
  bool english;
  std::string catalystHeader, orderHeader, seconds, orderWord;
  std::vector<std::string> keyQuotes; // the answer key's captions it explains
  // The password's section, and the least it asks of a password of one's own.
  std::string passwordHeading, ownPasswordMinimum;
  // Where its sentence on the SelfCheck values that switch the check off,
  // and then those that leave it on, ends.
  std::string offValuesEnd, onValuesEnd;
};

std::string ReadFile(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// XML's escapes in the translation file, as lupdate writes them.
std::string Escaped(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
    case '&':
      escaped += "&amp;";
      break;
    case '<':
      escaped += "&lt;";
      break;
    case '>':
      escaped += "&gt;";
      break;
    case '"':
      escaped += "&quot;";
      break;
    default:
      escaped += c;
    }
  }
  return escaped;
}

// The program's English for one of its Russian texts; empty when the
// translation file does not hold the text.
std::string English(std::string_view russian) {
  static const std::string translations = ReadFile(KINETICS_TRANSLATION);
  const std::size_t source = translations.find("<source>" + Escaped(russian) + "</source>");
  if (source == std::string::npos) {
    return {};
  }
  const std::size_t open = translations.find("<translation>", source);
  const std::size_t begin = open + std::string_view("<translation>").size();
  const std::size_t end = translations.find("</translation>", begin);
  if (open == std::string::npos || end == std::string::npos) {
    return {};
  }
  std::string english = translations.substr(begin, end - begin);
  for (const auto& [code, plain] : {std::pair<std::string, std::string>{"&quot;", "\""},
                                    {"&lt;", "<"},
                                    {"&gt;", ">"},
                                    {"&amp;", "&"}}) {
    for (std::size_t at = english.find(code); at != std::string::npos;
         at = english.find(code, at + plain.size())) {
      english.replace(at, code.size(), plain);
    }
  }
  return english;
}

const Guide Russian{"russian",
                    std::string(KINETICS_DOCS) + "/teacher-guide.md",
                    ',',
                    false,
                    "Катализатор",
                    "Порядок",
                    "c",
                    " порядок",
                    {"R=8.31441+-0.00026", "[моль/л.]"},
                    "## Пароль преподавателя",
                    "не короче 12 знаков",
                    "(в любом регистре) выключают проверку",
                    "или любое другое значение оставляют её включённой"};
const Guide EnglishGuide{"english",
                         std::string(KINETICS_DOCS) + "/teacher-guide.en.md",
                         '.',
                         true,
                         "Catalyst",
                         "Order",
                         "s",
                         " order",
                         {"R=8.31441+-0.00026", "[mol/l]"},
                         "## The teacher's password",
                         "at least 12 characters",
                         "(in any case) switch the check off",
                         "or any other value leave it on"};

// A program's text in the guide's language.
std::string Said(const Guide& guide, std::string_view russian) {
  return guide.english ? English(russian) : std::string(russian);
}

std::string CatalystCaption(const Guide& guide, int catalyst) {
  return Said(guide, catalyst == 1 ? "Введен катализатор" : "Без катализатора");
}

std::string OrderCaption(const Guide& guide, int order) {
  return Said(guide, order == 1 ? "второй" : "первый");
}

std::vector<std::string> FileLines(const std::string& path) {
  std::ifstream file(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) {
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> GuideLines(const Guide& guide) { return FileLines(guide.file); }

// The lines as they read once rendered: wrapped into running text.
std::string RunningText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line.substr(std::min(line.find_first_not_of(' '), line.size())) + " ";
  }
  return text;
}

// From the heading `heading` to the next heading of its level.
std::string Section(const std::vector<std::string>& lines, const std::string& heading) {
  const auto begin = std::find(lines.begin(), lines.end(), heading);
  const auto end = std::find_if(begin == lines.end() ? begin : begin + 1, lines.end(),
                                [](const std::string& line) { return line.starts_with("## "); });
  return RunningText(std::vector<std::string>(begin, end));
}

// The `quoted` words of the clause that ends at `end`, from the ':' or ';'
// before it: "`false`, `no`, `off` or `0` in any case switch it off".
std::set<std::string> QuotedWordsBefore(const std::string& text, const std::string& end) {
  const std::size_t stop = text.find(end);
  if (stop == std::string::npos) {
    return {};
  }
  const std::size_t colon = text.find_last_of(":;", stop);
  std::set<std::string> words;
  for (std::size_t open = text.find('`', colon == std::string::npos ? 0 : colon);
       open != std::string::npos && open < stop; open = text.find('`', open + 1)) {
    const std::size_t close = text.find('`', open + 1);
    words.insert(text.substr(open + 1, close - open - 1));
    open = close;
  }
  return words;
}

// The rows of the table under `header`, after its |---| line.
std::vector<std::string> GuideTable(const Guide& guide, const std::string& header) {
  const std::vector<std::string> lines = GuideLines(guide);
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
    while (state.elapsedSeconds < seconds) {
      TickRun(state);
    }
    return state.concentration;
  }
};

// Six significant digits, as the guide rounds a worked quotient.
std::string Rounded(double value, char separator) {
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::scientific, 5);
  std::string text(buffer.data(), result.ptr);
  for (char& c : text) {
    c = c == '.' ? separator : c == 'e' ? 'E' : c;
  }
  return text;
}

class TeacherGuide : public ::testing::TestWithParam<Guide> {
protected:
  void SetUp() override { SetLocaleDecimalSeparator(GetParam().separator); }
  void TearDown() override { SetLocaleDecimalSeparator('.'); }

  static void ExpectTable(const std::string& header, const std::vector<std::string>& expected) {
    EXPECT_EQ(Joined(GuideTable(GetParam(), header)), Joined(expected))
        << "the table under \"" << header << "\" in " << GetParam().file << " should read:\n"
        << header << "\n"
        << Joined(expected);
  }
};

TEST_P(TeacherGuide, RateConstantTable) {
  const Guide& guide = GetParam();
  std::vector<std::string> rows;
  for (const int temperature : GuideTemperatures) {
    for (const int catalyst : {0, 1}) {
      const GuideRun run(catalyst, 0, temperature);
      rows.push_back(Row({std::to_string(temperature), CatalystCaption(guide, catalyst),
                          FormatConcentration(run.state.rateConstant)}));
    }
  }
  ExpectTable("| T, K | " + guide.catalystHeader + " | k |", rows);
}

TEST_P(TeacherGuide, ConcentrationTable) {
  const Guide& guide = GetParam();
  std::vector<std::string> rows;
  for (const int temperature : GuideTemperatures) {
    for (const int catalyst : {0, 1}) {
      for (const int order : {0, 1}) {
        GuideRun run(catalyst, order, temperature);
        std::vector<std::string> cells = {std::to_string(temperature),
                                          CatalystCaption(guide, catalyst),
                                          OrderCaption(guide, order)};
        for (const int seconds : GuideSeconds) {
          cells.push_back(FormatConcentration(run.At(seconds)));
        }
        rows.push_back(Row(cells));
      }
    }
  }
  const std::string& s = guide.seconds;
  ExpectTable("| T, K | " + guide.catalystHeader + " | " + guide.orderHeader + " | C(60 " + s +
                  ") | C(150 " + s + ") | C(300 " + s + ") |",
              rows);
}

// What the student computes from the readings as shown: (ln C)/t is the same
// at every t for the first order, (1/C − 1)/t for the second.
TEST_P(TeacherGuide, OrderFromReadingsTables) {
  const Guide& guide = GetParam();
  for (const int order : {0, 1}) {
    GuideRun run(0, order, 290);
    std::vector<std::string> rows;
    for (const int seconds : GuideSeconds) {
      const std::string reading = FormatConcentration(run.At(seconds));
      const double c = *ReadTypedNumber(reading);
      rows.push_back(
          Row({std::to_string(seconds), reading, Rounded(-std::log(c) / seconds, guide.separator),
               Rounded((1 / c - 1) / seconds, guide.separator)}));
    }
    ExpectTable("| t, " + guide.seconds + " | C, " + OrderCaption(guide, order) + guide.orderWord +
                    " | −(ln C)/t | (1/C − 1)/t |",
                rows);
  }
}

// Near 200 K the run barely moves in 300 s and the two laws part only in the
// fourth digit.
TEST_P(TeacherGuide, LowTemperatureTable) {
  const Guide& guide = GetParam();
  std::vector<std::string> rows;
  for (const int temperature : {200, 250, 290}) {
    GuideRun first(0, 0, temperature);
    GuideRun second(0, 1, temperature);
    rows.push_back(Row({std::to_string(temperature), FormatConcentration(first.At(300)),
                        FormatConcentration(second.At(300))}));
  }
  const std::string time = "C(300 " + guide.seconds + "), ";
  ExpectTable("| T, K | " + time + OrderCaption(guide, 0) + guide.orderWord + " | " + time +
                  OrderCaption(guide, 1) + guide.orderWord + " |",
              rows);
}

// The self-check's answers as the program words them.
// The self-check's texts as the program words them, with the value of the
// core's that fills a "%1" in them, if any.
struct CheckText {
  std::string_view source;
  std::string value;
};

std::string Filled(std::string text, const std::string& value) {
  if (const std::size_t mark = text.find("%1"); mark != std::string::npos) {
    text.replace(mark, 2, value);
  }
  return text;
}

std::string Whole(double number) { return std::to_string(std::lround(number)); }

const std::array<CheckText, 7> CheckTexts = {
    CheckText{"Верно: порядок и k совпадают (в пределах %1 %)", Whole(RateConstantTolerance * 100)},
    CheckText{"Неверно: порядок или k не совпадают", ""},
    CheckText{"Верно: E совпадает (в пределах %1 %)", Whole(ActivationEnergyTolerance * 100)},
    CheckText{"Неверно: E не совпадает", ""},
    CheckText{"Нужны два опыта с одним катализатором и разницей температур не менее %1 K",
              Whole(MinimumTemperatureSpan)},
    CheckText{"Попытки для этого опыта исчерпаны", ""},
    CheckText{"Не удалось прочитать число", ""}};

TEST_P(TeacherGuide, QuotesTheCheckAndTheKey) {
  const Guide& guide = GetParam();
  const std::string text = RunningText(GuideLines(guide));
  for (const auto& [russian, value] : CheckTexts) {
    const std::string quoted = Filled(Said(guide, russian), value);
    ASSERT_FALSE(English(russian).empty()) << "the program no longer says: " << russian;
    EXPECT_NE(text.find(quoted), std::string::npos) << quoted;
  }
  for (const std::string& quoted : guide.keyQuotes) {
    EXPECT_NE(text.find(quoted), std::string::npos) << quoted;
  }
}

// The tool warns that 8 digits fall within days: the guide shows the drawn
// password first, and asks as much of one's own.
TEST_P(TeacherGuide, RecommendsADrawnPassword) {
  const Guide& guide = GetParam();
  const std::string section = Section(GuideLines(guide), guide.passwordHeading);
  const std::size_t drawn = section.find("sudo kinetics-set-password --generate ");
  ASSERT_NE(drawn, std::string::npos) << section;
  EXPECT_LT(drawn, section.find("--print-hash")) << section;
  EXPECT_NE(section.find(guide.ownPasswordMinimum), std::string::npos) << section;
}

// The README names the values as the program reads them (its tests hold them
// to that); the guide names the same ones.
TEST_P(TeacherGuide, NamesTheSelfCheckValuesAsTheReadmeDoes) {
  const Guide& guide = GetParam();
  const std::string readme = RunningText(FileLines(KINETICS_README));
  const std::set<std::string> off = QuotedWordsBefore(readme, "in any case switch it off");
  const std::set<std::string> on = QuotedWordsBefore(readme, "any other value leave it on");
  ASSERT_EQ(off, (std::set<std::string>{"false", "no", "off", "0"}));
  ASSERT_EQ(on, (std::set<std::string>{"true", "yes", "on", "1"}));
  const std::string text = RunningText(GuideLines(guide));
  EXPECT_EQ(QuotedWordsBefore(text, guide.offValuesEnd), off);
  EXPECT_EQ(QuotedWordsBefore(text, guide.onValuesEnd), on);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, TeacherGuide, ::testing::Values(Russian, EnglishGuide),
                         [](const ::testing::TestParamInfo<Guide>& info) {
                           return std::string(info.param.name);
                         });

} // namespace
} // namespace kinetics
