// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/PlotWindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>

#include "ui_PlotWindow.h"
#include "widgets/ClassicLook.h"
#include "widgets/CoreText.h"
#include "widgets/PlotTexts.h"
#include "widgets/PlotWidget.h"

PlotWindow::PlotWindow(std::vector<kinetics::PlotSeries> series, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::PlotWindow>()) {
  ui->setupUi(this);
  FitLabelsToText(*this);
  MakeFixedSizeWindow(*this, Qt::Dialog, TitleBar::CloseBox);

  // The views' names are the plot's own titles.
  ui->concentrationView->setText(PlotTexts::ViewTitle(kinetics::PlotView::Concentration));
  ui->logarithmView->setText(PlotTexts::ViewTitle(kinetics::PlotView::LogConcentration));
  ui->reciprocalView->setText(PlotTexts::ViewTitle(kinetics::PlotView::ReciprocalConcentration));
  ui->concentrationView->setChecked(true);
  ui->plotWidget->setView(kinetics::PlotView::Concentration);
  setWindowTitle(titleFor(series));
  ui->plotWidget->setSeries(std::move(series));

  for (QRadioButton* view : {ui->concentrationView, ui->logarithmView, ui->reciprocalView}) {
    connect(view, &QRadioButton::toggled, this, &PlotWindow::chooseView);
  }
  connect(ui->copyButton, &QPushButton::clicked, this, &PlotWindow::copyPicture);
  connect(ui->listenButton, &QPushButton::clicked, ui->plotWidget, &PlotWidget::toggleSweep);
  connect(ui->closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

PlotWindow::~PlotWindow() = default;

void PlotWindow::keyPressEvent(QKeyEvent* event) {
  // Escape stops a sweep wherever the focus is, say on "Прослушать", and
  // closes the window only when none plays.
  if (event->key() == Qt::Key_Escape && ui->plotWidget->sweepPlaying()) {
    ui->plotWidget->stopSweep();
    return;
  }
  QDialog::keyPressEvent(event);
}

QString PlotWindow::titleFor(const std::vector<kinetics::PlotSeries>& series) {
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

void PlotWindow::chooseView(bool checked) {
  // Each switch unchecks one button and checks another: act once, on the second.
  if (!checked) {
    return;
  }
  if (ui->logarithmView->isChecked()) {
    ui->plotWidget->setView(kinetics::PlotView::LogConcentration);
  } else if (ui->reciprocalView->isChecked()) {
    ui->plotWidget->setView(kinetics::PlotView::ReciprocalConcentration);
  } else {
    ui->plotWidget->setView(kinetics::PlotView::Concentration);
  }
}

void PlotWindow::copyPicture() {
  const PlotWidget& plot = *ui->plotWidget;
  QGuiApplication::clipboard()->setImage(
      RenderPlot(plot.size(), plot.font(), plot.plot(), plot.series()));
}
