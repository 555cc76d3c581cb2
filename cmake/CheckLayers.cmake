# Refuses every #include that runs against the layer table:
#   cmake -DVESK_SOURCE_DIR=<root> -DVESK_LAYER_TABLE=<table> [-DVESK_STAMP=<file>]
#         -P cmake/CheckLayers.cmake
# The table (written by vesk_write_layer_table) lists the layers and what
# each may use. A layer's folder may include itself and what it may use.
# tests/<layer>/ may include the same, the shared test support and the
# stand-ins (the scripted event source), which no layer uses; the
# support and the tests of anything that is not a layer may include every
# layer and their own folder. The top folders (programs, tools, benchmarks)
# may include every layer and themselves; the benchmarks also the programs,
# whose harness modes are their scenes. Only platform/ includes SDL or
# socket headers.
# Includes are written from the source root, in quotes, so a project header
# always names its folder first and the check sees every one: an include in
# angle brackets of a file of the project, one through a macro the project
# defines, and a path with . or .. in it are refused. A *_local.h belongs to its folder: only
# that folder, its tests and the shared test support include it.
# The table holds no more than is used: each layer may use what its files
# include, and what those layers may use in turn; any other edge is refused
# (a layer without files yet keeps the edges it was declared with).
# Every C and C++ file kind is read (cmake/VeskSourceFiles.cmake).
cmake_minimum_required(VERSION 3.25)
include(${VESK_LAYER_TABLE})
include(${CMAKE_CURRENT_LIST_DIR}/VeskSourceFiles.cmake)

set(socket_or_sdl "^(SDL[^/]*\\.h|SDL2/.*|sys/socket\\.h|netinet/.*|arpa/.*|netdb\\.h)$")
set(include_line "^[ \t]*#[ \t]*(include|include_next|import)([^a-z_0-9].*)?$")

# One problem, its parts joined into one line.
macro(problem)
  string(CONCAT _problem ${ARGN})
  list(APPEND problems "${_problem}")
endmacro()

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
      set(allowed ${folder} ${VESK_USES_${folder}} support ${VESK_STAND_INS})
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

# True when `file` (from the source root) may include the local header
# `included`: from the header's own folder, that folder's tests, or the
# shared test support.
function(may_include_local file included out)
  get_filename_component(from ${file} DIRECTORY)
  get_filename_component(home ${included} DIRECTORY)
  set(may FALSE)
  if(from STREQUAL home OR from STREQUAL "tests/${home}" OR from MATCHES "^tests/${home}/"
     OR from MATCHES "^tests/support(/|$)")
    set(may TRUE)
  endif()
  set(${out} ${may} PARENT_SCOPE)
endfunction()

vesk_source_files(files ${VESK_SOURCE_DIR} ${VESK_LAYERS} ${VESK_TOP_FOLDERS} tests)

set(problems)
set(defined)
set(through_macros)
foreach(layer IN LISTS VESK_LAYERS)
  set(files_in_${layer} FALSE)
  set(includes_${layer})
