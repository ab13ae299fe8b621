// SPDX-License-Identifier: GPL-3.0-or-later
#include "submission/ResultsFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QStringList>

#include <cstdio>
#include <optional>

#include "widgets/CoreText.h"

namespace {

using kinetics::Catalyst;
using kinetics::Order;

// Converts a hand-in record to JSON and back. Bytes builds the tree with RunObject and
// CheckObject. Read first tests the format and version, then collects the fields through one
// Reader, which ReadRun, ReadCheck and ReadAnswers share by reference. The Reader's getters do not
// stop at a bad field: they note the first problem and return some value, and Read looks at the
// problem once at the end. Field names are spelled out on both sides, so a change on one side
// needs the same change on the other.
constexpr QLatin1StringView Format("kinetics-hand-in");
// Read refuses a file with any other number, so raising this shuts out the files written before.
constexpr int Version = 1;

// Parts are padded with zeros to a fixed width: hour 9, minute 7, second 3 end the text as
// "T09:07:03". Reader::Time reads this same pattern, and no time zone is written.
QString TimeText(const kinetics::WallClockTime& time) {
  return QStringLiteral("%1-%2-%3T%4:%5:%6")
      .arg(time.year, 4, 10, QLatin1Char('0'))
      .arg(time.month, 2, 10, QLatin1Char('0'))
      .arg(time.day, 2, 10, QLatin1Char('0'))
      .arg(time.hour, 2, 10, QLatin1Char('0'))
      .arg(time.minute, 2, 10, QLatin1Char('0'))
      .arg(time.second, 2, 10, QLatin1Char('0'));
}

// These words are file data, not interface text, so they are not translated. Reader::CatalystOf
// compares with the same two.
QString CatalystName(Catalyst catalyst) {
  return catalyst == Catalyst::With ? QStringLiteral("with") : QStringLiteral("without");
}

// Like the catalyst's names, untranslated and matched word for word by Reader::OrderOf.
QString OrderName(Order order) {
  switch (order) {
  case Order::First:
    return QStringLiteral("first");
  case Order::Second:
    return QStringLiteral("second");
  case Order::Random:
    break;
  }
  return QStringLiteral("random");
}

QJsonObject RunObject(const kinetics::HandInRun& run) {
  QJsonArray readings;
  // Time and concentration are each stored twice, as the shown text and as a number, so neither
  // has to be derived from the other on reading.
  for (const kinetics::LoggedReading& reading : run.readings) {
    readings.append(QJsonObject{{"time", FromCore(reading.timeText)},
                                {"seconds", reading.seconds},
                                {"concentration", FromCore(reading.concentrationText)},
                                {"concentrationValue", reading.concentration}});
  }
  return {{"number", run.number},
          {"start", TimeText(run.start)},
          {"temperature", FromCore(run.temperatureText)},
          {"catalyst", CatalystName(run.catalyst)},
          {"order", OrderName(run.order)},
          {"readings", readings},
          {"ended", run.ended}};
}

QJsonObject CheckObject(const kinetics::CheckAttempt& check) {
  const bool k = check.kind == kinetics::CheckKind::RateConstant;
  QJsonObject object{{"kind", k ? QStringLiteral("k") : QStringLiteral("E")},
                     {"run", check.run},
                     {"typed", FromCore(check.typedText)},
                     {"correct", check.correct},
                     {"attempt", check.attempt}};
  // The claimed order belongs to a k check and the second run to an E check. Only the fitting
  // field is written, and ReadCheck asks for it by the kind.
  if (k) {
    object.insert("order", OrderName(check.claimedOrder));
  } else {
    object.insert("secondRun", check.secondRun);
  }
  return object;
}

// Reading back: each getter notes the first field that is missing or of the
// wrong kind, so the teacher learns which.
class Reader {
public:
  // Empty while no problem has been found. Each getter tests that before writing, so the first
  // message is kept and later ones are dropped.
  QString problem;

