// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCheckBox>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "LabDriver.h"
#include "experiment/NumberText.h"
#include "lab/LabWindow.h"
#include "widgets/ClassicColors.h"
#include "widgets/Gauge.h"
#include "widgets/GlyphButton.h"
#include "widgets/RadioGroup.h"
#include "widgets/ReadingsTable.h"

namespace {

// Checks the lab work window from outside: through its controls, its timer, the messages it would
// show and the experiment state behind it. A test opens its own LabSession from the driver header
// on the one kinetics session that the class keeps, so windows are new while the experiment state
// carries over from test to test. Simulated time moves by calling the window's tick directly
// instead of waiting for the timer. An event filter counts paints for the repaint test, and
// TabChain records the focus order for the keyboard tests.
const QString BadTemperature = QStringLiteral("Введено некоректное значение \"T\"");
const QString NoCatalyst = QStringLiteral("Необходимо указать статус катализатора");

// Counts the paint and layout requests that widgets receive.
class RepaintCounter : public QObject {
public:
  // The counter watches the widgets and does not own them. Declared after the window in the test,
  // it is destroyed first, and Qt then drops the filter from the widgets still alive.
  explicit RepaintCounter(std::initializer_list<QWidget*> widgets) {
    for (QWidget* widget : widgets) {
      widget->installEventFilter(this);
    }
  }
  // Keyed by objectName, so the watched widgets need distinct names to be counted apart. value()
  // gives 0 for a widget that was not painted.
  QMap<QString, int> paints;
  int layoutRequests = 0;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++paints[watched->objectName()];
    } else if (event->type() == QEvent::LayoutRequest) {
      ++layoutRequests;
    }
    // The base class answers false, so the widget still gets its event and really paints;
    // answering true would swallow it.
    return QObject::eventFilter(watched, event);
  }
};

} // namespace

// The focus's way round the window by Tab from the temperature box and back,
// a group's stop named with its item's caption.
QStringList TabChain(LabSession& lab) {
  // A disabled widget takes no focus: once a run has started, this line leaves the focus where it
  // is and the walk begins there.
  lab.t()->setFocus();
  QStringList names;
  // Seven stops in an idle window and the return to the first make eight. With fewer controls
  // enabled, the same eight steps pass some stops more than once.
  for (int step = 0; step < 8; ++step) {
    QWidget* focus = QApplication::focusWidget();
    const auto* radio = qobject_cast<QRadioButton*>(focus);
    // Inside a group the focus sits on a radio button, so the name comes from its parent, as in
    // "orderGroup/случайный". Other stops go by their own objectName.
    names << (radio ? focus->parent()->objectName() + '/' + radio->text() : focus->objectName());
    QTest::keyClick(focus, Qt::Key_Tab);
  }
  return names;
}

// The tests run one after another on the same session. A test that needs a known state therefore
// makes it itself or relies on what a newly opened window resets. The member `state` is a
// reference and follows every click and tick, so old values have to be copied before they are
// compared.
class LabWindowTest : public QObject {
  Q_OBJECT

  // One session for the whole run of the tests, as the program has one.
  kinetics::LabSession session{1};
  const kinetics::ExperimentState& state = session.State();

private slots:
  // QTest calls this after each test, a failed one too, so the comma that
  // readingAtOnceWritesTheLocaleFormat sets does not reach the next test.
  void cleanup() { kinetics::SetLocaleDecimalSeparator('.'); }

  void freshWindowIsIdle() {
    LabSession lab(session);
    QCOMPARE(lab.t()->text(), QString());
    QVERIFY(!lab.control<QCheckBox>("speedUpBox")->isChecked());
    QCOMPARE(lab.control<RadioGroup>("catalystGroup")->itemIndex(), -1);
    QCOMPARE(lab.control<RadioGroup>("orderGroup")->itemIndex(), 2);
    QVERIFY(lab.button("startButton")->isEnabled());
    QVERIFY(!lab.button("recordButton")->isEnabled());
    QVERIFY(!lab.timer()->isActive());
    QCOMPARE(lab.label(), QStringLiteral("Текущее время 0 c."));
    const QStringList headers{QStringLiteral("№"), QStringLiteral("t,[c]"),
                              QStringLiteral("C,[моль/л]")};
    // cell() takes the column first, then the row. Row 0 holds the headers and rows 1 to 5 the
    // readings, with the reading's number in column 0.
    for (int column = 0; column < 3; ++column) {
      QCOMPARE(lab.cell(column, 0), headers.at(column));
    }
    for (int row = 1; row <= 5; ++row) {
      QCOMPARE(lab.cell(0, row), QString::number(row));
      QCOMPARE(lab.cell(1, row), QString());
      QCOMPARE(lab.cell(2, row), QString());
    }
    QCOMPARE(lab.progress(), 0);
    QCOMPARE(lab.results()->colWidth(0), 20);
    QCOMPARE(lab.results()->colWidth(1), 30);
    QCOMPARE(lab.results()->colWidth(2), 107);
    QVERIFY(!lab.results()->isEnabled());
    QCOMPARE(lab.results()->color(), clActiveBorder());
  }

