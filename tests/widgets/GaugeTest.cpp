// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/Gauge.h"

#include <QAccessible>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include "PixelProbe.h"

namespace {

// 200 px inside the frame: the bar grows 2 px a percent. The text sits in the
// middle rows, far from row 2, where the bar is measured.
constexpr int GaugeWidth = 202;
constexpr int GaugeHeight = 40;
constexpr int BarRow = 2;

// Counts the black columns in BarRow, starting at x = 1 to skip the left frame. The right frame is
// black too, so the bound at GaugeWidth - 1 keeps it out of the count: for a full bar x stops at
// 201 and the result is 200. At 50% columns 1 to 100 are black, x stops at 101 and the result is
// 100.
int barWidth(const QImage& image) {
  int x = 1;
  while (x < GaugeWidth - 1 && image.pixelColor(x, BarRow) == Qt::black) {
    ++x;
  }
  return x - 1;
}

// Counts the paint events of the object it is installed on. The filter returns false, so the event
// still reaches the widget and painting goes on as usual.
class PaintCounter : public QObject {
public:
  int paints = 0;

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++paints;
    }
    return false;
  }
};

} // namespace

class GaugeTest : public QObject {
  Q_OBJECT

private slots:
  void percentDone_data();
  void percentDone();
  void newBoundBeyondTheOtherMovesIt();
  void barFollowsThePercent_data();
  void barFollowsThePercent();
  void repaintsOnlyWhenThePercentChanges();
  void textIsCentredAndReadsOnBothParts_data();
  void textIsCentredAndReadsOnBothParts();
  void textLiesWhereCentredDrawTextPutsIt();
  void accessibleProgressBar();
};

void GaugeTest::percentDone_data() {
  QTest::addColumn<int>("minValue");
  QTest::addColumn<int>("maxValue");
  QTest::addColumn<int>("set");
  QTest::addColumn<int>("progress");
  QTest::addColumn<int>("percent");

  // addRow formats the row name as printf does, so a percent sign has to be doubled.
  QTest::addRow("start of the range is 0%%") << 0 << 300 << 0 << 0 << 0;
  // 2 · 100 / 300 is 0.67, and the fraction is dropped, not rounded up to 1.
  QTest::addRow("2 of 300 drops the remainder to 0%%") << 0 << 300 << 2 << 2 << 0;
  QTest::addRow("3 of 300 is 1%%") << 0 << 300 << 3 << 3 << 1;
  QTest::addRow("half the range is 50%%") << 0 << 300 << 150 << 150 << 50;
  QTest::addRow("299 of 300 drops the remainder to 99%%") << 0 << 300 << 299 << 299 << 99;
  QTest::addRow("end of the range is 100%%") << 0 << 300 << 300 << 300 << 100;
  QTest::addRow("below the range clamps to min") << 0 << 300 << -5 << 0 << 0;
  QTest::addRow("above the range clamps to max") << 0 << 300 << 400 << 300 << 100;
  QTest::addRow("counts from min, not from 0") << 100 << 200 << 150 << 150 << 50;
  // −125 lies 75 above the minimum in a span of 100, hence 75%.
  QTest::addRow("negative range") << -200 << -100 << -125 << -125 << 75;
  // With min equal to max the span is zero and the percentage cannot be a quotient; 0 is the
  // agreed answer. The progress of 50 is still clamped to the only value left, 10.
  QTest::addRow("empty range is 0%%") << 10 << 10 << 50 << 10 << 0;
  // The span here is 2^32 − 1, which an int cannot hold even before it is multiplied by 100.
  QTest::addRow("widest range does not overflow")
      << INT_MIN << INT_MAX << INT_MAX << INT_MAX << 100;
}

void GaugeTest::percentDone() {
  QFETCH(int, minValue);
  QFETCH(int, maxValue);
  QFETCH(int, set);
  Gauge gauge;
  // A setter may drag the other bound along. As min never exceeds max in the rows, the second call
  // leaves the bound set first where it is: for −200 to −100, the maximum may pull the minimum to
  // −100, and then the minimum moves on to −200 alone.
  gauge.setMaxValue(maxValue);
  gauge.setMinValue(minValue);

  // Set after both bounds, so that the value is clamped to the final range and not to a passing
  // one.
  gauge.setProgress(set);

  QFETCH(int, progress);
  QFETCH(int, percent);
  QCOMPARE(gauge.progress(), progress);
  QCOMPARE(gauge.percentDone(), percent);
}

