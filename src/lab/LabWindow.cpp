// SPDX-License-Identifier: GPL-3.0-or-later
#include "lab/LabWindow.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "lab/ReadingsMenu.h"
#include "shared/ResourceImages.h"
#include "shared/RunReadings.h"
#include "shared/RunTexts.h"
#include "shared/WallClock.h"
#include "ui_LabWindow.h"
#include "widgets/Announcer.h"
#include "widgets/ClassicColors.h"
#include "widgets/ClassicLook.h"
#include "widgets/CoreText.h"

LabWindow* theLabWindow = nullptr;

namespace {

constexpr int NormalTickMs = 1000;
constexpr int AcceleratedTickMs = 100;

QString ElapsedTimeCaption(int seconds) {
  // The "c" is a Latin letter, as on the header "t,[c]".
  return LabWindow::tr("Текущее время %1 c.").arg(seconds);
}

// The time, shown by the label and told by the gauge, which a screen reader
// reaches by Tab during a run.
void ShowElapsedTime(Ui::LabWindow& ui, int seconds) {
  ui.timeGauge->setProgress(seconds);
  const QString caption = ElapsedTimeCaption(seconds);
  ui.timeLabel->setText(caption);
  ui.timeGauge->setSpokenText(caption);
}

// A tick changes the time label alone. Opaque, it repaints without the group
// and the window behind it; of a fixed size that holds the longest time, its
// new text asks for no relayout.
void KeepTickLight(QLabel& time) {
  const QString shown = time.text();
  time.setText(ElapsedTimeCaption(kinetics::TimeLimitSeconds));
  const QSize longest = time.sizeHint();
  time.setText(shown);
  time.setFixedSize(time.size().expandedTo(longest));
  time.setAutoFillBackground(true);
}

} // namespace

LabWindow::LabWindow(kinetics::LabSession& session, Messenger messenger, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::LabWindow>()), tickTimer(new QTimer(this)),
      m_session(session), m_messenger(std::move(messenger)) {
  ui->setupUi(this);
  // The choices' captions are the ones the log, the clipboard and the
  // protocol name them by.
  ui->catalystGroup->setItems(RunTexts::CatalystCaptions());
  ui->orderGroup->setItems(RunTexts::OrderCaptions());
  // The caption with its unit is written once, here; the .ui leaves it empty.
  ShowElapsedTime(*ui, 0);
  ui->startButton->setGlyph(ResourcePixmap(QStringLiteral("glyphs/start")));
  ui->recordButton->setGlyph(ResourcePixmap(QStringLiteral("glyphs/write")));
  ui->resetButton->setGlyph(ResourcePixmap(QStringLiteral("glyphs/clear")));
  FitLabelsToText(*this);
  MakeFixedSizeWindow(*this, Qt::Dialog, TitleBar::CloseBox);
  KeepTickLight(*ui->timeLabel);

  SetBaseColor(*ui->temperatureEdit, clBtnFace());
  // The label pads its caption with spaces up to "T ="; a screen reader
  // names the box by the words alone.
  ui->temperatureEdit->setAccessibleName(tr("Температура опыта"));
  ui->readingsTable->setColor(clActiveBorder());

  tickTimer->setObjectName(QStringLiteral("tickTimer"));
  tickTimer->setTimerType(Qt::PreciseTimer);

  connect(ui->startButton, &QPushButton::clicked, this, &LabWindow::startRun);
  connect(ui->recordButton, &QPushButton::clicked, this, &LabWindow::recordReading);
  connect(ui->resetButton, &QPushButton::clicked, this, &LabWindow::resetRun);
  connect(tickTimer, &QTimer::timeout, this, &LabWindow::tickRun);

  m_announcer = new Announcer(this);
  new ReadingsMenu(*this, m_session, this->m_messenger);
  ui->resultsGroup->setToolTip(
      tr("Правая кнопка мыши: копировать показания, журнал опытов, протокол"));

  beginSession();
}

LabWindow::~LabWindow() { m_session.Close(); }

void LabWindow::beginSession() {
  m_session.Seed(ClockSeed());
  m_session.Reset();
  ui->temperatureEdit->clear();
  ui->recordButton->setEnabled(false);
  ui->speedUpBox->setChecked(false);
  ui->timeGauge->setProgress(0);

  PrepareReadingsTable(*ui->readingsTable);
  showCurrentRun();
}

