// SPDX-License-Identifier: GPL-3.0-or-later
#include <QScopeGuard>
#include <QTest>

#include "experiment/NumberText.h"
#include "forms/FormsTest.h"
#include "forms/Translation.h"
#include "shared/CheckTexts.h"
#include "shared/RunTexts.h"
#include "widgets/PlotTexts.h"

#include <memory>

using kinetics::PlotView;

// Both types are columns of the data tables below, and QTest keeps such values by their meta-type.
Q_DECLARE_METATYPE(kinetics::PlotView)
Q_DECLARE_METATYPE(kinetics::CheckAttempt)

namespace {

// A run's number, its temperature as text, then its points: time in seconds, C as a number and C
// as shown. The descriptions print the texts, which is why the commas are written out here and no
// locale has to be set.
kinetics::PlotSeries FirstRun() {
  return {1,
          "300,5",
          {{0, 1.0, "1,00000000000E+00"},
           {60, 0.5, "5,00000000000E-01"},
           {120, 0.25, "2,50000000000E-01"}}};
}

// The second reading has C = 0, which has neither a logarithm nor a reciprocal, so it can be drawn
// on the plot of C but not on the other two.
kinetics::PlotSeries RunWithZero() {
  return {2, "9000", {{30, 0.125, "1,25000000000E-01"}, {90, 0.0, "0,00000000000E+00"}}};
}

// A point no view but C's can draw, other than C = 0.
kinetics::PlotSeries RunBeyondDouble() {
  // The smallest positive double. Its reciprocal, about 2E+323, is beyond the largest double,
  // about 1.8E+308, so 1/C overflows although C is not zero.
  return {3, "9000", {{60, 4.9406564584124654e-324, "4,94065645841E-324"}}};
}

} // namespace

// The words the windows, the clipboard and the protocol give the core's values,
// in both languages.
class TextsTest : public QObject {
  Q_OBJECT

  static std::unique_ptr<EnglishTexts> In(bool english) {
    // English holds for as long as the returned object lives, and null leaves the texts in
    // Russian. A caller must keep the result in a named variable until its last check; a discarded
    // one would be destroyed at once and the checks would see Russian.
    return english ? std::make_unique<EnglishTexts>() : nullptr;
  }

private slots:
  // Qt Test calls this first and then runs plotDescription() once for each row. The column names
  // and types must match its QFETCH lines.
  void plotDescription_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<PlotView>("view");
    QTest::addColumn<std::vector<kinetics::PlotSeries>>("runs");
    QTest::addColumn<QString>("description");

