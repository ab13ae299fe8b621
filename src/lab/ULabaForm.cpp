// SPDX-License-Identifier: GPL-3.0-or-later
#include "lab/ULabaForm.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "lab/ReadingsMenu.h"
#include "shared/ReadingsGrid.h"
#include "shared/ResourceImages.h"
#include "shared/RunTexts.h"
#include "shared/WallClock.h"
#include "ui_ULabaForm.h"
#include "widgets/ClassicColors.h"
#include "widgets/ClassicLook.h"
#include "widgets/CoreText.h"
#include "widgets/TAnnouncer.h"

TLabaForm* LabaForm = nullptr;

namespace {

constexpr int NormalTickMs = 1000;
constexpr int AcceleratedTickMs = 100;

QString ElapsedTimeCaption(int seconds) {
  // The "c" is a Latin letter, as on the header "t,[c]".
  return TLabaForm::tr("Текущее время %1 c.").arg(seconds);
}

// The time, shown by the label and told by the gauge, which a screen reader
// reaches by Tab during a run.
void ShowElapsedTime(Ui::TLabaForm& ui, int seconds) {
  ui.Progress->setProgress(seconds);
  const QString caption = ElapsedTimeCaption(seconds);
  ui.Label3->setText(caption);
  ui.Progress->setSpokenText(caption);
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

TLabaForm::TLabaForm(kinetics::LabSession& session, Messenger messenger, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TLabaForm>()), Timer1(new QTimer(this)),
      m_session(session), m_messenger(std::move(messenger)) {
  ui->setupUi(this);
  // The choices' captions are the ones the log, the clipboard and the
  // protocol name them by.
  ui->Catalyst->setItems(RunTexts::CatalystCaptions());
  ui->PoryadokRadio->setItems(RunTexts::OrderCaptions());
  // The caption with its unit is written once, here; the .ui leaves it empty.
  ShowElapsedTime(*ui, 0);
  ui->StartButton->setGlyph(ResourcePixmap(QStringLiteral("glyphs/start")));
  ui->WriteButton->setGlyph(ResourcePixmap(QStringLiteral("glyphs/write")));
  ui->ClearButton->setGlyph(ResourcePixmap(QStringLiteral("glyphs/clear")));
  FitLabelsToText(*this);
  MakeFixedSizeWindow(*this, Qt::Dialog, TitleBar::CloseBox);
  KeepTickLight(*ui->Label3);

  SetBaseColor(*ui->t, clBtnFace());
  // The label pads its caption with spaces up to "T ="; a screen reader
  // names the box by the words alone.
  ui->t->setAccessibleName(tr("Температура опыта"));
  ui->Results->setColor(clActiveBorder());

  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setTimerType(Qt::PreciseTimer);

  connect(ui->StartButton, &QPushButton::clicked, this, &TLabaForm::StartButtonClick);
  connect(ui->WriteButton, &QPushButton::clicked, this, &TLabaForm::WriteButtonClick);
  connect(ui->ClearButton, &QPushButton::clicked, this, &TLabaForm::ClearButtonClick);
  connect(Timer1, &QTimer::timeout, this, &TLabaForm::MyOnTimer);

  m_announcer = new TAnnouncer(this);
  m_readingsMenu = new TReadingsMenu(*this, m_session, this->m_messenger);
  ui->GroupBox3->setToolTip(
      tr("Правая кнопка мыши: копировать показания, журнал опытов, протокол"));

  CreateMy();
}

TLabaForm::~TLabaForm() { m_session.Close(); }

void TLabaForm::CreateMy() {
  m_session.Seed(ClockSeed());
  m_session.Reset();
  ui->t->clear();
  ui->WriteButton->setEnabled(false);
  ui->Accel->setChecked(false);
  ui->Progress->setProgress(0);

  PrepareReadingsGrid(*ui->Results);
  ShowCurrentRun();
}

void TLabaForm::StartButtonClick() {
  const kinetics::StartResult result =
      m_session.Start(kinetics::CatalystOf(ui->Catalyst->itemIndex()),
                      kinetics::OrderOf(ui->PoryadokRadio->itemIndex()),
                      ui->t->text().toStdString(), WallClockNow());
  if (result.outcome == kinetics::StartOutcome::RefusedNoCatalyst) {
    m_messenger(tr("Необходимо указать статус катализатора"));
    return;
  }
  m_readingsMenu->Refresh();

  ui->WriteButton->setEnabled(true);
  ui->t->setText(QString::fromStdString(result.repairedText));
  Timer1->setInterval(ui->Accel->isChecked() ? AcceleratedTickMs : NormalTickMs);
  if (result.outcome == kinetics::StartOutcome::StartedAtFallbackTemperature) {
    m_messenger(tr("Введено некоректное значение \"T\""));
    ui->t->setText(FromCore(result.shownText));
  }

  ui->StartButton->setEnabled(false);
  ui->t->setEnabled(false);
  ui->Accel->setEnabled(false);
  ui->Catalyst->setEnabled(false);
  ui->PoryadokRadio->setEnabled(false);
  Timer1->start();
}

void TLabaForm::MyOnTimer() {
  const kinetics::TickResult tick = m_session.Tick();
  ShowElapsedTime(*ui, tick.elapsedSeconds);
  if (tick.stopped()) {
    StopTimer();
    ui->WriteButton->setEnabled(false);
    if (tick.stop == kinetics::TickStop::TimeLimit) {
      AnnounceTimeLimit();
    }
  }
}

void TLabaForm::WriteButtonClick() {
  const kinetics::RecordResult reading = m_session.Record();
  m_readingsMenu->Refresh();
  switch (reading.outcome) {
  case kinetics::RecordOutcome::Recorded:
  case kinetics::RecordOutcome::Full:
    ShowCurrentRun();
    if (reading.outcome == kinetics::RecordOutcome::Full) {
      ui->WriteButton->setEnabled(false);
    }
    AnnounceReading(reading);
    break;
  case kinetics::RecordOutcome::Refused:
    ui->WriteButton->setEnabled(false);
    StopTimer();
    AnnounceTimeLimit();
    break;
  }
}

void TLabaForm::AnnounceReading(const kinetics::RecordResult& reading) {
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

void TLabaForm::AnnounceTimeLimit() {
  m_announcer->announce(tr("Опыт закончен: прошло %1 c").arg(kinetics::TimeLimitSeconds));
}

void TLabaForm::ClearButtonClick() {
  ui->Accel->setEnabled(true);
  ShowElapsedTime(*ui, 0);
  StopTimer();
  ui->WriteButton->setEnabled(false);
  ui->StartButton->setEnabled(true);
  ui->t->setEnabled(true);
  ui->Catalyst->setEnabled(true);
  ui->PoryadokRadio->setEnabled(true);
  m_session.Reset();
  ShowCurrentRun();
  m_readingsMenu->Refresh();
  m_announcer->announce(tr("Таблица показаний очищена"));
}

void TLabaForm::keyPressEvent(QKeyEvent* event) {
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

void TLabaForm::ShowCurrentRun() { ShowReadings(*ui->Results, m_session.Log().CurrentRun()); }

void TLabaForm::StopTimer() {
  if (Timer1->isActive()) {
    Timer1->stop();
  }
}
