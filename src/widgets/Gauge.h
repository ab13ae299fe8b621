// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// A horizontal gauge: a black bar on white that grows with the share of the
// range done, and the share as "N%" in the middle, legible over both parts.
// A Tab stop; a screen reader is told its spoken text, not the percentage,
// for a reader would turn any value it is given into "N percent".
class Gauge : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int minValue READ minValue WRITE setMinValue)
  Q_PROPERTY(int maxValue READ maxValue WRITE setMaxValue)
  Q_PROPERTY(int progress READ progress WRITE setProgress NOTIFY progressChanged)

public:
  explicit Gauge(QWidget* parent = nullptr);

  int minValue() const { return m_minValue; }
  int maxValue() const { return m_maxValue; }
  int progress() const { return m_progress; }

  // A new bound beyond the other one moves the other one along; the progress
  // is always held within the range.
  void setMinValue(int value);
  void setMaxValue(int value);
  void setProgress(int value);

  // What a screen reader says for the gauge, e.g. the time that the
  // progress stands for; empty: the accessible name alone.
  QString spokenText() const { return m_spokenText; }
  void setSpokenText(const QString& text);

  // (progress − min) · 100 / (max − min), remainder dropped; 0 for an empty range.
  int percentDone() const;

  QSize sizeHint() const override;

signals:
  void progressChanged(int progress);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void setState(int minValue, int maxValue, int progress);

  int m_minValue = 0;
  int m_maxValue = 100;
  int m_progress = 0;
  QString m_spokenText;
};
