// SPDX-License-Identifier: GPL-3.0-or-later
#include "experiment/Choices.h"

namespace kinetics {

Catalyst CatalystOf(int radioIndex) {
  switch (radioIndex) {
  case 0:
    return Catalyst::Without;
  case 1:
    return Catalyst::With;
  default:
    return Catalyst::NotChosen;
  }
}

Order OrderOf(int radioIndex) {
  switch (radioIndex) {
  case 0:
    return Order::First;
  case 1:
    return Order::Second;
  default:
    return Order::Random;
  }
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
