// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>

#include "experiment/Choices.h"
#include "experiment/SelfCheck.h"

// The self-check's words, in the interface's language: its verdicts, the
// attempts left, the units, and each attempt's line in the protocol. In
// English as in Russian a verdict says right or wrong, never higher or lower.
class CheckTexts {
  Q_DECLARE_TR_FUNCTIONS(CheckTexts)

public:
  // The answer to a check; empty where there is nothing to say.
  static QString Verdict(kinetics::CheckKind kind, kinetics::CheckOutcome outcome);
  // "Осталось попыток: N", or that none are left.
  static QString Attempts(int attemptsLeft);
  // Shown in place of a verdict while the log has no ended run.
  static QString NoEndedRun();

  // The unit of k for a claimed order ("1/c", "л/(моль·c)", the "c" Latin)
  // and of E.
  static QString RateConstantUnit(kinetics::Order order);
  static QString ActivationEnergyUnit();

  // "Проверка k, опыт 2: первый, k = 1,80E-03 — верно, попытка 1 из 3", or
  // "Проверка E, опыты 1 и 3: E = 1,60E+04 — неверно, попытка 2 из 3".
  static QString AttemptLine(const kinetics::CheckAttempt& attempt);
};