endforeach()
foreach(file IN LISTS files)
  allowed_folders(${file} allowed)
  string(REGEX MATCH "^[^/]+" top "${file}")
  if(top IN_LIST VESK_LAYERS)
    set(files_in_${top} TRUE)
  endif()
  file(STRINGS ${VESK_SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*(include|import|define)")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*#[ \t]*define[ \t]+([A-Za-z_0-9]+)")
      list(APPEND defined ${CMAKE_MATCH_1})
      continue()
    endif()
    if(NOT line MATCHES "${include_line}")
      continue() # a longer word, such as #included
    endif()
    if(line MATCHES "#[ \t]*[a-z_]+[ \t]*\"([^\"]*)\"")
      set(included ${CMAKE_MATCH_1})
      string(REGEX MATCH "^[^/]+" folder "${included}")
      if(NOT included MATCHES "/")
        problem("${file} includes \"${included}\", not written from the source root")
      elseif(included MATCHES "(^|/)\\.\\.?(/|$)")
        problem("${file} includes \"${included}\": a path from the source root "
                             "has no . or .. in it")
      elseif(NOT folder IN_LIST allowed)
        string(REPLACE ";" ", " may "${allowed}")
        problem("${file} includes \"${included}\", but may include only ${may}")
      else()
        if(included MATCHES "_local\\.[^/.]+$")
          may_include_local(${file} ${included} may)
          if(NOT may)
            get_filename_component(home ${included} DIRECTORY)
            problem("${file} includes \"${included}\", which belongs to ${home}/: "
                                 "only its own folder, its tests and the test support use it")
          endif()
        endif()
        if(top IN_LIST VESK_LAYERS AND NOT folder STREQUAL top)
          list(APPEND includes_${top} ${folder})
        endif()
      endif()
    elseif(line MATCHES "#[ \t]*[a-z_]+[ \t]*<([^>]*)>")
      set(included ${CMAKE_MATCH_1})
      if(NOT top STREQUAL "platform" AND included MATCHES "${socket_or_sdl}")
        problem("${file} includes <${included}>, which only platform/ may")
      elseif((EXISTS ${VESK_SOURCE_DIR}/${included} AND NOT IS_DIRECTORY
              ${VESK_SOURCE_DIR}/${included})
             OR (EXISTS ${VESK_SOURCE_DIR}/tests/${included} AND NOT IS_DIRECTORY
                 ${VESK_SOURCE_DIR}/tests/${included}))
        # In brackets the project's own header would pass by the table.
        problem("${file} includes <${included}>, a file of the project: "
                             "write it in quotes, from the source root")
      endif()
    elseif(line MATCHES "#[ \t]*[a-z_]+[ \t]+([A-Za-z_][A-Za-z_0-9]*)")
      # Through a macro: a library's own (FreeType names its headers so)
      # passes, one of ours could name any header.
      list(APPEND through_macros "${file}" "${CMAKE_MATCH_1}")
    else()
      string(STRIP "${line}" shown)
      problem("${file}: \"${shown}\" names no file the check can follow")
    endif()
  endforeach()
endforeach()

while(through_macros)
  list(POP_FRONT through_macros file macro)
  if(macro IN_LIST defined)
    problem("${file} includes ${macro}, a macro of the project's own: "
            "write the path itself, in quotes")
  endif()
endwhile()

# What each layer may use through what its files include: the layers they
# include, then whatever those may use in the same way.
foreach(layer IN LISTS VESK_LAYERS)
  if(files_in_${layer})
    set(direct_${layer} ${includes_${layer}})
  else()
    set(direct_${layer} ${VESK_USES_${layer}})
  endif()
  list(REMOVE_DUPLICATES direct_${layer})
endforeach()
foreach(layer IN LISTS VESK_LAYERS)
  set(reached ${direct_${layer}})
  set(next ${reached})
  while(next)
    set(newer)
    foreach(step IN LISTS next)
      if(NOT step IN_LIST VESK_LAYERS)
        continue()
      endif()
      foreach(beyond IN LISTS direct_${step})
        if(NOT beyond IN_LIST reached)
          list(APPEND reached ${beyond})
          list(APPEND newer ${beyond})
        endif()
      endforeach()
    endforeach()
    set(next ${newer})
  endwhile()
  foreach(used IN LISTS VESK_USES_${layer})
    if(NOT used IN_LIST reached)
      problem("the table lets ${layer} use ${used}, but nothing in ${layer}/ "
                           "includes it, nor anything it uses: take ${used} from its USES")
    endif()
  endforeach()
endforeach()

if(problems)
  list(LENGTH problems count)
  string(REPLACE ";" "\n  " listed "${problems}")
  message(FATAL_ERROR "${count} break(s) of the layer order "
                      "(the table is in CMakeLists.txt):\n  ${listed}")
endif()
if(VESK_STAMP)
  file(TOUCH ${VESK_STAMP})
endif()
