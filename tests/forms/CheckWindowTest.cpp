// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cmath>
#include <random>

#include "FormsTest.h"
#include "check/CheckWindow.h"
#include "core/CoreSession.h"
#include "experiment/NumberText.h"
#include "experiment/SelfCheck.h"
#include "shared/CheckTexts.h"
#include "widgets/Announcer.h"
#include "widgets/RadioGroup.h"

namespace {

// Drives the window in which a student checks a calculated k or E against finished runs. Each test
// fills a CoreSession with runs, opens an OpenCheckWindow over it, then types, clicks or presses
// keys as a user would. Results are read back in up to three places: the labels, the announcer's
// latest message and the session's log of checks. The log lives in the session, not in the window,
// so used attempts outlast a window. The verdict texts are compared in full.
const QString Right = QStringLiteral("Верно: порядок и k совпадают (в пределах 3 %)");
const QString Wrong = QStringLiteral("Неверно: порядок или k не совпадают");
// Takes the place of the count in the attempts label; the verdict label keeps the verdict of the
// last try.
const QString Spent = QStringLiteral("Попытки для этого опыта исчерпаны");
const QString Unreadable = QStringLiteral("Не удалось прочитать число");

// The readings of a run still going when the check window opens.
constexpr int Going = 3;

// The check window as a student meets it.
struct OpenCheckWindow {
  CheckWindow form;

  // The form works on the caller's session, so the tests declare the session first; it is then
  // destroyed after the window.
  explicit OpenCheckWindow(CoreSession& lab) : form(lab.session) { form.show(); }

  template <class Widget> Widget* control(const char* name) { return Control<Widget>(form, name); }
  QString text(const char* label) { return control<QLabel>(label)->text(); }
  QComboBox* box(const char* name) { return control<QComboBox>(name); }
  QPushButton* button(const char* name) { return control<QPushButton>(name); }
  // What a screen reader was last told without a move of the focus.
  QString news() { return control<Announcer>("Announcer")->news(); }
  // The order constant doubles as the index of its radio button, the same number itemIndex() gives
  // back, so the order of the buttons in the group matters.
  void chooseOrder(int order) {
    ClickRadio(control<RadioGroup>("orderGroup")->findChildren<QRadioButton*>().at(order));
  }
  // Replaces the content of the box. Empty text leaves it cleared, as the loop finds nothing
  // outside ASCII and keyClicks then has no key to send.
  void type(const char* edit, const QString& text) {
    QLineEdit* box = control<QLineEdit>(edit);
    box->clear();
    bool ascii = true;
    for (const QChar c : text) {
      ascii = ascii && c.unicode() < 0x80;
    }
    if (ascii) {
      QTest::keyClicks(box, text);
    } else { // keyClicks takes Latin-1 only; a layout's key sends its text
      QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, text, Qt::NoModifier);
    }
  }
  // The order is chosen first because the button stays disabled without one, and a click on a
  // disabled button does nothing.
  void checkK(int order, const QString& k) {
    chooseOrder(order);
    type("kEdit", k);
    QTest::mouseClick(button("kCheckButton"), Qt::LeftButton);
  }
  void checkE(const QString& energy) {
    type("eEdit", energy);
    QTest::mouseClick(button("eCheckButton"), Qt::LeftButton);
  }
  // Every text the window shows or hands to a screen reader.
  QStringList allTexts() {
    QStringList texts{form.windowTitle()};
    for (QWidget* widget : form.findChildren<QWidget*>()) {
      texts << widget->accessibleName() << widget->accessibleDescription() << widget->toolTip();
      if (auto* label = qobject_cast<QLabel*>(widget)) {
        texts << label->text();
      } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        texts << button->text();
      } else if (auto* box = qobject_cast<QComboBox*>(widget)) {
        for (int i = 0; i < box->count(); ++i) {
          texts << box->itemText(i);
        }
      } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        texts << edit->text() << edit->placeholderText();
      }
    }
    texts.removeAll(QString());
    return texts;
  }
};

