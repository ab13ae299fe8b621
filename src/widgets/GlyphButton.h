// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPixmap>
#include <QPushButton>

// A push button with a small picture, the glyph, to the left of its caption.
// The glyph comes from a strip of square images side by side: the first is
// shown while the button is enabled, the second (if any) while it is
// disabled; without a second one the disabled glyph is a greyed copy of the
// first. In each image the colour of its bottom-left pixel is
// transparent. Everything else is QPushButton's own.
class GlyphButton : public QPushButton {
  Q_OBJECT
  Q_PROPERTY(QPixmap glyph READ glyph WRITE setGlyph)
  Q_PROPERTY(int numGlyphs READ numGlyphs WRITE setNumGlyphs)
  Q_PROPERTY(bool captionRightToLeft READ captionRightToLeft WRITE setCaptionRightToLeft)

public:
  explicit GlyphButton(QWidget* parent = nullptr);
  explicit GlyphButton(const QString& caption, QWidget* parent = nullptr);

  QPixmap glyph() const { return m_strip; }
  void setGlyph(const QPixmap& strip);
  void setGlyph(const QPixmap& strip, int numGlyphs);

  int numGlyphs() const { return m_numGlyphs; }
  void setNumGlyphs(int count);

  // Lays the caption out in right-to-left reading order. Only the caption:
  // the button keeps its own layout direction and the glyph stays on the left.
  bool captionRightToLeft() const { return m_captionRightToLeft; }
  void setCaptionRightToLeft(bool rightToLeft);

  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void cutGlyphs();
  int textFlags() const;
  QSize captionSize() const;
  int spacing(const QPixmap& glyph) const;

  QPixmap m_strip;
  int m_numGlyphs = 1;
  bool m_captionRightToLeft = false;
  QPixmap m_enabledGlyph;
  QPixmap m_disabledGlyph;
};
