// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string_view>

// A broken property must stop the run so that libFuzzer keeps the input;
// merely logging it would let the run pass.
inline void Require(bool holds, const char* property, std::string_view detail = {}) {
  if (!holds) {
    constexpr std::size_t Shown = 120; // a digit run may be thousands long
    std::fprintf(stderr, "property broken: %s [%.*s%s]\n", property,
                 static_cast<int>(std::min(detail.size(), Shown)), detail.data(),
                 detail.size() > Shown ? "..." : "");
    __builtin_trap();
  }
}