// A number with the locale's comma, as a student types it.
QString Typed(double value) { return QString::number(value, 'e', 6).replace('.', ','); }

} // namespace

class CheckWindowTest : public QObject {
  Q_OBJECT

private slots:
  // The separator is global state. init and cleanup run around each test function and data row,
  // and cleanup also runs after a failure, so a comma does not leak into other code.
  void init() { kinetics::SetLocaleDecimalSeparator(','); }
  void cleanup() { kinetics::SetLocaleDecimalSeparator('.'); }

  void offersTheEndedRunsLastFirst() {
    CoreSession session{5};
    session.Run(WithCatalyst, FirstOrder, "300");
    session.Run(WithCatalyst, SecondOrder, "340.5");
    session.Run(WithoutCatalyst, FirstOrder, "320", Going); // going
    OpenCheckWindow window(session);

    QCOMPARE(window.form.windowTitle(), QStringLiteral("Проверка расчёта"));
    // The lists keep the order of the runs and leave out the one still going. The temperature
    // entered as 340.5 is shown with the locale's comma.
    const QStringList items{QStringLiteral("опыт 1, T = 300"), QStringLiteral("опыт 2, T = 340,5")};
    for (const char* name : {"runBox", "firstRunBox", "secondRunBox"}) {
      QStringList shown;
      for (int i = 0; i < window.box(name)->count(); ++i) {
        shown << window.box(name)->itemText(i);
      }
      QCOMPARE(shown, items);
    }
    // The latest ended run is preselected for k and the latest two for E.
    QCOMPARE(window.box("runBox")->currentText(), items[1]);
    QCOMPARE(window.box("firstRunBox")->currentText(), items[0]);
    QCOMPARE(window.box("secondRunBox")->currentText(), items[1]);
    QCOMPARE(window.text("kAttempts"), QStringLiteral("Осталось попыток: 3"));
    QCOMPARE(window.text("eUnit"), QStringLiteral("Дж/моль"));

    // No order is taken for granted: the check waits for a choice.
    QCOMPARE(window.control<RadioGroup>("orderGroup")->itemIndex(), -1);
    QCOMPARE(window.text("kUnit"), QString());
    QVERIFY(!window.button("kCheckButton")->isEnabled());
    window.chooseOrder(FirstOrder);
    QCOMPARE(window.text("kUnit"), QStringLiteral("1/c"));
    QVERIFY(window.button("kCheckButton")->isEnabled());
    window.chooseOrder(SecondOrder);
    QCOMPARE(window.text("kUnit"), QStringLiteral("л/(моль·c)"));
    QCOMPARE(window.control<QLineEdit>("kEdit")->accessibleName(), QStringLiteral("k, л/(моль·c)"));
    // E does not depend on an order, so its button needs no choice.
    QVERIFY(window.button("eCheckButton")->isEnabled());
  }

  void oneWrongTryThenARightOne() {
    CoreSession session{5};
    session.Run(WithCatalyst, FirstOrder, "300");
    // The true constant is taken from the run's model, so the test can type right and wrong
    // answers without a number of its own.
    const double k = session.Run(WithoutCatalyst, SecondOrder, "330").model.rateConstant;
    OpenCheckWindow window(session);

    // The right k with the wrong order is still wrong and costs an attempt.
    window.checkK(FirstOrder, Typed(k));
    QCOMPARE(window.text("kVerdict"), Wrong);
    QCOMPARE(window.text("kAttempts"), QStringLiteral("Осталось попыток: 2"));
    QCOMPARE(window.news(), Wrong + QStringLiteral(". Осталось попыток: 2"));
    // Two percent off, inside the accepted 3 %. A right answer uses up an attempt as well: the
    // count goes from 2 to 1.
    window.checkK(SecondOrder, Typed(k * 1.02));
    QCOMPARE(window.text("kVerdict"), Right);
    QCOMPARE(window.text("kAttempts"), QStringLiteral("Осталось попыток: 1"));

    const auto& checks = session.log.Checks();
    QCOMPARE(checks.size(), std::size_t{2});
    QVERIFY(!checks[0].correct);
    QVERIFY(checks[1].correct);
    // Runs are numbered from 1, while the list boxes count from 0; run 2 is the preselected item
    // 1.
    QCOMPARE(checks[1].run, 2);
    QVERIFY(CheckTexts::AttemptLine(checks[1]).startsWith(
        QStringLiteral("Проверка k, опыт 2: второй, k = ")));

    // Another run has its attempts of its own; the verdict goes with the run.
    window.box("runBox")->setCurrentIndex(0);
    QCOMPARE(window.text("kVerdict"), QString());
    QCOMPARE(window.text("kAttempts"), QStringLiteral("Осталось попыток: 3"));
  }

