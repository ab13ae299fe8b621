// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/UCheckForm.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <initializer_list>

#include "experiment/SelfCheck.h"
#include "shared/CheckTexts.h"
#include "shared/RunTexts.h"
#include "ui_UCheckForm.h"
#include "widgets/ClassicColors.h"
#include "widgets/ClassicLook.h"
#include "widgets/CoreText.h"
#include "widgets/PlotTexts.h"
#include "widgets/TAnnouncer.h"

namespace {

// Runs the dialog in which a student checks a typed k with its order for one run, and a typed E
// for a pair of runs. The constructor fills three lists from the log's checkable runs and wires
// the controls; choosing another run clears the old verdict of its part and reads the attempts
// left from the log. A click hands the typed text unparsed to the session, shows the outcome, then
// sets the button again from the log. Run number 0 stands for a list with nothing selected, and a
// check button stays off for it.
int RunOf(const QComboBox& box) { return box.currentIndex() < 0 ? 0 : box.currentData().toInt(); }

} // namespace

// The dialog keeps references to the session and its log, so the session must outlive it.
TCheckForm::TCheckForm(kinetics::LabSession& session, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TCheckForm>()), m_session(session),
      m_log(session.Log()) {
  ui->setupUi(this);
  // A claim is first or second: "случайный" is no answer.
  ui->OrderGroup->setItems({RunTexts::OrderCaption(kinetics::Order::First),
                            RunTexts::OrderCaption(kinetics::Order::Second)});
  FitLabelsToText(*this);
  MakeFixedSizeWindow(*this, Qt::Dialog, TitleBar::CloseBox);
  for (QLineEdit* box : {ui->KEdit, ui->EEdit}) {
    SetBaseColor(*box, clBtnFace());
  }
  ui->EUnit->setText(CheckTexts::ActivationEnergyUnit());
  // The announcer has to exist before the lists get their event filter and handlers below, since
  // both speak through it.
  m_announcer = new TAnnouncer(this);

  const std::vector<kinetics::RunChoice> runs = kinetics::CheckableRuns(m_log);
  for (const kinetics::RunChoice& run : runs) {
    for (QComboBox* box : {ui->RunBox, ui->FirstRunBox, ui->SecondRunBox}) {
      // The run number travels as item data, so RunOf reads the number itself and not a place in
      // the list.
      box->addItem(PlotTexts::RunCaption(run.number, FromCore(run.temperatureText)), run.number);
    }
  }
  // The latest runs are the likeliest to be checked: the last for k, the last
  // two for E.
  const int last = static_cast<int>(runs.size()) - 1;
  // No signal is connected yet, so these selections run no handler. Three runs give last = 2 and
  // the indexes 2, 1, 2; a single run gives 0 in all three lists; no run gives -1, nothing
  // selected.
  ui->RunBox->setCurrentIndex(last);
  ui->FirstRunBox->setCurrentIndex(last > 0 ? last - 1 : last);
  ui->SecondRunBox->setCurrentIndex(last);
  if (runs.empty()) {
    for (QWidget* control : std::initializer_list<QWidget*>{
             ui->RunBox, ui->OrderGroup, ui->KEdit, ui->FirstRunBox, ui->SecondRunBox, ui->EEdit}) {
      control->setEnabled(false);
    }
    ui->KVerdict->setText(CheckTexts::NoEndedRun());
    ui->EVerdict->setText(CheckTexts::NoEndedRun());
  }

  for (QComboBox* box : {ui->RunBox, ui->FirstRunBox, ui->SecondRunBox}) {
    box->installEventFilter(this);
    connect(box, &QComboBox::currentIndexChanged, this, [this, box] {
      if (box->hasFocus()) {
        AnnounceRun(*box);
      }
    });
  }
  connect(ui->RunBox, &QComboBox::currentIndexChanged, this, &TCheckForm::RunBoxChange);
  connect(ui->OrderGroup, &TRadioGroup::itemIndexChanged, this, &TCheckForm::OrderGroupChange);
  connect(ui->KCheckButton, &QPushButton::clicked, this, &TCheckForm::KCheckButtonClick);
  connect(ui->FirstRunBox, &QComboBox::currentIndexChanged, this, &TCheckForm::PairChange);
  connect(ui->SecondRunBox, &QComboBox::currentIndexChanged, this, &TCheckForm::PairChange);
  connect(ui->ECheckButton, &QPushButton::clicked, this, &TCheckForm::ECheckButtonClick);
  connect(ui->CloseButton, &QPushButton::clicked, this, &QDialog::reject);

  OrderGroupChange();
  // Both handlers clear a verdict label, which would wipe the notice that no run has ended.
  // OrderGroupChange and EnableECheck leave the verdicts alone, so they run in either case and set
  // the buttons.
  if (!runs.empty()) {
    RunBoxChange();
    PairChange();
  }
  EnableECheck();
}

// Defaulted here, where ui_UCheckForm.h has completed Ui::TCheckForm: unique_ptr cannot delete the
// type the header only forward-declares.
TCheckForm::~TCheckForm() = default;

