// SPDX-License-Identifier: GPL-3.0-or-later
#include "set-password/Help.h"

#include "password/PasswordHash.h"
#include "password/SystemSettings.h"
#include "password/ToolText.h"
#include "set-password/Options.h"

namespace kinetics {
namespace {

QString Purpose() {
  return ToolText::tr(R"(
Sets the teacher's password that unlocks the answer key in Kinetics, or
switches the students' self-check on or off.

In a terminal the new password is asked for twice and not shown; otherwise it
is read as one line from standard input, for scripts. --generate draws one
instead: 12 characters of capital Latin letters and digits without 0, O, 1
and I (60 bits), printed once on standard output on a line of its own.

Only an Argon2id hash of the password is stored, never the password itself,
under the key AnswerPassword in the system-wide settings file
  %1
which every user can read and only its owner can write: run this as root.
Every user can read the hash and try passwords against it on any computer, so
a typed password under about 40 bits (8 digits give 27) gets a warning of what
a week of one computer's work does to it; it is still set.

The program's password box turns letters into capitals as they are typed, so
only capitals, digits, symbols and spaces can ever be entered there; refused,
with the character's position: lower-case letters, control characters (TAB,
NUL), invisible format characters (U+FEFF, U+200B), line separators, and
passwords over 1024 bytes ("password too long").

One password for a room of computers: --print-hash makes the hash as above
and prints the settings line AnswerPassword="$argon2id$..." on standard output
instead of storing it; it writes nothing and runs as any user. With
--generate the drawn password goes to standard error, so that standard output
carries the settings line alone. --hash HASH, or --hash - for one line of
standard input, stores that hash, given bare or as that whole line, on each
computer; a hash that is not Argon2id with this tool's parameters (%2)
is refused.

The file is written only where no one but root and the running user can
change it, checked before the password is asked: a folder on the way that
another user owns or others can write (by mode or ACL), a symbolic link that
another user made or that lies in such a folder, a target that is a link, not
a regular file, hard-linked or writable by others, a name ending in /, a file
with a line the program cannot read, and a result over 64 KiB are refused,
naming the path and the part refused, and nothing is changed. Its other
settings, comments and line ends are kept. --generate shows the password
before storing it, and stores nothing when it cannot be shown.

)")
      .arg(SystemSettingsFile(), AcceptedHashPrefix());
}

QString OptionList() {
  return ToolText::tr(R"(Options:
  --file PATH          write PATH instead of the system-wide file
  --generate           draw the password instead of reading it
  --print-hash         print the settings line for the password, store nothing
  --hash HASH|-        store HASH, made by --print-hash, instead of a password
  --status             say what the program makes of the file: whether it is
                       read, the password, the self-check, the language, the
                       hand-in folder with its owner, group and mode, and every
                       line it cannot read; changes nothing
  --self-check on|off  switch the students' self-check of k and E on or off
                       (key SelfCheck); asks no password, keeps the rest
  --language en|ru     the program's language on this computer, English or
                       Russian (key Language); asks no password, keeps the rest
  --hand-in FOLDER     the folder students hand their work in to, an absolute
                       path (key HandInFolder; an empty FOLDER clears it);
                       asks no password, keeps the rest
  -h, --help           show this help

Exit status: 0 when the setting is stored (for --status: when the program
reads the file), 1 when it is refused or cannot be stored (or is not read),
2 for wrong usage.
)");
}

} // namespace

QString HelpText() { return UsageText() + Purpose() + OptionList(); }

} // namespace kinetics
