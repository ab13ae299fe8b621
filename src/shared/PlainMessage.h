// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

// How a window tells the user about bad input. The program shows a plain
// message box; tests hand in a recorder so that no box blocks them.
using Messenger = std::function<void(const QString& text)>;

// The program file's name without its extension, first letter capital, the
// rest lower case: "Kinetics" for the program.
QString ApplicationTitle();

// Modal, centred on the screen, no icon, one "OK" that answers Enter and Escape.
void ShowPlainMessage(const QString& text);

// Asks a question that `yes` or `no` answers, with `informative` below it
// (none when empty); the program shows a box like ShowPlainMessage's, tests
// hand in their answer.
using Asker = std::function<bool(const QString& text, const QString& informative,
                                 const QString& yes, const QString& no)>;

// Modal, centred, no icon; Enter answers `yes`, Escape and the close box `no`.
bool AskPlainQuestion(const QString& text, const QString& informative, const QString& yes,
                      const QString& no);
