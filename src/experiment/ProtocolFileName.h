// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "experiment/ClockText.h"

namespace kinetics {

// The first word of the student's line, for a file name: what comes before the
// first blank or comma, each character a file name cannot hold (here or on a
// stick carried to another system) made "_", cut to FileNameWordLength
// characters; empty when no word is left.
inline constexpr std::size_t FileNameWordLength = 40;
std::string FileNameWord(std::string_view student);

// What the protocol's file is named by: "<FileNameWord> ГГГГ-ММ-ДД", or the
// date alone when the word is empty; the windows word the rest.
std::string ProtocolFileNameTail(std::string_view student, const WallClockTime& date);

} // namespace kinetics
