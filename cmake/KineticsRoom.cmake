# SPDX-License-Identifier: GPL-3.0-or-later
# kinetics_add_room(<room> <source>... LINKS <library>... [PRIVATE_LINKS <library>...])
#
# One folder of the windows' side as a static library, kinetics_<room> with
# the alias kinetics::<room>. A room may link only the rooms below it, so the
# build refuses an include that runs upwards.
function(kinetics_add_room room)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINKS;PRIVATE_LINKS")
  add_library(kinetics_${room} STATIC ${arg_UNPARSED_ARGUMENTS})
  add_library(kinetics::${room} ALIAS kinetics_${room})
  target_include_directories(kinetics_${room} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_compile_definitions(kinetics_${room} PUBLIC QT_NO_CONTEXTLESS_CONNECT)
  target_link_libraries(kinetics_${room}
    PUBLIC ${arg_LINKS} Qt6::Widgets
    PRIVATE ${arg_PRIVATE_LINKS} kinetics::warnings)
endfunction()
