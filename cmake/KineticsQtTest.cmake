# SPDX-License-Identifier: GPL-3.0-or-later
# kinetics_add_qt_test(<name> <source>... [LIBRARIES <library>...])
#
# Builds a QtTest executable and registers it with CTest. The test runs
# headless, with XDG folders of its own under the build tree, so that it never
# reads or writes the user's or the system's settings, fonts cache included.
find_package(Qt6 6.4 REQUIRED COMPONENTS Test)

function(kinetics_add_qt_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LIBRARIES")
  add_executable(${name} ${arg_UNPARSED_ARGUMENTS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON AUTOUIC ON)
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} Qt6::Test kinetics::warnings)
  # Shared test headers are named from here: "core/CoreSession.h".
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  add_test(NAME ${name} COMMAND ${name})

  set(home "${CMAKE_CURRENT_BINARY_DIR}/${name}-home")
  foreach(folder config data config-dirs cache runtime)
    file(MAKE_DIRECTORY "${home}/${folder}")
  endforeach()
  # Qt wants the runtime folder private to its owner.
  file(CHMOD "${home}/runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  # A message box left open would block a test for ever; fail it instead.
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${home}/config;XDG_DATA_HOME=${home}/data;XDG_CONFIG_DIRS=${home}/config-dirs;XDG_CACHE_HOME=${home}/cache;XDG_RUNTIME_DIR=${home}/runtime")
endfunction()
