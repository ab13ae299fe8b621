// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The new file that root's writer makes beside the settings file before it
// renames it into place: its name, and the guard that removes it on a failure
// or an ending signal.

#include <QByteArray>

#include <csignal>
#include <utility>
#include <vector>

namespace kinetics {

// ".<name>.new-" and eight random letters; one such file at a time.
QByteArray TempName(const QByteArray& name);
// True when `entry` has the form TempName gives for `name`.
bool IsTempName(const QByteArray& entry, const QByteArray& name);

// While it lives, a signal that would end the process removes the new file
// `name` in `folder` first; on leaving, the file goes unless Forget() was called.
class TempFileGuard {
public:
  TempFileGuard(int folder, const QByteArray& name);
  ~TempFileGuard();
  TempFileGuard(const TempFileGuard&) = delete;
  TempFileGuard& operator=(const TempFileGuard&) = delete;

  void Remove();
  // Once renamed, the name no longer belongs to us.
  void Forget();

private:
  std::vector<std::pair<int, struct sigaction>> m_previous;
};

} // namespace kinetics
