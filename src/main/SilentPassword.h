// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Keeps what is typed into a password box from every screen reader. Qt (6.4)
// tells the accessibility bridge each inserted or replaced text of a line
// edit as it is, whatever its echo mode, and a reader speaks it: each typed
// character, or the whole text so far when a validator rewrites it. From the
// first call on, such news of a line edit that does not echo its text
// carries a "*" for each character instead, which is what the box shows.
void SilencePasswordBoxes();
