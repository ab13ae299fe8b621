// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/AfterFirstPaint.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

namespace {

// Watches one window for its first paint; owned by the context, and gone
// once it has seen the paint.
class FirstPaintWatch : public QObject {
public:
  FirstPaintWatch(QWidget& window, QObject& context, std::function<void()> then)
      : QObject(&context), m_window(&window), m_then(std::move(then)) {
    window.installEventFilter(this);
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == m_window && event->type() == QEvent::Paint) {
      m_window->removeEventFilter(this);
      QTimer::singleShot(0, parent(), std::move(m_then));
      deleteLater();
    }
    return QObject::eventFilter(watched, event);
  }

private:
  QWidget* m_window;
  std::function<void()> m_then;
};

} // namespace

void AfterFirstPaint(QWidget& window, QObject& context, std::function<void()> then) {
  new FirstPaintWatch(window, context, std::move(then));
}
