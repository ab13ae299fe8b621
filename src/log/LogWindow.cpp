// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/LogWindow.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

#include "experiment/RunSeries.h"
#include "plot/PlotWindow.h"
#include "shared/PlainClipboard.h"
#include "shared/RunReadings.h"
#include "shared/RunTexts.h"
#include "ui_LogWindow.h"
#include "widgets/Announcer.h"
#include "widgets/ClassicColors.h"
#include "widgets/CoreText.h"

// Lists the log's runs in one table and shows the readings of a selected run in another; the
// selection also decides what is plotted, while copying takes the whole log. Table rows follow the
// order of m_log.Runs(), and selectedRuns relies on that to turn a row back into its run. The
// table is filled once, by showRuns at the end of the constructor, when the connections it
// triggers are in place. The log is held by reference and must outlive the window.
LogWindow::LogWindow(const kinetics::RunLog& log, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::LogWindow>()), m_log(log) {
  ui->setupUi(this);

  PrepareReadingsTable(*ui->readingsTable);
  ui->readingsTable->setColor(clActiveBorder());
  ui->plotButton->setAccessibleName(ui->plotButton->text());
  ui->copyButton->setAccessibleName(ui->copyButton->text());
  ui->closeButton->setAccessibleName(ui->closeButton->text());

  m_announcer = new Announcer(this);

  connect(ui->runsTable, &QTableWidget::itemSelectionChanged, this, &LogWindow::showSelectedRun);
  connect(ui->plotButton, &QPushButton::clicked, this, &LogWindow::plotSelectedRuns);
  connect(ui->copyButton, &QPushButton::clicked, this, &LogWindow::copyLog);
  connect(ui->closeButton, &QPushButton::clicked, this, &QDialog::reject);

  showRuns();
}

LogWindow::~LogWindow() = default;

void LogWindow::showSelectedRun() {
  // With several runs chosen, the table shows the first of them.
  const std::vector<const kinetics::RunEntry*> selected = selectedRuns();
  // A null run stands for an empty selection.
  ShowReadings(*ui->readingsTable, selected.empty() ? nullptr : selected.front());
  ui->plotButton->setEnabled(!selected.empty());
}

void LogWindow::plotSelectedRuns() {
  std::vector<kinetics::PlotSeries> series;
  for (const kinetics::RunEntry* run : selectedRuns()) {
    series.push_back(kinetics::PlotSeriesOf(*run));
  }
  if (series.empty()) {
    return;
  }
  PlotWindow form(std::move(series), this);
  form.exec();
}

// The pointers lead into the log's own container, so callers use them at once and do not keep
// them.
std::vector<const kinetics::RunEntry*> LogWindow::selectedRuns() const {
  const auto& runs = m_log.Runs();
  std::vector<const kinetics::RunEntry*> selected;
  for (const QModelIndex& index : ui->runsTable->selectionModel()->selectedRows()) {
    if (index.row() < static_cast<int>(runs.size())) {
      selected.push_back(&runs[static_cast<std::size_t>(index.row())]);
    }
  }
  // The selection model promises no row order. Sorted by number, runs 3 and 1 come back as 1, 3,
  // so the readings table shows run 1 and the plot gets its series in that order.
  std::sort(selected.begin(), selected.end(),
            [](const auto* a, const auto* b) { return a->number < b->number; });
  return selected;
}

void LogWindow::copyLog() {
  CopyPlainText(RunTexts::LogText(m_log));
  m_announcer->announce(tr("Показания скопированы в буфер обмена"));
}

void LogWindow::showRuns() {
  const auto& runs = m_log.Runs();
  const bool empty = runs.empty();
  ui->emptyNote->setVisible(empty);
  ui->copyButton->setEnabled(!empty);

  QTableWidget& table = *ui->runsTable;
  table.setRowCount(static_cast<int>(runs.size()));
  int row = 0;
  for (const kinetics::RunEntry& run : runs) {
    // The cells stand in column order; their count must match the loop's bound of 6.
    const QString cells[] = {
        QString::number(run.number),       FromCore(kinetics::FormatClockTime(run.start)),
        FromCore(run.temperatureText),     RunTexts::CatalystCaption(run.catalyst),
        RunTexts::OrderCaption(run.order), RunTexts::ReadingCount(run)};
    for (int column = 0; column < 6; ++column) {
      // The table takes ownership of each item.
      table.setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    ++row;
  }
  table.resizeColumnsToContents();
  // After the loop row equals the number of runs, so the last run is selected: with three runs,
  // row 2. An empty log would give -1.
  if (!empty) {
    table.selectRow(row - 1);
  }
  // Called directly because an empty log selects nothing and so may send no signal; the plot
  // button must still be disabled.
  showSelectedRun();
}
