// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

#include <functional>

class QLocale;

// The locale's decimal separator as the core takes it: one ASCII character,
// or '.' where the locale's separator is anything else.
char DecimalSeparatorOf(const QLocale& locale);

// The application object: the classic look, the locale's decimal separator
// kept current in the core, and the default report of an error that no
// handler caught, after which the event loop goes on.
class Application : public QApplication {
  Q_OBJECT

public:
  using ErrorReporter = std::function<void(const QString& text)>;

  Application(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // Tests take the report instead of a blocking message box.
  void setErrorReporter(ErrorReporter reporter);

protected:
  bool event(QEvent* event) override;

private:
  ErrorReporter m_errorReporter;
};

// The default report: the error's text with an error icon, one OK, the title.
void ShowErrorMessage(const QString& text);
