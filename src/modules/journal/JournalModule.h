// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "modules/JournalOpener.h"

// Opens the program's WorkJournal, on SQLite, in the user's state folder.
class JournalModule : public QObject, public JournalOpener {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID KINETICS_JOURNAL_OPENER_IID)
  Q_INTERFACES(JournalOpener)

public:
  std::unique_ptr<QObject> open(kinetics::LabSession& session) override;
};