void GaugeTest::newBoundBeyondTheOtherMovesIt() {
  Gauge gauge;
  gauge.setProgress(50);

  // The new minimum lies above the maximum and the progress, so both are pulled up to it and the
  // range shrinks to the single value 200.
  gauge.setMinValue(200);
  QCOMPARE(gauge.maxValue(), 200);
  QCOMPARE(gauge.progress(), 200);

  // The same from the other side: the maximum drops below the minimum, and minimum and progress
  // follow it down.
  gauge.setMaxValue(-10);
  QCOMPARE(gauge.minValue(), -10);
  QCOMPARE(gauge.progress(), -10);
}

// The width follows the whole percent, not the raw progress: 299 of 300 is 99%, so 198 px, though
// the exact share would be over 199 px.
void GaugeTest::barFollowsThePercent_data() {
  QTest::addColumn<int>("progress");
  QTest::addColumn<int>("barWidth");

  QTest::addRow("no bar before the first percent") << 2 << 0;
  QTest::addRow("1%% at step 3") << 3 << 2;
  QTest::addRow("still 1%% two steps later") << 5 << 2;
  QTest::addRow("2%% at step 6") << 6 << 4;
  QTest::addRow("99%% one step short of the end") << 299 << 198;
  QTest::addRow("full at the end") << 300 << 200;
}

void GaugeTest::barFollowsThePercent() {
  Gauge gauge;
  gauge.resize(GaugeWidth, GaugeHeight);
  gauge.setMaxValue(300);
  QFETCH(int, progress);

  gauge.setProgress(progress);

  const QImage image = shot(gauge);
  QTEST(barWidth(image), "barWidth");
  // barWidth never looks at columns 0 and 201, so the frame is checked here on its own.
  QCOMPARE(image.pixelColor(0, BarRow), QColor(Qt::black)); // the frame
  QCOMPARE(image.pixelColor(GaugeWidth - 1, BarRow), QColor(Qt::black));
}

void GaugeTest::repaintsOnlyWhenThePercentChanges() {
  Gauge gauge;
  gauge.resize(GaugeWidth, GaugeHeight);
  gauge.setMaxValue(300);
  gauge.setProgress(3);
  gauge.show();
  // The first paints come with the window's exposure. They must be over before the counter is
  // installed, or they would be counted as repaints.
  QVERIFY(QTest::qWaitForWindowExposed(&gauge));
  QCoreApplication::processEvents();
  PaintCounter counter;
  gauge.installEventFilter(&counter);
  QSignalSpy progressChanged(&gauge, &Gauge::progressChanged);

  // 500 / 300 is still 1, so nothing on the screen would differ. The value itself went from 3 to
  // 5, so the signal is due even without a paint.
  gauge.setProgress(5); // still 1%
  QCoreApplication::processEvents();
  QCOMPARE(counter.paints, 0);
  QCOMPARE(progressChanged.count(), 1);

  gauge.setProgress(6); // 2%
  // The paint may arrive through the event loop some time after setProgress returns, so the
  // comparison is retried until it holds or times out.
  QTRY_COMPARE(counter.paints, 1);
  QCOMPARE(progressChanged.count(), 2);
  QCOMPARE(progressChanged.last().at(0).toInt(), 6);
}

// The gauge keeps its default range here, in which progress and percent are the same number. At 50
// the bar ends in the middle of the widget, just where the centred text stands.
void GaugeTest::textIsCentredAndReadsOnBothParts_data() {
  QTest::addColumn<int>("progress");
  QTest::addColumn<bool>("textOnBar");
  QTest::addColumn<bool>("textOnWhite");

  QTest::addRow("0%%: dark text on white") << 0 << false << true;
  QTest::addRow("50%%: text across the end of the bar") << 50 << true << true;
  QTest::addRow("100%%: light text on the bar") << 100 << true << false;
}

