// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/ModuleLoader.h"
#include "modules/ProgramJournal.h"
#include "modules/ProgramPassword.h"
#include "modules/ProgramPrinter.h"
#include "modules/ProgramSound.h"

namespace {

// One loader for every module, so each is looked for and loaded once.
ModuleLoader& ProgramModules() {
  // Built at the first request, which also fixes the folder: a call to useProgramFolder after that
  // has no effect on these modules.
  static ModuleLoader loader(ModuleLoader::programFolder());
  return loader;
}

} // namespace

// The object belongs to its plugin, so callers must not delete it; the same holds for the
// functions below.
SoundOutput* ProgramSound() {
  return ProgramModules().load<SoundOutput>(QStringLiteral("kinetics-sound"));
}

PasswordCheck* ProgramPasswordCheck() {
  return ProgramModules().load<PasswordCheck>(QStringLiteral("kinetics-password"));
}

ProtocolPrinter* ProgramPrinter() {
  return ProgramModules().load<ProtocolPrinter>(QStringLiteral("kinetics-printing"));
}

JournalOpener* ProgramJournal() {
  return ProgramModules().load<JournalOpener>(QStringLiteral("kinetics-journal"));
}
