// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The lab window's two choices as the core takes them. Each value is the index
// of its item in the window's radio group; a group with nothing chosen answers
// -1. CatalystOf and OrderOf are the one place an index becomes a choice.

namespace kinetics {

enum class Catalyst { NotChosen = -1, Without = 0, With = 1 };

// Random: the core draws the first or the second order, and no window learns
// which.
enum class Order { First = 0, Second = 1, Random = 2 };

// Any index but 0 and 1 is no choice.
Catalyst CatalystOf(int radioIndex);
// Any index but 0 and 1 is a draw, also no choice at all.
Order OrderOf(int radioIndex);

// The reaction order a choice fixes: 1 or 2; 0 for a draw.
int ReactionOrderOf(Order order);

} // namespace kinetics
