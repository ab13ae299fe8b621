// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/GlyphButton.h"

#include <QBitmap>
#include <QImage>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace {

// Cuts a strip of pictures into an enabled and a disabled glyph and paints one of them beside the
// caption. Each change of the strip or its count ends in cutGlyphs(), which keeps both cached
// glyphs in step with them. sizeHint() and paintEvent() measure with the same captionSize() and
// spacing(), so the room asked for fits what is drawn.
constexpr int GlyphSpacing = 4;

// A lighter grey-scale copy: black turns mid grey, white stays white.
QPixmap greyed(const QPixmap& image) {
  QImage grey = image.toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < grey.height(); ++y) {
    for (int x = 0; x < grey.width(); ++x) {
      const QRgb pixel = grey.pixel(x, y);
      // Maps 0..255 to 128..255: black gives 128, a grey of 100 gives 178, white gives 128 + 127 =
      // 255. Alpha is carried over, so the transparent key stays transparent.
      const int level = 128 + qGray(pixel) / 2;
      grey.setPixel(x, y, qRgba(level, level, level, qAlpha(pixel)));
    }
  }
  return QPixmap::fromImage(grey);
}

QPixmap withTransparentKey(QPixmap image) {
  // Needs an image with at least one pixel; cutGlyphs() checks that before it calls.
  const QColor key = image.toImage().pixelColor(0, image.height() - 1);
  image.setMask(image.createMaskFromColor(key, Qt::MaskInColor));
  return image;
}

} // namespace

GlyphButton::GlyphButton(QWidget* parent) : QPushButton(parent) {}

GlyphButton::GlyphButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

void GlyphButton::setGlyph(const QPixmap& strip) { setGlyph(strip, m_numGlyphs); }

void GlyphButton::setGlyph(const QPixmap& strip, int numGlyphs) {
  m_strip = strip;
  // The count divides the strip's width in cutGlyphs(), so it must not be 0.
  m_numGlyphs = std::max(numGlyphs, 1);
  cutGlyphs();
}

void GlyphButton::setNumGlyphs(int count) { setGlyph(m_strip, count); }

void GlyphButton::setCaptionRightToLeft(bool rightToLeft) {
  m_captionRightToLeft = rightToLeft;
  update();
}

void GlyphButton::cutGlyphs() {
  m_enabledGlyph = QPixmap();
  m_disabledGlyph = QPixmap();
  // A strip 32 wide with 2 glyphs gives 16 each; columns left over by the division are ignored.
  // With more glyphs than columns the width is 0 and both glyphs stay null.
  const int width = m_strip.width() / m_numGlyphs;
  if (width > 0 && !m_strip.isNull()) {
    const int height = m_strip.height();
    m_enabledGlyph = withTransparentKey(m_strip.copy(0, 0, width, height));
    m_disabledGlyph = m_numGlyphs > 1 ? withTransparentKey(m_strip.copy(width, 0, width, height))
                                      : greyed(m_enabledGlyph);
  }
  updateGeometry();
  update();
}

// Shared by measuring and drawing, so that the "&" of a shortcut is treated alike in both.
int GlyphButton::textFlags() const {
  QStyleOptionButton option;
  initStyleOption(&option);
  const bool underline = style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this);
  int flags = Qt::AlignCenter | (underline ? Qt::TextShowMnemonic : Qt::TextHideMnemonic);
  if (m_captionRightToLeft) {
    flags |= Qt::TextForceRightToLeft;
  }
  return flags;
}

QSize GlyphButton::captionSize() const { return fontMetrics().size(textFlags(), text()); }

int GlyphButton::spacing(const QPixmap& glyph) const {
  return glyph.isNull() || text().isEmpty() ? 0 : GlyphSpacing;
}

QSize GlyphButton::sizeHint() const {
  const QSize caption = captionSize();
  // The disabled glyph has the enabled one's size, so enabling or disabling does not change the
  // hint.
  const QSize content(m_enabledGlyph.width() + spacing(m_enabledGlyph) + caption.width(),
                      std::max(m_enabledGlyph.height(), caption.height()));
  QStyleOptionButton option;
  initStyleOption(&option);
  return style()->sizeFromContents(QStyle::CT_PushButton, &option, content, this);
}

void GlyphButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);

  // The style draws the panel, pressed look and focus frame; the content is ours.
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text.clear();
  option.icon = QIcon();
  painter.drawControl(QStyle::CE_PushButton, option);

  const QPixmap& glyph = isEnabled() ? m_enabledGlyph : m_disabledGlyph;
  const QSize caption = captionSize();
  const int gap = spacing(glyph);
  // Glyph, gap and caption are centred as one block: 16 + 4 + 40 in a button 100 wide starts at
  // 20, and the caption at 40. A pressed button moves the block by one pixel.
  QPoint origin((width() - (glyph.width() + gap + caption.width())) / 2, 0);
  if (isDown()) {
    origin += QPoint(1, 1);
  }

  painter.drawPixmap(origin.x(), origin.y() + (height() - glyph.height()) / 2, glyph);

  const QRect captionRect(
      QPoint(origin.x() + glyph.width() + gap, origin.y() + (height() - caption.height()) / 2),
      caption);
  const int flags = textFlags();
  if (isEnabled()) {
    painter.setPen(palette().color(QPalette::ButtonText));
  } else {
    // Disabled text looks engraved: a light copy one pixel down and right, then the dark text over
    // it.
    painter.setPen(palette().color(QPalette::Active, QPalette::Light));
    painter.drawText(captionRect.translated(1, 1), flags, text());
    painter.setPen(palette().color(QPalette::Active, QPalette::Dark));
  }
  painter.drawText(captionRect, flags, text());
}
