// SPDX-License-Identifier: GPL-3.0-or-later
#include "experiment/Choices.h"

namespace kinetics {

namespace {

// The items the two groups share: the first two, whose values are their places.
bool IsSharedItem(int radioIndex) { return radioIndex == 0 || radioIndex == 1; }

} // namespace

Catalyst CatalystOf(int radioIndex) {
  return IsSharedItem(radioIndex) ? static_cast<Catalyst>(radioIndex) : Catalyst::NotChosen;
}

Order OrderOf(int radioIndex) {
  return IsSharedItem(radioIndex) ? static_cast<Order>(radioIndex) : Order::Random;
}

int ReactionOrderOf(Order order) {
  switch (order) {
  case Order::First:
    return 1;
  case Order::Second:
    return 2;
  case Order::Random:
    break;
  }
  return 0;
}

} // namespace kinetics
