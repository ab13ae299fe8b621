// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/CoreText.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QMimeData>

// Converts between the core's plain types and Qt's: UTF-8 text is read by its explicit length,
// since a view need not end in a null, and a QDateTime is cut down to whole seconds. Also fills
// the clipboard, which takes ownership of the data object.
QString FromCore(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

kinetics::WallClockTime ToWallClock(const QDateTime& time) {
  const QDate date = time.date();
  const QTime clock = time.time();
  return {date.year(), date.month(), date.day(), clock.hour(), clock.minute(), clock.second()};
}

kinetics::WallClockTime WallClockNow() { return ToWallClock(QDateTime::currentDateTime()); }

void CopyPlainText(const QString& text) {
  auto* data = new QMimeData;
  data->setText(text);
  QGuiApplication::clipboard()->setMimeData(data);
}