  // A missing field comes back as Undefined, which matches none of the types asked for, so absence
  // and a wrong type are noted alike. The value is returned in either case, and the callers'
  // conversions make an empty or zero default of a wrong one.
  QJsonValue Field(const QJsonObject& object, const char* name, QJsonValue::Type type) {
    const QJsonValue value = object.value(QLatin1StringView(name));
    if (value.type() != type && problem.isEmpty()) {
      problem = ResultsFile::tr("поле «%1» отсутствует или неверно").arg(QLatin1StringView(name));
    }
    return value;
  }
  std::string Text(const QJsonObject& object, const char* name) {
    return Field(object, name, QJsonValue::String).toString().toStdString();
  }
  // JSON has a single number type, so wholeness is tested by converting to int and back: 2.5
  // becomes 2, which differs and is noted, while 3.0 passes. A missing field has been noted by
  // Field and yields 0.
  int Integer(const QJsonObject& object, const char* name) {
    const double value = Field(object, name, QJsonValue::Double).toDouble();
    if (value != static_cast<double>(static_cast<int>(value)) && problem.isEmpty()) {
      problem = ResultsFile::tr("поле «%1» отсутствует или неверно").arg(QLatin1StringView(name));
    }
    return static_cast<int>(value);
  }
  double Number(const QJsonObject& object, const char* name) {
    return Field(object, name, QJsonValue::Double).toDouble();
  }
  bool Flag(const QJsonObject& object, const char* name) {
    return Field(object, name, QJsonValue::Bool).toBool();
  }
  QJsonArray Array(const QJsonObject& object, const char* name) {
    return Field(object, name, QJsonValue::Array).toArray();
  }
  // For array elements, which have no name of their own; `what` tells the teacher where the
  // element stood. Anything but an object becomes an empty one, so the caller can go on asking for
  // fields.
  QJsonObject Object(const QJsonValue& value, const char* what) {
    if (!value.isObject() && problem.isEmpty()) {
      problem = ResultsFile::tr("в «%1» не объект").arg(QLatin1StringView(what));
    }
    return value.toObject();
  }
  kinetics::WallClockTime Time(const QJsonObject& object, const char* name) {
    const QString text = Field(object, name, QJsonValue::String).toString();
    kinetics::WallClockTime time;
    // sscanf returns how many parts it filled: a text that ends after the hour gives 4, not 6, and
    // is noted. The field widths match those that TimeText writes.
    const int read = std::sscanf(text.toLatin1().constData(), "%4d-%2d-%2dT%2d:%2d:%2d", &time.year,
                                 &time.month, &time.day, &time.hour, &time.minute, &time.second);
    if (read != 6 && problem.isEmpty()) {
      problem = ResultsFile::tr("поле «%1» — не время").arg(QLatin1StringView(name));
    }
    return time;
  }
  // Any word but "with" comes back as Without. For an unknown word that value is never used, since
  // the noted problem makes Read give up the record.
  Catalyst CatalystOf(const QJsonObject& object, const char* name) {
    const QString text = Field(object, name, QJsonValue::String).toString();
    if (text != u"with" && text != u"without" && problem.isEmpty()) {
      problem = ResultsFile::tr("поле «%1» отсутствует или неверно").arg(QLatin1StringView(name));
    }
    return text == u"with" ? Catalyst::With : Catalyst::Without;
  }
  // `randomAllowed` is true for the order a run was set to and false for an order the student
  // claims, where "random" is noted as a problem. Unknown words also return Random, with the
  // problem noted.
  Order OrderOf(const QJsonObject& object, const char* name, bool randomAllowed) {
    const QString text = Field(object, name, QJsonValue::String).toString();
    if (text == u"first") {
      return Order::First;
    }
    if (text == u"second") {
      return Order::Second;
    }
    if ((text != u"random" || !randomAllowed) && problem.isEmpty()) {
      problem = ResultsFile::tr("поле «%1» отсутствует или неверно").arg(QLatin1StringView(name));
    }
    return Order::Random;
  }
};

kinetics::HandInRun ReadRun(Reader& read, const QJsonValue& value) {
  const QJsonObject object = read.Object(value, "runs");
  kinetics::HandInRun run;
  run.number = read.Integer(object, "number");
  run.start = read.Time(object, "start");
  run.temperatureText = read.Text(object, "temperature");
  run.catalyst = read.CatalystOf(object, "catalyst");
  run.order = read.OrderOf(object, "order", true);
  run.ended = read.Flag(object, "ended");
  for (const QJsonValue& readingValue : read.Array(object, "readings")) {
    const QJsonObject reading = read.Object(readingValue, "readings");
    // The braces fill the reading by position: the seconds, the concentration as a number, then
    // the two texts. Keep this order in step with the struct's members.
    run.readings.push_back({read.Integer(reading, "seconds"),
                            read.Number(reading, "concentrationValue"), read.Text(reading, "time"),
                            read.Text(reading, "concentration")});
  }
  return run;
}

kinetics::CheckAttempt ReadCheck(Reader& read, const QJsonValue& value) {
  const QJsonObject object = read.Object(value, "checks");
  kinetics::CheckAttempt check;
  const QString kind = read.Field(object, "kind", QJsonValue::String).toString();
  check.kind =
      kind == u"E" ? kinetics::CheckKind::ActivationEnergy : kinetics::CheckKind::RateConstant;
  check.run = read.Integer(object, "run");
  // Mirrors CheckObject. Asking for the other kind's field would note a problem in a good file, as
  // that field is not written.
  if (check.kind == kinetics::CheckKind::RateConstant) {
    check.claimedOrder = read.OrderOf(object, "order", false);
  } else {
    check.secondRun = read.Integer(object, "secondRun");
  }
  check.typedText = read.Text(object, "typed");
  check.correct = read.Flag(object, "correct");
  check.attempt = read.Integer(object, "attempt");
  return check;
}

kinetics::HandInAnswers ReadAnswers(Reader& read, const QJsonObject& root) {
  kinetics::HandInAnswers given;
  const QJsonObject answers = read.Field(root, "answers", QJsonValue::Object).toObject();
  for (const QJsonValue& value : read.Array(answers, "runs")) {
    const QJsonObject object = read.Object(value, "answers");
    kinetics::RunAnswer answer;
    answer.run = read.Integer(object, "run");
    // Null means that the student chose no order and leaves the optional empty. A missing field is
    // Undefined, not null, so it goes on to OrderOf and is noted as a problem.
    if (!object.value("order").isNull()) {
      answer.order = read.OrderOf(object, "order", false);
    }
    answer.rateConstantText = read.Text(object, "k");
    given.runs.push_back(std::move(answer));
  }
  for (const QJsonValue& value : read.Array(answers, "energies")) {
    const QJsonObject object = read.Object(value, "answers");
    given.energies.push_back({read.CatalystOf(object, "catalyst"), read.Text(object, "E")});
  }
  return given;
}

} // namespace

