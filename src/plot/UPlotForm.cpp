// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/UPlotForm.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>

#include "ui_UPlotForm.h"
#include "widgets/ClassicLook.h"
#include "widgets/CoreText.h"
#include "widgets/PlotTexts.h"
#include "widgets/TPlot.h"

// Shows the chosen runs' series in a fixed-size dialog, where three radio buttons pick the view
// and the plot can be copied as a picture. The constructor fills the form, sets the first view and
// hands the series over to the plot widget; the slots keep no state of their own and read the
// buttons and the widget when they are called. Listening goes straight to the widget's own slot.
TPlotForm::TPlotForm(std::vector<kinetics::PlotSeries> series, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TPlotForm>()) {
  ui->setupUi(this);
  FitLabelsToText(*this);
  MakeFixedSizeWindow(*this, Qt::Dialog, TitleBar::CloseBox);

  // The views' names are the plot's own titles.
  ui->ConcentrationView->setText(PlotTexts::ViewTitle(kinetics::PlotView::Concentration));
  ui->LogarithmView->setText(PlotTexts::ViewTitle(kinetics::PlotView::LogConcentration));
  ui->ReciprocalView->setText(PlotTexts::ViewTitle(kinetics::PlotView::ReciprocalConcentration));
  ui->ConcentrationView->setChecked(true);
  ui->Plot->setView(kinetics::PlotView::Concentration);
  // The title reads the run numbers, so it must be made before the series are moved away.
  setWindowTitle(TitleFor(series));
  ui->Plot->setSeries(std::move(series));

  // Connected only after the first button is checked, so that check does not reach ViewClick; the
  // first view is set directly above.
  for (QRadioButton* view : {ui->ConcentrationView, ui->LogarithmView, ui->ReciprocalView}) {
    connect(view, &QRadioButton::toggled, this, &TPlotForm::ViewClick);
  }
  connect(ui->CopyButton, &QPushButton::clicked, this, &TPlotForm::CopyButtonClick);
  connect(ui->ListenButton, &QPushButton::clicked, ui->Plot, &TPlot::toggleSweep);
  connect(ui->CloseButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here, where Ui::TPlotForm is complete, because the unique_ptr's deleter needs the whole
// type.
TPlotForm::~TPlotForm() = default;

QString TPlotForm::TitleFor(const std::vector<kinetics::PlotSeries>& series) {
  // Which runs these are, since the plot may not show the run on the lab window.
  QStringList numbers;
  for (const kinetics::PlotSeries& run : series) {
    numbers << QString::number(run.runNumber);
  }
  if (numbers.isEmpty()) {
    return tr("График");
  }
  return numbers.size() == 1 ? tr("График: опыт %1").arg(numbers.constFirst())
                             : tr("График: опыты %1").arg(numbers.join(QStringLiteral(", ")));
}

void TPlotForm::ViewClick(bool checked) {
  // Each switch unchecks one button and checks another: act once, on the second.
  if (!checked) {
    return;
  }
  if (ui->LogarithmView->isChecked()) {
    ui->Plot->setView(kinetics::PlotView::LogConcentration);
  } else if (ui->ReciprocalView->isChecked()) {
    ui->Plot->setView(kinetics::PlotView::ReciprocalConcentration);
  } else {
    ui->Plot->setView(kinetics::PlotView::Concentration);
  }
}

void TPlotForm::CopyButtonClick() {
  const TPlot& plot = *ui->Plot;
  QGuiApplication::clipboard()->setImage(
      RenderPlot(plot.size(), plot.font(), plot.plot(), plot.series()));
}
