// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Language.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QTranslator>

namespace kinetics::app {

namespace {

using namespace Qt::StringLiterals;

// Waits on the application for the first paint or input, then installs
// Qt's translation and goes.
class QtTranslationLoader : public QObject {
public:
  explicit QtTranslationLoader(QCoreApplication& application) : QObject(&application) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
    case QEvent::Paint:
      // After this paint, not inside it.
      if (!m_queued) {
        m_queued = true;
        QMetaObject::invokeMethod(this, &QtTranslationLoader::Load, Qt::QueuedConnection);
      }
      break;
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::ContextMenu:
    case QEvent::Shortcut:
      // Before the event can open a dialog.
      Load();
      break;
    default:
      break;
    }
    return QObject::eventFilter(watched, event);
  }

private:
  void Load() {
    if (m_loaded) {
      return;
    }
    m_loaded = true;
    parent()->removeEventFilter(this);
    InstallQtTranslation(*QCoreApplication::instance());
    deleteLater();
  }

  bool m_queued = false;
  bool m_loaded = false;
};

} // namespace

std::optional<Language> LanguageNamed(const QString& code) {
  if (code == "ru"_L1) {
    return Language::Russian;
  }
  if (code == "en"_L1) {
    return Language::English;
  }
  return std::nullopt;
}

Language ChooseLanguage(std::optional<Language> commandLine, std::optional<Language> setting) {
  return commandLine.value_or(setting.value_or(Language::Russian));
}

void InstallTranslations(QCoreApplication& application, Language language, bool deferred) {
  if (language == Language::English) {
    // Qt's dialogs speak English untranslated.
    auto* translator = new QTranslator(&application);
    if (translator->load(u":/i18n/kinetics_en.qm"_s)) {
      QCoreApplication::installTranslator(translator);
    }
    return;
  }
  // The forms of the Russian texts that carry a count, and the file dialog's
  // "Folder" that Qt's own Russian lacks; compiled in, so at once.
  // Named here, so that lupdate keeps kinetics_ru.ts's word for it; marked
  // as counted, since that file keeps only counted texts. Qt asks for it
  // without a count, which finds the first form.
  [[maybe_unused]] static constexpr struct {
    const char* source;
    const char* comment;
  } QtFolder = QT_TRANSLATE_N_NOOP3("QAbstractFileIconProvider", "Folder", "All other platforms");
  auto* plurals = new QTranslator(&application);
  if (plurals->load(u":/i18n/kinetics_ru.qm"_s)) {
    QCoreApplication::installTranslator(plurals);
  }
  if (deferred) {
    DeferQtTranslation(application);
  } else {
    InstallQtTranslation(application);
  }
}

void DeferQtTranslation(QCoreApplication& application) {
  application.installEventFilter(new QtTranslationLoader(application));
}

bool InstallQtTranslation(QCoreApplication& application) {
  auto* translator = new QTranslator(&application);
  if (!translator->load(u"qtbase_ru"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

} // namespace kinetics::app
