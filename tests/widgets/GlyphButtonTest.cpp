// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/GlyphButton.h"

#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include "PixelProbe.h"

namespace {

constexpr int GlyphSize = 16;
constexpr int ButtonWidth = 200;
constexpr int ButtonHeight = 40;

struct GlyphImage {
  QColor key;  // fills the image, bottom-left pixel included
  QColor body; // a square in the middle
};

// Square images side by side, each a body on its own key colour.
QPixmap glyphStrip(const QList<GlyphImage>& images) {
  // Two images give a strip of 32 by 16 pixels.
  QImage strip(GlyphSize * int(images.size()), GlyphSize, QImage::Format_RGB32);
  QPainter painter(&strip);
  for (int i = 0; i < images.size(); ++i) {
    painter.fillRect(i * GlyphSize, 0, GlyphSize, GlyphSize, images.at(i).key);
    // The body covers pixels 4 to 11 each way, which leaves a border of the key colour around it
    // and puts the body under the image's centre.
    painter.fillRect(i * GlyphSize + 4, 4, 8, 8, images.at(i).body);
  }
  return QPixmap::fromImage(strip);
}

// The whole image but its bottom row in one colour, the bottom row in the key.
QPixmap solidGlyph(const QColor& color) {
  // The button takes the bottom-left pixel's colour as transparent. Were that row painted too, the
  // key would equal the colour and the whole glyph would vanish. What shows is 16 by 15 pixels.
  QImage image(GlyphSize, GlyphSize, QImage::Format_RGB32);
  image.fill(Qt::green);
  QPainter(&image).fillRect(0, 0, GlyphSize, GlyphSize - 1, color);
  return QPixmap::fromImage(image);
}

// Dark enough to be caption ink rather than the panel's gradient.
QRect captionInk(const QImage& image, const QRect& area) {
  QRect bounds;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      // Pure red has a grey value of 87 and passes as ink too, so a caller has to keep a red glyph
      // out of the area.
      if (qGray(image.pixel(x, y)) < 100) {
        bounds |= QRect(x, y, 1, 1);
      }
    }
  }
  return bounds;
}

// The button less 4 px on each side, which keeps its dark edges from being taken for caption ink.
QRect panelInside() { return QRect(4, 4, ButtonWidth - 8, ButtonHeight - 8); }

} // namespace

class GlyphButtonTest : public QObject {
  Q_OBJECT

private slots:
  void glyphImageFollowsTheEnabledState_data();
  void glyphImageFollowsTheEnabledState();
  void glyphAndCaptionAreCentredTogether_data();
  void glyphAndCaptionAreCentredTogether();
  void disabledCaptionIsEmbossed();
  void captionRightToLeftChangesOnlyTheCaption_data();
  void captionRightToLeftChangesOnlyTheCaption();
  void clicksAsAPushButton();
};

void GlyphButtonTest::glyphImageFollowsTheEnabledState_data() {
  QTest::addColumn<QPixmap>("strip");
  QTest::addColumn<int>("numGlyphs");
  QTest::addColumn<bool>("enabled");
  QTest::addColumn<QColor>("shown");
  QTest::addColumn<QList<QColor>>("hidden");

  // Each image's key is the other one's body: only the right image's own key
  // turns transparent.
  const QPixmap pair = glyphStrip({{Qt::green, Qt::yellow}, {Qt::yellow, Qt::green}});
  // For the disabled single image: neither its key nor its body may show in the original colour.
  const QList<QColor> both{Qt::green, Qt::yellow};
  QTest::addRow("enabled shows the first image")
      << pair << 2 << true << QColor(Qt::yellow) << QList<QColor>{Qt::green};
  QTest::addRow("disabled shows the second image")
      << pair << 2 << false << QColor(Qt::green) << QList<QColor>{Qt::yellow};

  // Yellow turns a light grey.
  const QPixmap single = glyphStrip({{Qt::green, Qt::yellow}});
  // Halves the grey value and lifts it into the upper half of the scale: yellow has 215, so the
  // level is 128 + 107 = 235.
  const int level = 128 + qGray(QColor(Qt::yellow).rgb()) / 2;
  QTest::addRow("enabled shows the only image")
      << single << 1 << true << QColor(Qt::yellow) << QList<QColor>{Qt::green};
  QTest::addRow("disabled greys the only image")
      << single << 1 << false << QColor(level, level, level) << both;
}

void GlyphButtonTest::glyphImageFollowsTheEnabledState() {
  QFETCH(QPixmap, strip);
  QFETCH(int, numGlyphs);
  QFETCH(bool, enabled);
  GlyphButton button;
  button.resize(ButtonWidth, ButtonHeight);
  button.setGlyph(strip, numGlyphs);
  button.setEnabled(enabled);

  const QImage image = shot(button);

  // Without a caption the glyph alone is centred.
  const QRect glyph((ButtonWidth - GlyphSize) / 2, (ButtonHeight - GlyphSize) / 2, GlyphSize,
                    GlyphSize);
  QFETCH(QColor, shown);
  // The glyph stands at (92, 12), and its centre falls on the body, never on the key border.
  QCOMPARE(image.pixelColor(glyph.center()), shown);
  QFETCH(QList<QColor>, hidden);
  // The whole button is searched, so a key left opaque or a strip drawn in full is caught wherever
  // it lands.
  for (const QColor& color : hidden) {
    QVERIFY2(!hasColor(image, image.rect(), color), qPrintable(color.name()));
  }
}

void GlyphButtonTest::glyphAndCaptionAreCentredTogether_data() {
  QTest::addColumn<bool>("pressed");
  QTest::addColumn<QPoint>("shift");

  QTest::addRow("released") << false << QPoint(0, 0);
  QTest::addRow("pressed: one pixel right and down") << true << QPoint(1, 1);
}

