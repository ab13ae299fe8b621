// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>

#include <vector>

#include "experiment/NumberText.h"
#include "experiment/ToneSweep.h"
#include "modules/SoundOutput.h"
#include "widgets/Announcer.h"
#include "widgets/PlotWidget.h"

namespace {

// The first run ends with a reading of C = 0, which ln C and 1/C leave out.
std::vector<kinetics::PlotSeries> TwoRuns() {
  // The views therefore count differently: the first run has 3 points in C but 2 in ln C and 1/C,
  // while the second has 2 in each.
  return {{1, "300", {{10, 0.5, "0,5"}, {20, 0.25, "0,25"}, {30, 0.0, "0"}}},
          {2, "350", {{5, 0.8, "0,8"}, {15, 0.4, "0,4"}}}};
}

// A device that plays nothing but keeps what it was given.
class FakeSound : public SoundOutput {
public:
  // Samples and rate are kept only if the device is set to accept them, but each attempt adds to
  // plays, a refused one included. A test can so tell a second attempt from a sweep that is merely
  // still playing.
  Outcome play(const std::vector<float>& samples, int sampleRate) override {
    if (answer == Outcome::Playing) {
      played = samples;
      rate = sampleRate;
      isPlaying = true;
    }
    ++plays;
    return answer;
  }
  void stop() override { isPlaying = false; }
  bool playing() const override { return isPlaying; }

  // Set by a test before the key is pressed to choose how the device answers.
  Outcome answer = Outcome::Playing;
  std::vector<float> played;
  int rate = 0;
  int plays = 0;
  bool isPlaying = false;
};

} // namespace

// Needed for the enums to travel through addColumn and QFETCH, which store values as QVariant.
Q_DECLARE_METATYPE(kinetics::PlotView)
Q_DECLARE_METATYPE(SoundOutput::Outcome)

class PlotStepsTest : public QObject {
  Q_OBJECT

private slots:
  // QtTest calls init before and cleanup after each data row. The separator is shared by the whole
  // program, so it is set to the comma the expected texts use and put back afterwards.
  void init() { kinetics::SetLocaleDecimalSeparator(','); }
  void cleanup() { kinetics::SetLocaleDecimalSeparator('.'); }

