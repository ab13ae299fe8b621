// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "experiment/Choices.h"

// The lab window's radio items by position, as a test clicks or passes them.
constexpr int NoChoice = -1;
constexpr int WithoutCatalyst = static_cast<int>(kinetics::Catalyst::Without);
constexpr int WithCatalyst = static_cast<int>(kinetics::Catalyst::With);
constexpr int FirstOrder = static_cast<int>(kinetics::Order::First);
constexpr int SecondOrder = static_cast<int>(kinetics::Order::Second);
constexpr int RandomOrder = static_cast<int>(kinetics::Order::Random);
