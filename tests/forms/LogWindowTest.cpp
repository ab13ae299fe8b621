// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QRegularExpression>
#include <QTableWidget>

#include "LabDriver.h"
#include "experiment/NumberText.h"
#include "log/LogWindow.h"
#include "main/MainWindow.h"
#include "shared/RunTexts.h"
#include "widgets/Announcer.h"

namespace {

// Drives the log window over an empty log, over logs filled by driven runs, and through the lab
// window's own action, then checks its texts, clipboard, plot, tab order, closing and accessible
// names. Runs are recorded in the log of a kinetics::LabSession, so they can still be read after
// the lab window that produced them has gone. Opening a modal window holds up the caller until it
// closes, so a WhenShown callback is registered before the opening call and hands its findings out
// through captured variables. The helpers copy what the window shows into plain values for
// checking afterwards.
QStringList RowTexts(QTableWidget* table, int row) {
  QStringList texts;
  for (int column = 0; column < table->columnCount(); ++column) {
    texts << table->item(row, column)->text();
  }
  return texts;
}

// What the log window shows, read while it is open.
struct LogView {
  QStringList headers;
  QList<QStringList> rows;
  // The first list is read with the selection the window opens with, the second after row 0 is
  // selected.
  QStringList readingsOfLast, readingsOfFirst;
  QString clipboard;
  QStringList clipboardFormats;
  QString news; // told a screen reader after the copy
};

// The order matters: the opening selection is read before row 0 replaces it, the copy comes before
// the clipboard and the announcement are read, and Escape comes last because it closes the window.
// Header items are dereferenced unchecked, so every column needs one.
LogView ReadAndClose(LogWindow* form) {
  LogView view;
  auto* table = Control<QTableWidget>(*form, "runsTable");
  for (int column = 0; column < table->columnCount(); ++column) {
    view.headers << table->horizontalHeaderItem(column)->text();
  }
  for (int row = 0; row < table->rowCount(); ++row) {
    view.rows << RowTexts(table, row);
  }
  view.readingsOfLast = ShownReadings(*form, "readingsTable");
  table->selectRow(0);
  view.readingsOfFirst = ShownReadings(*form, "readingsTable");
  Click(*form, "copyButton");
  view.clipboard = QGuiApplication::clipboard()->text();
  view.clipboardFormats = QGuiApplication::clipboard()->mimeData()->formats();
  view.news = Control<Announcer>(*form, "Announcer")->news();
  // Closing the form lets the call that opened it return, so nothing may be read from it after
  // this.
  QTest::keyClick(form, Qt::Key_Escape);
  return view;
}

} // namespace

class LogWindowTest : public QObject {
  Q_OBJECT

  // One session for the whole run of the tests, as the program has one.
  kinetics::LabSession session{1};
  const kinetics::ExperimentState& state = session.State();

private slots:
  // Qt Test calls this after each test function, and also after a failed check has returned early
  // from one. A wait or modal window left over from there would otherwise disturb the next test.
  void cleanup() {
    ForgetDialogWaits();
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
  }

  void emptyLogSaysHowARunEntersIt() {
    const kinetics::RunLog log;
    LogWindow form(log);
    form.show();
    QCOMPARE(form.windowTitle(), QStringLiteral("Журнал опытов"));
    QVERIFY(Control<QLabel>(form, "emptyNote")->isVisible());
    QCOMPARE(Control<QLabel>(form, "emptyNote")->text(),
             QStringLiteral("Журнал пуст: опыт попадает в журнал после первого показания."));
    QCOMPARE(Control<QTableWidget>(form, "runsTable")->rowCount(), 0);
    QVERIFY(!Control<QPushButton>(form, "copyButton")->isEnabled());
    QVERIFY(Control<QPushButton>(form, "closeButton")->isEnabled());
    // An empty grid still has five cells, each holding a single space rather than an empty string.
    QCOMPARE(ShownReadings(form, "readingsTable"), QStringList(5, QStringLiteral(" ")));
  }

