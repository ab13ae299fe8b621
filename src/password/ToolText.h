// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The teacher's tool's sentences, its messages from the password library
// included, all in one translation context, so that one translation file
// holds the tool's whole language.

#include <QCoreApplication>

namespace kinetics {

class ToolText {
  Q_DECLARE_TR_FUNCTIONS(SetPasswordTool)
};

} // namespace kinetics
