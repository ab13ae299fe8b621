// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Writes a work into the teacher's hand-in folder: plain C++ on POSIX, no Qt.
//
// The folder is walked from the root one component at a time without
// following a link, so a link a student planted in place of the folder (or of
// a folder above it) is refused, never written through. Each file is written
// whole as a file without a name (O_TMPFILE; a hidden temporary name where the
// file system has none) in the folder itself, synced, and only then linked
// under its name, which never replaces a file: a name taken gets "-2", "-3",
// ... for every file of the work alike. A kill at any moment leaves each file
// whole or absent; a failure removes what this hand-in already named.
//
// The files are readable by their owner and, where the folder hands its
// group on (set-group-ID) to a group the student is not in, or where a default
// ACL decides, by that group; never by others.

#include <string>
#include <vector>

namespace kinetics {

struct HandInFile {
  std::string ending; // after the name: ".pdf", ".kinetics.json"
  std::string bytes;
};

enum class HandInProblem {
  None,
  FolderMissing, // the folder or one above it does not exist
  NotTheFolder,  // a link, or not a folder, where the folder should be
  NoPermission,  // the student may not create a file there
  ReadOnly,      // a read-only file system
  DiskFull,      // no space or no quota left
  Failed,        // any other error, in `error`
};

struct HandInWritten {
  HandInProblem problem = HandInProblem::None;
  int error = 0;    // errno of the failure
  std::string name; // the name the files were given, without their endings
};

// The points of a write a test may stop it at, in their order.
enum class HandInStep { Created, HalfWritten, Synced, FirstNamed, AllNamed };
using HandInStepHook = void (*)(HandInStep step, int file);

// Writes `files` into `folder` (an absolute path) under `name` plus each
// file's ending; no file is written at all when `files` is empty.
HandInWritten WriteHandIn(const std::string& folder, const std::string& name,
                          const std::vector<HandInFile>& files, HandInStepHook hook = nullptr);

// The folder as WriteHandIn finds it, for the teacher's tool to show.
struct HandInFolderState {
  HandInProblem problem = HandInProblem::None; // None, FolderMissing, NotTheFolder or Failed
  int error = 0;
  unsigned mode = 0; // with the file type bits
  unsigned owner = 0, group = 0;
  bool defaultAcl = false;
};
HandInFolderState InspectHandInFolder(const std::string& folder);

// The mode the files get in the folder of `folderMode` and `folderGroup`.
unsigned HandInFileMode(unsigned folderMode, unsigned folderGroup, bool defaultAcl);

} // namespace kinetics
