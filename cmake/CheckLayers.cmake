# Refuses every #include that runs against the layer table:
#   cmake -DVESK_SOURCE_DIR=<root> -DVESK_LAYER_TABLE=<table> [-DVESK_STAMP=<file>]
#         -P cmake/CheckLayers.cmake
# The table (written by vesk_write_layer_table) lists the layers and what
# each may use. A layer's folder may include itself and what it may use.
# tests/<layer>/ may include the same, and the shared test support; the
# support and the tests of anything that is not a layer may include every
# layer and their own folder. The top folders (programs, tools, benchmarks)
# may include every layer and themselves; the benchmarks also the programs,
# whose harness modes are their scenes. Only platform/ includes SDL or
# socket headers.
# Includes are written from the source root, so a quoted include names its
# folder first.
cmake_minimum_required(VERSION 3.25)
include(${VESK_LAYER_TABLE})

set(socket_or_sdl "^(SDL[^/]*\\.h|SDL2/.*|sys/socket\\.h|netinet/.*|arpa/.*|netdb\\.h)$")

function(allowed_folders file out)
  string(REPLACE "/" ";" parts "${file}")
  list(GET parts 0 top)
  list(LENGTH parts depth)
  set(allowed)
  if(top IN_LIST VESK_LAYERS)
    set(allowed ${top} ${VESK_USES_${top}})
  elseif(top STREQUAL "tests" AND depth GREATER 2)
    list(GET parts 1 folder)
    if(folder IN_LIST VESK_LAYERS)
      set(allowed ${folder} ${VESK_USES_${folder}} support)
    else()
      # Their own folder too: tests/fuzz shares its support among its targets.
      set(allowed ${VESK_LAYERS} support ${folder})
    endif()
  elseif(top IN_LIST VESK_TOP_FOLDERS)
    set(allowed ${VESK_LAYERS} ${top})
    if(top STREQUAL "bench")
      list(APPEND allowed programs)
    endif()
  endif()
  set(${out} "${allowed}" PARENT_SCOPE)
endfunction()

set(files)
foreach(folder IN LISTS VESK_LAYERS VESK_TOP_FOLDERS ITEMS tests)
  if(IS_DIRECTORY ${VESK_SOURCE_DIR}/${folder})
    file(GLOB_RECURSE found RELATIVE ${VESK_SOURCE_DIR} ${VESK_SOURCE_DIR}/${folder}/*.cpp
         ${VESK_SOURCE_DIR}/${folder}/*.h)
    list(APPEND files ${found})
  endif()
endforeach()

set(problems)
foreach(file IN LISTS files)
  allowed_folders(${file} allowed)
  string(REGEX MATCH "^[^/]+" top "${file}")
  file(STRINGS ${VESK_SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]*)\"")
      set(included ${CMAKE_MATCH_1})
      if(NOT included MATCHES "^([^/]+)/")
        list(APPEND problems "${file} includes \"${included}\", not written from the source root")
      elseif(NOT CMAKE_MATCH_1 IN_LIST allowed)
        string(REPLACE ";" ", " may "${allowed}")
        list(APPEND problems "${file} includes \"${included}\", but may include only ${may}")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]*)>")
      if(NOT top STREQUAL "platform" AND CMAKE_MATCH_1 MATCHES "${socket_or_sdl}")
        list(APPEND problems "${file} includes <${CMAKE_MATCH_1}>, which only platform/ may")
      endif()
    endif()
  endforeach()
endforeach()

if(problems)
  list(LENGTH problems count)
  string(REPLACE ";" "\n  " listed "${problems}")
  message(FATAL_ERROR "${count} include(s) against the layer order "
                      "(the table is in CMakeLists.txt):\n  ${listed}")
endif()
if(VESK_STAMP)
  file(TOUCH ${VESK_STAMP})
endif()
