// SPDX-License-Identifier: GPL-3.0-or-later
// kinetics-set-password: root's tool for the system-wide settings file. It
// stores the hash of the teacher's password that unlocks the answer key, or
// switches the student's self-check on or off, or sets the interface's
// language. The password comes from the terminal (twice, without echo), as one
// line from a pipe, or is drawn by --generate (NewPassword); it is checked
// against what the program's password box can produce, hashed by the password
// library, and only the hash is written, by the library's safe write path, to
// the system-wide file or --file PATH (Storing, GivenHash), or printed
// (PrintHash). Nothing here ever prints, logs or stores a typed password.

#include "password/SettingsFile.h"
#include "password/SystemSettings.h"
#include "set-password/GivenHash.h"
#include "set-password/Help.h"
#include "set-password/Options.h"
#include "set-password/PrintHash.h"
#include "set-password/Refusal.h"
#include "set-password/StandardStreams.h"
#include "set-password/Status.h"
#include "set-password/Storing.h"
#include "set-password/ToolLanguage.h"

#include <QCoreApplication>

#include <variant>

int main(int argc, char** argv) {
  kinetics::RepairStandardStreams();
  const QCoreApplication application(argc, argv);
  kinetics::SpeakTheLocalesLanguage();
  const std::variant<kinetics::Options, QString> read =
      kinetics::ReadOptions(QCoreApplication::arguments());
  if (const QString* wrong = std::get_if<QString>(&read)) {
    return kinetics::RefuseUsage(*wrong);
  }
  const kinetics::Options& options = std::get<kinetics::Options>(read);
  if (options.help) {
    kinetics::Say(stdout, kinetics::HelpText());
    return 0;
  }
  if (options.printHash) {
    return kinetics::PrintHash(options.generate);
  }
  const QString file = options.file.value_or(kinetics::SystemSettingsFile());
  if (options.status) {
    return kinetics::ShowStatus(file);
  }
  // Checked before anything is typed, so that a teacher who forgot to be root
  // does not type the password twice for nothing.
  if (auto problem = kinetics::WriteProblem(file)) {
    return kinetics::Refuse(*problem);
  }
  if (options.selfCheck || options.language || options.handIn) {
    return kinetics::StoreSwitches(file, options);
  }
  if (options.hash) {
    return kinetics::StoreGivenHash(file, *options.hash);
  }
  return kinetics::SetPassword(file, options.generate);
}
