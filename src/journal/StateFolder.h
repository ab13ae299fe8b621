// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The folder of the journal: $XDG_STATE_HOME/kinetics, by default
// ~/.local/state/kinetics, made this user's alone before anything is written.

#include <optional>
#include <string>

namespace kinetics::journal {

// The folder named by the two variables' values (null when unset). A relative
// XDG_STATE_HOME is ignored, as the base directory rules say; with no
// absolute HOME either there is no folder.
std::optional<std::string> StateFolderPath(const char* xdgStateHome, const char* home);

enum class FolderOutcome {
  Ready,      // a folder of this user's, mode 0700
  NotPrivate, // a symbolic link, not a folder, another user's, or in a folder
              // that others can write without the sticky bit
  Failed,     // could not be made (read-only, full, no permission)
};

// Makes the absolute `path` a private folder: creates what is missing with
// mode 0700 and sets the last folder's mode to 0700.
FolderOutcome PrepareStateFolder(const std::string& path);

} // namespace kinetics::journal
