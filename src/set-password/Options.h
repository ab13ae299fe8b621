// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The tool's command line: what it asks for, or why it cannot be done.

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace kinetics {

struct Options {
  bool help = false;
  bool status = false;         // --status: what the program makes of the file
  std::optional<QString> file; // --file PATH, as given
  bool generate = false;
  std::optional<bool> selfCheck;   // --self-check on|off
  std::optional<QString> language; // --language en|ru
  std::optional<QString> handIn;   // --hand-in FOLDER; empty clears it
  bool printHash = false;          // --print-hash: the settings line, nothing written
  std::optional<QString> hash;     // --hash HASH, or "-" for one line of standard input
};

// The options of `arguments` (the program's name first), or the reason they
// are wrong usage. A stray argument is never repeated back: it may well be
// the password itself.
std::variant<Options, QString> ReadOptions(const QStringList& arguments);

// The lines of usage that follow every wrong-usage message.
QString UsageText();

} // namespace kinetics