void LabWindow::startRun() {
  const kinetics::StartResult result =
      m_session.Start(kinetics::CatalystOf(ui->catalystGroup->itemIndex()),
                      kinetics::OrderOf(ui->orderGroup->itemIndex()),
                      ui->temperatureEdit->text().toStdString(), WallClockNow());
  if (result.outcome == kinetics::StartOutcome::RefusedNoCatalyst) {
    m_messenger(tr("Необходимо указать статус катализатора"));
    return;
  }

  ui->recordButton->setEnabled(true);
  // The box shows the temperature the run uses: a typed "." or "," becomes the locale's.
  ui->temperatureEdit->setText(QString::fromStdString(result.repairedText));
  tickTimer->setInterval(ui->speedUpBox->isChecked() ? AcceleratedTickMs : NormalTickMs);
  if (result.outcome == kinetics::StartOutcome::StartedAtFallbackTemperature) {
    m_messenger(tr("Введено некоректное значение \"T\""));
    ui->temperatureEdit->setText(FromCore(result.shownText));
  }

  ui->startButton->setEnabled(false);
  ui->temperatureEdit->setEnabled(false);
  ui->speedUpBox->setEnabled(false);
  ui->catalystGroup->setEnabled(false);
  ui->orderGroup->setEnabled(false);
  tickTimer->start();
}

void LabWindow::tickRun() {
  const kinetics::TickResult tick = m_session.Tick();
  ShowElapsedTime(*ui, tick.elapsedSeconds);
  if (tick.stopped()) {
    stopTimer();
    ui->recordButton->setEnabled(false);
    if (tick.stop == kinetics::TickStop::TimeLimit) {
      announceTimeLimit();
    }
  }
}

void LabWindow::recordReading() {
  const kinetics::RecordResult reading = m_session.Record();
  switch (reading.outcome) {
  case kinetics::RecordOutcome::Recorded:
  case kinetics::RecordOutcome::Full:
    showCurrentRun();
    if (reading.outcome == kinetics::RecordOutcome::Full) {
      ui->recordButton->setEnabled(false);
    }
    announceReading(reading);
    break;
  case kinetics::RecordOutcome::Refused:
    ui->recordButton->setEnabled(false);
    stopTimer();
    announceTimeLimit();
    break;
  }
}

void LabWindow::announceReading(const kinetics::RecordResult& reading) {
  // The texts that the table's cells show.
  QString news = tr("Показание %1: t = %2 c, C = %3")
                     .arg(reading.row)
                     .arg(FromCore(reading.timeText), FromCore(reading.concentrationText));
  // The run ends a tick later; one news, so that the end does not cut the
  // reading short.
  if (reading.outcome == kinetics::RecordOutcome::Full) {
    news += QStringLiteral(". ") + tr("Опыт закончен: записано пять показаний");
  }
  m_announcer->announce(news);
}

void LabWindow::announceTimeLimit() {
  m_announcer->announce(tr("Опыт закончен: прошло %1 c").arg(kinetics::TimeLimitSeconds));
}

void LabWindow::resetRun() {
  ui->speedUpBox->setEnabled(true);
  ShowElapsedTime(*ui, 0);
  stopTimer();
  ui->recordButton->setEnabled(false);
  ui->startButton->setEnabled(true);
  ui->temperatureEdit->setEnabled(true);
  ui->catalystGroup->setEnabled(true);
  ui->orderGroup->setEnabled(true);
  m_session.Reset();
  showCurrentRun();
  m_announcer->announce(tr("Таблица показаний очищена"));
}

void LabWindow::keyPressEvent(QKeyEvent* event) {
  // A stray Escape must not throw away a student's readings: only the close
  // box closes this window.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  // The window has no default button, so Enter in the temperature box starts
  // nothing; on a button with the focus it presses that button.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button && button->isEnabled()) {
      button->click();
    }
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void LabWindow::showCurrentRun() { ShowReadings(*ui->readingsTable, m_session.Log().CurrentRun()); }

void LabWindow::stopTimer() {
  if (tickTimer->isActive()) {
    tickTimer->stop();
  }
}