void TCheckForm::RunBoxChange() {
  ui->KVerdict->clear();
  ui->KAttempts->setText(
      CheckTexts::Attempts(kinetics::RateConstantAttemptsLeft(m_log, ChosenRun())));
  EnableKCheck();
}

void TCheckForm::OrderGroupChange() {
  const int order = ui->OrderGroup->itemIndex();
  // With nothing chosen the index is -1, which OrderOf would turn into Order::Random, so it is
  // caught first and gives an empty unit.
  const QString unit =
      order < 0 ? QString() : CheckTexts::RateConstantUnit(kinetics::OrderOf(order));
  ui->KUnit->setText(unit);
  ui->KEdit->setAccessibleName(unit.isEmpty() ? QStringLiteral("k") : QStringLiteral("k, ") + unit);
  EnableKCheck();
}

void TCheckForm::KCheckButtonClick() {
  const kinetics::CheckResult result = m_session.CheckRateConstant(
      ChosenRun(), ui->OrderGroup->itemIndex(), ui->KEdit->text().toStdString());
  ui->KVerdict->setText(CheckTexts::Verdict(kinetics::CheckKind::RateConstant, result.outcome));
  ui->KAttempts->setText(result.attemptsLeft ? CheckTexts::Attempts(*result.attemptsLeft)
                                             : QString());
  // The check may have used up the last attempt, so the button is set again from the log.
  EnableKCheck();
  AnnounceVerdict(ui->KVerdict->text(), result.attemptsLeft);
}

void TCheckForm::PairChange() {
  ui->EVerdict->clear();
  ui->EAttempts->setText(CheckTexts::Attempts(kinetics::ActivationEnergyAttemptsLeft(
      m_log, RunOf(*ui->FirstRunBox), RunOf(*ui->SecondRunBox))));
  EnableECheck();
}

void TCheckForm::ECheckButtonClick() {
  const kinetics::CheckResult result = m_session.CheckActivationEnergy(
      RunOf(*ui->FirstRunBox), RunOf(*ui->SecondRunBox), ui->EEdit->text().toStdString());
  ui->EVerdict->setText(CheckTexts::Verdict(kinetics::CheckKind::ActivationEnergy, result.outcome));
  if (result.attemptsLeft) {
    ui->EAttempts->setText(CheckTexts::Attempts(*result.attemptsLeft));
  }
  EnableECheck();
  AnnounceVerdict(ui->EVerdict->text(), result.attemptsLeft);
}

bool TCheckForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    // The cast holds because the constructor installs this filter on the three combo boxes only;
    // watching another kind of widget would need a type test first.
    AnnounceRun(*static_cast<QComboBox*>(watched));
  }
  return QDialog::eventFilter(watched, event);
}

void TCheckForm::AnnounceRun(const QComboBox& box) {
  // Qt 6.4 gives a screen reader no way to a list's chosen item, so the list
  // says it: when the student comes to it and when the arrows change it.
  if (box.currentIndex() >= 0) {
    m_announcer->announce(box.currentText());
  }
}

void TCheckForm::AnnounceVerdict(const QString& verdict, std::optional<int> attemptsLeft) {
  // The verdict or the refusal, then what is left to try; the focus stays
  // on the button.
  QString news = verdict;
  if (attemptsLeft) {
    news += QStringLiteral(". ") + CheckTexts::Attempts(*attemptsLeft);
  }
  m_announcer->announce(news);
}

void TCheckForm::keyPressEvent(QKeyEvent* event) {
  // No button is a default: Enter checks the part whose box or button has the
  // focus, so it never spends an attempt of the other part.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    QWidget* focus = focusWidget();
    // Null when the focus is not on a button, so Enter in a list clicks nothing, while a focused
    // CloseButton is clicked like the check buttons.
    QPushButton* button = qobject_cast<QPushButton*>(focus);
    if (focus == ui->KEdit) {
      button = ui->KCheckButton;
    } else if (focus == ui->EEdit) {
      button = ui->ECheckButton;
    }
    if (button != nullptr && button->isEnabled()) {
      button->click();
    }
    // Taken even when nothing was clicked, so that Enter does not reach QDialog, which would look
    // for a default button to click.
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

int TCheckForm::ChosenRun() const { return RunOf(*ui->RunBox); }

void TCheckForm::EnableKCheck() {
  // Run 0 fails the first test and never reaches the log query. The typed text is not looked at
  // here: judging it is left to the session.
  ui->KCheckButton->setEnabled(ChosenRun() != 0 && ui->OrderGroup->itemIndex() >= 0 &&
                               kinetics::RateConstantAttemptsLeft(m_log, ChosenRun()) > 0);
}

void TCheckForm::EnableECheck() {
  const int first = RunOf(*ui->FirstRunBox);
  const int second = RunOf(*ui->SecondRunBox);
  ui->ECheckButton->setEnabled(first != 0 && second != 0 &&
                               kinetics::ActivationEnergyAttemptsLeft(m_log, first, second) > 0);
}