  // An unreadable temperature does not stop the start. The message comes once, the box and the
  // state both get 283, and the run goes on as if that had been typed.
  void firstStartWithEmptyBoxRunsAt283() {
    LabSession lab(session);
    lab.start(QString(), WithoutCatalyst, FirstOrder);
    QCOMPARE(lab.messages, QStringList{BadTemperature});
    QCOMPARE(lab.t()->text(), QStringLiteral("283"));
    QCOMPARE(state.temperature, 283.0);
    QVERIFY(lab.timer()->isActive());
    // One tick a second. With the speed-up box checked the interval is 100 ms instead, and a tick
    // still counts as one simulated second.
    QCOMPARE(lab.timer()->interval(), 1000);
    QCOMPARE(lab.timer()->timerType(), Qt::PreciseTimer);
    for (const char* input :
         {"temperatureEdit", "speedUpBox", "catalystGroup", "orderGroup", "startButton"}) {
      QVERIFY2(!lab.control<QWidget>(input)->isEnabled(), input);
    }
    QVERIFY(lab.button("recordButton")->isEnabled());
  }

  void startWithoutCatalystChangesNothing() {
    LabSession lab(session);
    lab.type(QStringLiteral("300,5"));
    // A copy, not another reference: `state` itself would follow any change and equal itself.
    const kinetics::ExperimentState before = state;
    lab.click("startButton");
    QCOMPARE(lab.messages, QStringList{NoCatalyst});
    QCOMPARE(lab.t()->text(), QStringLiteral("300,5"));
    QVERIFY(!lab.button("recordButton")->isEnabled());
    QVERIFY(lab.button("startButton")->isEnabled());
    QVERIFY(lab.t()->isEnabled());
    QVERIFY(!lab.timer()->isActive());
    QCOMPARE(state.nextRow, before.nextRow);
    QCOMPARE(state.reactionOrder, before.reactionOrder);
    QCOMPARE(state.temperature, before.temperature);
  }

  // The separator is set before the window opens. Typed with a point, the temperature is still
  // read as 300.5, and the box is rewritten with the comma.
  void readingAtOnceWritesTheLocaleFormat() {
    kinetics::SetLocaleDecimalSeparator(',');
    LabSession lab(session);
    lab.start(QStringLiteral("300.5"), WithCatalyst, SecondOrder);
    QCOMPARE(lab.messages, QStringList());
    QCOMPARE(lab.t()->text(), QStringLiteral("300,5"));
    QCOMPARE(state.temperature, 300.5);
    // No tick has come yet, so the time is 0 and the concentration its starting 1, written with
    // eleven decimals and a two-digit exponent.
    lab.click("recordButton");
    QCOMPARE(lab.cell(1, 1), QStringLiteral("0"));
    QCOMPARE(lab.cell(2, 1), QStringLiteral("1,00000000000E+00"));
  }

  // The fifth reading fills the table and disables recording at once, but the timer is stopped by
  // the tick after it. That tick still counts, so the clock ends at 6 s rather than 5.
  void fifthReadingStopsTheRunOneTickLater() {
    LabSession lab(session);
    lab.start(QStringLiteral("300"), WithoutCatalyst, FirstOrder);
    for (int row = 1; row <= 5; ++row) {
      // tick() answers false without ticking when the timer is stopped, so each QVERIFY also
      // checks that the run is still going.
      QVERIFY(lab.tick());
      lab.click("recordButton");
      QCOMPARE(lab.cell(1, row), QString::number(row));
    }
    QVERIFY(!lab.button("recordButton")->isEnabled());
    QVERIFY(lab.timer()->isActive());
    QVERIFY(lab.tick());
    QCOMPARE(lab.label(), QStringLiteral("Текущее время 6 c."));
    QVERIFY(!lab.timer()->isActive());
  }

