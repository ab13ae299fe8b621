# SPDX-License-Identifier: GPL-3.0-or-later
# Warnings apply to the project's own targets only; imported targets such as
# Qt's come in as system headers and stay quiet.
add_library(kinetics_warnings INTERFACE)
add_library(kinetics::warnings ALIAS kinetics_warnings)
target_compile_options(kinetics_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wconversion -Wno-sign-conversion
  $<$<BOOL:${KINETICS_WERROR}>:-Werror>)
