# SPDX-License-Identifier: GPL-3.0-or-later
# kinetics_translated_sources(<variable> <target>...)
#
# The targets' own .cpp, .h and .ui files under src/, as absolute paths, for
# lupdate: a program's translations are made from what its targets build,
# never from a folder listing of their own.
function(kinetics_translated_sources variable)
  set(sources "")
  foreach(target IN LISTS ARGN)
    get_target_property(folder ${target} SOURCE_DIR)
    get_target_property(files ${target} SOURCES)
    foreach(file IN LISTS files)
      cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY "${folder}")
      if(file MATCHES "^${PROJECT_SOURCE_DIR}/src/.*\\.(cpp|h|ui)$")
        list(APPEND sources "${file}")
      endif()
    endforeach()
  endforeach()
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()