  // Ticks stand for simulated seconds, so the 100 ms interval changes nothing in the count. After
  // 299 the run is still open to readings; the 300th ends it.
  void runWithoutReadingsStopsAt300() {
    LabSession lab(session);
    lab.control<QCheckBox>("speedUpBox")->setChecked(true);
    lab.start(QStringLiteral("300"), WithoutCatalyst, FirstOrder);
    QCOMPARE(lab.timer()->interval(), 100);
    QVERIFY(lab.tick(299));
    QVERIFY(lab.button("recordButton")->isEnabled());
    QVERIFY(lab.tick());
    QVERIFY(!lab.timer()->isActive());
    QCOMPARE(lab.label(), QStringLiteral("Текущее время 300 c."));
    QCOMPARE(lab.progress(), 300);
    QVERIFY(!lab.button("recordButton")->isEnabled());
    lab.click("recordButton");
    QCOMPARE(lab.cell(1, 1), QString());
  }

  void resetDuringARunEmptiesTheTable() {
    LabSession lab(session);
    lab.start(QStringLiteral("350"), WithCatalyst, FirstOrder);
    QVERIFY(lab.tick(3));
    lab.click("recordButton");
    const double concentration = state.concentration;
    lab.click("resetButton");
    QVERIFY(!lab.timer()->isActive());
    QCOMPARE(lab.cell(1, 1), QString());
    QCOMPARE(lab.cell(2, 1), QString());
    QCOMPARE(lab.label(), QStringLiteral("Текущее время 0 c."));
    QCOMPARE(lab.progress(), 0);
    QVERIFY(!lab.button("recordButton")->isEnabled());
    QVERIFY(lab.button("startButton")->isEnabled());
    QCOMPARE(lab.control<RadioGroup>("catalystGroup")->itemIndex(), WithCatalyst);
    QCOMPARE(state.concentration, concentration);

    // Nothing is filled in again: the temperature and the choices outlive the reset, so a bare
    // click starts the next run. Its first reading lands in row 1 at time 0, not after the old
    // one.
    lab.click("startButton");
    lab.click("recordButton");
    QCOMPARE(lab.cell(1, 1), QStringLiteral("0"));
  }

  void resetAfterAFullTableEmptiesEveryRow() {
    LabSession lab(session);
    lab.start(QStringLiteral("300"), WithoutCatalyst, FirstOrder);
    for (int row = 1; row <= 5; ++row) {
      QVERIFY(lab.tick());
      lab.click("recordButton");
    }
    // Without this check the empty cells below could mean that nothing had been written.
    QVERIFY(!lab.cell(2, 5).isEmpty());
    lab.click("resetButton");
    for (int row = 1; row <= 5; ++row) {
      QCOMPARE(lab.cell(1, row), QString());
      QCOMPARE(lab.cell(2, row), QString());
    }
  }

  void closingDuringARunEndsIt() {
    QPointer<QTimer> timer;
    {
      LabSession lab(session);
      lab.control<QCheckBox>("speedUpBox")->setChecked(true);
      lab.start(QStringLiteral("300"), WithoutCatalyst, FirstOrder);
      QVERIFY(lab.tick(4));
      timer = lab.timer();
      lab.form.close();
    }
    QVERIFY2(timer.isNull(), "the timer dies with its window, so no tick can follow");

    // The second window shares the session with the first, so anything the broken-off run left
    // behind would show here.
    LabSession next(session);
    QCOMPARE(next.t()->text(), QString());
    QVERIFY(!next.control<QCheckBox>("speedUpBox")->isChecked());
    QCOMPARE(next.control<RadioGroup>("catalystGroup")->itemIndex(), -1);
    QCOMPARE(next.control<RadioGroup>("orderGroup")->itemIndex(), 2);
    QCOMPARE(next.cell(1, 1), QString());
    QCOMPARE(state.elapsedSeconds, 0);
    QCOMPARE(state.nextRow, 1);
  }

  void tabRunsThroughTheControlsInOrder() {
    LabSession lab(session);
    QApplication::setActiveWindow(&lab.form);
    // The record button is disabled; a group without a choice stops at its
    // first item, which it does not choose.
    QCOMPARE(TabChain(lab),
             (QStringList{"temperatureEdit", "startButton", "resetButton", "speedUpBox",
                          "timeGauge", QStringLiteral("catalystGroup/Без катализатора"),
                          QStringLiteral("orderGroup/случайный"), "temperatureEdit"}));
    QCOMPARE(lab.control<RadioGroup>("catalystGroup")->itemIndex(), -1);
    lab.choose("catalystGroup", WithCatalyst);
    QCOMPARE(TabChain(lab),
             (QStringList{"temperatureEdit", "startButton", "resetButton", "speedUpBox",
                          "timeGauge", QStringLiteral("catalystGroup/Введен катализатор"),
                          QStringLiteral("orderGroup/случайный"), "temperatureEdit"}));
  }

