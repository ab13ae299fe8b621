// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/Gauge.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <utility>

#include "widgets/AccessibleFactory.h"
#include "widgets/ClassicLook.h"

namespace {

QString percentText(int percent) { return QStringLiteral("%1%").arg(percent); }

// No value interface: from one a screen reader would compute and speak a
// percentage, periodically as well, instead of what the gauge stands for.
class GaugeAccessible : public QAccessibleWidget {
public:
  explicit GaugeAccessible(Gauge* gauge) : QAccessibleWidget(gauge, QAccessible::ProgressBar) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && !gauge()->spokenText().isEmpty()) {
      return gauge()->spokenText();
    }
    return QAccessibleWidget::text(t);
  }

private:
  Gauge* gauge() const { return static_cast<Gauge*>(widget()); }
};

QAccessibleInterface* MakeAccessible(Gauge* gauge) { return new GaugeAccessible(gauge); }

} // namespace

Gauge::Gauge(QWidget* parent) : QWidget(parent) {
  InstallAccessibleFactory<Gauge, MakeAccessible>();

  setAttribute(Qt::WA_OpaquePaintEvent);
  // By Tab only: a click on a gauge is no request for it.
  setFocusPolicy(Qt::TabFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Gauge::setMinValue(int value) { setState(value, std::max(value, m_maxValue), m_progress); }

void Gauge::setMaxValue(int value) { setState(std::min(value, m_minValue), value, m_progress); }

void Gauge::setProgress(int value) { setState(m_minValue, m_maxValue, value); }

int Gauge::percentDone() const {
  if (m_maxValue == m_minValue) {
    return 0;
  }
  // 64 bits: the full int range times 100 does not fit in 32.
  const qint64 done = qint64(m_progress) - m_minValue;
  const qint64 range = qint64(m_maxValue) - m_minValue;
  return int(done * 100 / range);
}

void Gauge::setState(int minValue, int maxValue, int progress) {
  const int oldPercent = percentDone();
  const int oldProgress = m_progress;
  m_minValue = minValue;
  m_maxValue = maxValue;
  m_progress = std::clamp(progress, minValue, maxValue);

  // Everything drawn follows from the percentage alone.
  if (percentDone() != oldPercent) {
    update();
  }
  if (m_progress != oldProgress) {
    emit progressChanged(m_progress);
  }
}

void Gauge::setSpokenText(const QString& text) {
  if (text == m_spokenText) {
    return;
  }
  m_spokenText = text;
  if (QAccessible::isActive()) {
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
  }
}

QSize Gauge::sizeHint() const { return QSize(150, fontMetrics().height() + 6); }

void Gauge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  const QRect inside = rect().adjusted(1, 1, -1, -1);
  painter.fillRect(inside, Qt::white);

  const int percent = percentDone();
  QRect bar = inside;
  bar.setWidth(inside.width() * percent / 100);
  QRect rest = inside;
  rest.setLeft(bar.right() + 1);
  painter.fillRect(bar, Qt::black);

  // The same text twice, each clipped to the part whose colour it opposes:
  // laid out once, where drawText(rect(), Qt::AlignCenter) puts it.
  QTextLayout text(percentText(percent), font(), painter.device());
  // Else the layout drops its glyphs at endLayout() and shapes at each draw.
  text.setCacheEnabled(true);
  text.beginLayout();
  const QTextLine line = text.createLine();
  text.endLayout();
  const QPointF origin((width() - line.horizontalAdvance()) / 2,
                       (height() - (line.ascent() + line.descent())) / 2);
  painter.setClipRect(rest);
  painter.setPen(Qt::black);
  text.draw(&painter, origin);
  painter.setClipRect(bar);
  painter.setPen(Qt::white);
  text.draw(&painter, origin);

  // The focus frame, like the text, in each part's opposing colour.
  if (hasFocus()) {
    for (const auto& [part, colour] :
         {std::pair{rest, QColor(Qt::white)}, {bar, QColor(Qt::black)}}) {
      painter.setClipRect(part);
      DrawFocusFrame(painter, *this, inside.adjusted(1, 1, -1, -1), colour);
    }
  }
}