// Each list of the record becomes a JSON array in the same sequence, and empty lists are written
// as empty arrays, since Read requires every one of these fields. Typed answers go in as text,
// exactly as the record holds them.
QByteArray ResultsFile::Bytes(const kinetics::HandInRecord& record) {
  QJsonArray runs;
  for (const kinetics::HandInRun& run : record.runs) {
    runs.append(RunObject(run));
  }
  QJsonArray checks;
  for (const kinetics::CheckAttempt& check : record.checks) {
    checks.append(CheckObject(check));
  }
  QJsonArray runAnswers;
  for (const kinetics::RunAnswer& answer : record.answers.runs) {
    QJsonObject object{{"run", answer.run}, {"k", FromCore(answer.rateConstantText)}};
    // A default QJsonValue is null, so "order" is present even without an answer, which
    // ReadAnswers relies on.
    object.insert("order", answer.order ? QJsonValue(OrderName(*answer.order)) : QJsonValue());
    runAnswers.append(object);
  }
  QJsonArray energyAnswers;
  for (const kinetics::EnergyAnswer& answer : record.answers.energies) {
    energyAnswers.append(QJsonObject{{"catalyst", CatalystName(answer.catalyst)},
                                     {"E", FromCore(answer.activationEnergyText)}});
  }
  const kinetics::HandInContext& context = record.context;
  const QJsonObject root{
      {"format", QString(Format)},
      {"version", Version},
      {"program", FromCore(context.programVersion)},
      {"computer", FromCore(context.computer)},
      {"time", TimeText(context.time)},
      {"language", FromCore(context.language)},
      {"selfCheck", context.selfCheck},
      {"student", FromCore(record.student)},
      {"runs", runs},
      {"checks", checks},
      {"answers", QJsonObject{{"runs", runAnswers}, {"energies", energyAnswers}}}};
  // QJsonObject keeps its keys sorted, so the fields stand in the file by name and not in the
  // sequence above.
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// The result holds either a whole record or a message for the user, never both; the caller tells
// them apart by the variant's type.
std::variant<kinetics::HandInRecord, QString> ResultsFile::Read(const QByteArray& bytes) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError) {
    return tr("не JSON: %1 (байт %2)").arg(error.errorString()).arg(error.offset);
  }
  if (!document.isObject()) {
    return tr("не объект JSON");
  }
  const QJsonObject root = document.object();
  // Format and version are tested before the Reader starts, so a foreign file is named as such
  // instead of being blamed for its first missing field.
  if (root.value("format").toString() != Format) {
    return tr("не файл результатов Kinetics");
  }
  // toInt gives 0 for a version that is missing or not a number, so such a file is refused here
  // too.
  if (root.value("version").toInt() != Version) {
    // Goes through a variant because the value may be of any JSON type, and the message shows what
    // was found.
    return tr("версия %1, программа читает только версию %2")
        .arg(root.value("version").toVariant().toString())
        .arg(Version);
  }
  Reader read;
  kinetics::HandInRecord record;
  record.context.programVersion = read.Text(root, "program");
  record.context.computer = read.Text(root, "computer");
  record.context.time = read.Time(root, "time");
  record.context.language = read.Text(root, "language");
  record.context.selfCheck = read.Flag(root, "selfCheck");
  record.student = read.Text(root, "student");
  for (const QJsonValue& value : read.Array(root, "runs")) {
    record.runs.push_back(ReadRun(read, value));
  }
  for (const QJsonValue& value : read.Array(root, "checks")) {
    record.checks.push_back(ReadCheck(read, value));
  }
  record.answers = ReadAnswers(read, root);
  // Until this test the record may hold defaults in place of bad fields. It is returned only when
  // no getter noted a problem.
  if (!read.problem.isEmpty()) {
    return read.problem;
  }
  return record;
}
