// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The class's hand-ins as the teacher's window shows them: every results file
// of a folder read and judged by the core, then worded as one table, a row a
// hand-in, whose numbers keep their values so that rows sort by them and a
// spreadsheet reads them as numbers.

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

#include "experiment/HandIn.h"
#include "experiment/HandInVerdict.h"

// A results file larger than this is no hand-in of this program.
inline constexpr qint64 LargestResultsFile = 1 << 20;

struct HandedIn {
  QString file; // its name in the folder
  kinetics::HandInRecord record;
  kinetics::HandInVerdict verdict;
};

struct UnreadableHandIn {
  QString file;
  QString reason;
};

struct ClassCell {
  QString text;
  std::optional<double> number; // sorts and copies as a number
};

struct ClassResults {
  QString folder;
  std::vector<HandedIn> handedIn;           // in the files' name order
  std::vector<UnreadableHandIn> unreadable; // the folder itself among them when it cannot be listed
};

class ClassTable {
  Q_DECLARE_TR_FUNCTIONS(ClassTable)

public:
  // Every "*.kinetics.json" of `folder`, read and judged; never fails.
  static ClassResults Read(const QString& folder);

  explicit ClassTable(const ClassResults& results);

  const QStringList& headers() const { return m_headers; }
  const std::vector<std::vector<ClassCell>>& rows() const { return m_rows; }

  // The header and every row as tab-separated lines, each ending in "\n".
  QString tabSeparated() const;

  // The first columns, which say whose hand-in a row is.
  static constexpr int StudentColumns = 3;
  // The columns after those, as the ranges [first, end) of each run's and,
  // last, of the rest: what one printed page holds beside the student's.
  std::vector<std::pair<int, int>> columnGroups() const;

  // "верно", "неверно", "—" for no answer, "не число".
  static QString VerdictText(kinetics::AnswerVerdict verdict);
  static QString DataText(bool agree);

private:
  struct Columns;
  static QStringList Headers(const Columns& columns);
  static std::vector<ClassCell> Row(const HandedIn& work, const Columns& columns);

  QStringList m_headers;
  std::vector<std::vector<ClassCell>> m_rows;
  std::size_t m_runs = 0;
};
