// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <functional>

#include "FormsTest.h"
#include "core/CoreSession.h"
#include "experiment/LabSession.h"
#include "lab/LabWindow.h"
#include "main/MainWindow.h"
#include "widgets/Gauge.h"
#include "widgets/RadioGroup.h"
#include "widgets/ReadingsTable.h"

// Drives a lab work window as a student does.

// Ticks as the timer delivers them, only while the timer runs; answers
// whether every tick came.
inline bool Tick(LabWindow& form, int count = 1) {
  auto* timer = Control<QTimer>(form, "tickTimer");
  for (int i = 0; i < count; ++i) {
    if (!timer->isActive()) {
      return false;
    }
    form.tickRun();
  }
  return true;
}
inline void TypeTemperature(LabWindow& form, const QString& temperature) {
  auto* box = Control<QLineEdit>(form, "temperatureEdit");
  box->clear();
  QTest::keyClicks(box, temperature);
}
inline void Choose(LabWindow& form, const char* group, int item) {
  ClickRadio(Control<RadioGroup>(form, group)->findChildren<QRadioButton*>().at(item));
}
inline void StartLab(LabWindow& form, const QString& temperature, int catalyst, int order) {
  TypeTemperature(form, temperature);
  Choose(form, "catalystGroup", catalyst);
  Choose(form, "orderGroup", order);
  Click(form, "startButton");
}
// Takes `count` readings, one every `seconds` simulated seconds from 0 on.
inline void TakeReadings(LabWindow& form, int count, int seconds = 15) {
  for (int i = 0; i < count; ++i) {
    if (i > 0) {
      Tick(form, seconds);
    }
    Click(form, "recordButton");
  }
}
// The readings as the lab window's table shows them, a row a line.
inline QStringList ShownReadings(QWidget& form, const char* grid) {
  QStringList rows;
  auto* table = Control<ReadingsTable>(form, grid);
  for (int row = 1; row < table->rowCount(); ++row) {
    rows << table->cell(1, row) + ' ' + table->cell(2, row);
  }
  return rows;
}

// A shown lab work window on the test's session, with the messages it would
// have shown.
struct LabSession {
  QStringList messages;
  LabWindow form;

  explicit LabSession(kinetics::LabSession& session) : form(session, recorder()) { show(); }

  template <class Widget> Widget* control(const char* name) { return Control<Widget>(form, name); }
  QAction* item(const char* name) { return control<QAction>(name); }
  QLineEdit* t() { return control<QLineEdit>("temperatureEdit"); }
  QPushButton* button(const char* name) { return control<QPushButton>(name); }
  QTimer* timer() { return control<QTimer>("tickTimer"); }
  ReadingsTable* results() { return control<ReadingsTable>("readingsTable"); }
  QString label() { return control<QLabel>("timeLabel")->text(); }
  int progress() { return control<Gauge>("timeGauge")->progress(); }
  void type(const QString& temperature) { TypeTemperature(form, temperature); }
  void choose(const char* group, int item) { Choose(form, group, item); }
  void click(const char* name) { Click(form, name); }
  void start(const QString& temperature, int catalyst, int order) {
    StartLab(form, temperature, catalyst, order);
  }
  void takeReadings(int count, int seconds = 15) { TakeReadings(form, count, seconds); }
  bool tick(int count = 1) { return Tick(form, count); }
  QString cell(int column, int row) { return results()->cell(column, row); }

private:
  Messenger recorder() {
    return [this](const QString& text) { messages << text; };
  }
  void show() {
    form.show();
    form.activateWindow();
    // Window shortcuts need the window active.
    if (!QTest::qWaitForWindowActive(&form)) {
      qWarning("the lab window did not become active");
    }
  }
};

// Runs `inspect` on the lab work window once its modal loop is running, then
// closes it, so a test can look inside a window that blocks its opener.
inline void WhileLabIsOpen(MainWindow& main, std::function<void(LabWindow&)> inspect) {
  QTimer::singleShot(0, &main, [inspect = std::move(inspect)] {
    QVERIFY(theLabWindow != nullptr);
    // Closed even when a check fails, so that no window is left blocking.
    const auto closer = qScopeGuard([] { theLabWindow->close(); });
    inspect(*theLabWindow);
  });
  QTest::mouseClick(main.findChild<QPushButton*>(QStringLiteral("labWorkButton")), Qt::LeftButton);
}
