# The files the include check reads: every C and C++ source and header kind a
# compiler takes, so an include cannot hide in a .hpp, .inl or .cc file.
# Shared by the build (what reruns the check) and the check itself.
set(VESK_SOURCE_PATTERNS
    *.c *.cc *.cpp *.cxx *.c++ *.C *.cppm *.ixx
    *.h *.hh *.hpp *.hxx *.h++ *.H *.inl *.ipp *.tpp *.tcc)

# The files under `root`/<folder> for each folder, relative to `root`. With
# CONFIGURE_DEPENDS (in a build, not a script) a file added or removed there
# configures the build again.
function(vesk_source_files out root)
  cmake_parse_arguments(PARSE_ARGV 2 arg "CONFIGURE_DEPENDS" "" "")
  set(depends)
  if(arg_CONFIGURE_DEPENDS)
    set(depends CONFIGURE_DEPENDS)
  endif()
  set(found)
  foreach(folder IN LISTS arg_UNPARSED_ARGUMENTS)
    set(globs)
    foreach(pattern IN LISTS VESK_SOURCE_PATTERNS)
      list(APPEND globs ${root}/${folder}/${pattern})
    endforeach()
    file(GLOB_RECURSE files ${depends} RELATIVE ${root} ${globs})
    list(APPEND found ${files})
  endforeach()
  list(REMOVE_DUPLICATES found)
  set(${out} "${found}" PARENT_SCOPE)
endfunction()
