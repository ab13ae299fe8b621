// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/ULogForm.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

#include "plot/UPlotForm.h"
#include "shared/PlainClipboard.h"
#include "shared/ReadingsGrid.h"
#include "shared/RunTexts.h"
#include "ui_ULogForm.h"
#include "widgets/ClassicColors.h"
#include "widgets/CoreText.h"
#include "widgets/TAnnouncer.h"

// Shows a run log as a table and feeds the readings grid, the plot and the clipboard from it. The
// constructor connects the signals first and then fills the table once; after that, a change of
// selection refreshes the grid and the plot button. Grid and plot both take their runs from
// SelectedRuns, which maps table rows back to log entries by position, so the rows must keep the
// log's order. The log is held by reference and must outlive the dialog.
TLogForm::TLogForm(const kinetics::RunLog& log, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TLogForm>()), m_log(log) {
  ui->setupUi(this);

  PrepareReadingsGrid(*ui->Readings);
  ui->Readings->setColor(clActiveBorder());
  ui->PlotButton->setAccessibleName(ui->PlotButton->text());
  ui->CopyButton->setAccessibleName(ui->CopyButton->text());
  ui->CloseButton->setAccessibleName(ui->CloseButton->text());

  m_announcer = new TAnnouncer(this);

  connect(ui->Runs, &QTableWidget::itemSelectionChanged, this, &TLogForm::RunsSelectionChanged);
  connect(ui->PlotButton, &QPushButton::clicked, this, &TLogForm::PlotButtonClick);
  connect(ui->CopyButton, &QPushButton::clicked, this, &TLogForm::CopyButtonClick);
  connect(ui->CloseButton, &QPushButton::clicked, this, &QDialog::reject);

  ShowRuns();
}

TLogForm::~TLogForm() = default;

void TLogForm::RunsSelectionChanged() {
  // With several runs chosen, the table shows the first of them.
  const std::vector<const kinetics::RunEntry*> selected = SelectedRuns();
  // A null run stands for no selection; front() must not be called on an empty vector.
  ShowReadings(*ui->Readings, selected.empty() ? nullptr : selected.front());
  ui->PlotButton->setEnabled(!selected.empty());
}

void TLogForm::PlotButtonClick() {
  std::vector<kinetics::PlotSeries> series;
  for (const kinetics::RunEntry* run : SelectedRuns()) {
    series.push_back(kinetics::PlotSeriesOf(*run));
  }
  if (series.empty()) {
    return;
  }
  TPlotForm form(std::move(series), this);
  form.exec();
}

std::vector<const kinetics::RunEntry*> TLogForm::SelectedRuns() const {
  const auto& runs = m_log.Runs();
  std::vector<const kinetics::RunEntry*> selected;
  for (const QModelIndex& index : ui->Runs->selectionModel()->selectedRows()) {
    // The table is filled once, so a row past the log's present end is skipped rather than read
    // out of range.
    if (index.row() < static_cast<int>(runs.size())) {
      selected.push_back(&runs[static_cast<std::size_t>(index.row())]);
    }
  }
  // Selected rows need not come in run order: picking run 3 and then run 1 still yields 1, 3.
  std::sort(selected.begin(), selected.end(),
            [](const auto* a, const auto* b) { return a->number < b->number; });
  return selected;
}

void TLogForm::CopyButtonClick() {
  CopyPlainText(RunTexts::LogText(m_log));
  m_announcer->announce(tr("Показания скопированы в буфер обмена"));
}

void TLogForm::ShowRuns() {
  const auto& runs = m_log.Runs();
  const bool empty = runs.empty();
  ui->EmptyNote->setVisible(empty);
  ui->CopyButton->setEnabled(!empty);

  QTableWidget& table = *ui->Runs;
  table.setRowCount(static_cast<int>(runs.size()));
  int row = 0;
  for (const kinetics::RunEntry& run : runs) {
    const QString cells[] = {
        QString::number(run.number),       FromCore(kinetics::FormatClockTime(run.start)),
        FromCore(run.temperatureText),     RunTexts::CatalystCaption(run.catalyst),
        RunTexts::OrderCaption(run.order), RunTexts::ReadingCount(run)};
    for (int column = 0; column < 6; ++column) {
      table.setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    ++row;
  }
  table.resizeColumnsToContents();
  if (!empty) {
    // After the loop row equals the number of runs: with three runs, row 2, the last one, is
    // selected.
    table.selectRow(row - 1);
  }
  // In an empty log no row gets selected and no signal comes, so this direct call is what disables
  // the plot button.
  RunsSelectionChanged();
}