  // Records two runs through two openings of the lab window and reads the log while the second is
  // still going. The values gathered in the callbacks are checked once both windows have closed.
  void logSurvivesAReopenedLabWindow() {
    // A session of its own makes the run numbers start at 1 and the row count exactly 2, whatever
    // other tests have recorded.
    kinetics::LabSession fresh{1};
    const kinetics::RunLog& log = fresh.Log();
    QStringList messages;
    MainWindow main(fresh, [&](const QString& text) { messages << text; });
    main.show();
    QStringList firstRun, secondRun;

    // First opening: one run of all five readings, reset; the window closed.
    WhenShown<LabWindow>([&](LabWindow* lab) {
      StartLab(*lab, QStringLiteral("300"), WithCatalyst, FirstOrder);
      TakeReadings(*lab, 5);
      firstRun = ShownReadings(*lab, "readingsTable");
      Click(*lab, "resetButton");
      // openLabWork() returns once the lab window is closed, so the callback has to close it.
      lab->close();
    });
    main.openLabWork();

    // Second opening: a random-order run still going when the log opens.
    LogView view;
    WhenShown<LabWindow>([&](LabWindow* lab) {
      // The temperature is typed with a decimal comma; the log row and the copied text are
      // expected to show it with a point, 330.5.
      StartLab(*lab, QStringLiteral("330,5"), WithoutCatalyst, RandomOrder);
      TakeReadings(*lab, 2);
      secondRun = ShownReadings(*lab, "readingsTable");
      // The wait for the log window must be in place before the action is triggered, since
      // trigger() does not return until that window closes. The inner wait then closes the lab
      // window when it is on top again, with run 2 never reset.
      WhenShown<LogWindow>([&](LogWindow* form) {
        view = ReadAndClose(form);
        WhenShown<LabWindow>([](LabWindow* same) { same->close(); });
      });
      Control<QAction>(*lab, "RunLogItem")->trigger();
    });
    main.openLabWork();

    QCOMPARE(view.headers, (QStringList{"№ опыта", "Начало", "T, [°K]", "Катализатор",
                                        "Порядок реакции", "Показаний"}));
    QCOMPARE(view.rows.size(), 2);
    const QRegularExpression clock(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"));
    QVERIFY2(clock.match(view.rows[0][1]).hasMatch(), qPrintable(view.rows[0][1]));
    // Start times differ from one execution to the next, so they are blanked to let whole rows be
    // compared.
    view.rows[0][1] = view.rows[1][1] = QString();
    QCOMPARE(view.rows[0], (QStringList{"1", "", "300", "Введен катализатор", "первый", "5"}));
    QCOMPARE(view.rows[1],
             (QStringList{"2", "", "330.5", "Без катализатора", "случайный", "2, идёт"}));
    QCOMPARE(view.readingsOfLast, secondRun);
    QCOMPARE(view.readingsOfFirst, firstRun);
    // value(4) gives an empty string when the list is shorter, and trimming removes the space of a
    // blank cell, so either case fails here.
    QVERIFY2(!firstRun.value(4).trimmed().isEmpty(), "the fifth reading is shown too");
    // The clipboard was filled while run 2 was going and LogText is called after it ended, so the
    // text must not depend on whether a run has ended.
    QCOMPARE(view.clipboard, RunTexts::LogText(log));
    QCOMPARE(view.news, QStringLiteral("Показания скопированы в буфер обмена"));
    QVERIFY(view.clipboard.startsWith(QStringLiteral("Опыт 1\nT, [°K]\t300\n")));
    QVERIFY(view.clipboard.contains(QStringLiteral("\n\nОпыт 2\nT, [°K]\t330.5\n")));
    // Neither run was started with the second order, so the text must not name it, not even for
    // the random-order run.
    QVERIFY(!view.clipboard.contains(QStringLiteral("второй")));
    QCOMPARE(view.clipboardFormats, QStringList{QStringLiteral("text/plain")});
    QCOMPARE(messages, QStringList());

    // The run going when the second window closed has ended now.
    QCOMPARE(log.Runs().size(), 2u);
    QVERIFY(log.Runs()[1].ended);
  }

  // Compares plots by the accessible description of the plot widget, which names the runs drawn,
  // instead of by pixels.
  void plotShowsTheChosenRuns() {
    kinetics::LabSession fresh{1};
    const kinetics::RunLog& log = fresh.Log();
    {
      // The driver lives in this inner scope, so it is gone before the log window is built; the
      // runs stay in fresh.
      LabSession lab(fresh);
      lab.start(QStringLiteral("300"), WithCatalyst, FirstOrder);
      lab.takeReadings(2);
      lab.click("resetButton");
      lab.start(QStringLiteral("350"), WithoutCatalyst, SecondOrder);
      lab.takeReadings(3);
    }
    LogWindow form(log);
    form.show();
    auto* runs = Control<QTableWidget>(form, "runsTable");
    auto* plot = Control<QPushButton>(form, "plotButton");
    QCOMPARE(plot->text(), QStringLiteral("График"));
    // Registers the reader first, then clicks: the click returns after the dialog is rejected. If
    // no dialog appears, the result is an empty string.
    const auto plotted = [&] {
      QString description;
      WhenShown<QDialog>([&](QDialog* dialog) {
        description = Control<QWidget>(*dialog, "plotWidget")->accessibleDescription();
        dialog->reject();
      });
      QTest::mouseClick(plot, Qt::LeftButton);
      return description;
    };

    QString shown = plotted(); // the last run is chosen as the window opens
    QVERIFY2(!shown.contains(QStringLiteral("опыт 1")), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("опыт 2, T = 350")), qPrintable(shown));

    runs->selectAll();
    shown = plotted();
    QVERIFY2(shown.indexOf(QStringLiteral("опыт 1, T = 300")) <
                 shown.indexOf(QStringLiteral("опыт 2, T = 350")),
             qPrintable(shown));

    runs->clearSelection();
    QVERIFY(!plot->isEnabled());
  }

