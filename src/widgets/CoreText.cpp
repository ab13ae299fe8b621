// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/CoreText.h"

// Decodes UTF-8 by length, since a view need not be null-terminated.
QString FromCore(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