// Glyph and caption are centred as one block. The pressed state moves the block by a pixel, so the
// shift is taken off before the middles are compared with the button's.
void GlyphButtonTest::glyphAndCaptionAreCentredTogether() {
  GlyphButton button(QStringLiteral("Пуск"));
  button.resize(ButtonWidth, ButtonHeight);
  button.setGlyph(solidGlyph(Qt::red));
  QFETCH(bool, pressed);
  // Sets the pressed look without a mouse event, so no click is involved.
  button.setDown(pressed);

  const QImage image = shot(button);

  const QRect red = colorBounds(image, Qt::red);
  QFETCH(QPoint, shift);
  // (40 − 16) / 2 puts the top at row 12, or 13 when pressed.
  QCOMPARE(red.top(), (ButtonHeight - GlyphSize) / 2 + shift.y());
  // One row short of the glyph's height, as the key row at the bottom is transparent.
  QCOMPARE(red.size(), QSize(GlyphSize, GlyphSize - 1));

  // panelInside begins at x = 4, so the 4 is taken off again to make the area begin in the column
  // right after the red.
  const QRect caption = captionInk(image, panelInside().adjusted(red.right() + 1 - 4, 0, 0, 0));
  QVERIFY(!caption.isEmpty());
  // Counts the columns between the two: red ending at 80 and ink starting at 85 leave 81 to 84, a
  // gap of 4.
  const int gap = caption.left() - red.right() - 1;
  QVERIFY2(gap >= 4 && gap <= 6,
           qPrintable(QString::number(gap))); // 4, and the first letter's bearing
  const double middle = QRectF(red | caption).center().x() - shift.x();
  QVERIFY2(qAbs(middle - ButtonWidth / 2.0) <= 2, qPrintable(QString::number(middle)));
  const double captionMiddle = QRectF(caption).center().y() - shift.y();
  QVERIFY2(qAbs(captionMiddle - ButtonHeight / 2.0) <= 3,
           qPrintable(QString::number(captionMiddle)));
}

void GlyphButtonTest::disabledCaptionIsEmbossed() {
  GlyphButton button(QStringLiteral("\u2588")); // a full block: solid ink, plain edges
  button.resize(ButtonWidth, ButtonHeight);
  QPalette palette = button.palette();
  // Two unusual colours, so that an exact match in the picture can only come from the palette's
  // Light and Dark roles.
  const QColor light(255, 255, 240);
  const QColor dark(90, 90, 120);
  palette.setColor(QPalette::Light, light);
  palette.setColor(QPalette::Dark, dark);
  button.setPalette(palette);
  button.setEnabled(false);

  const QImage image = shot(button);

  // The dark block has a light copy one pixel lower. Hence light shows directly below the dark
  // bottom edge, while above its top edge there must be none.
  const QRect shade = colorBounds(image, dark);
  QVERIFY(!shade.isEmpty());
  // The block's sides blend into the panel; its top and bottom are sharp.
  QCOMPARE(image.pixelColor(shade.center().x(), shade.bottom() + 1), light);
  QVERIFY(image.pixelColor(shade.center().x(), shade.top() - 1) != light);
}

// Cyrillic letters run left to right whatever the paragraph's direction, and the space between two
// such words goes with them. A full stop at the end has no direction of its own and takes the
// paragraph's, so it moves to the left of the word.
void GlyphButtonTest::captionRightToLeftChangesOnlyTheCaption_data() {
  QTest::addColumn<QString>("caption");
  QTest::addColumn<bool>("looksTheSame");

  QTest::addRow("a word reads as without it") << QStringLiteral("Пуск") << true;
  QTest::addRow("words read as without it") << QStringLiteral("Новый опыт") << true;
  QTest::addRow("a trailing full stop moves in front") << QStringLiteral("Стоп.") << false;
}

void GlyphButtonTest::captionRightToLeftChangesOnlyTheCaption() {
  QFETCH(QString, caption);
  GlyphButton plain(caption);
  GlyphButton rightToLeft(caption);
  // Both buttons get the same size and glyph, so the caption's direction is the only thing that
  // can make their pictures differ.
  for (GlyphButton* button : {&plain, &rightToLeft}) {
    button->resize(ButtonWidth, ButtonHeight);
    button->setGlyph(solidGlyph(Qt::red));
  }

  rightToLeft.setCaptionRightToLeft(true);

  // The widget's own direction must stay as it was; a mirrored layout would put the glyph on the
  // other side of the caption.
  QCOMPARE(rightToLeft.layoutDirection(), Qt::LeftToRight);
  const QImage plainImage = shot(plain);
  const QImage rightToLeftImage = shot(rightToLeft);
  QCOMPARE(colorBounds(rightToLeftImage, Qt::red), colorBounds(plainImage, Qt::red));
  QFETCH(bool, looksTheSame);
  // Compares whole pictures, so for the first two rows not a single pixel may differ.
  QCOMPARE(rightToLeftImage == plainImage, looksTheSame);
}

void GlyphButtonTest::clicksAsAPushButton() {
  GlyphButton button(QStringLiteral("Пуск"));
  button.setGlyph(solidGlyph(Qt::red));
  QSignalSpy clicked(&button, &QAbstractButton::clicked);

  QTest::mouseClick(&button, Qt::LeftButton);
  button.setEnabled(false);
  // A disabled button swallows the click, so the count stays at the one from before.
  QTest::mouseClick(&button, Qt::LeftButton);

  QCOMPARE(clicked.count(), 1);
}

QTEST_MAIN(GlyphButtonTest)
#include "GlyphButtonTest.moc"
