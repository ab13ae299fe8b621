// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/ClassResults.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <charconv>
#include <variant>

#include "experiment/NumberText.h"
#include "experiment/SelfCheck.h"
#include "shared/RunTexts.h"
#include "submission/ResultsFile.h"
#include "widgets/CoreText.h"

namespace {

using kinetics::AnswerVerdict;
using kinetics::Catalyst;

// A cell without a number: the window sorts it by its text, after the cells that have one.
ClassCell Text(const QString& text) { return {text, std::nullopt}; }

// k in the program's own form, "1,80E-03", with the locale's separator.
ClassCell RateConstant(double k) {
  // Only the text is shortened to the printed digits. The cell keeps k itself, so two constants
  // that read the same can still sort by their true difference.
  return {FromCore(kinetics::FormatNumber(k, std::chars_format::scientific, 3)), k};
}

ClassCell Energy(double e) {
  return {FromCore(kinetics::FormatNumber(e, std::chars_format::fixed, 0)), e};
}

// What the student typed, as a number where it reads as one.
ClassCell Typed(const std::string& typed, bool energy) {
  // Nothing typed gives an empty cell, a readable number is rewritten in the table's own form and
  // kept for sorting, and other text is shown as typed without a number.
  if (typed.empty()) {
    return Text(QString());
  }
  if (const std::optional<double> value = kinetics::ReadTypedNumber(typed)) {
    return energy ? Energy(*value) : RateConstant(*value);
  }
  return Text(FromCore(typed));
}

ClassCell Temperature(const std::string& text) {
  // The separator is repaired before parsing, and the repaired text is also what the cell shows.
  // If it still doesn't parse, the text stays and the cell just has no number.
  const std::string repaired = kinetics::FixDecimalSeparator(text);
  const std::optional<double> value = kinetics::ParseTemperature(repaired);
  return {FromCore(repaired), value};
}

QString TimeText(const kinetics::WallClockTime& time) {
  return FromCore(kinetics::FormatDate(time)) + u' ' + FromCore(kinetics::FormatClockTime(time));
}

} // namespace

// Takes each file through opening, size, parsing and judging. A file that fails one step is listed
// with its reason and the loop goes on, so one bad file doesn't hide the others.
ClassResults ClassTable::Read(const QString& folder) {
  ClassResults results;
  results.folder = folder;
  const QDir dir(folder);
  // An absent or closed folder would otherwise look like one without hand-ins, as entryList gives
  // an empty list for both. It is reported under its own path instead.
  if (!dir.exists() || !dir.isReadable()) {
    results.unreadable.push_back({folder, tr("папку не удаётся прочитать")});
    return results;
  }
  // Hidden files are asked for explicitly, because QDir leaves them out by default. Sorting by
  // name fixes the order of handedIn and thus of the table's rows.
  const QStringList names = dir.entryList({QStringLiteral("*") + ResultsFileEnding},
                                          QDir::Files | QDir::Hidden, QDir::Name);
  for (const QString& name : names) {
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
      results.unreadable.push_back({name, file.errorString()});
      continue;
    }
    // Checked before readAll, so that an oversized file is never loaded into memory. The limit
    // itself passes: 1048576 bytes are read, 1048577 are not.
    if (file.size() > LargestResultsFile) {
      results.unreadable.push_back({name, tr("больше %1 байт").arg(LargestResultsFile)});
      continue;
    }
    const auto read = ResultsFile::Read(file.readAll());
    // Read answers either a reason as text or the record; once the reason is ruled out, the
    // std::get below can't throw for a wrong alternative.
    if (const QString* reason = std::get_if<QString>(&read)) {
      results.unreadable.push_back({name, *reason});
      continue;
    }
    const auto& record = std::get<kinetics::HandInRecord>(read);
    results.handedIn.push_back({name, record, kinetics::JudgeHandIn(record)});
  }
  return results;
}

// What the table has a column for: as many runs as the longest hand-in, and
// E for each catalyst that any hand-in has an energy verdict for.
struct ClassTable::Columns {
  std::size_t runs = 0;
  // Index 0 is without the catalyst, 1 with it. The constructor writes by the same rule that
  // energy() reads by.
  bool energies[2] = {false, false};

  bool energy(Catalyst catalyst) const { return energies[catalyst == Catalyst::With ? 1 : 0]; }
};

namespace {

// The number of cells AppendRunCells pushes and of captions Headers adds for a run. Padding and
// columnGroups count with it, so a new column has to be added in all these places.
constexpr std::size_t RunColumns = 8;
// Matches the three cells of AppendEnergyCells and the three captions Headers adds for a catalyst.
constexpr std::size_t EnergyColumns = 3;

void AppendRunCells(std::vector<ClassCell>& row, const kinetics::RunVerdict& run) {
  // One answer of the two is enough: with k typed and no order, both verdict cells are worded.
  // With neither, they stay empty rather than show a dash.
  const bool answered = run.answeredOrder || !run.answeredRateConstant.empty();
  row.push_back(Temperature(run.temperatureText));
  row.push_back(Text(RunTexts::CatalystCaption(run.catalyst)));
  // A dash means that the true value is not there to show; an empty cell, as further down, means
  // that the student gave none. The same goes for a true k that isn't above zero.
  row.push_back(run.trueOrder ? ClassCell{QString::number(*run.trueOrder), *run.trueOrder}
                              : Text(QStringLiteral("—")));
  row.push_back(run.trueRateConstant > 0.0 ? RateConstant(run.trueRateConstant)
                                           : Text(QStringLiteral("—")));
  row.push_back(run.answeredOrder
                    ? ClassCell{QString::number(kinetics::ReactionOrderOf(*run.answeredOrder)),
                                kinetics::ReactionOrderOf(*run.answeredOrder)}
                    : Text(QString()));
  row.push_back(Typed(run.answeredRateConstant, false));
  row.push_back(Text(answered ? ClassTable::VerdictText(run.order) : QString()));
  row.push_back(Text(answered ? ClassTable::VerdictText(run.rateConstant) : QString()));
}

void AppendEnergyCells(std::vector<ClassCell>& row,
                       const std::vector<kinetics::EnergyVerdict>& energies, Catalyst catalyst) {
  const auto energy =
      std::find_if(energies.begin(), energies.end(),
                   [&](const kinetics::EnergyVerdict& e) { return e.catalyst == catalyst; });
  // The column exists because some other hand-in has this energy, so the row is filled with empty
  // cells to keep the following columns in place.
  if (energy == energies.end()) {
    row.insert(row.end(), EnergyColumns, Text(QString()));
    return;
  }
  row.push_back(Energy(energy->trueActivationEnergy));
  row.push_back(Typed(energy->answered, true));
  row.push_back(Text(ClassTable::VerdictText(energy->verdict)));
}

} // namespace