  void spentAttemptsGreyTheRunAlsoWhenOpenedAgain() {
    CoreSession session{5};
    session.Run(WithCatalyst, FirstOrder, "300");
    session.Run(WithCatalyst, FirstOrder, "340");
    {
      // The inner block destroys this window before the second one opens, so what the second shows
      // can come from the session alone.
      OpenCheckWindow window(session);
      window.chooseOrder(FirstOrder);
      for (const char* k : {"1", "2", "3"}) {
        QVERIFY(window.button("kCheckButton")->isEnabled());
        window.checkK(FirstOrder, QString::fromLatin1(k));
        QCOMPARE(window.text("kVerdict"), Wrong);
      }
      QCOMPARE(window.text("kAttempts"), Spent);
      QVERIFY(!window.button("kCheckButton")->isEnabled());
      // Return in the edit must not get round the disabled button, so the log stays at three
      // checks.
      QTest::keyClick(window.control<QLineEdit>("kEdit"), Qt::Key_Return);
      QCOMPARE(session.log.Checks().size(), std::size_t{3});
      QVERIFY2(window.button("eCheckButton")->isEnabled(), "k and E count apart");
      // Then the pair's E, runs 1 and 2, as preselected.
      for (const char* energy : {"1", "2", "3"}) {
        QVERIFY(window.button("eCheckButton")->isEnabled());
        window.checkE(QString::fromLatin1(energy));
        QCOMPARE(window.text("eVerdict"), QStringLiteral("Неверно: E не совпадает"));
      }
      QCOMPARE(window.text("eAttempts"), Spent);
      QVERIFY(!window.button("eCheckButton")->isEnabled());
    }
    OpenCheckWindow again(session);
    // A new window has no order chosen, which alone would disable the k button. Choosing one makes
    // sure that the spent attempts are what disables it.
    again.chooseOrder(FirstOrder);
    QCOMPARE(again.box("runBox")->currentIndex(), 1);
    QCOMPARE(again.text("kAttempts"), Spent);
    QVERIFY(!again.button("kCheckButton")->isEnabled());
    QCOMPARE(again.text("eAttempts"), Spent);
    QVERIFY(!again.button("eCheckButton")->isEnabled());
    // Run 1 has not been tried for k, so its button is available although run 2 is used up.
    again.box("runBox")->setCurrentIndex(0);
    QVERIFY(again.button("kCheckButton")->isEnabled());
  }

