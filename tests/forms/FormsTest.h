// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "app/Application.h"
#include "modules/ModuleLoader.h"
#include "password/SystemSettings.h"
#include "widgets/RadioGroup.h"

// Clicks a radio button near its circle, where a student aims first.
inline void ClickRadio(QRadioButton* radio) {
  QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
}

// Clicks each item of `group` at the left end, the middle and the right end
// of its row, each time with nothing chosen and the focus on `elsewhere`, in
// an active window; answers every click that did not both choose its item
// and move the focus to it.
inline QStringList ClicksBesideTheirItem(RadioGroup& group, QWidget& elsewhere) {
  QStringList missed;
  const QList<QRadioButton*> items = group.findChildren<QRadioButton*>();
  for (int index = 0; index < items.size(); ++index) {
    QRadioButton* item = items.at(index);
    for (const int x : {1, item->width() / 2, item->width() - 2}) {
      group.setItemIndex(-1);
      elsewhere.setFocus();
      QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(x, item->height() / 2));
      if (group.itemIndex() != index || QApplication::focusWidget() != item) {
        missed << QStringLiteral("%1 at x = %2 of %3: chose %4, focus on %5")
                      .arg(item->text())
                      .arg(x)
                      .arg(item->width())
                      .arg(group.itemIndex())
                      .arg(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                       : QStringLiteral("nothing"));
      }
    }
  }
  return missed;
}

// A window's control by its object name; a test that names a missing one stops.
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

// The private folder that kinetics_add_qt_test names in XDG_CONFIG_DIRS; a
// test run without it stops rather than read the machine's settings.
inline void UsePrivateSystemSettings() {
  const QString folder = qEnvironmentVariable("XDG_CONFIG_DIRS");
  if (folder.isEmpty() || folder.contains(QLatin1Char(':')) || !QDir(folder).exists()) {
    qFatal("XDG_CONFIG_DIRS must name one private folder for the system-wide settings");
  }
  kinetics::UseSystemSettingsFolder(folder);
}

// The modules of the build tree, for the tests that name their folder
// (kinetics_test_modules); the others find none, as a program without them.
inline void UseBuiltModules() {
#ifdef KINETICS_TEST_MODULE_FOLDER
  ModuleLoader::useProgramFolder(QStringLiteral(KINETICS_TEST_MODULE_FOLDER));
#endif
}

// Like QTEST_MAIN, but on the program's own application object, so tests see
// its look, its resources and its error report.
// The system-wide settings (the teacher's password, the self-check switch)
// are read from the test's private folder, never from the machine's own.
#define KINETICS_TEST_MAIN(TestClass)                                                              \
  int main(int argc, char* argv[]) {                                                               \
    Application application(argc, argv);                                                           \
    UsePrivateSystemSettings();                                                                    \
    UseBuiltModules();                                                                             \
    TestClass test;                                                                                \
    return QTest::qExec(&test, argc, argv);                                                        \
  }