  // The README's keyboard walk names every Tab stop, in the window's order.
  void readmeWalksTheTabStopsInOrder() {
    QFile readme(QStringLiteral(KINETICS_README));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    // Line breaks in the README become single spaces, so a phrase that wraps is still found.
    const QString text = QString::fromUtf8(readme.readAll()).simplified();
    const qsizetype start = text.indexOf(QStringLiteral("Tab runs from the temperature box"));
    QVERIFY(start >= 0);
    const QString walk = text.mid(start, text.indexOf(QStringLiteral(" groups."), start) - start);
    // How the README calls each stop; a group's stop is its item.
    const QHash<QString, QString> called{{"temperatureEdit", "the temperature box"},
                                         {"startButton", "\"Начать\""},
                                         {"recordButton", "\"Занести\""},
                                         {"resetButton", "\"Сбросить\""},
                                         {"speedUpBox", "the speed-up box"},
                                         {"timeGauge", "the gauge"},
                                         {"catalystGroup", "the two"},
                                         {"orderGroup", "the two"}};
    LabSession lab(session);
    QApplication::setActiveWindow(&lab.form);
    // Two rounds are needed: an idle window skips the disabled record button, and a running one
    // skips the inputs locked by the start.
    QStringList stops = TabChain(lab);
    lab.start(QStringLiteral("300"), WithCatalyst, FirstOrder); // "Занести" too
    stops << TabChain(lab);
    qsizetype at = 0;
    for (const QString& stop : std::as_const(stops)) {
      const QString name = stop.section(u'/', 0, 0);
      // An unknown name would look up as an empty string, which indexOf() finds anywhere, so it
      // has to fail here first.
      QVERIFY2(called.contains(name), qPrintable(name));
      // Past the last stop the walk starts round again.
      qsizetype found = walk.indexOf(called[name], at);
      if (found < 0) {
        found = walk.indexOf(called[name]);
      }
      QVERIFY2(found >= 0, qPrintable(called[name] + QStringLiteral(" in: ") + walk));
      // The search resumes at the match itself, not past it: both groups are called "the two", so
      // the second may match where the first did.
      at = found;
    }
  }

  void clickAnywhereOnAnItemsRowChoosesIt_data() {
    QTest::addColumn<QString>("group");
    QTest::addRow("catalyst") << "catalystGroup";
    QTest::addRow("order") << "orderGroup";
  }
  void clickAnywhereOnAnItemsRowChoosesIt() {
    QFETCH(QString, group);
    LabSession lab(session);
    QApplication::setActiveWindow(&lab.form);
    QCOMPARE(
        ClicksBesideTheirItem(*lab.control<RadioGroup>(qPrintable(group)), *lab.t()).join(u'\n'),
        QString());
  }

  void aRunStartsByKeyboardAlone() {
    LabSession lab(session);
    QApplication::setActiveWindow(&lab.form);
    lab.t()->setFocus();
    const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    QTest::keyClicks(lab.t(), QStringLiteral("300"));
    for (int step = 0; step < 5; ++step) {
      press(Qt::Key_Tab); // to the catalyst group, past the buttons, speed-up box and gauge
    }
    // The first item has the focus but is not chosen. Down goes to the second item, and Space on
    // it leaves it chosen.
    press(Qt::Key_Down);
    press(Qt::Key_Space);
    press(Qt::Key_Tab);
    press(Qt::Key_Up); // from "случайный" to "второй"
    for (int step = 0; step < 5; ++step) {
      press(Qt::Key_Backtab); // back to "Начать"
    }
    QCOMPARE(QApplication::focusWidget(), lab.control<QWidget>("startButton"));
    press(Qt::Key_Space);

    QCOMPARE(lab.control<RadioGroup>("catalystGroup")->itemIndex(), WithCatalyst);
    QCOMPARE(state.reactionOrder, 2);
    QVERIFY(lab.control<QPushButton>("recordButton")->isEnabled());
    QVERIFY(!lab.control<QPushButton>("startButton")->isEnabled());
  }

  void escapeDoesNotClose() {
    LabSession lab(session);
    QVERIFY(QTest::qWaitForWindowExposed(&lab.form));
    QTest::keyClick(lab.t(), Qt::Key_Escape);
    QVERIFY(lab.form.isVisible());
    QCOMPARE(lab.form.result(), 0);
  }

