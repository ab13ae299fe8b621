// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Application.h"

#include <QLocale>
#include <QMessageBox>

#include <exception>

#include "experiment/NumberText.h"
#include "shared/PlainMessage.h"
#include "shared/ResourceImages.h"
#include "shared/WindowAccessible.h"
#include "widgets/ClassicLook.h"

namespace {

// Passes the system locale's decimal separator to the number code, at construction and again on
// each LocaleChange event. Event delivery runs through notify, which turns an escaping exception
// into a call of the current reporter, ShowErrorMessage until another is set.
void ReadDecimalSeparator() {
  kinetics::SetLocaleDecimalSeparator(DecimalSeparatorOf(QLocale::system()));
}

} // namespace

char DecimalSeparatorOf(const QLocale& locale) {
  const QString separator = locale.decimalPoint();
  // The size test must come first, as front() needs a non-empty string. A comma (0x2C) passes,
  // while the Arabic separator U+066B is above 0x7F and gives '.'.
  if (separator.size() != 1 || separator.front().unicode() >= 0x80) {
    return '.';
  }
  return static_cast<char>(separator.front().unicode());
}

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv), m_errorReporter(ShowErrorMessage) {
  Q_INIT_RESOURCE(kinetics);
  ApplyClassicLook(*this);
  InstallWindowAccessibility();
  setWindowIcon(ApplicationIcon());
  ReadDecimalSeparator();
}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    m_errorReporter(QString::fromUtf8(error.what()));
  } catch (...) {
    m_errorReporter(tr("Неизвестная ошибка"));
  }
  // After an exception the event is reported to its sender as not handled.
  return false;
}

void Application::setErrorReporter(ErrorReporter reporter) {
  m_errorReporter = std::move(reporter);
}

bool Application::event(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) {
    ReadDecimalSeparator();
  }
  return QApplication::event(event);
}

void ShowErrorMessage(const QString& text) {
  QMessageBox::critical(nullptr, ApplicationTitle(), text, QMessageBox::Ok);
}
