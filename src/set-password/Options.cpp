// SPDX-License-Identifier: GPL-3.0-or-later
#include "set-password/Options.h"

#include "password/SystemSettings.h"
#include "password/ToolText.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <algorithm>

namespace kinetics {
namespace {

// The options that take a value, with the refusal for a missing or wrong one.
struct Valued {
  // Without the leading dashes, as the parser wants it; WhyNotParsed puts them back to compare
  // with an argument.
  QString name;
  QStringList allowed; // empty: any value but the empty one
  // Serves two refusals: the value left out, in WhyNotParsed, and the value not accepted, in
  // OneValue.
  QString missing;
  bool (*accepts)(const QString&) = nullptr; // instead of `allowed`
};

// A function-local static, as in the four functions below: the text is translated at first use,
// not before main, and the address stays valid for the pointers ValuedOptions hands out.
const Valued& FileOption() {
  static const Valued option{QStringLiteral("file"), {}, ToolText::tr("--file needs a path")};
  return option;
}
const Valued& SelfCheckOption() {
  static const Valued option{QStringLiteral("self-check"),
                             {QStringLiteral("on"), QStringLiteral("off")},
                             ToolText::tr("--self-check needs on or off")};
  return option;
}
const Valued& LanguageOption() {
  // The accepted values come from KnownLanguages, while the refusal spells them out, so the two
  // have to change together.
  static const Valued option{QStringLiteral("language"), KnownLanguages(),
                             ToolText::tr("--language needs en or ru")};
  return option;
}
const Valued& HandInOption() {
  // Has a check function because an empty value clears the folder: with neither a list nor a
  // function, OneValue would refuse the empty value outright.
  static const Valued option{QStringLiteral("hand-in"),
                             {},
                             ToolText::tr("--hand-in needs an absolute folder without quotes or "
                                          "backslashes, or an empty value to clear it"),
                             &IsStorableHandInFolder};
  return option;
}
const Valued& HashOption() {
  static const Valued option{QStringLiteral("hash"),
                             {},
                             ToolText::tr("--hash needs a hash, or - to read it from standard "
                                          "input")};
  return option;
}
QList<const Valued*> ValuedOptions() {
  // Registers the options with the parser and serves WhyNotParsed. A new one also needs its own
  // OneValue call in ReadOptions, or its value is parsed but not used.
  return {&FileOption(), &SelfCheckOption(), &LanguageOption(), &HandInOption(), &HashOption()};
}

// Why --print-hash or --hash cannot go with another option given, if it cannot.
std::optional<QString> HashClash(const Options& options) {
  // Names one option only, the first of the three that is given. The test is whether the optional
  // holds a value, so --self-check off and an empty --hand-in count as given.
  const QString switchName = options.selfCheck  ? QStringLiteral("--self-check")
                             : options.language ? QStringLiteral("--language")
                             : options.handIn   ? QStringLiteral("--hand-in")
                                                : QString();
  // --generate is left out of the test, since a drawn password may be hashed and printed.
  if (options.printHash && (options.hash || options.file || !switchName.isEmpty())) {
    return ToolText::tr("--print-hash writes nothing; give it without %1")
        .arg(options.hash   ? QStringLiteral("--hash")
             : options.file ? QStringLiteral("--file")
                            : switchName);
  }
  // --file may go with --hash: it says where the hash is stored.
  if (options.hash && (options.generate || !switchName.isEmpty())) {
    return ToolText::tr("--hash sets a password hashed elsewhere; give it without %1")
        .arg(options.generate ? QStringLiteral("--generate") : switchName);
  }
  return std::nullopt;
}

// Why the options given cannot go together, if they cannot.
std::optional<QString> Clash(const Options& options) {
  if (options.status && (options.generate || options.selfCheck || options.language ||
                         options.handIn || options.hash || options.printHash)) {
    return ToolText::tr("--status changes nothing; give it alone, or with --file only");
  }
  // This and the next two keep a setting apart from --generate only. Settings may go with each
  // other: --self-check off --language en passes.
  if (options.generate && options.selfCheck) {
    return ToolText::tr("--self-check sets no password; give it without --generate");
  }
  if (options.generate && options.language) {
    return ToolText::tr("--language sets no password; give it without --generate");
  }
  if (options.generate && options.handIn) {
    return ToolText::tr("--hand-in sets no password; give it without --generate");
  }
  return HashClash(options);
}

// Takes no parameter, so the argument itself cannot slip into the message.
QString StrayArgument() {
  return ToolText::tr("unexpected argument; the password is typed when asked for, or comes from "
                      "standard input, never from the command line");
}

// The parser's refusal in the tool's own words: an unknown long option is
// named as it was written, anything else that is not an option is not.
QString WhyNotParsed(const QCommandLineParser& parser, const QStringList& arguments) {
  const QStringList unknown = parser.unknownOptionNames();
  for (const QString& argument : arguments.mid(1)) {
    // A lone dash is the value that makes --hash read standard input, and a word without a dash
    // may be some option's value; neither explains the failure.
    if (!argument.startsWith(u'-') || argument == u"-") {
      continue;
    }
    // -h is the one short option, so anything else with a single dash is treated as a stray
    // argument and not shown.
    if (!argument.startsWith(u"--")) {
      if (argument != u"-h") {
        return StrayArgument();
      }
      continue;
    }
    // For --colour=red the name is colour, the form in which the parser lists unknown options.
    const QString name = argument.sliced(2).section(u'=', 0, 0);
    if (unknown.contains(name)) {
      return ToolText::tr("unknown option '%1'").arg(argument);
    }
  }
  // A value left out at the end, or one given to an option that takes none.
  const QString last = arguments.last();
  for (const Valued* option : ValuedOptions()) {
    // A command line that ends in --language gets "--language needs en or ru" here.
    if (last == QStringLiteral("--") + option->name) {
      return option->missing;
    }
  }
  // The refused one is an option that takes no value, though given one.
  const auto takesValue = [](const QString& name) {
    const QList<const Valued*> valued = ValuedOptions();
    return std::any_of(valued.begin(), valued.end(),
                       [&](const Valued* option) { return option->name == name; });
  };
  for (const QString& argument : arguments.mid(1)) {
    // Catches --generate=5: generate is a known name, so the first loop let it by, but it takes no
    // value. --file=x is passed over.
    if (argument.startsWith(u"--") && argument.contains(u'=') &&
        !takesValue(argument.sliced(2).section(u'=', 0, 0))) {
      return ToolText::tr("unknown option '%1'").arg(argument);
    }
  }
  return parser.errorText();
}

// The one value of a valued option, or why it is wrong.
std::variant<std::optional<QString>, QString> OneValue(const QCommandLineParser& parser,
                                                       const Valued& option) {
  const QStringList values = parser.values(option.name);
  // An option not given is an empty optional in the first alternative; a refusal is a bare QString
  // in the second.
  if (values.isEmpty()) {
    return std::optional<QString>();
  }
  // Every value is checked before repeats are counted: --language en --language fr is told which
  // values are allowed, --language en --language en that it may be given once.
  const bool wrong = std::any_of(values.begin(), values.end(), [&](const QString& value) {
    if (option.accepts) {
      return !option.accepts(value);
    }
    return option.allowed.isEmpty() ? value.isEmpty() : !option.allowed.contains(value);
  });
  if (wrong) {
    return option.missing;
  }
  if (values.size() > 1) {
    return ToolText::tr("--%1 may be given only once").arg(option.name);
  }
  // The wrapping is needed: a bare QString would select the second alternative and be read as a
  // refusal.
  return std::optional<QString>(values.first());
}

} // namespace

std::variant<Options, QString> ReadOptions(const QStringList& arguments) {
  QCommandLineParser parser;
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  const QCommandLineOption generate(QStringLiteral("generate"));
  const QCommandLineOption printHash(QStringLiteral("print-hash"));
  const QCommandLineOption status(QStringLiteral("status"));
  parser.addOption(help);
  parser.addOption(generate);
  parser.addOption(printHash);
  parser.addOption(status);
  for (const Valued* option : ValuedOptions()) {
    // The value's name is what makes the parser expect a value; with an empty one the option would
    // be a plain switch.
    parser.addOption(QCommandLineOption(option->name, QString(), QStringLiteral("value")));
  }
  // parse() reports failure to the caller, where process() would print Qt's own message and exit.
  if (!parser.parse(arguments)) {
    return WhyNotParsed(parser, arguments);
  }
  Options options;
  // Help wins over stray arguments, wrong values and clashes, but not over a failed parse: --help
  // --self-check maybe shows the help, --help --bogus is refused.
  if (parser.isSet(help)) {
    options.help = true;
    return options;
  }
  if (!parser.positionalArguments().isEmpty()) {
    return StrayArgument();
  }
  options.generate = parser.isSet(generate);
  options.printHash = parser.isSet(printHash);
  auto file = OneValue(parser, FileOption());
  auto selfCheck = OneValue(parser, SelfCheckOption());
  auto language = OneValue(parser, LanguageOption());
  auto handIn = OneValue(parser, HandInOption());
  auto hash = OneValue(parser, HashOption());
  // When several values are wrong, the first in this order is reported, whatever their order on
  // the command line.
  for (const auto* value : {&file, &selfCheck, &language, &handIn, &hash}) {
    if (const QString* wrong = std::get_if<QString>(value)) {
      return *wrong;
    }
  }
  // The loop above returned on any refusal, so each variant holds its optional and std::get does
  // not throw.
  options.file = std::get<std::optional<QString>>(file);
  // off becomes an optional holding false, which is not the same as an empty one, where the option
  // was not given.
  if (const std::optional<QString> state = std::get<std::optional<QString>>(selfCheck)) {
    options.selfCheck = *state == u"on";
  }
  options.language = std::get<std::optional<QString>>(language);
  options.handIn = std::get<std::optional<QString>>(handIn);
  options.hash = std::get<std::optional<QString>>(hash);
  options.status = parser.isSet(status);
  // Judged last, on complete options, so a wrong value is reported before a clash.
  if (const std::optional<QString> clash = Clash(options)) {
    return *clash;
  }
  return options;
}

QString UsageText() {
  return ToolText::tr("Usage: kinetics-set-password [--file PATH] [--generate]\n"
                      "       kinetics-set-password [--file PATH] --hash HASH|-\n"
                      "       kinetics-set-password --print-hash [--generate]\n"
                      "       kinetics-set-password [--file PATH] --self-check on|off\n"
                      "       kinetics-set-password [--file PATH] --language en|ru\n"
                      "       kinetics-set-password [--file PATH] --hand-in FOLDER\n"
                      "       kinetics-set-password [--file PATH] --status\n"
                      "       kinetics-set-password --help\n");
}

} // namespace kinetics
