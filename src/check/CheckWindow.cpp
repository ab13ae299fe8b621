// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/CheckWindow.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <initializer_list>

#include "experiment/SelfCheck.h"
#include "shared/CheckTexts.h"
#include "shared/RunTexts.h"
#include "ui_CheckWindow.h"
#include "widgets/Announcer.h"
#include "widgets/ClassicColors.h"
#include "widgets/ClassicLook.h"
#include "widgets/CoreText.h"
#include "widgets/PlotTexts.h"

namespace {

int RunOf(const QComboBox& box) { return box.currentIndex() < 0 ? 0 : box.currentData().toInt(); }

} // namespace

CheckWindow::CheckWindow(kinetics::LabSession& session, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::CheckWindow>()), m_session(session),
      m_log(session.Log()) {
  ui->setupUi(this);
  // A claim is first or second: "случайный" is no answer.
  ui->orderGroup->setItems({RunTexts::OrderCaption(kinetics::Order::First),
                            RunTexts::OrderCaption(kinetics::Order::Second)});
  FitLabelsToText(*this);
  MakeFixedSizeWindow(*this, Qt::Dialog, TitleBar::CloseBox);
  for (QLineEdit* box : {ui->kEdit, ui->eEdit}) {
    SetBaseColor(*box, clBtnFace());
  }
  ui->eUnit->setText(CheckTexts::ActivationEnergyUnit());
  m_announcer = new Announcer(this);

  const bool anyRun = offerCheckableRuns();
  connectControls();
  orderChanged();
  if (anyRun) {
    runChanged();
    pairChanged();
  }
  enableActivationEnergyCheck();
}

bool CheckWindow::offerCheckableRuns() {
  const std::vector<kinetics::RunChoice> runs = kinetics::CheckableRuns(m_log);
  for (const kinetics::RunChoice& run : runs) {
    for (QComboBox* box : {ui->runBox, ui->firstRunBox, ui->secondRunBox}) {
      box->addItem(PlotTexts::RunCaption(run.number, FromCore(run.temperatureText)), run.number);
    }
  }
  // The latest runs are the likeliest to be checked: the last for k, the last
  // two for E.
  const int last = static_cast<int>(runs.size()) - 1;
  ui->runBox->setCurrentIndex(last);
  ui->firstRunBox->setCurrentIndex(last > 0 ? last - 1 : last);
  ui->secondRunBox->setCurrentIndex(last);
  if (runs.empty()) {
    for (QWidget* control : std::initializer_list<QWidget*>{
             ui->runBox, ui->orderGroup, ui->kEdit, ui->firstRunBox, ui->secondRunBox, ui->eEdit}) {
      control->setEnabled(false);
    }
    ui->kVerdict->setText(CheckTexts::NoEndedRun());
    ui->eVerdict->setText(CheckTexts::NoEndedRun());
  }
  return !runs.empty();
}

