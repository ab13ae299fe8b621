// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/journal/JournalModule.h"

#include "main/WorkJournal.h"

// Returns the WorkJournal even when its journal could not be opened.
std::unique_ptr<QObject> JournalModule::open(kinetics::LabSession& session) {
  auto journal = std::make_unique<WorkJournal>(session);
  journal->Open();
  return journal;
}
