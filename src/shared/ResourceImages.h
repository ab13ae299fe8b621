// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// A picture of the program's resources by its name without suffix, as
// "images/chemistry" or "glyphs/ok"; null when there is none such.
QPixmap ResourcePixmap(const QString& name);

// The windows' icon in every size that the resources hold, 16 to 64 pixels.
QIcon ApplicationIcon();
