// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>

// Probes on the pixels a widget shows.

inline QImage shot(QWidget& widget) { return widget.grab().toImage(); }

// The smallest rectangle around the pixels of `area` that are not `background`.
inline QRect inkBounds(const QImage& image, const QRect& area, const QColor& background) {
  QRect bounds;
  const QRect probed = area & image.rect();
  for (int y = probed.top(); y <= probed.bottom(); ++y) {
    for (int x = probed.left(); x <= probed.right(); ++x) {
      if (image.pixelColor(x, y) != background) {
        bounds |= QRect(x, y, 1, 1);
      }
    }
  }
  return bounds;
}

// The smallest rectangle around the pixels of exactly `color`.
inline QRect colorBounds(const QImage& image, const QColor& color) {
  QRect bounds;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y) == color) {
        bounds |= QRect(x, y, 1, 1);
      }
    }
  }
  return bounds;
}

inline bool hasColor(const QImage& image, const QRect& area, const QColor& color) {
  const QRect probed = area & image.rect();
  for (int y = probed.top(); y <= probed.bottom(); ++y) {
    for (int x = probed.left(); x <= probed.right(); ++x) {
      if (image.pixelColor(x, y) == color) {
        return true;
      }
    }
  }
  return false;
}
