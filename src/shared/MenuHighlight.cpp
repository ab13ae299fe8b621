// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/MenuHighlight.h"

#include <QAction>
#include <QMenu>

// Makes the first enabled, visible action that is no separator active; without one, the menu stays
// unchanged.
void HighlightFirstEnabledItem(QMenu& menu) {
  for (QAction* action : menu.actions()) {
    if (action->isEnabled() && action->isVisible() && !action->isSeparator()) {
      menu.setActiveAction(action);
      return;
    }
  }
}