  void tabRunsFromTheTableThroughTheButtons() {
    kinetics::LabSession fresh{1};
    const kinetics::RunLog& log = fresh.Log();
    {
      LabSession lab(fresh);
      lab.start(QStringLiteral("300"), WithCatalyst, FirstOrder);
      // One reading puts the run in the log. With an empty log the copy button is disabled, and
      // Tab would skip it.
      lab.takeReadings(1);
    }
    LogWindow form(log);
    form.show();
    // focusWidget() is null without an active window, and the loop below dereferences it.
    QApplication::setActiveWindow(&form);
    Control<QTableWidget>(form, "runsTable")->setFocus();
    QStringList chain;
    // Six steps for five stops: the last name shows that Tab wraps round to the runs table.
    for (int step = 0; step < 6; ++step) {
      chain << QApplication::focusWidget()->objectName();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(chain, (QStringList{"runsTable", "readingsTable", "plotButton", "copyButton",
                                 "closeButton", "runsTable"}));
  }

  void closesByButtonOrEscape_data() {
    QTest::addColumn<bool>("byEscape");
    QTest::addRow("close button") << false;
    QTest::addRow("escape") << true;
  }
  // The form is on the stack and outlives its closing, so its visibility can still be asked
  // afterwards.
  void closesByButtonOrEscape() {
    QFETCH(bool, byEscape);
    const kinetics::RunLog log;
    LogWindow form(log);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    if (byEscape) {
      QTest::keyClick(&form, Qt::Key_Escape);
    } else {
      Click(form, "closeButton");
    }
    QVERIFY(!form.isVisible());
  }

  void controlsHaveNames_data() {
    QTest::addColumn<QString>("object");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addRow("runs table") << "runsTable" << QAccessible::Table << QStringLiteral("Опыты");
    QTest::addRow("readings grid")
        << "readingsTable" << QAccessible::Table << QStringLiteral("Показания выбранного опыта");
    QTest::addRow("plot button") << "plotButton" << QAccessible::Button << QStringLiteral("График");
    QTest::addRow("copy button") << "copyButton" << QAccessible::Button
                                 << QStringLiteral("Копировать");
    QTest::addRow("close button") << "closeButton" << QAccessible::Button
                                  << QStringLiteral("Закрыть");
  }
  void controlsHaveNames() {
    QFETCH(QString, object);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    const kinetics::RunLog log;
    LogWindow form(log);
    // A misspelt object name makes findChild return null, which gives a null interface and fails
    // the next check instead of crashing.
    QAccessibleInterface* control =
        QAccessible::queryAccessibleInterface(form.findChild<QObject*>(object));
    QVERIFY(control != nullptr);
    QCOMPARE(control->role(), role);
    QCOMPARE(control->text(QAccessible::Name), name);
  }
};

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included after it.
KINETICS_TEST_MAIN(LogWindowTest)
#include "LogWindowTest.moc"
