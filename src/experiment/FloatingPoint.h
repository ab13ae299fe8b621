// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cfenv>

namespace kinetics {

// A parse runs with floating-point settings of its own: no exception traps,
// whatever the caller has enabled, and the caller's flags and modes are back
// untouched afterwards, so an overflow on the way is only ever a value.
class OwnFloatingPointSettings {
public:
  OwnFloatingPointSettings() { std::feholdexcept(&m_saved); }
  ~OwnFloatingPointSettings() { std::fesetenv(&m_saved); }
  OwnFloatingPointSettings(const OwnFloatingPointSettings&) = delete;
  OwnFloatingPointSettings& operator=(const OwnFloatingPointSettings&) = delete;

private:
  std::fenv_t m_saved{};
};

} // namespace kinetics