  void eOfAFairPairIsAccepted() {
    CoreSession session{5};
    const kinetics::RunEntry& hot = session.Run(WithCatalyst, FirstOrder, "350");
    // The values are copied out at once, so the later calls of Run cannot affect them through the
    // reference.
    const double kHot = hot.model.rateConstant, tHot = hot.model.temperature;
    const kinetics::RunEntry& cold = session.Run(WithCatalyst, SecondOrder, "300");
    const double kCold = cold.model.rateConstant, tCold = cold.model.temperature;
    session.Run(WithCatalyst, FirstOrder, "329");
    OpenCheckWindow window(session);

    // Runs 2 and 3 are preselected, 29 K apart.
    window.checkE(QStringLiteral("16000"));
    QCOMPARE(window.text("eVerdict"), QStringLiteral("Нужны два опыта с одним катализатором и "
                                                     "разницей температур не менее 30 K"));
    // The refusal is neither logged nor counted: the first real check below still leaves two of
    // three attempts.
    QVERIFY(session.log.Checks().empty());
    const QLabel* verdict = window.control<QLabel>("eVerdict");
    // The refusal is a long, wrapped text, so its height at the label's width is what decides
    // whether it is cut off.
    QVERIFY2(verdict->heightForWidth(verdict->width()) <= verdict->height(), "the refusal fits");

    // Items 0 and 1 are the runs at 350 and 300, 50 K apart with the same catalyst. Their reaction
    // orders differ, which does not stop them from being a pair.
    window.box("firstRunBox")->setCurrentIndex(0);
    window.box("secondRunBox")->setCurrentIndex(1);
    // The Arrhenius equation for two temperatures, E = R · ln(kHot/kCold) / (1/tCold − 1/tHot),
    // with R = 8.314 J/(mol·K). Here the denominator is 1/300 − 1/350, about 4.76e-4 1/K.
    window.checkE(Typed(8.314 * std::log(kHot / kCold) / (1 / tCold - 1 / tHot)));
    QCOMPARE(window.text("eVerdict"), QStringLiteral("Верно: E совпадает (в пределах 10 %)"));
    QCOMPARE(window.text("eAttempts"), QStringLiteral("Осталось попыток: 2"));
    window.checkE(QStringLiteral("20000"));
    QCOMPARE(window.text("eVerdict"), QStringLiteral("Неверно: E не совпадает"));
    QCOMPARE(window.text("eAttempts"), QStringLiteral("Осталось попыток: 1"));

    // The same pair the other way round, run 1 second, shares the attempts.
    window.box("firstRunBox")->setCurrentIndex(1);
    window.box("secondRunBox")->setCurrentIndex(0);
    QCOMPARE(window.text("eAttempts"), QStringLiteral("Осталось попыток: 1"));
    QVERIFY(window.button("eCheckButton")->isEnabled());
    // Two tries with a number were logged; neither the refusal nor the swap of the runs added one.
    QCOMPARE(session.log.Checks().size(), std::size_t{2});
  }

  void unreadableTextCostsNothing_data() {
    QTest::addColumn<QString>("text");
    QTest::addRow("empty") << QString();
    // Outside ASCII, so type() delivers it as a single key event.
    QTest::addRow("word") << QStringLiteral("ноль");
    QTest::addRow("space inside") << QStringLiteral("1,8 e-3");
    QTest::addRow("two separators") << QStringLiteral("1.600,5");
  }
  void unreadableTextCostsNothing() {
    QFETCH(QString, text);
    CoreSession session{5};
    session.Run(WithCatalyst, FirstOrder, "300");
    // Forty kelvin from the first run with the same catalyst, so the pair itself is acceptable and
    // the text is the sole reason for turning E down.
    session.Run(WithCatalyst, FirstOrder, "340");
    OpenCheckWindow window(session);
    window.checkK(FirstOrder, text);
    QCOMPARE(window.text("kVerdict"), Unreadable);
    QCOMPARE(window.text("kAttempts"), QStringLiteral("Осталось попыток: 3"));
    window.checkE(text);
    QCOMPARE(window.text("eVerdict"), Unreadable);
    QCOMPARE(window.text("eAttempts"), QStringLiteral("Осталось попыток: 3"));
    QVERIFY(session.log.Checks().empty());
  }

