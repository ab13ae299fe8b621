// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

// Speaks a short news to a screen reader without taking the focus from where
// the user works: an invisible notification that is shown again with each
// news, which is what a screen reader speaks at once. Nothing is drawn.
class Announcer : public QWidget {
  Q_OBJECT

public:
  explicit Announcer(QWidget* parent);

  void announce(const QString& news);
  // The last news, for a test or a screen reader's review.
  QString news() const { return m_news; }

private:
  QString m_news;
};
