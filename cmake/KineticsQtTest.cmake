# SPDX-License-Identifier: GPL-3.0-or-later
# kinetics_add_qt_test(<name> <source>... [LIBRARIES <library>...])
#
# Builds a QtTest executable and registers it with CTest. The test runs
# headless, through KINETICS_TEST_LAUNCHER, which gives each run a home and XDG
# folders of its own.
find_package(Qt6 6.4 REQUIRED COMPONENTS Test)

# Put before a test's command: `add_test(NAME n COMMAND ${KINETICS_TEST_LAUNCHER} program)`.
set(KINETICS_TEST_LAUNCHER "${PROJECT_SOURCE_DIR}/tests/in-private-folders")

function(kinetics_add_qt_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LIBRARIES")
  add_executable(${name} ${arg_UNPARSED_ARGUMENTS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON AUTOUIC ON)
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} Qt6::Test kinetics::warnings)
  # Shared test headers are named from here: "core/CoreSession.h".
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  add_test(NAME ${name} COMMAND ${KINETICS_TEST_LAUNCHER} $<TARGET_FILE:${name}>)
  # A message box left open would block a test for ever; fail it instead.
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
