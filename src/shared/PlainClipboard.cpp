// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/PlainClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

// Replaces the clipboard's content with new data holding only text; the clipboard takes ownership
// of it.
void CopyPlainText(const QString& text) {
  auto* data = new QMimeData;
  data->setText(text);
  QGuiApplication::clipboard()->setMimeData(data);
}