void CheckWindow::connectControls() {
  for (QLineEdit* box : {ui->kEdit, ui->eEdit}) {
    box->installEventFilter(this);
  }
  for (QComboBox* box : {ui->runBox, ui->firstRunBox, ui->secondRunBox}) {
    box->installEventFilter(this);
    connect(box, &QComboBox::currentIndexChanged, this, [this, box] {
      if (box->hasFocus()) {
        announceRun(*box);
      }
    });
  }
  connect(ui->runBox, &QComboBox::currentIndexChanged, this, &CheckWindow::runChanged);
  connect(ui->orderGroup, &RadioGroup::itemIndexChanged, this, &CheckWindow::orderChanged);
  connect(ui->kCheckButton, &QPushButton::clicked, this, &CheckWindow::checkRateConstant);
  connect(ui->firstRunBox, &QComboBox::currentIndexChanged, this, &CheckWindow::pairChanged);
  connect(ui->secondRunBox, &QComboBox::currentIndexChanged, this, &CheckWindow::pairChanged);
  connect(ui->eCheckButton, &QPushButton::clicked, this, &CheckWindow::checkActivationEnergy);
  connect(ui->closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

CheckWindow::~CheckWindow() = default;

void CheckWindow::runChanged() {
  ui->kVerdict->clear();
  ui->kAttempts->setText(
      CheckTexts::Attempts(kinetics::RateConstantAttemptsLeft(m_log, chosenRun())));
  enableRateConstantCheck();
}

void CheckWindow::orderChanged() {
  const int order = ui->orderGroup->itemIndex();
  const QString unit =
      order < 0 ? QString() : CheckTexts::RateConstantUnit(kinetics::OrderOf(order));
  ui->kUnit->setText(unit);
  ui->kEdit->setAccessibleName(unit.isEmpty() ? QStringLiteral("k") : QStringLiteral("k, ") + unit);
  enableRateConstantCheck();
}

void CheckWindow::checkRateConstant() {
  const kinetics::CheckResult result = m_session.CheckRateConstant(
      chosenRun(), ui->orderGroup->itemIndex(), ui->kEdit->text().toStdString());
  ui->kVerdict->setText(CheckTexts::Verdict(kinetics::CheckKind::RateConstant, result.outcome));
  ui->kAttempts->setText(result.attemptsLeft ? CheckTexts::Attempts(*result.attemptsLeft)
                                             : QString());
  enableRateConstantCheck();
  announceVerdict(ui->kVerdict->text(), result.attemptsLeft);
}

void CheckWindow::pairChanged() {
  ui->eVerdict->clear();
  ui->eAttempts->setText(CheckTexts::Attempts(kinetics::ActivationEnergyAttemptsLeft(
      m_log, RunOf(*ui->firstRunBox), RunOf(*ui->secondRunBox))));
  enableActivationEnergyCheck();
}

void CheckWindow::checkActivationEnergy() {
  const kinetics::CheckResult result = m_session.CheckActivationEnergy(
      RunOf(*ui->firstRunBox), RunOf(*ui->secondRunBox), ui->eEdit->text().toStdString());
  ui->eVerdict->setText(CheckTexts::Verdict(kinetics::CheckKind::ActivationEnergy, result.outcome));
  if (result.attemptsLeft) {
    ui->eAttempts->setText(CheckTexts::Attempts(*result.attemptsLeft));
  }
  enableActivationEnergyCheck();
  announceVerdict(ui->eVerdict->text(), result.attemptsLeft);
}

bool CheckWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    if (auto* box = qobject_cast<QComboBox*>(watched)) {
      announceRun(*box);
    } else if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
      // Tabbed into, a box reports its selection and caret before Qt reports
      // the focus, and a screen reader that follows the caret takes the
      // focus for old news and says nothing; the box says its name.
      m_announcer->announce(edit->accessibleName());
    }
  }
  return QDialog::eventFilter(watched, event);
}

void CheckWindow::announceRun(const QComboBox& box) {
  // Qt 6.4 gives a screen reader no way to a list's chosen item, so the list
  // says it: when the student comes to it and when the arrows change it.
  if (box.currentIndex() >= 0) {
    m_announcer->announce(box.currentText());
  }
}

void CheckWindow::announceVerdict(const QString& verdict, std::optional<int> attemptsLeft) {
  // The verdict or the refusal, then what is left to try; the focus stays
  // on the button.
  QString news = verdict;
  if (attemptsLeft) {
    news += QStringLiteral(". ") + CheckTexts::Attempts(*attemptsLeft);
  }
  m_announcer->announce(news);
}

void CheckWindow::keyPressEvent(QKeyEvent* event) {
  // No button is a default: Enter checks the part whose box or button has the
  // focus, so it never spends an attempt of the other part.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    QWidget* focus = focusWidget();
    QPushButton* button = qobject_cast<QPushButton*>(focus);
    if (focus == ui->kEdit) {
      button = ui->kCheckButton;
    } else if (focus == ui->eEdit) {
      button = ui->eCheckButton;
    }
    if (button != nullptr && button->isEnabled()) {
      button->click();
    }
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

int CheckWindow::chosenRun() const { return RunOf(*ui->runBox); }

void CheckWindow::enableRateConstantCheck() {
  ui->kCheckButton->setEnabled(chosenRun() != 0 && ui->orderGroup->itemIndex() >= 0 &&
                               kinetics::RateConstantAttemptsLeft(m_log, chosenRun()) > 0);
}

void CheckWindow::enableActivationEnergyCheck() {
  const int first = RunOf(*ui->firstRunBox);
  const int second = RunOf(*ui->secondRunBox);
  ui->eCheckButton->setEnabled(first != 0 && second != 0 &&
                               kinetics::ActivationEnergyAttemptsLeft(m_log, first, second) > 0);
}
