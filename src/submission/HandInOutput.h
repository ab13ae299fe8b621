// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include "experiment/HandIn.h"
#include "experiment/RunLog.h"
#include "handin/HandInFolder.h"

// A work's way into the teacher's folder: the protocol as PDF with the typed
// answers in its blanks and the results file, both under the name the core
// makes of the student's line, written by the hand-in writer.
class HandInOutput {
  Q_DECLARE_TR_FUNCTIONS(HandInOutput)

public:
  struct Outcome {
    bool handedIn = false;
    QString message; // "Работа сдана: <folder>", or why not
  };

  // This computer, now, in the interface's language.
  static kinetics::HandInContext Context();
  static Outcome HandIn(const kinetics::RunLog& log, const kinetics::HandInAnswers& answers,
                        const QString& folder, const kinetics::HandInContext& context);
  static QString ProblemText(const kinetics::HandInWritten& written, const QString& folder);
};
