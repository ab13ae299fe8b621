// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/CheckTexts.h"

#include <cmath>

#include "shared/RunTexts.h"
#include "widgets/CoreText.h"

namespace {

// A tolerance of the core's, as the verdicts name it: 0.03 is "3".
QString Percent(double fraction) { return QString::number(std::lround(fraction * 100)); }

} // namespace

// Words the outcome for k or for E. An unreadable number and a refused pair read the same for both
// kinds.
QString CheckTexts::Verdict(kinetics::CheckKind kind, kinetics::CheckOutcome outcome) {
  const bool k = kind == kinetics::CheckKind::RateConstant;
  switch (outcome) {
  case kinetics::CheckOutcome::Right:
    return k ? tr("Верно: порядок и k совпадают (в пределах %1 %)")
                   .arg(Percent(kinetics::RateConstantTolerance))
             : tr("Верно: E совпадает (в пределах %1 %)")
                   .arg(Percent(kinetics::ActivationEnergyTolerance));
  case kinetics::CheckOutcome::Wrong:
    return k ? tr("Неверно: порядок или k не совпадают") : tr("Неверно: E не совпадает");
  case kinetics::CheckOutcome::Unreadable:
    return tr("Не удалось прочитать число");
  case kinetics::CheckOutcome::PairRefused:
    return tr("Нужны два опыта с одним катализатором и разницей температур не менее %1 K")
        .arg(kinetics::MinimumTemperatureSpan);
  // No verdict for these two: the empty string below tells the caller there is nothing to show.
  // Attempts has the words for spent attempts.
  case kinetics::CheckOutcome::NotCheckable:
  case kinetics::CheckOutcome::AttemptsSpent:
    break;
  }
  return {};
}

// Zero and anything below it count as none left.
QString CheckTexts::Attempts(int attemptsLeft) {
  return attemptsLeft > 0 ? tr("Осталось попыток: %1").arg(attemptsLeft)
                          : tr("Попытки для этого опыта исчерпаны");
}

QString CheckTexts::NoEndedRun() { return tr("Проверить можно только законченный опыт"); }

// Second order alone has the litre per mole unit; every other order gets 1/c.
QString CheckTexts::RateConstantUnit(kinetics::Order order) {
  return order == kinetics::Order::Second ? tr("л/(моль·c)") : tr("1/c");
}

QString CheckTexts::ActivationEnergyUnit() { return tr("Дж/моль"); }

QString CheckTexts::AttemptLine(const kinetics::CheckAttempt& attempt) {
  // The ending shared by both kinds of line: a correct first attempt, with three allowed, gives
  // "верно, попытка 1 из 3".
  const QString tail =
      (attempt.correct ? tr("верно, попытка %1 из %2") : tr("неверно, попытка %1 из %2"))
          .arg(attempt.attempt)
          .arg(kinetics::AttemptsPerCheck);
  const QString value = FromCore(kinetics::ShownValue(attempt));
  if (attempt.kind == kinetics::CheckKind::RateConstant) {
    // The run number fills %1 first; the three-argument arg then fills %2, %3 and %4 in one pass,
    // so a percent sign inside one of those texts is not taken for a placeholder.
    return tr("Проверка k, опыт %1: %2, k = %3 — %4")
        .arg(attempt.run)
        .arg(RunTexts::OrderCaption(attempt.claimedOrder), value, tail);
  }
  // Two runs are named here, so the value and the ending move to %3 and %4.
  return tr("Проверка E, опыты %1 и %2: E = %3 — %4")
      .arg(attempt.run)
      .arg(attempt.secondRun)
      .arg(value, tail);
}
