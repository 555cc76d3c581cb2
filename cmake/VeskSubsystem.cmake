# A subsystem is a folder of sources built into one static library,
# vesk_<folder>. Files are picked up by name, so adding a class to a
# subsystem needs no build change. Includes are written from the source root:
# #include "world/terrain.h".
function(vesk_subsystem name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${name}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_library(vesk_${name} STATIC ${sources})
  target_include_directories(vesk_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  if(NOT name STREQUAL "platform")
    target_link_libraries(vesk_${name} PUBLIC vesk_platform)
  endif()
endfunction()
