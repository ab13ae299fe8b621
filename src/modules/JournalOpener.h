// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QtPlugin>

#include <memory>

namespace kinetics {
class LabSession;
}

// The journal on disk as the program sees it, so that the program links no
// database library: the module `kinetics-journal` implements it.
class JournalOpener {
public:
  virtual ~JournalOpener() = default;

  // The journal of `session`, opened now: it says what went wrong, asks about
  // an earlier work it offers, and writes each change of the session's log for
  // as long as the answer lives, which must not outlive `session`.
  virtual std::unique_ptr<QObject> open(kinetics::LabSession& session) = 0;
};

#define KINETICS_JOURNAL_OPENER_IID "org.kinetics.JournalOpener/1"
Q_DECLARE_INTERFACE(JournalOpener, KINETICS_JOURNAL_OPENER_IID)