  void enterChecksOnlyThePartItIsIn() {
    CoreSession session{5};
    session.Run(WithCatalyst, FirstOrder, "300");
    session.Run(WithCatalyst, FirstOrder, "340");
    OpenCheckWindow window(session);
    // Keyboard focus goes to widgets of the active window, so the form is activated before
    // setFocus() is relied on.
    QApplication::setActiveWindow(&window.form);
    window.chooseOrder(FirstOrder);
    // Both boxes hold a readable number, so if Return set off the other part as well, the log
    // would show an extra check.
    window.type("kEdit", QStringLiteral("1"));
    window.type("eEdit", QStringLiteral("1"));

    window.control<QLineEdit>("eEdit")->setFocus();
    QTest::keyClick(window.control<QLineEdit>("eEdit"), Qt::Key_Return);
    QCOMPARE(session.log.Checks().size(), std::size_t{1});
    QCOMPARE(session.log.Checks()[0].kind, kinetics::CheckKind::ActivationEnergy);
    QCOMPARE(window.text("kVerdict"), QString());

    window.control<QLineEdit>("kEdit")->setFocus();
    QTest::keyClick(window.control<QLineEdit>("kEdit"), Qt::Key_Return);
    QCOMPARE(session.log.Checks().size(), std::size_t{2});
    QCOMPARE(session.log.Checks()[1].kind, kinetics::CheckKind::RateConstant);
    // Return must not act as a dialog's default button and close the window.
    QVERIFY(window.form.isVisible());

    // Escape closes the window whatever has the focus, and checks nothing.
    window.button("kCheckButton")->setFocus();
    QTest::keyClick(window.button("kCheckButton"), Qt::Key_Escape);
    QVERIFY(!window.form.isVisible());
    QCOMPARE(session.log.Checks().size(), std::size_t{2});

    // Escape has hidden the window, so it is shown and activated again before Return is tried on
    // the close button.
    window.form.show();
    QApplication::setActiveWindow(&window.form);
    window.button("closeButton")->setFocus();
    QTest::keyClick(window.button("closeButton"), Qt::Key_Return);
    QVERIFY(!window.form.isVisible());
    QCOMPARE(session.log.Checks().size(), std::size_t{2});
  }

  void noTextNamesTheDrawnOrderOrATrueValue() {
    CoreSession session{5};
    const kinetics::RunEntry& run = session.Run(WithoutCatalyst, RandomOrder, "310");
    // Searching for the first five characters also finds the value when it is shown with more or
    // fewer of its later digits.
    const QString k = QString::fromStdString(kinetics::FormatConcentration(run.model.rateConstant));
    OpenCheckWindow window(session);
    // Both orders and E are tried first, so the window is searched with its verdicts on display.
    // The typed "1" is itself among the texts and matches none of the forbidden ones.
    window.checkK(FirstOrder, QStringLiteral("1"));
    window.checkK(SecondOrder, QStringLiteral("1"));
    window.checkE(QStringLiteral("1"));

    const QList<QRadioButton*> choices =
        window.control<RadioGroup>("orderGroup")->findChildren<QRadioButton*>();
    for (const QString& text : window.allTexts()) {
      QVERIFY2(!text.contains(k.left(5)) && !text.contains(QStringLiteral("20000")) &&
                   !text.contains(QStringLiteral("2,0")),
               qPrintable(text));
      // The search is case-sensitive, so the capitalised labels of the two run lists do not match.
      // Other texts may contain an order's name just as the exact caption of its radio button; a
      // sentence that named the order would fail.
      if (text.contains(QStringLiteral("первый")) || text.contains(QStringLiteral("второй"))) {
        QVERIFY2(text == choices[0]->text() || text == choices[1]->text(), qPrintable(text));
      }
    }
  }

  // A list is named by its label, as Qt gives a screen reader on this
  // platform: its own name is its current item.
  void kIsCheckedByKeyboardAlone() {
    CoreSession session{5};
    const double k = session.Run(WithoutCatalyst, SecondOrder, "330").model.rateConstant;
    OpenCheckWindow window(session);
    QApplication::setActiveWindow(&window.form);
    window.box("runBox")->setFocus();
    // Sends the key to whatever has the focus at that moment, so the sequence below also pins the
    // tab order: run list, order group, k box, k button.
    const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };

