// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "LabDriver.h"
#include "lab/LabWindow.h"
#include "main/AnswersWindow.h"
#include "main/MainWindow.h"
#include "main/PasswordDialog.h"
#include "widgets/Announcer.h"
#include "widgets/Gauge.h"
#include "widgets/RadioGroup.h"
#include "widgets/ReadingsTable.h"

// What a screen reader learns of the lab work window, in process.
class AccessibilityTest : public QObject {
  Q_OBJECT

  // One session for the whole run of the tests, as the program has one.
  kinetics::LabSession session{1};
  const kinetics::ExperimentState& state = session.State();

  // The interface belongs to Qt's accessibility cache and must not be deleted by the caller. A
  // null object gives a null interface, so a misspelt object name surfaces as null here.
  static QAccessibleInterface* of(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
  }

private slots:
  // QTest runs the slots in the order they are declared, so these rows meet the shared session
  // before a test of this class has started a run; hence the time of 0 in the label and the gauge.
  void controlsHaveNamesAndRoles_data() {
    QTest::addColumn<QString>("object");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addRow("temperature box named by its label")
        << "temperatureEdit" << QAccessible::EditableText << QStringLiteral("Температура опыта");
    QTest::addRow("catalyst group")
        << "catalystGroup" << QAccessible::Grouping << QStringLiteral("Катализатор");
    QTest::addRow("order group") << "orderGroup" << QAccessible::Grouping
                                 << QStringLiteral("Порядок реакции");
    QTest::addRow("speed-up box") << "speedUpBox" << QAccessible::CheckBox
                                  << QStringLiteral("Ускорить выполнение л/р?");
    QTest::addRow("start button") << "startButton" << QAccessible::Button
                                  << QStringLiteral("Начать");
    QTest::addRow("record button")
        << "recordButton" << QAccessible::Button << QStringLiteral("Занести");
    QTest::addRow("reset button") << "resetButton" << QAccessible::Button
                                  << QStringLiteral("Сбросить");
    QTest::addRow("time label") << "timeLabel" << QAccessible::StaticText
                                << QStringLiteral("Текущее время 0 c.");
    QTest::addRow("gauge tells the time")
        << "timeGauge" << QAccessible::ProgressBar << QStringLiteral("Текущее время 0 c.");
    // A null name tells the test to skip the name check, so the table is checked for its role
    // alone.
    QTest::addRow("readings table") << "readingsTable" << QAccessible::Table << QString();
  }
  void controlsHaveNamesAndRoles() {
    QFETCH(QString, object);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    // The window takes a callback for a string; the tests pass one that does nothing.
    LabWindow form(session, [](const QString&) {});
    QAccessibleInterface* control = of(form.findChild<QObject*>(object));
    // QVERIFY leaves the test on failure, so a missing control is reported instead of being
    // dereferenced on the next line.
    QVERIFY(control != nullptr);
    QCOMPARE(control->role(), role);
    // Tests for null rather than empty: an empty but non-null string in a row would still be
    // compared.
    if (!name.isNull()) {
      QCOMPARE(control->text(QAccessible::Name), name);
    }
  }

  void windowsHaveTheirRoles() {
    MainWindow main(session, [](const QString&) {});
    QCOMPARE(of(&main)->role(), QAccessible::Window);
    QCOMPARE(of(&main)->text(QAccessible::Name), QStringLiteral("Лабораторные работы по химии"));
    LabWindow lab(session, [](const QString&) {});
    QCOMPARE(of(&lab)->role(), QAccessible::Dialog);
  }

  void pictureIsNamedAndDescribed() {
    MainWindow main(session, [](const QString&) {});
    QAccessibleInterface* picture = of(main.findChild<QLabel*>(QStringLiteral("picture")));
    QCOMPARE(picture->role(), QAccessible::Graphic);
    QCOMPARE(picture->text(QAccessible::Name), QStringLiteral("Лабораторные работы по химии"));
    // Just one word of the description is pinned, which leaves the rest of its wording free to
    // change.
    QVERIFY(picture->text(QAccessible::Description).contains(QStringLiteral("колба")));
  }

  // Each window is modal only while its own loop blocks the others.
  void dialogsAreModalWhileTheyBlock_data() {
    // The string selects the class to build. A key the test does not know falls through to
    // AnswersWindow, so a new row needs its own branch as well.
    QTest::addColumn<QString>("window");
    QTest::addRow("lab work") << "lab";
    QTest::addRow("password box") << "password";
    QTest::addRow("answer key") << "answers";
  }
  void dialogsAreModalWhileTheyBlock() {
    QFETCH(QString, window);
    std::unique_ptr<QDialog> dialog;
    if (window == QLatin1String("lab")) {
      dialog = std::make_unique<LabWindow>(session, [](const QString&) {});
    } else if (window == QLatin1String("password")) {
      dialog = std::make_unique<PasswordDialog>();
    } else {
      dialog = std::make_unique<AnswersWindow>();
    }
    dialog->show();
    QVERIFY(!of(dialog.get())->state().modal);
    // A window has to be hidden before its modality can change, since Qt applies that on the next
    // show. exec() below then shows it again as modal.
    dialog->hide();

    bool modalWhileOpen = false;
    // Queued before exec(), which blocks, and run by the loop that exec() starts. The state has to
    // be read in there because it no longer holds once the loop has ended; it goes into a flag
    // because a QVERIFY inside the lambda would return from the lambda alone.
    QTimer::singleShot(0, dialog.get(), [&] {
      modalWhileOpen = of(dialog.get())->state().modal;
      // Ends the loop; without it exec() would not return and the test would hang.
      dialog->done(QDialog::Accepted);
    });
    dialog->exec();
    QVERIFY(modalWhileOpen);
    QCOMPARE(of(dialog.get())->role(), QAccessible::Dialog);
  }

