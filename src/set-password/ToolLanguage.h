// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kinetics {

// The tool speaks its locale's language, as command-line tools do: Russian
// for a ru* locale, English for any other. The first of LC_ALL, LC_MESSAGES
// and LANG that is set decides, as for messages everywhere. Installs the
// Russian translation when it is the one, and writes numbers as that
// language does (the default QLocale); call once the application exists.
void SpeakTheLocalesLanguage();

} // namespace kinetics
