include(${CMAKE_CURRENT_LIST_DIR}/VeskSourceFiles.cmake)

# A subsystem is a folder of sources built into one static library,
# vesk_<folder>. Files are picked up by name, so adding a class to a
# subsystem needs no build change. Includes are written from the source root:
# #include "world/heightmap.h".
#
# vesk_subsystem(<name> [USES <subsystem>...] [STAND_IN]) names the
# subsystems the library may use, each declared before it, so the libraries
# form one order from the bottom and can link in it. A folder without
# sources yet still gets its place (an interface library), so the table holds
# every layer. A STAND_IN takes the place of the player or the system in the
# harness and the tests: no subsystem may use it, the tests of every one may.
function(vesk_subsystem name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "STAND_IN" "" "USES")
  get_property(stand_ins GLOBAL PROPERTY VESK_STAND_INS)
  foreach(used IN LISTS arg_USES)
    if(NOT TARGET vesk_${used})
      message(FATAL_ERROR "${name} uses ${used}, which is not declared below it")
    endif()
    if(used IN_LIST stand_ins)
      message(FATAL_ERROR "${name} uses ${used}, a stand-in only the harness and the tests use")
    endif()
  endforeach()
  if(arg_STAND_IN)
    set_property(GLOBAL APPEND PROPERTY VESK_STAND_INS ${name})
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${name}/*.cpp)
  if(sources)
    add_library(vesk_${name} STATIC ${sources})
    set(scope PUBLIC)
    add_dependencies(vesk_${name} vesk_layer_check)
  else()
    add_library(vesk_${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(vesk_${name} ${scope} ${CMAKE_SOURCE_DIR})
  foreach(used IN LISTS arg_USES)
    target_link_libraries(vesk_${name} ${scope} vesk_${used})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY VESK_LAYERS ${name})
  set_property(GLOBAL PROPERTY VESK_USES_${name} "${arg_USES}")
endfunction()

# The include check: every build scans the #include lines of the subsystems,
# the programs, the tools, the benchmarks and the tests against the table
# above (cmake/CheckLayers.cmake), again whenever one of those files changes,
# and fails on an include against the order. Called before the first
# subsystem; the table it reads is written by vesk_write_layer_table.
function(vesk_layer_check)
  set(table ${CMAKE_BINARY_DIR}/layer_table.cmake)
  set(stamp ${CMAKE_BINARY_DIR}/layer_check.stamp)
  set(script ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake)
  vesk_source_files(scanned ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS ${ARGN})
  list(TRANSFORM scanned PREPEND ${CMAKE_SOURCE_DIR}/)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DVESK_SOURCE_DIR=${CMAKE_SOURCE_DIR} -DVESK_LAYER_TABLE=${table}
            -DVESK_STAMP=${stamp} -P ${script}
    DEPENDS ${scanned} ${table} ${script} ${CMAKE_SOURCE_DIR}/cmake/VeskSourceFiles.cmake
    COMMENT "Checking every #include against the layers"
    VERBATIM)
  add_custom_target(vesk_layer_check ALL DEPENDS ${stamp})
endfunction()

# Writes the table the include check reads: the layers in order, what each
# may use, the stand-ins among them, and the folders above them all.
function(vesk_write_layer_table)
  get_property(layers GLOBAL PROPERTY VESK_LAYERS)
  set(content "# Written by CMakeLists.txt from its vesk_subsystem calls.\n")
  string(APPEND content "set(VESK_LAYERS ${layers})\n")
  foreach(layer IN LISTS layers)
    get_property(uses GLOBAL PROPERTY VESK_USES_${layer})
    string(APPEND content "set(VESK_USES_${layer} ${uses})\n")
  endforeach()
  get_property(stand_ins GLOBAL PROPERTY VESK_STAND_INS)
  string(APPEND content "set(VESK_STAND_INS ${stand_ins})\n")
  string(APPEND content "set(VESK_TOP_FOLDERS ${ARGN})\n")
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/layer_table.cmake CONTENT "${content}" @ONLY)
endfunction()