    const std::vector<kinetics::PlotSeries> both{FirstRun(), RunWithZero()};
    // The help on the keys closes the description once, after the last run, whatever the view and
    // however many runs there are.
    const QString keys = QStringLiteral(
        ". Стрелки вправо и влево, Home и End переходят по точкам, стрелки вверх и вниз "
        "переходят между опытами, P проигрывает точки звуком, Escape останавливает звук.");
    const QString englishKeys =
        QStringLiteral(". Right and Left arrows, Home and End step through the points, Up and "
                       "Down arrows move between runs, P plays the points as sound, Escape stops "
                       "the sound.");
    QTest::addRow("C of two runs")
        << false << PlotView::Concentration << both
        << QStringLiteral("C от t; t, c; C, моль/л; "
                          "опыт 1, T = 300,5: t = 0 c, C = 1,00000000000E+00; t = 60 c, C = "
                          "5,00000000000E-01; t = 120 c, C = 2,50000000000E-01; "
                          "опыт 2, T = 9000: t = 30 c, C = 1,25000000000E-01; t = 90 c, C = "
                          "0,00000000000E+00") +
               keys;
    // The reading at t = 90 is missing from the list of points, and a note at the end of its run
    // says so. A listener thus learns that the plot shows less than the table.
    QTest::addRow("ln C leaves the zero out")
        << false << PlotView::LogConcentration << std::vector{RunWithZero()}
        << QStringLiteral("ln C от t; t, c; ln C; опыт 2, T = 9000: t = 30 c, C = "
                          "1,25000000000E-01; точка с C = 0 не показана") +
               keys;
    // With its single point left out the run still gets its heading, followed straight by the
    // note. The note quotes the reading's own text, since "C = 0" would be untrue here.
    QTest::addRow("1/C beyond the doubles names the reading")
        << false << PlotView::ReciprocalConcentration << std::vector{RunBeyondDouble()}
        << QStringLiteral("1/C от t; t, c; 1/C, л/моль; опыт 3, T = 9000; "
                          "точка с C = 4,94065645841E-324 не показана") +
               keys;
    // The words and the unit of time change with the language, but "300,5" and the digits of C
    // keep their comma: they are texts stored in the runs and are passed on unchanged.
    QTest::addRow("English C of two runs")
        << true << PlotView::Concentration << both
        << QStringLiteral("C vs t; t, s; C, mol/l; "
                          "run 1, T = 300,5: t = 0 s, C = 1,00000000000E+00; t = 60 s, C = "
                          "5,00000000000E-01; t = 120 s, C = 2,50000000000E-01; "
                          "run 2, T = 9000: t = 30 s, C = 1,25000000000E-01; t = 90 s, C = "
                          "0,00000000000E+00") +
               englishKeys;
    QTest::addRow("English ln C leaves the zero out")
        << true << PlotView::LogConcentration << std::vector{RunWithZero()}
        << QStringLiteral("ln C vs t; t, s; ln C; run 2, T = 9000: t = 30 s, C = "
                          "1,25000000000E-01; point with C = 0 not shown") +
               englishKeys;
    QTest::addRow("English 1/C beyond the doubles names the reading")
        << true << PlotView::ReciprocalConcentration << std::vector{RunBeyondDouble()}
        << QStringLiteral("1/C vs t; t, s; 1/C, l/mol; run 3, T = 9000; "
                          "point with C = 4,94065645841E-324 not shown") +
               englishKeys;
  }

  void plotDescription() {
    QFETCH(bool, english);
    QFETCH(PlotView, view);
    QFETCH(std::vector<kinetics::PlotSeries>, runs);
    QFETCH(QString, description);

    // Must come before the description is built and stay alive until it has been compared.
    const auto translation = In(english);
    QCOMPARE(PlotTexts::Description(kinetics::BuildPlot(view, runs), runs), description);
  }

  // Each attempt as the protocol lists it: the student's digits, the claimed
  // order, the verdict and the count.
  void attemptLine_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<kinetics::CheckAttempt>("attempt");
    QTest::addColumn<QString>("line");

    using kinetics::CheckKind;
    using kinetics::Order;
    // The fields in order: what is checked, the run, the second run (0 for k, which needs one
    // run), the claimed order, the number as typed, whether it was right and which attempt it was.
    const kinetics::CheckAttempt k{CheckKind::RateConstant, 2, 0, Order::First, "1,8e-3", true, 1};
    // The spaces around the number are typed ones: the line must drop them but keep the full stop
    // and all the digits.
    const kinetics::CheckAttempt kSecond{CheckKind::RateConstant, 2,     0, Order::Second,
                                         " 0.0018045 ",           false, 2};
    // An activation energy takes two runs, and they are named as given, 3 and then 1, not sorted.
    // The attempt holds an order too, but the line for E leaves it out.
    const kinetics::CheckAttempt e{
        CheckKind::ActivationEnergy, 3, 1, Order::First, "20000", false, 2};
    QTest::addRow("k right")
        << false << k
        << QStringLiteral("Проверка k, опыт 2: первый, k = 1,8e-3 — верно, попытка 1 из 3");
    QTest::addRow("k wrong, second order")
        << false << kSecond
        << QStringLiteral("Проверка k, опыт 2: второй, k = 0.0018045 — неверно, попытка 2 из 3");
    QTest::addRow("E of a pair in its order")
        << false << e
        << QStringLiteral("Проверка E, опыты 3 и 1: E = 20000 — неверно, попытка 2 из 3");
    QTest::addRow("English k right")
        << true << k
        << QStringLiteral("Check of k, run 2: first, k = 1,8e-3 — right, attempt 1 of 3");
    QTest::addRow("English k wrong, second order")
        << true << kSecond
        << QStringLiteral("Check of k, run 2: second, k = 0.0018045 — wrong, attempt 2 of 3");
    QTest::addRow("English E of a pair in its order")
        << true << e
        << QStringLiteral("Check of E, runs 3 and 1: E = 20000 — wrong, attempt 2 of 3");
  }

  void attemptLine() {
    QFETCH(bool, english);
    QFETCH(kinetics::CheckAttempt, attempt);
    QFETCH(QString, line);

    const auto translation = In(english);
    // The number as the student typed it, whatever the locale's separator.
    kinetics::SetLocaleDecimalSeparator(',');
    // QCOMPARE returns from the function when it fails, so the separator is put back by a guard
    // and not by a last statement. Otherwise one failed row would change the setting for the rows
    // after it.
    const auto restore = qScopeGuard([] { kinetics::SetLocaleDecimalSeparator('.'); });
    QCOMPARE(CheckTexts::AttemptLine(attempt), line);
  }

  // A verdict says right or wrong in either language, and a refusal that
  // costs nothing says nothing.
  void verdicts() {
    using kinetics::CheckKind;
    using kinetics::CheckOutcome;
    for (const bool english : {false, true}) {
      // Lives for one pass of the loop. It is gone when the loop ends, so the Russian checks below
      // the loop need no switching back.
      const auto translation = In(english);
      for (const CheckKind kind : {CheckKind::RateConstant, CheckKind::ActivationEnergy}) {
        // QString's comparison treats null and empty as equal, so an empty verdict passes as well
        // as a null one.
        QCOMPARE(CheckTexts::Verdict(kind, CheckOutcome::NotCheckable), QString());
        QCOMPARE(CheckTexts::Verdict(kind, CheckOutcome::AttemptsSpent), QString());
        const QString right = CheckTexts::Verdict(kind, CheckOutcome::Right);
        const QString wrong = CheckTexts::Verdict(kind, CheckOutcome::Wrong);
        // The colon and space belong to the expected start, so a bare "Right" without an
        // explanation after it would fail.
        QVERIFY(right.startsWith(english ? QStringLiteral("Right: ") : QStringLiteral("Верно: ")));
        QVERIFY(
            wrong.startsWith(english ? QStringLiteral("Wrong: ") : QStringLiteral("Неверно: ")));
        for (const QString& verdict : {right, wrong}) {
          // A verdict must not hint at which way the answer is off. The words of both languages
          // are looked for in each verdict, which also catches a hint left untranslated.
          for (const char* more : {"higher", "lower", "больше", "меньше"}) {
            QVERIFY2(!verdict.contains(QString::fromUtf8(more)), qPrintable(verdict));
          }
        }
      }
    }
    QCOMPARE(CheckTexts::Attempts(2), QStringLiteral("Осталось попыток: 2"));
    // With nothing left the text is a sentence of its own, not the counting line with a 0 in it.
    QCOMPARE(CheckTexts::Attempts(0), QStringLiteral("Попытки для этого опыта исчерпаны"));
    // The units' "c" is Latin, as on the readings table's "t,[c]".
    QCOMPARE(CheckTexts::RateConstantUnit(kinetics::Order::First), QStringLiteral("1/c"));
    // A second-order constant is also divided by a concentration, so litres and moles come into
    // its unit; the first-order one has time alone.
    QCOMPARE(CheckTexts::RateConstantUnit(kinetics::Order::Second), QStringLiteral("л/(моль·c)"));
    // From here to the end of the function the texts are English, so Russian checks have to stay
    // above this line.
    const EnglishTexts english;
    QCOMPARE(CheckTexts::Attempts(1), QStringLiteral("Attempts left: 1"));
    QCOMPARE(CheckTexts::RateConstantUnit(kinetics::Order::First), QStringLiteral("1/s"));
    QCOMPARE(CheckTexts::RateConstantUnit(kinetics::Order::Second), QStringLiteral("l/(mol·s)"));
    QCOMPARE(CheckTexts::ActivationEnergyUnit(), QStringLiteral("J/mol"));
  }

  // The clipboard's lines: the same numbers in either language, the hidden
  // order "random" in both.
  void runText() {
    // Filled in by hand, without a session, so the expected text depends on nothing but these
    // fields. The readings start at 15 s, which shows that the first column is the row's number
    // and not taken from the time.
    kinetics::RunEntry run;
    run.number = 2;
    run.temperatureText = "300,5";
    run.catalyst = kinetics::Catalyst::With;
    run.order = kinetics::Order::Random;
    // Time and C come first as numbers and then as texts. The lines print the texts, so the commas
    // appear though no separator is set here.
    run.readings = {{15, 0.9, "15", "9,00000000000E-01"}, {30, 0.8, "30", "8,00000000000E-01"}};
    // A run still going changes the reading count below, which adds a word after the number, but
    // leaves no mark in the run's copied text.
    run.ended = false;
    QCOMPARE(RunTexts::RunText(run),
             QStringLiteral("T, [°K]\t300,5\nКатализатор\tВведен катализатор\n"
                            "Порядок реакции\tслучайный\n\n№\tt,[c]\tC,[моль/л]\n"
                            "1\t15\t9,00000000000E-01\n2\t30\t8,00000000000E-01\n"));
    QCOMPARE(RunTexts::ReadingCount(run), QStringLiteral("2, идёт"));
    // The same run is now written in English without being built again. The headings, the catalyst
    // and order words and the unit of time change, while the tabs, the blank line and the numbers
    // stay.
    const EnglishTexts english;
    QCOMPARE(RunTexts::RunText(run),
             QStringLiteral("T, [°K]\t300,5\nCatalyst\tCatalyst added\n"
                            "Reaction order\trandom\n\nNo.\tt,[s]\tC,[mol/l]\n"
                            "1\t15\t9,00000000000E-01\n2\t30\t8,00000000000E-01\n"));
    QCOMPARE(RunTexts::ReadingCount(run), QStringLiteral("2, going"));
  }
};

KINETICS_TEST_MAIN(TextsTest)
#include "TextsTest.moc"
