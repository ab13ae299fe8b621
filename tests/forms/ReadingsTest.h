#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "FormsTest.h"
#include "experiment/RunLog.h"
#include "forms/ULabaForm.h"
#include "forms/widgets/TRadioGroup.h"
#include "forms/widgets/TStringGrid.h"

// Runs `act` on the modal dialog of type Dialog as soon as it is shown, from
// inside its event loop. A wait that nothing answered gives up after a few
// seconds, or at once on ForgetDialogWaits(), so it never catches a later
// test's dialog.
template <class Dialog> void WhenShown(std::function<void(Dialog*)> act) {
  auto* poll = new QTimer(qApp);
  poll->setObjectName(QStringLiteral("WhenShown"));
  poll->setInterval(10);
  auto ticks = std::make_shared<int>(0);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, act, ticks] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (dialog != nullptr && dialog->isVisible()) {
      poll->stop();
      poll->deleteLater();
      act(dialog);
    } else if (++*ticks > 500) {
      poll->stop();
      poll->deleteLater();
    }
  });
  poll->start();
}

inline void ForgetDialogWaits() {
  for (QTimer* poll : qApp->findChildren<QTimer*>(QStringLiteral("WhenShown"))) {
    delete poll;
  }
}

// Drives a lab work window as a student does.
template <class Widget> Widget* Control(QWidget& form, const char* name) {
  auto* widget = form.findChild<Widget*>(QString::fromLatin1(name));
  if (widget == nullptr) {
    qFatal("no control %s", name);
  }
  return widget;
}
inline void Click(QWidget& form, const char* name) {
  QTest::mouseClick(Control<QPushButton>(form, name), Qt::LeftButton);
}
inline void Tick(TLabaForm& form, int count) {
  auto* timer = Control<QTimer>(form, "Timer1");
  for (int i = 0; i < count && timer->isActive(); ++i) {
    form.MyOnTimer();
  }
}
inline void StartLab(TLabaForm& form, const QString& temperature, int catalyst, int order) {
  auto* box = Control<QLineEdit>(form, "t");
  box->clear();
  QTest::keyClicks(box, temperature);
  ClickRadio(Control<TRadioGroup>(form, "Catalyst")->findChildren<QRadioButton*>().at(catalyst));
  ClickRadio(Control<TRadioGroup>(form, "PoryadokRadio")->findChildren<QRadioButton*>().at(order));
  Click(form, "StartButton");
}
// Takes `count` readings, one every `seconds` simulated seconds from 0 on.
inline void TakeReadings(TLabaForm& form, int count, int seconds = 15) {
  for (int i = 0; i < count; ++i) {
    if (i > 0) {
      Tick(form, seconds);
    }
    Click(form, "WriteButton");
  }
}
// The readings as the lab window's table shows them, a row a line.
inline QStringList ShownReadings(QWidget& form, const char* grid) {
  QStringList rows;
  auto* table = Control<TStringGrid>(form, grid);
  for (int row = 1; row < table->rowCount(); ++row) {
    rows << table->cell(1, row) + ' ' + table->cell(2, row);
  }
  return rows;
}

// A lab work window that keeps its runs in a log the test holds.
struct LabSession {
  kinetics::ExperimentState& state;
  kinetics::RunLog& log;
  QStringList messages;
  TLabaForm form{state, log, [this](const QString& text) { messages << text; }};

  LabSession(kinetics::ExperimentState& sharedState, kinetics::RunLog& sharedLog)
      : state(sharedState), log(sharedLog) {
    form.show();
    form.activateWindow();
    // Window shortcuts need the window active.
    if (!QTest::qWaitForWindowActive(&form)) {
      qWarning("the lab window did not become active");
    }
  }

  template <class Widget> Widget* control(const char* name) { return Control<Widget>(form, name); }
  QAction* item(const char* name) { return control<QAction>(name); }
  void click(const char* name) { Click(form, name); }
  void start(const QString& temperature, int catalyst, int order) {
    StartLab(form, temperature, catalyst, order);
  }
  void takeReadings(int count, int seconds = 15) { TakeReadings(form, count, seconds); }
  void tick(int count) { Tick(form, count); }
  QString cell(int column, int row) { return control<TStringGrid>("Results")->cell(column, row); }
};

constexpr int WithoutCatalyst = 0;
constexpr int WithCatalyst = 1;
constexpr int FirstOrder = 0;
constexpr int SecondOrder = 1;
constexpr int RandomOrder = 2;
