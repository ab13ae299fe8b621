// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

class QCoreApplication;

namespace kinetics::app {

// The interface's language. The program's own texts are written in Russian;
// English comes from its translation, compiled into the program.
enum class Language { Russian, English };

// "ru" or "en", as the command line and the settings file name them.
std::optional<Language> LanguageNamed(const QString& code);

// The command line's choice wins, then the computer's setting; otherwise
// Russian, whatever the locale: a school's computers may run in any.
Language ChooseLanguage(std::optional<Language> commandLine, std::optional<Language> setting);

// Installs the program's English translation at once, before any window is
// made, since a window reads its texts as it is built. Qt's own translation
// of its dialogs (file dialog, print preview, "Отмена") is for Russian only;
// `deferred` lets the caller hold it back until the first window is painted
// (see DeferQtTranslation), otherwise it is installed now too. For Russian
// the forms of its texts with a count are installed at once.
void InstallTranslations(QCoreApplication& application, Language language, bool deferred);

// Installs Qt's Russian translation of its own dialogs on the first paint or
// the first input of any window, whichever comes first: no dialog can open
// before either, and the first paint does not wait for the file.
void DeferQtTranslation(QCoreApplication& application);

// Qt's translation of its dialogs for Russian, from Qt's translations folder;
// false when it is missing (the dialogs then stay in English).
bool InstallQtTranslation(QCoreApplication& application);

} // namespace kinetics::app
