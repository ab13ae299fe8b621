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

  template <class Widget> Widget* control(const char* name) {
    auto* widget = form.findChild<Widget*>(QString::fromLatin1(name));
    if (widget == nullptr) {
      qFatal("no control %s", name);
    }
    return widget;
  }
  QAction* item(const char* name) { return control<QAction>(name); }
  void click(const char* name) { QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton); }
  void start(const QString& temperature, int catalyst, int order) {
    control<QLineEdit>("t")->clear();
    QTest::keyClicks(control<QLineEdit>("t"), temperature);
    ClickRadio(control<TRadioGroup>("Catalyst")->findChildren<QRadioButton*>().at(catalyst));
    ClickRadio(control<TRadioGroup>("PoryadokRadio")->findChildren<QRadioButton*>().at(order));
    click("StartButton");
  }
  // Takes `count` readings, one every `seconds` simulated seconds.
  void takeReadings(int count, int seconds = 15) {
    for (int i = 0; i < count; ++i) {
      if (i > 0) {
        tick(seconds);
      }
      click("WriteButton");
    }
  }
  void tick(int count) {
    auto* timer = form.findChild<QTimer*>(QStringLiteral("Timer1"));
    for (int i = 0; i < count && timer->isActive(); ++i) {
      form.MyOnTimer();
    }
  }
  QString cell(int column, int row) { return control<TStringGrid>("Results")->cell(column, row); }
};

constexpr int WithoutCatalyst = 0;
constexpr int WithCatalyst = 1;
constexpr int FirstOrder = 0;
constexpr int SecondOrder = 1;
constexpr int RandomOrder = 2;