void GaugeTest::textIsCentredAndReadsOnBothParts() {
  Gauge gauge;
  gauge.resize(GaugeWidth, GaugeHeight);
  QFETCH(int, progress);
  gauge.setProgress(progress);

  const QImage image = shot(gauge);
  const int barEnd = 1 + barWidth(image);
  // Both areas leave out the frame, whose black would count as ink on white. At 0% the bar area
  // has no width and at 100% the white one has none, so inkBounds finds nothing there.
  const QRect bar(1, 1, barEnd - 1, GaugeHeight - 2);
  const QRect white(barEnd, 1, GaugeWidth - 1 - barEnd, GaugeHeight - 2);
  const QRect textOnBar = inkBounds(image, bar, Qt::black);
  const QRect textOnWhite = inkBounds(image, white, Qt::white);

  QTEST(!textOnBar.isEmpty(), "textOnBar");
  QTEST(!textOnWhite.isEmpty(), "textOnWhite");
  // Glyph bearings and the font's descent allow a pixel or two.
  const QPointF textCentre = QRectF(textOnBar | textOnWhite).center();
  // The centre is taken from both parts of the text together; an empty part does not change the
  // union.
  QVERIFY2(qAbs(textCentre.x() - GaugeWidth / 2.0) <= 2,
           qPrintable(QString::number(textCentre.x())));
  QVERIFY2(qAbs(textCentre.y() - GaugeHeight / 2.0) <= 3,
           qPrintable(QString::number(textCentre.y())));
}

// The text is laid out once per paint for both its colours; it must land on
// the very pixels that QPainter's centred drawText gives, at every percent.
void GaugeTest::textLiesWhereCentredDrawTextPutsIt() {
  Gauge gauge;
  gauge.resize(GaugeWidth, 17);
  for (int percent = 0; percent <= 100; ++percent) {
    gauge.setProgress(percent);
    QImage expected(gauge.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&expected);
    const QRect inside = gauge.rect().adjusted(1, 1, -1, -1);
    painter.fillRect(gauge.rect(), Qt::black);
    painter.fillRect(inside, Qt::white);
    // Integer division as for the bar's width: the inside is 200 px wide, so 37% gives 74 px.
    const QRect bar(inside.topLeft(), QSize(inside.width() * percent / 100, inside.height()));
    painter.fillRect(bar, Qt::black);
    painter.setFont(gauge.font());
    // The whole text is drawn twice in the same rectangle, each time clipped to one part. A glyph
    // cut by the bar's end therefore changes colour at that column without moving.
    for (const auto& [part, colour] :
         {std::pair{inside.adjusted(bar.width(), 0, 0, 0), QColor(Qt::black)},
          {bar, QColor(Qt::white)}}) {
      painter.setClipRect(part);
      painter.setPen(colour);
      painter.drawText(gauge.rect(), Qt::AlignCenter, QStringLiteral("%1%").arg(percent));
    }
    painter.end();
    // QImage compares formats as well as pixels, so this one has the format of the expected image.
    QImage shown(gauge.size(), QImage::Format_ARGB32_Premultiplied);
    gauge.render(&shown);
    QVERIFY2(shown == expected, qPrintable(QStringLiteral("%1%").arg(percent)));
  }
}

void GaugeTest::accessibleProgressBar() {
  Gauge gauge;
  gauge.setAccessibleName(QStringLiteral("gauge"));
  gauge.setMaxValue(300);
  gauge.setProgress(150);
  QCOMPARE(gauge.focusPolicy(), Qt::TabFocus);

  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&gauge);
  QVERIFY(accessible);
  QCOMPARE(accessible->role(), QAccessible::ProgressBar);
  QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("gauge"));
  // The spoken text takes the place of the accessible name, and the interface obtained earlier
  // already reports it.
  gauge.setSpokenText(QStringLiteral("150 s"));
  QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("150 s"));

  // A screen reader turns any value into "N percent".
  QVERIFY(!accessible->valueInterface());
  for (const QAccessible::Text text :
       {QAccessible::Name, QAccessible::Value, QAccessible::Description}) {
    QVERIFY2(!accessible->text(text).contains(u'%'), qPrintable(accessible->text(text)));
  }
}

QTEST_MAIN(GaugeTest)
#include "GaugeTest.moc"
