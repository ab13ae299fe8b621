// SPDX-License-Identifier: GPL-3.0-or-later
#include "submission/HandInWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

#include "shared/CheckTexts.h"
#include "shared/RunTexts.h"
#include "ui_HandInWindow.h"
#include "widgets/Announcer.h"
#include "widgets/CoreText.h"

// Builds a form from the run log and reads it back as the student's answers. The constructor adds
// an order list and a k box for each answerable run and an E box for each answerable catalyst, and
// keeps pointers to them in m_runs and m_energies, which answers() walks. The window is also the
// event filter of these inputs, so that eventFilter can have m_announcer speak when one gets the
// focus. Typed values are passed on as text, unchecked.
HandInWindow::HandInWindow(const kinetics::RunLog& log, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::HandInWindow>()), m_announcer(new Announcer(this)) {
  ui->setupUi(this);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  connect(ui->handInButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui->cancelButton, &QPushButton::clicked, this, &QDialog::reject);

  // Runs outside this list get no row, and the row counter moves only for those shown. If runs 1
  // and 3 are answerable, run 3 stands in grid row 1, without a gap.
  const std::vector<int> answerable = kinetics::AnswerableRuns(log);
  int row = 0;
  for (const kinetics::RunEntry& run : log.Runs()) {
    if (std::find(answerable.begin(), answerable.end(), run.number) == answerable.end()) {
      continue;
    }
    // The number fills %1 first; the call with three arguments then fills %2 to %4 in one pass.
    auto* caption =
        new QLabel(tr("Опыт %1: %2 K, %3, %4")
                       .arg(run.number)
                       .arg(FromCore(run.temperatureText), RunTexts::CatalystCaption(run.catalyst),
                            RunTexts::OrderCaption(run.order)),
                   ui->runsGroup);
    auto* order = new QComboBox(ui->runsGroup);
    order->setObjectName(QStringLiteral("orderBox%1").arg(run.number));
    // The first item is no answer; "случайный" is none either.
    order->addItem(tr("порядок не указан"));
    // These two items have the indexes 1 and 2, which answers() turns back into orders. Change the
    // items and that mapping together.
    order->addItem(RunTexts::OrderCaption(kinetics::Order::First));
    order->addItem(RunTexts::OrderCaption(kinetics::Order::Second));
    order->setAccessibleName(tr("Порядок реакции, опыт %1").arg(run.number));
    // A screen reader names a list by its label, the run's conditions here,
    // and hears of its chosen item only from the window.
    caption->setBuddy(order);
    order->installEventFilter(this);
    // Connected after the items are added, because the first addItem itself changes the index from
    // -1 to 0. The focus test keeps changes silent while the student is elsewhere.
    connect(order, &QComboBox::currentIndexChanged, this, [this, order] {
      if (order->hasFocus()) {
        announceOrder(*order);
      }
    });
    auto* kLabel = new QLabel(tr("k ="), ui->runsGroup);
    auto* k = new QLineEdit(ui->runsGroup);
    k->setObjectName(QStringLiteral("kEdit%1").arg(run.number));
    k->setAccessibleName(tr("k, опыт %1").arg(run.number));
    kLabel->setBuddy(k);
    k->installEventFilter(this);
    ui->runsGrid->addWidget(caption, row, 0);
    ui->runsGrid->addWidget(order, row, 1);
    ui->runsGrid->addWidget(kLabel, row, 2);
    ui->runsGrid->addWidget(k, row, 3);
    // The Qt parent owns the widgets; the rows only point to them.
    m_runs.push_back({run.number, order, k});
    ++row;
  }

  // The energies have a grid of their own, so the count starts again.
  row = 0;
  for (const kinetics::Catalyst catalyst : kinetics::AnswerableCatalysts(log)) {
    const QString name = RunTexts::CatalystCaption(catalyst);
    auto* label = new QLabel(tr("%1: E =").arg(name), ui->energyGroup);
    auto* energy = new QLineEdit(ui->energyGroup);
    energy->setObjectName(catalyst == kinetics::Catalyst::With ? QStringLiteral("eEditWith")
                                                               : QStringLiteral("eEditWithout"));
    energy->setAccessibleName(tr("E, %1").arg(name));
    label->setBuddy(energy);
    energy->installEventFilter(this);
    ui->energyGrid->addWidget(label, row, 0);
    ui->energyGrid->addWidget(energy, row, 1);
    ui->energyGrid->addWidget(new QLabel(CheckTexts::ActivationEnergyUnit(), ui->energyGroup), row,
                              2);
    m_energies.push_back({catalyst, energy});
    ++row;
  }
  // Without an answerable catalyst the group would be an empty frame.
  ui->energyGroup->setVisible(!m_energies.empty());
  if (!m_runs.empty()) {
    m_runs.front().order->setFocus();
  }
}

// Defined here, where Ui::HandInWindow is a complete type, as the unique_ptr needs to delete it.
HandInWindow::~HandInWindow() = default;

bool HandInWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    if (auto* order = qobject_cast<QComboBox*>(watched)) {
      announceOrder(*order);
    } else if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
      // Tabbed into, a box reports its selection before Qt reports the
      // focus, and a screen reader takes the focus for old news; the box
      // says its name, as the check window's do.
      m_announcer->announce(edit->accessibleName());
    }
  }
  // The event is passed on, not swallowed, so the input still takes the focus as usual.
  return QDialog::eventFilter(watched, event);
}

void HandInWindow::announceOrder(const QComboBox& order) {
  m_announcer->announce(order.currentText());
}

kinetics::HandInAnswers HandInWindow::answers() const {
  kinetics::HandInAnswers answers;
  for (const RunRow& row : m_runs) {
    // Stays empty for index 0, so "no answer" is distinct from either order.
    std::optional<kinetics::Order> order;
    if (row.order->currentIndex() > 0) {
      order = row.order->currentIndex() == 1 ? kinetics::Order::First : kinetics::Order::Second;
    }
    // An untouched row is still added, with an empty k text, so the answers have one entry for
    // each row shown.
    answers.runs.push_back({row.run, order, row.rateConstant->text().toStdString()});
  }
  for (const EnergyRow& row : m_energies) {
    answers.energies.push_back({row.catalyst, row.energy->text().toStdString()});
  }
  return answers;
}
