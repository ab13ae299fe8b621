// SPDX-License-Identifier: GPL-3.0-or-later
// Input: any bytes, as a settings file that a teacher may have edited.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"

#include "password/SettingsText.h"

namespace {

std::string_view Detail(const QByteArray& bytes) {
  return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const kinetics::SettingsText text = kinetics::SettingsText::Read(content);
  Require(text.Bytes() == content, "read and written again, the file is the same bytes",
          Detail(content));
  if (!text.Unreadable().isEmpty()) {
    return 0;
  }
  // An edit changes its own key only: every other line keeps its bytes, and
  // the result reads back with the new value and no unreadable line.
  const QString key = QStringLiteral("AnswerPassword");
  const QString value = QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$salt$hash");
  kinetics::SettingsText edited = text;
  edited.SetValue(key, value);
  const QByteArray bytes = edited.Bytes();
  const kinetics::SettingsText again = kinetics::SettingsText::Read(bytes);
  Require(again.Unreadable().isEmpty(), "an edited file has no unreadable line", Detail(content));
  Require(again.Value(key) == value, "an edited file holds the new value", Detail(content));
  Require(again.Bytes() == bytes, "an edited file reads and writes as itself", Detail(content));
  for (const QString& other : {QStringLiteral("SelfCheck"), QStringLiteral("Language")}) {
    Require(again.Value(other) == text.Value(other), "an edit keeps the other keys' values",
            Detail(content));
  }
  // Every line but the edited key's and the group headers, in the same order.
  const auto others = [&](const QByteArray& file) {
    QByteArray plain = file.startsWith("\xEF\xBB\xBF") ? file.sliced(3) : file;
    plain.replace("\r\n", "\n").replace('\r', '\n');
    QByteArrayList lines;
    for (const QByteArray& line : plain.split('\n')) {
      if (!line.contains("AnswerPassword") && !line.trimmed().startsWith('[') &&
          !line.trimmed().isEmpty()) {
        lines << line;
      }
    }
    return lines;
  };
  Require(others(bytes) == others(content), "an edit keeps every other line", Detail(content));
  return 0;
}