  // Keys and texts pair up one to one: each text is what the announcer holds right after its key.
  void eachStepIsSpoken_data() {
    using kinetics::PlotView;
    QTest::addColumn<PlotView>("view");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QStringList>("spoken");
    // The fourth Right has nowhere to go: the focus stays on point 3 and does not wrap round to
    // the first.
    QTest::addRow("c through a run, to its end and back")
        << PlotView::Concentration
        << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Home}
        << QStringList{
               "Точка 1 из 3, опыт 1: t = 10 c, C = 0,5",
               "Точка 2 из 3, опыт 1: t = 20 c, C = 0,25", "Точка 3 из 3, опыт 1: t = 30 c, C = 0",
               "Точка 3 из 3, опыт 1: t = 30 c, C = 0", "Точка 1 из 3, опыт 1: t = 10 c, C = 0,5"};
    // ln 0.5 = −0.693 and ln 0.25 = −1.386, given to three significant digits. The note on the
    // hidden point comes with the first arrival at the run's last shown point; the later visits,
    // by Right and by End, go without it.
    QTest::addRow("ln c tells the left-out point once")
        << PlotView::LogConcentration
        << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_End}
        << QStringList{"Точка 1 из 2, опыт 1: t = 10 c, ln C = −0,693",
                       "Точка 2 из 2, опыт 1: t = 20 c, ln C = −1,39; точка с C = 0 не показана",
                       "Точка 2 из 2, опыт 1: t = 20 c, ln C = −1,39",
                       "Точка 1 из 2, опыт 1: t = 10 c, ln C = −0,693",
                       "Точка 2 из 2, опыт 1: t = 20 c, ln C = −1,39"};
    // Down keeps the position in the run, from point 2 of run 1 to point 2 of run 2, where 1 / 0.4
    // = 2.5. A second Down stays on the last run, and the way back to run 1 does not repeat the
    // note.
    QTest::addRow("1/c across two runs keeps the place")
        << PlotView::ReciprocalConcentration
        << QList<int>{Qt::Key_End, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Left}
        << QStringList{"Точка 2 из 2, опыт 1: t = 20 c, 1/C = 4; точка с C = 0 не показана",
                       "Точка 2 из 2, опыт 2: t = 15 c, 1/C = 2,5",
                       "Точка 2 из 2, опыт 2: t = 15 c, 1/C = 2,5",
                       "Точка 2 из 2, опыт 1: t = 20 c, 1/C = 4",
                       "Точка 1 из 2, опыт 1: t = 10 c, 1/C = 2"};
    // With no point focused yet, Left enters at the run's last point, as Right enters at its
    // first.
    QTest::addRow("first step back starts at the end")
        << PlotView::Concentration << QList<int>{Qt::Key_Left}
        << QStringList{"Точка 3 из 3, опыт 1: t = 30 c, C = 0"};
  }
  void eachStepIsSpoken() {
    QFETCH(kinetics::PlotView, view);
    QFETCH(QList<int>, keys);
    QFETCH(QStringList, spoken);
    // A new plot for each row, since both the focus and the note already given would carry over.
    PlotWidget plot;
    plot.setSeries(TwoRuns());
    plot.setView(view);
    QStringList heard;
    for (const int key : keys) {
      QTest::keyClick(&plot, static_cast<Qt::Key>(key));
      heard << plot.announcer().news();
    }
    QCOMPARE(heard, spoken);
  }

  // A view change is followed by Left, which shows where the focus was. Had it been lost, Left
  // would enter at a run's end and name point 2 instead of point 1.
  void viewChangeKeepsThePoint() {
    PlotWidget plot;
    plot.setSeries(TwoRuns());
    QTest::keyClick(&plot, Qt::Key_Right);
    QTest::keyClick(&plot, Qt::Key_Down);
    // Now on the second point of run 2, t = 15. It exists in ln C too, so Left leads to t = 5,
    // where ln 0.8 = −0.223.
    QTest::keyClick(&plot, Qt::Key_Right);
    plot.setView(kinetics::PlotView::LogConcentration);
    QTest::keyClick(&plot, Qt::Key_Left);
    QCOMPARE(plot.announcer().news(),
             QStringLiteral("Точка 1 из 2, опыт 2: t = 5 c, ln C = −0,223"));

    // The last point of C, left out of 1/C: the point before it is the one kept.
    QTest::keyClick(&plot, Qt::Key_Up);
    plot.setView(kinetics::PlotView::Concentration);
    // End goes to t = 30 with C = 0. 1/C has no such point, so the focus falls back to t = 20 and
    // Left leads to t = 10, where 1 / 0.5 = 2.
    QTest::keyClick(&plot, Qt::Key_End);
    plot.setView(kinetics::PlotView::ReciprocalConcentration);
    QTest::keyClick(&plot, Qt::Key_Left);
    QCOMPARE(plot.announcer().news(), QStringLiteral("Точка 1 из 2, опыт 1: t = 10 c, 1/C = 2"));
  }

  void focusedPointIsMarked() {
    PlotWidget plot;
    plot.resize(420, 300);
    plot.setSeries(TwoRuns());
    const QImage before = plot.grab().toImage();
    QTest::keyClick(&plot, Qt::Key_Right);
    const QImage after = plot.grab().toImage();
    // The mark changes the picture, and only around the first run's first point.
    QRect changed;
    for (int y = 0; y < before.height(); ++y) {
      for (int x = 0; x < before.width(); ++x) {
        if (before.pixel(x, y) != after.pixel(x, y)) {
          // Grows to enclose each differing pixel, so one stray change on the right half is enough
          // to fail the check below.
          changed |= QRect(x, y, 1, 1);
        }
      }
    }
    QVERIFY(!changed.isEmpty());
    // The guides run to the left and bottom axes from the point, which is
    // left of the middle and above the bottom: nothing right of it changes.
    QVERIFY2(changed.right() < plot.width() / 2, qPrintable(QString::number(changed.right())));
  }

  void pPlaysTheFocusedRunAndStops() {
    // Declared before the plot and so destroyed after it; the plot holds a pointer to it.
    FakeSound sound;
    PlotWidget plot;
    plot.setSoundOutput(&sound);
    plot.setSeries(TwoRuns());
    plot.setView(kinetics::PlotView::LogConcentration);
    QTest::keyClick(&plot, Qt::Key_Right);
    QTest::keyClick(&plot, Qt::Key_Down);
    // Kept to show that a sweep that starts well says nothing and leaves the last announcement in
    // place.
    const QString spoken = plot.announcer().news();
    QTest::keyClick(&plot, Qt::Key_P);
    QCOMPARE(sound.plays, 1);
    QVERIFY(sound.isPlaying);
    const std::vector<kinetics::Tone> tones =
        kinetics::PlanTones(kinetics::PlotView::LogConcentration, TwoRuns()[1]);
    QCOMPARE(sound.played, kinetics::RenderTones(tones, sound.rate));
    QCOMPARE(plot.announcer().news(), spoken);

    // The same key stops a sweep that is playing. The count stays at 1, so it was not stopped and
    // started over.
    QTest::keyClick(&plot, Qt::Key_P);
    QVERIFY(!sound.isPlaying);
    QCOMPARE(sound.plays, 1);

    // Starts a sweep without the keyboard, for Escape to stop.
    plot.toggleSweep();
    QVERIFY(sound.isPlaying);
    QTest::keyClick(&plot, Qt::Key_Escape);
    QVERIFY(!sound.isPlaying);
  }

  // Each way a device can fail has a reason of its own, and the listener must hear the right one.
  void noDeviceIsSaidOnce_data() {
    QTest::addColumn<SoundOutput::Outcome>("outcome");
    QTest::addColumn<QString>("spoken");
    QTest::addRow("no device") << SoundOutput::Outcome::NoDevice
                               << "Звук недоступен: нет устройства вывода звука";
    QTest::addRow("device refused") << SoundOutput::Outcome::DeviceRefused
                                    << "Звук недоступен: устройство вывода звука не открылось";
  }
  void noDeviceIsSaidOnce() {
    QFETCH(SoundOutput::Outcome, outcome);
    QFETCH(QString, spoken);
    FakeSound sound;
    sound.answer = outcome;
    PlotWidget plot;
    plot.setSoundOutput(&sound);
    plot.setSeries(TwoRuns());
    QTest::keyClick(&plot, Qt::Key_P);
    QCOMPARE(plot.announcer().news(), spoken);
    // The next step speaks only of its point; the reason is not carried along.
    QTest::keyClick(&plot, Qt::Key_Right);
    QCOMPARE(plot.announcer().news(), QStringLiteral("Точка 1 из 3, опыт 1: t = 10 c, C = 0,5"));
  }
};

QTEST_MAIN(PlotStepsTest)
#include "PlotStepsTest.moc"