  void enterPressesOnlyAFocusedButton() {
    LabSession lab(session);
    lab.choose("catalystGroup", WithoutCatalyst);
    lab.type(QStringLiteral("300"));
    // Catalyst and temperature are both valid, so a start would succeed; the idle timer shows that
    // Return in the box pressed no button.
    QTest::keyClick(lab.t(), Qt::Key_Return);
    QVERIFY(!lab.timer()->isActive());
    QVERIFY(lab.form.isVisible());

    lab.button("startButton")->setFocus();
    QTest::keyClick(lab.button("startButton"), Qt::Key_Return);
    QVERIFY(lab.timer()->isActive());
    QTest::keyClick(lab.button("startButton"), Qt::Key_Return); // now disabled: inert
    QCOMPARE(lab.messages, QStringList());
  }

  // Space has no row here: Qt buttons answer to it by themselves, as aRunStartsByKeyboardAlone
  // uses.
  void onlyReturnAndEnterPressAFocusedButton_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("starts");
    QTest::addRow("return") << int(Qt::Key_Return) << true;
    QTest::addRow("keypad enter") << int(Qt::Key_Enter) << true;
    QTest::addRow("letter") << int(Qt::Key_A) << false;
    QTest::addRow("digit") << int(Qt::Key_5) << false;
    QTest::addRow("function key") << int(Qt::Key_F2) << false;
  }

  void onlyReturnAndEnterPressAFocusedButton() {
    QFETCH(int, key);
    QFETCH(bool, starts);
    LabSession lab(session);
    lab.choose("catalystGroup", WithoutCatalyst);
    lab.type(QStringLiteral("300"));
    lab.button("startButton")->setFocus();
    QTest::keyClick(lab.button("startButton"), static_cast<Qt::Key>(key));
    QCOMPARE(lab.timer()->isActive(), starts);
  }

  void noCaptionIsCutOff() {
    LabSession lab(session);
    lab.control<QCheckBox>("speedUpBox")->setChecked(true);
    lab.start(QStringLiteral("300"), WithoutCatalyst, FirstOrder);
    QVERIFY(lab.tick(300)); // the longest time caption
    for (const QLabel* label : lab.form.findChildren<QLabel*>()) {
      QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->text()));
    }
    for (const QAbstractButton* button : lab.form.findChildren<QAbstractButton*>()) {
      QVERIFY2(button->sizeHint().width() <= button->width(), qPrintable(button->text()));
    }
  }

  // A tick repaints the time and, when its percentage moves, the gauge:
  // nothing behind them and no relayout.
  void tickRepaintsOnlyWhatChanged() {
    LabSession lab(session);
    QVERIFY(QTest::qWaitForWindowExposed(&lab.form));
    lab.start(QStringLiteral("300"), WithCatalyst, FirstOrder);
    // The window's own timer stays out of the count; the ticks come by hand.
    lab.timer()->stop();
    auto* label = lab.control<QLabel>("timeLabel");
    // The start's own repaints (buttons greyed out) are done before counting.
    QTest::qWait(50);

    RepaintCounter counter{&lab.form, lab.control<QWidget>("resultsGroup"), label,
                           lab.control<Gauge>("timeGauge")};
    // 1 s and 2 s are still 0 %; 3 s is 1 %.
    for (int second = 1; second <= 3; ++second) {
      // Called directly, as the driver's tick() refuses while the timer is stopped.
      lab.form.tickRun();
      // Runs the event loop until this tick's paint has come. Without the wait, Qt could merge the
      // updates of several ticks into one paint, and the count would fall short.
      QTRY_COMPARE(counter.paints.value(QStringLiteral("timeLabel")), second);
    }
    // A run is 300 s long, so 3 s is 1 %: one gauge repaint for three ticks.
    QCOMPARE(counter.paints.value(QStringLiteral("timeGauge")), 1);
    QCOMPARE(counter.paints.value(QStringLiteral("resultsGroup")), 0);
    QCOMPARE(counter.paints.value(QStringLiteral("LabWindow")), 0);
    QCOMPARE(counter.layoutRequests, 0);
    QCOMPARE(lab.label(), QStringLiteral("Текущее время 3 c."));
  }

  void windowIsFixedWithCloseBoxOnly() {
    LabSession lab(session);
    QCOMPARE(lab.form.size(), QSize(330, 382));
    QCOMPARE(lab.form.minimumSize(), lab.form.maximumSize());
    const Qt::WindowFlags flags = lab.form.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
  }
};

KINETICS_TEST_MAIN(LabWindowTest)
#include "LabWindowTest.moc"
