// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>

#include <sys/stat.h>

enum class SnapshotTimes { Left, Kept };

// Everything about a folder tree that a write would change: each entry's
// path and mode, and a regular file's content. With SnapshotTimes::Kept the
// modification times count too, so that a rewrite with the same content
// shows; a write that fails cleanly still touches its folder's time.
inline QStringList Snapshot(const QString& root, SnapshotTimes times) {
  QStringList entries;
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    QFile file(path);
    QByteArray content;
    if (S_ISREG(info.st_mode) && file.open(QIODevice::ReadOnly)) {
      content = file.readAll();
    }
    QString entry = QStringLiteral("%1 mode %2 content %3")
                        .arg(QDir(root).relativeFilePath(path))
                        .arg(info.st_mode, 0, 8)
                        .arg(QString::fromLatin1(content.toHex()));
    if (times == SnapshotTimes::Kept) {
      entry += QStringLiteral(" modified %1.%2")
                   .arg(info.st_mtim.tv_sec)
                   .arg(info.st_mtim.tv_nsec, 9, 10, QLatin1Char('0'));
    }
    entries << entry;
  }
  entries.sort();
  return entries;
}
