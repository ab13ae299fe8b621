// SPDX-License-Identifier: GPL-3.0-or-later
#include "set-password/Help.h"

#include "password/SystemSettings.h"
#include "password/ToolText.h"

namespace kinetics {
namespace {

// What a teacher comes for, each with its command line.
QString CommonTasks() {
  // The raw string prints as it stands, line breaks and indents included. %1 is filled in before
  // HelpText appends the options, so nothing in the path or in the option list is taken for a
  // placeholder.
  return ToolText::tr(R"(kinetics-set-password: the teacher's password and the settings of Kinetics
on this computer. Run it as root (sudo), except for --print-hash and --status.

Set a password of your own (asked twice, not shown):
  kinetics-set-password
Let the tool draw a password (12 characters; write it down):
  kinetics-set-password --generate
One password for a room: draw it once, on any computer, as any user,
  kinetics-set-password --generate --print-hash > classroom.hash
then store it on every computer:
  kinetics-set-password --hash - < classroom.hash
Switch the students' self-check off, or on again:
  kinetics-set-password --self-check off
Show what the program makes of the settings file:
  kinetics-set-password --status

The settings file:
  %1
)")
      .arg(SystemSettingsFile());
}

// Written by hand, not derived from the parser: an option added to ReadOptions has to be added
// here and in UsageText as well.
QString OptionList() {
  // The line break right after the opening parenthesis is printed, and gives the blank line
  // between the settings file's path and the options.
  return ToolText::tr(R"(
Options:
  --generate           draw the password instead of reading it
  --print-hash         print the settings line for the password, store nothing
  --hash HASH|-        store HASH, made by --print-hash, instead of a password
  --self-check on|off  switch the students' self-check of k and E on or off
  --language en|ru     the program's language on this computer
  --hand-in FOLDER     the folder students hand their work in to (empty: none)
  --status             say what the program makes of the file; changes nothing
  --file PATH          use PATH instead of the system-wide file
  -h, --help           show this help

The password's rules, what is checked before the file is written, the file's
form and the exit status: man 8 kinetics-set-password
)");
}

} // namespace

// The order matters for the layout: the first part ends its last line, and the second begins with
// an empty one.
QString HelpText() { return CommonTasks() + OptionList(); }

} // namespace kinetics
