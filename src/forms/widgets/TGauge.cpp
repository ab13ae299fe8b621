// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/widgets/TGauge.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QPainter>

#include <algorithm>

namespace {

// A progress bar with its percentage written across it, and the interface through which screen
// readers follow it. The three setters go through setState, which stores the range and the
// progress together, then repaints, tells assistive tools and emits the signal only for what
// changed. Painting and the spoken text both take the figure from percentDone, so they agree.
QString percentText(int percent) { return QStringLiteral("%1%").arg(percent); }

class TGaugeAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
  explicit TGaugeAccessible(TGauge* gauge) : QAccessibleWidget(gauge, QAccessible::ProgressBar) {}

  QString text(QAccessible::Text t) const override {
    // The value interface carries only the number; a screen reader finds
    // the text that the gauge shows in its description.
    if (t == QAccessible::Value || t == QAccessible::Description) {
      return percentText(gauge()->percentDone());
    }
    return QAccessibleWidget::text(t);
  }

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::ValueInterface) {
      // The cast moves the pointer to the second base class; a plain `this` would lose that step
      // once it is turned into void*.
      return static_cast<QAccessibleValueInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(t);
  }

  QVariant currentValue() const override { return gauge()->progress(); }
  void setCurrentValue(const QVariant&) override {} // the user only watches a gauge
  QVariant maximumValue() const override { return gauge()->maxValue(); }
  QVariant minimumValue() const override { return gauge()->minValue(); }
  QVariant minimumStepSize() const override { return 1; }

private:
  // The cast holds because the constructor takes nothing but a TGauge.
  TGauge* gauge() const { return static_cast<TGauge*>(widget()); }
};

// Qt asks for each class name up an object's inheritance chain. Only TGauge's own name is
// answered; null leaves the rest to other factories.
QAccessibleInterface* gaugeAccessibleFactory(const QString& className, QObject* object) {
  auto* gauge = qobject_cast<TGauge*>(object);
  if (gauge && className == QLatin1String(TGauge::staticMetaObject.className())) {
    return new TGaugeAccessible(gauge);
  }
  return nullptr;
}

} // namespace

TGauge::TGauge(QWidget* parent) : QWidget(parent) {
  // Installed by the first gauge, so that no form has to remember it.
  [[maybe_unused]] static const bool accessibilityInstalled = [] {
    QAccessible::installFactory(gaugeAccessibleFactory);
    return true;
  }();

  // paintEvent fills the whole rectangle, so Qt need not erase it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// A minimum above the maximum lifts the maximum with it: 50 set on a range of 0 to 30 gives 50 to
// 50, and the progress becomes 50.
void TGauge::setMinValue(int value) { setState(value, std::max(value, m_maxValue), m_progress); }

void TGauge::setMaxValue(int value) { setState(std::min(value, m_minValue), value, m_progress); }

void TGauge::setProgress(int value) { setState(m_minValue, m_maxValue, value); }

// Rounds down, so 2 of 3 gives 66 and 100 appears only at the maximum. An empty range counts as 0.
int TGauge::percentDone() const {
  if (m_maxValue == m_minValue) {
    return 0;
  }
  // 64 bits: the full int range times 100 does not fit in 32.
  const qint64 done = qint64(m_progress) - m_minValue;
  const qint64 range = qint64(m_maxValue) - m_minValue;
  return int(done * 100 / range);
}

// Needs minValue <= maxValue, as std::clamp does; the setters see to it. A change of range alone
// can move the progress, and then counts as a change of progress too.
void TGauge::setState(int minValue, int maxValue, int progress) {
  const int oldPercent = percentDone();
  const int oldProgress = m_progress;
  m_minValue = minValue;
  m_maxValue = maxValue;
  m_progress = std::clamp(progress, minValue, maxValue);

  // Everything drawn follows from the percentage alone.
  if (percentDone() != oldPercent) {
    update();
    if (QAccessible::isActive()) {
      QAccessibleEvent event(this, QAccessible::DescriptionChanged);
      QAccessible::updateAccessibility(&event);
    }
  }
  if (m_progress != oldProgress) {
    if (QAccessible::isActive()) {
      QAccessibleValueChangeEvent event(this, m_progress);
      QAccessible::updateAccessibility(&event);
    }
    // Emitted last, when the fields are settled, so a slot may read the gauge or set it again.
    emit progressChanged(m_progress);
  }
}

QSize TGauge::sizeHint() const { return QSize(150, fontMetrics().height() + 6); }

void TGauge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  const QRect inside = rect().adjusted(1, 1, -1, -1);
  painter.fillRect(inside, Qt::white);

  const int percent = percentDone();
  QRect bar = inside;
  // Whole pixels, rounded down: at 33% an inside 148 wide gets a bar of 48.
  bar.setWidth(inside.width() * percent / 100);
  QRect rest = inside;
  // Starts on the pixel after the bar; at 0% the bar is empty and this covers the whole inside.
  rest.setLeft(bar.right() + 1);
  painter.fillRect(bar, Qt::black);

  // The same text twice, each clipped to the part whose colour it opposes.
  const QString text = percentText(percent);
  painter.setFont(font());
  painter.setClipRect(rest);
  painter.setPen(Qt::black);
  // Both drawings centre on the full rectangle, so the two halves of a letter cut by the bar's
  // edge meet exactly.
  painter.drawText(rect(), Qt::AlignCenter, text);
  painter.setClipRect(bar);
  painter.setPen(Qt::white);
  painter.drawText(rect(), Qt::AlignCenter, text);
}
