// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/PlotWidget.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QtTest>

#include "PixelProbe.h"
#include "widgets/PlotTexts.h"

namespace {

const QColor FirstRunInk(0, 0, 170);

// Two runs whose markers stand apart: the first a filled circle, the second
// a hollow square.
std::vector<kinetics::PlotSeries> TwoRuns() {
  return {{1, "300", {{0, 1.0, "1"}, {100, 0.5, "0.5"}, {250, 0.2, "0.2"}}},
          {2, "350", {{50, 0.8, "0.8"}, {200, 0.3, "0.3"}}}};
}

struct Painted {
  QImage image;
  QRectF frame;
  kinetics::Plot plot;
  int line = 0; // the font's line height on the image
};

// The plot painted on white at `dotsPerInch`, with the frame its painter used.
Painted Paint(QSize size, int dotsPerInch, kinetics::PlotView view) {
  Painted painted{QImage(size, QImage::Format_RGB32), {}, kinetics::BuildPlot(view, TwoRuns())};
  painted.image.setDotsPerMeterX(qRound(dotsPerInch / 0.0254));
  painted.image.setDotsPerMeterY(qRound(dotsPerInch / 0.0254));
  painted.image.fill(Qt::white);
  QPainter painter(&painted.image);
  painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
  painted.line = qCeil(QFontMetricsF(painter.font(), painter.device()).height());
  const QRectF area(painted.image.rect());
  painted.frame = PlotFrame(painter, area, painted.plot, TwoRuns());
  PaintPlot(painter, area, painted.plot, TwoRuns());
  return painted;
}

QPoint At(const Painted& painted, kinetics::PlotCoordinate data) {
  const QRectF& f = painted.frame;
  const kinetics::PlotCoordinate pixel =
      kinetics::ToPixels(painted.plot, {f.left(), f.top(), f.width(), f.height()}, data);
  return QPointF(pixel.x, pixel.y).toPoint();
}

} // namespace

class PlotWidgetTest : public QObject {
  Q_OBJECT

private slots:
  void markersSitWhereTheTransformPutsThem_data() {
    QTest::addColumn<int>("dotsPerInch");
    QTest::addColumn<QSize>("size");
    QTest::addRow("screen") << 96 << QSize(420, 300);
    QTest::addRow("printer page") << 600 << QSize(2600, 1900);
  }
  void markersSitWhereTheTransformPutsThem() {
    QFETCH(int, dotsPerInch);
    QFETCH(QSize, size);
    const Painted painted = Paint(size, dotsPerInch, kinetics::PlotView::Concentration);
    QVERIFY(painted.frame.width() > size.width() / 2);
    QVERIFY(painted.frame.height() > size.height() / 2);

    // The first run's ink inside the frame is its markers and nothing else.
    QRect expected;
    // A marker is smaller than a line of text, however fine the device.
    const int radius = painted.line / 2;
    for (const kinetics::PlotCoordinate& point : painted.plot.points[0]) {
      const QPoint centre = At(painted, point);
      QCOMPARE(painted.image.pixelColor(centre), FirstRunInk);
      // ... and grows with the font, so it reads as well on paper.
      QCOMPARE(painted.image.pixelColor(centre + QPoint(painted.line / 5, 0)), FirstRunInk);
      expected |= QRect(centre, centre);
    }
    const QRect frame = painted.frame.toRect().adjusted(1, 1, -1, -1);
    const QRect ink =
        colorBounds(painted.image.copy(frame), FirstRunInk).translated(frame.topLeft());
    QVERIFY(ink.contains(expected));
    QVERIFY2(expected.adjusted(-radius, -radius, radius, radius).contains(ink),
             qPrintable(QStringLiteral("ink %1,%2 %3x%4")
                            .arg(ink.x())
                            .arg(ink.y())
                            .arg(ink.width())
                            .arg(ink.height())));
  }

  void runsStayApartInGrey() {
    const Painted painted = Paint(QSize(420, 300), 96, kinetics::PlotView::Concentration);
    const QImage grey = painted.image.convertToFormat(QImage::Format_Grayscale8);
    const auto lightness = [&](kinetics::PlotCoordinate point) {
      return grey.pixelColor(At(painted, point)).lightness();
    };
    // The first run's markers are solid, the second's hollow.
    QVERIFY(lightness(painted.plot.points[0][1]) < 60);
    QCOMPARE(lightness(painted.plot.points[1][0]), 255);
  }

  void widgetFollowsItsViewAndTellsItAll() {
    PlotWidget plot;
    plot.resize(420, 300);
    plot.setSeries(TwoRuns());
    QCOMPARE(plot.view(), kinetics::PlotView::Concentration);
    plot.setView(kinetics::PlotView::ReciprocalConcentration);
    QCOMPARE(plot.plot().view, kinetics::PlotView::ReciprocalConcentration);
    QCOMPARE(plot.accessibleDescription(), PlotTexts::Description(plot.plot(), TwoRuns()));
    QVERIFY(plot.accessibleDescription().startsWith(QStringLiteral("1/C от t; t, c; 1/C, л/моль")));

    // What the widget shows is what RenderPlot copies, inside its border.
    const QImage shown = shot(plot);
    const QImage rendered =
        RenderPlot(plot.size() - QSize(2, 2), plot.font(), plot.plot(), plot.series());
    QCOMPARE(
        shown.copy(1, 1, rendered.width(), rendered.height()).convertToFormat(QImage::Format_RGB32),
        rendered);
  }
};

QTEST_MAIN(PlotWidgetTest)
#include "PlotWidgetTest.moc"
