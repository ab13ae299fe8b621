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

# kinetics_add_translations(<target> TS_FILES <file>... [PLURALS_TS_FILE <file>]
#                           SOURCE_TARGETS <target>... LUPDATE_OPTIONS <option>...)
#
# A program's translations, made by lupdate from the source targets and
# compiled into <target> under :/i18n/. The plurals file holds only the
# forms of the texts that carry a count, in the sources' own language, so
# lupdate strips everything else from it rather than adding every text
# unfinished.
function(kinetics_add_translations target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PLURALS_TS_FILE"
                        "TS_FILES;SOURCE_TARGETS;LUPDATE_OPTIONS")
  kinetics_translated_sources(sources ${arg_SOURCE_TARGETS})
  set(scanned SOURCES ${sources} INCLUDE_DIRECTORIES "${PROJECT_SOURCE_DIR}/src")
  qt_add_lupdate(${target} TS_FILES ${arg_TS_FILES} ${scanned} OPTIONS ${arg_LUPDATE_OPTIONS})
  set(ts_files ${arg_TS_FILES})
  if(arg_PLURALS_TS_FILE)
    # lupdate's target is named after the first argument, hence a name of its own.
    qt_add_lupdate(${target}_plurals TS_FILES ${arg_PLURALS_TS_FILE} ${scanned}
                   OPTIONS ${arg_LUPDATE_OPTIONS} -pluralonly)
    list(APPEND ts_files ${arg_PLURALS_TS_FILE})
  endif()
  qt_add_lrelease(${target} TS_FILES ${ts_files} QM_FILES_OUTPUT_VARIABLE qm_files OPTIONS -silent)
  qt_add_resources(${target} ${target}_translations PREFIX /i18n
                   BASE "${CMAKE_CURRENT_BINARY_DIR}" FILES ${qm_files})
endfunction()
