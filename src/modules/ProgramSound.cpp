// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/ProgramSound.h"

#include "modules/ModuleLoader.h"

// Gets the sound module through a loader that lives until the process ends.
SoundOutput* ProgramSound() {
  static ModuleLoader loader(ModuleLoader::programFolder());
  return loader.load<SoundOutput>(QStringLiteral("kinetics-sound"));
}