// Goes over the hand-ins twice: the widest set of columns has to be known before the first row is
// made, since each row is padded to it.
ClassTable::ClassTable(const ClassResults& results) {
  Columns columns;
  for (const HandedIn& work : results.handedIn) {
    columns.runs = std::max(columns.runs, work.verdict.runs.size());
    for (const kinetics::EnergyVerdict& energy : work.verdict.energies) {
      columns.energies[energy.catalyst == Catalyst::With ? 1 : 0] = true;
    }
  }
  m_headers = Headers(columns);
  m_runs = columns.runs;
  for (const HandedIn& work : results.handedIn) {
    m_rows.push_back(Row(work, columns));
  }
}

// With two runs and E for one catalyst there are 3 + 16 + 3 + 2 = 24 columns, and the groups are
// [3, 11), [11, 19) and [19, 24). The last group is there even without runs, holding at least the
// two closing columns.
std::vector<std::pair<int, int>> ClassTable::columnGroups() const {
  std::vector<std::pair<int, int>> groups;
  int first = StudentColumns;
  for (std::size_t run = 0; run < m_runs; ++run) {
    groups.emplace_back(first, first + static_cast<int>(RunColumns));
    first += static_cast<int>(RunColumns);
  }
  groups.emplace_back(first, static_cast<int>(m_headers.size()));
  return groups;
}

// The captions must follow the order in which Row pushes its cells: student, runs, energies
// without and then with the catalyst, self-check, readings. Nothing else ties a caption to its
// cell.
QStringList ClassTable::Headers(const Columns& columns) {
  QStringList headers;
  headers << tr("Студент") << tr("Компьютер") << tr("Сдано");
  for (std::size_t run = 1; run <= columns.runs; ++run) {
    const QString prefix = tr("Опыт %1: ").arg(run);
    headers << prefix + tr("T, K") << prefix + tr("катализатор") << prefix + tr("порядок")
            << prefix + tr("k") << prefix + tr("порядок студента") << prefix + tr("k студента")
            << prefix + tr("порядок верен") << prefix + tr("k верно");
  }
  for (const Catalyst catalyst : {Catalyst::Without, Catalyst::With}) {
    if (columns.energy(catalyst)) {
      const QString prefix = RunTexts::CatalystCaption(catalyst) + QStringLiteral(": ");
      headers << prefix + tr("E, Дж/моль") << prefix + tr("E студента") << prefix + tr("E верно");
    }
  }
  headers << tr("Самопроверка") << tr("Показания");
  return headers;
}

std::vector<ClassCell> ClassTable::Row(const HandedIn& work, const Columns& columns) {
  std::vector<ClassCell> row{Text(FromCore(work.record.student)),
                             Text(FromCore(work.record.context.computer)),
                             Text(TimeText(work.record.context.time))};
  for (std::size_t index = 0; index < columns.runs; ++index) {
    if (index < work.verdict.runs.size()) {
      AppendRunCells(row, work.verdict.runs[index]);
    } else {
      // A hand-in with one run in a table of three gets 16 empty cells here, so that its energies
      // still land under their captions.
      row.insert(row.end(), RunColumns, Text(QString()));
    }
  }
  for (const Catalyst catalyst : {Catalyst::Without, Catalyst::With}) {
    if (columns.energy(catalyst)) {
      AppendEnergyCells(row, work.verdict.energies, catalyst);
    }
  }
  row.push_back(Text(
      tr("%1, верно %2").arg(work.verdict.checkAttempts).arg(work.verdict.rightCheckAttempts)));
  row.push_back(Text(DataText(work.verdict.readingsAgree)));
  return row;
}

QString ClassTable::tabSeparated() const {
  QString text = m_headers.join(u'\t') + u'\n';
  for (const std::vector<ClassCell>& row : m_rows) {
    QStringList cells;
    for (const ClassCell& cell : row) {
      // A tab or a line end inside a student's text would split the row.
      cells << QString(cell.text).replace(u'\t', u' ').replace(u'\n', u' ');
    }
    text += cells.join(u'\t') + u'\n';
  }
  return text;
}

// The switch has no default, so that a compiler can warn when a new verdict lacks its word.
// NotGiven leaves the switch and gets the dash.
QString ClassTable::VerdictText(AnswerVerdict verdict) {
  switch (verdict) {
  case AnswerVerdict::Right:
    return tr("верно");
  case AnswerVerdict::Wrong:
    return tr("неверно");
  case AnswerVerdict::Unreadable:
    return tr("не число");
  case AnswerVerdict::NotGiven:
    break;
  }
  return QStringLiteral("—");
}

QString ClassTable::DataText(bool agree) {
  return agree ? tr("совпадают с моделью") : tr("данные не совпадают с моделью");
}
