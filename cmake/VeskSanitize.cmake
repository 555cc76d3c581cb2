# The sanitized build (clang only, in a build folder of its own): the game,
# its tools and its tests with AddressSanitizer, leak checking and
# UndefinedBehaviorSanitizer, where any undefined behaviour ends the run.
# VESK_FUZZ adds libFuzzer's coverage to all of it and builds tests/fuzz.
option(VESK_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer (clang)" OFF)
option(VESK_FUZZ "Also build the fuzz targets of tests/fuzz (implies VESK_SANITIZE)" OFF)

if(VESK_FUZZ)
  set(VESK_SANITIZE ON)
endif()

if(VESK_SANITIZE)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VESK_SANITIZE needs clang: configure with CC=clang CXX=clang++")
  endif()
  set(VESK_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined
                          -fno-omit-frame-pointer)
  add_compile_options(${VESK_SANITIZE_FLAGS})
  add_link_options(${VESK_SANITIZE_FLAGS})
  if(VESK_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
  endif()
endif()