  void radioItemsAreNamedByTheirCaptions() {
    LabWindow form(session, [](const QString&) {});
    // findChildren lists the buttons in the order they were added to their parent, so the
    // comparison covers the sequence of the captions as well as their text.
    QStringList names;
    for (QRadioButton* item :
         form.findChild<RadioGroup*>(QStringLiteral("orderGroup"))->findChildren<QRadioButton*>()) {
      names << of(item)->text(QAccessible::Name);
    }
    QCOMPARE(names, (QStringList{QStringLiteral("первый"), QStringLiteral("второй"),
                                 QStringLiteral("случайный")}));
  }

  void gaugeAndTableFollowARun() {
    LabSession lab(session);
    lab.start(QStringLiteral("300"), WithoutCatalyst, RandomOrder);
    // Two rounds of 6 s each put readings at 6 s and 12 s, which is the time the gauge, the label
    // and the second table row have to show.
    for (int reading = 0; reading < 2; ++reading) {
      lab.tick(6);
      lab.click("recordButton");
    }
    LabWindow& form = lab.form;

    QAccessibleInterface* gauge = of(form.findChild<Gauge*>(QStringLiteral("timeGauge")));
    // The time in seconds, as the label shows it; no value, from which a
    // screen reader would speak "4 percent".
    QCOMPARE(gauge->text(QAccessible::Name), QStringLiteral("Текущее время 12 c."));
    QCOMPARE(of(form.findChild<QLabel*>(QStringLiteral("timeLabel")))->text(QAccessible::Name),
             QStringLiteral("Текущее время 12 c."));
    QVERIFY(!gauge->valueInterface());
    QVERIFY(!gauge->text(QAccessible::Description).contains(u'%'));

    QAccessibleTableInterface* table =
        of(form.findChild<ReadingsTable*>(QStringLiteral("readingsTable")))->tableInterface();
    QVERIFY(table != nullptr);
    // A header row and five rows for readings; the columns hold the number, the time and the
    // concentration. cellAt takes the row first.
    QCOMPARE(table->rowCount(), 6);
    QCOMPARE(table->columnCount(), 3);
    QCOMPARE(table->cellAt(0, 1)->text(QAccessible::Name), QStringLiteral("t,[c]"));
    QCOMPARE(table->cellAt(0, 2)->text(QAccessible::Name), QStringLiteral("C,[моль/л]"));
    QCOMPARE(table->cellAt(2, 1)->text(QAccessible::Name), QStringLiteral("12"));
    // Compares the leading four characters and leaves whatever follows them unchecked.
    QCOMPARE(table->cellAt(1, 2)->text(QAccessible::Name).left(4), QStringLiteral("9.82"));
    // Rows without a reading still carry their number, while their time cell reads as empty.
    // QCOMPARE treats a null and an empty QString as equal.
    QCOMPARE(table->cellAt(3, 0)->text(QAccessible::Name), QStringLiteral("3"));
    QCOMPARE(table->cellAt(3, 1)->text(QAccessible::Name), QString());
  }

  // What the lab window tells a screen reader without moving the focus.
  void newsOfTheRun() {
    LabSession lab(session);
    auto* news = lab.control<Announcer>("Announcer");
    lab.start(QStringLiteral("300"), WithoutCatalyst, FirstOrder);
    QVERIFY(lab.form.isVisible());
    QVERIFY2(!news->isVisible(), "shown, it would be read out before any news");

    lab.takeReadings(1);
    // cell() takes the column first, unlike cellAt of the accessible table: cell(2, 1) is the
    // concentration of reading 1.
    QCOMPARE(news->news(), QStringLiteral("Показание 1: t = 0 c, C = %1").arg(lab.cell(2, 1)));
    QVERIFY(news->isVisible());
    // Recording must leave the focus on the button, or the student would have to find it again for
    // the next reading.
    QCOMPARE(QApplication::focusWidget(), lab.control<QWidget>("recordButton"));
    lab.tick(32);
    lab.click("recordButton");
    QCOMPARE(news->news(), QStringLiteral("Показание 2: t = 32 c, C = %1").arg(lab.cell(2, 2)));
    lab.takeReadings(3);
    // The fifth reading also ends the run. Both facts have to come in one message, since news()
    // holds the latest one and a second message would replace the reading.
    QCOMPARE(news->news(), QStringLiteral("Показание 5: t = 62 c, C = %1. Опыт закончен: "
                                          "записано пять показаний")
                               .arg(lab.cell(2, 5)));
    lab.tick(); // the run stops: already told
    QVERIFY(news->news().startsWith(QStringLiteral("Показание 5")));

    lab.click("resetButton");
    QCOMPARE(news->news(), QStringLiteral("Таблица показаний очищена"));
    // A second run in the same window checks that the news starts afresh after the reset and that
    // the other way to end a run, the time limit, has its own wording.
    lab.start(QStringLiteral("300"), WithoutCatalyst, FirstOrder);
    lab.takeReadings(4); // a row left empty: the time limit ends the run
    lab.tick(300);
    QCOMPARE(news->news(), QStringLiteral("Опыт закончен: прошло 300 c"));
  }
};

// The class with Q_OBJECT is declared in a .cpp file, so its generated moc code has to be included
// after it; otherwise the program would not link.
KINETICS_TEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
