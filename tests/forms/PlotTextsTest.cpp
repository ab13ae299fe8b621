// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

#include "forms/FormsTest.h"
#include "forms/Translation.h"
#include "forms/widgets/PlotTexts.h"

using kinetics::PlotView;

// Lets the enum travel through addColumn() and QFETCH. The macro specialises a Qt template, so it
// stands outside any namespace and before the first use.
Q_DECLARE_METATYPE(kinetics::PlotView)

namespace {

// The concentration halves every 60 s from 1, so each view has a finite value at every reading, t
// = 0 included.
kinetics::PlotSeries FirstRun() {
  return {1,
          "300,5",
          {{0, 1.0, "1,00000000000E+00"},
           {60, 0.5, "5,00000000000E-01"},
           {120, 0.25, "2,50000000000E-01"}}};
}

// The second reading can be drawn as C only; the first keeps the other views from being empty.
kinetics::PlotSeries RunWithZero() {
  return {2, "9000", {{30, 0.125, "1,25000000000E-01"}, {90, 0.0, "0,00000000000E+00"}}};
}

// A point no view but C's can draw, other than C = 0.
kinetics::PlotSeries RunBeyondDouble() {
  // The smallest positive double. Its reciprocal, about 2E+323, is past the largest double, about
  // 1.8E+308, so 1/C has no finite value although C is not 0.
  return {3, "9000", {{60, 4.9406564584124654e-324, "4,94065645841E-324"}}};
}

} // namespace

// The plot's words in both languages, from the values the core answers.
class PlotTextsTest : public QObject {
  Q_OBJECT

private slots:
  void description_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<PlotView>("view");
    QTest::addColumn<std::vector<kinetics::PlotSeries>>("runs");
    QTest::addColumn<QString>("description");

    const std::vector<kinetics::PlotSeries> both{FirstRun(), RunWithZero()};
    QTest::addRow("C of two runs")
        << false << PlotView::Concentration << both
        << QStringLiteral("C от t; t, c; C, моль/л; "
                          "опыт 1, T = 300,5: t = 0 c, C = 1,00000000000E+00; t = 60 c, C = "
                          "5,00000000000E-01; t = 120 c, C = 2,50000000000E-01; "
                          "опыт 2, T = 9000: t = 30 c, C = 1,25000000000E-01; t = 90 c, C = "
                          "0,00000000000E+00");
    QTest::addRow("ln C leaves the zero out")
        << false << PlotView::LogConcentration << std::vector{RunWithZero()}
        << QStringLiteral("ln C от t; t, c; ln C; опыт 2, T = 9000: t = 30 c, C = "
                          "1,25000000000E-01; точка с C = 0 не показана");
    // With its only reading left out, the run keeps its heading but lists no points, and the note
    // quotes the reading's own text instead of "C = 0".
    QTest::addRow("1/C beyond the doubles names the reading")
        << false << PlotView::ReciprocalConcentration << std::vector{RunBeyondDouble()}
        << QStringLiteral("1/C от t; t, c; 1/C, л/моль; опыт 3, T = 9000; "
                          "точка с C = 4,94065645841E-324 не показана");
    // Only the words change with the language: the readings' texts are quoted as they are, so the
    // decimal comma stays in English.
    QTest::addRow("English C of two runs")
        << true << PlotView::Concentration << both
        << QStringLiteral("C vs t; t, s; C, mol/l; "
                          "run 1, T = 300,5: t = 0 s, C = 1,00000000000E+00; t = 60 s, C = "
                          "5,00000000000E-01; t = 120 s, C = 2,50000000000E-01; "
                          "run 2, T = 9000: t = 30 s, C = 1,25000000000E-01; t = 90 s, C = "
                          "0,00000000000E+00");
    QTest::addRow("English ln C leaves the zero out")
        << true << PlotView::LogConcentration << std::vector{RunWithZero()}
        << QStringLiteral("ln C vs t; t, s; ln C; run 2, T = 9000: t = 30 s, C = "
                          "1,25000000000E-01; point with C = 0 not shown");
    QTest::addRow("English 1/C beyond the doubles names the reading")
        << true << PlotView::ReciprocalConcentration << std::vector{RunBeyondDouble()}
        << QStringLiteral("1/C vs t; t, s; 1/C, l/mol; run 3, T = 9000; "
                          "point with C = 4,94065645841E-324 not shown");
  }

  void description() {
    QFETCH(bool, english);
    QFETCH(PlotView, view);
    QFETCH(std::vector<kinetics::PlotSeries>, runs);
    QFETCH(QString, description);

    // Declared outside the if so that the translation lasts until the comparison is done, and ends
    // with the row. Russian rows leave it empty.
    std::optional<EnglishTexts> translation;
    if (english) {
      translation.emplace();
    }
    // The same runs go in twice: BuildPlot works out what the view can show, and Description also
    // needs the runs themselves for their texts.
    QCOMPARE(PlotTexts::Description(kinetics::BuildPlot(view, runs), runs), description);
  }
};

KINETICS_TEST_MAIN(PlotTextsTest)
#include "PlotTextsTest.moc"
