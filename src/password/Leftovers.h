// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace kinetics {

// Removes the leftovers of a run that was killed before it could tidy up:
// new files beside `name` in `folder` of the writer's own name pattern
// (TempName), the running user's, regular, with one link. Nothing else.
void RemoveLeftovers(int folder, const QByteArray& name);

} // namespace kinetics