    press(Qt::Key_Tab); // the order group, no order chosen yet
    press(Qt::Key_Down);
    press(Qt::Key_Space);
    press(Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), Typed(k));
    press(Qt::Key_Tab);
    // Confirms that the focus has reached the button; otherwise Space would go to another control.
    QCOMPARE(QApplication::focusWidget(), window.button("kCheckButton"));
    press(Qt::Key_Space);

    QCOMPARE(window.control<RadioGroup>("orderGroup")->itemIndex(), SecondOrder);
    QCOMPARE(window.text("kVerdict"), Right);
    QCOMPARE(window.news(), Right + QStringLiteral(". Осталось попыток: 2"));
  }

  void clickAnywhereOnAnOrdersRowChoosesIt() {
    CoreSession session{5};
    session.Run(WithoutCatalyst, FirstOrder, "300");
    OpenCheckWindow window(session);
    QApplication::setActiveWindow(&window.form);
    // The joined list is compared with an empty string, rather than tested for being empty, so
    // that a failure prints the entries.
    QCOMPARE(ClicksBesideTheirItem(*window.control<RadioGroup>("orderGroup"), *window.box("runBox"))
                 .join(u'\n'),
             QString());
  }

  // A screen reader would hear nothing of the box Tabbed into; the box says
  // its name, with k's unit once the order is chosen.
  void kBoxSaysItsNameWhenTabbedInto() {
    CoreSession session{5};
    session.Run(WithoutCatalyst, FirstOrder, "300");
    OpenCheckWindow window(session);
    QApplication::setActiveWindow(&window.form);
    const auto tabIntoK = [&] {
      // Starting from the run list makes the path the same each time: one Tab to the order group,
      // a second to the k box. Setting the focus on the box directly would not test tabbing.
      window.box("runBox")->setFocus();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // the order group
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), window.control<QLineEdit>("kEdit"));
    };
    tabIntoK();
    QCOMPARE(window.news(), QStringLiteral("k"));
    window.chooseOrder(SecondOrder);
    tabIntoK();
    QCOMPARE(window.news(), QStringLiteral("k, л/(моль·c)"));
  }

  void runListsSayTheirRun() {
    CoreSession session{5};
    session.Run(WithCatalyst, FirstOrder, "300");
    session.Run(WithCatalyst, FirstOrder, "340");
    OpenCheckWindow window(session);
    QApplication::setActiveWindow(&window.form);

    window.box("firstRunBox")->setFocus();
    // Retries while events are processed, since the news about a newly focused list need not be
    // there at once. After the key press below it is expected immediately.
    QTRY_COMPARE(window.news(), QStringLiteral("опыт 1, T = 300"));
    QTest::keyClick(window.box("firstRunBox"), Qt::Key_Down);
    QCOMPARE(window.news(), QStringLiteral("опыт 2, T = 340"));
    // A list without the focus changes in silence.
    window.box("runBox")->setCurrentIndex(0);
    QCOMPARE(window.news(), QStringLiteral("опыт 2, T = 340"));
  }

  void everyControlHasAName_data() {
    QTest::addColumn<QString>("object");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    // The text of the label tied to the control, kept apart from the name because a combo box
    // reports its current item as its name. A null label skips that check.
    QTest::addColumn<QString>("label");
    QTest::addRow("run list") << "runBox" << QAccessible::ComboBox
                              << QStringLiteral("опыт 1, T = 300") << QStringLiteral("Опыт:");
    QTest::addRow("order group") << "orderGroup" << QAccessible::Grouping
                                 << QStringLiteral("Порядок реакции") << QString();
    QTest::addRow("k box") << "kEdit" << QAccessible::EditableText << QStringLiteral("k")
                           << QStringLiteral("k =");
    QTest::addRow("k button") << "kCheckButton" << QAccessible::Button
                              << QStringLiteral("Проверить k") << QString();
    QTest::addRow("first run list")
        << "firstRunBox" << QAccessible::ComboBox << QStringLiteral("опыт 1, T = 300")
        << QStringLiteral("Первый опыт:");
    // The test makes a single run, so both lists of the pair fall back to run 1.
    QTest::addRow("second run list")
        << "secondRunBox" << QAccessible::ComboBox << QStringLiteral("опыт 1, T = 300")
        << QStringLiteral("Второй опыт:");
    QTest::addRow("E box") << "eEdit" << QAccessible::EditableText << QStringLiteral("E, Дж/моль")
                           << QStringLiteral("E =");
    QTest::addRow("E button") << "eCheckButton" << QAccessible::Button
                              << QStringLiteral("Проверить E") << QString();
    QTest::addRow("close button") << "closeButton" << QAccessible::Button
                                  << QStringLiteral("Закрыть") << QString();
  }
  void everyControlHasAName() {
    QFETCH(QString, object);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(QString, label);
    CoreSession session{5};
    session.Run(WithCatalyst, FirstOrder, "300");
    OpenCheckWindow window(session);
    QAccessibleInterface* control =
        QAccessible::queryAccessibleInterface(window.form.findChild<QObject*>(object));
    QVERIFY(control != nullptr);
    QCOMPARE(control->role(), role);
    QCOMPARE(control->text(QAccessible::Name), name);
    if (!label.isNull()) {
      QStringList labels; // the enclosing group is one too
      for (const auto& relation : control->relations(QAccessible::Label)) {
        labels << relation.first->text(QAccessible::Name);
      }
      // The labels are searched for the expected one rather than compared as a whole, as the
      // relations can include the enclosing group.
      QVERIFY2(labels.contains(label), qPrintable(labels.join(u'|')));
    }
  }

  void emptyLogOffersNothingToCheck() {
    CoreSession session{5};
    session.Run(WithCatalyst, FirstOrder, "300", Going); // still going
    OpenCheckWindow window(session);
    QCOMPARE(window.box("runBox")->count(), 0);
    QVERIFY(!window.button("kCheckButton")->isEnabled());
    QVERIFY(!window.button("eCheckButton")->isEnabled());
    QVERIFY(!window.control<QLineEdit>("kEdit")->isEnabled());
    // With no ended run the verdict label explains why everything is disabled. Closing stays
    // possible.
    QCOMPARE(window.text("kVerdict"), QStringLiteral("Проверить можно только законченный опыт"));
    QVERIFY(window.button("closeButton")->isEnabled());
  }

  void noCaptionIsCutOffAndTheWindowIsFixed() {
    CoreSession session{5};
    const double k = session.Run(WithCatalyst, SecondOrder, "300,25").model.rateConstant;
    OpenCheckWindow window(session);
    // A wrapping label is judged by the height its text needs at the present width, a single-line
    // label by the width of its text.
    const auto fits = [&] {
      for (const QLabel* label : window.form.findChildren<QLabel*>()) {
        const bool fitsLine = label->sizeHint().width() <= label->width();
        const bool fitsWrapped = label->heightForWidth(label->width()) <= label->height();
        QVERIFY2(label->wordWrap() ? fitsWrapped : fitsLine, qPrintable(label->text()));
      }
    };
    // Both states are measured because the texts change: the wrong verdict with the first order's
    // short unit, then the right one with the second order's longer unit.
    window.checkK(FirstOrder, QStringLiteral("1"));
    fits();
    window.checkK(SecondOrder, Typed(k)); // the wider unit, the longer verdict
    fits();
    for (const QAbstractButton* button : window.form.findChildren<QAbstractButton*>()) {
      QVERIFY2(button->sizeHint().width() <= button->width(), qPrintable(button->text()));
    }
    // Equal minimum and maximum sizes are what fixes the window, and a maximise button would then
    // have no use.
    QCOMPARE(window.form.minimumSize(), window.form.maximumSize());
    QVERIFY(window.form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!window.form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  }
};

KINETICS_TEST_MAIN(CheckWindowTest)
#include "CheckWindowTest.moc"
