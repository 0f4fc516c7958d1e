# cmake -DOUT=<file> -DFILES=<a.cpp;b.cpp;...> -P TestBatch.cmake
# Writes one compile unit for several test files of a test program. The
# headers every file includes come first, outside any namespace; then each
# file is included inside a namespace of its own, so that the helpers the
# files keep in their anonymous namespaces (a Str(), a Bytes(), a kCases
# table) do not meet. The files' own #include lines find their headers
# already read and add nothing. Compiling the files of a program together
# reads the GoogleTest and library headers and instantiates their templates
# once per batch instead of once per file.
set(includes "")
set(bodies "")
foreach(f IN LISTS FILES)
  file(STRINGS "${f}" lines REGEX "^#include[ \t]")
  get_filename_component(dir "${f}" DIRECTORY)
  foreach(line IN LISTS lines)
    # A header named beside the test file is found there, not beside the batch.
    if(line MATCHES "^#include[ \t]+\"([^\"]+)\"")
      set(name "${CMAKE_MATCH_1}")
      if(EXISTS "${dir}/${name}")
        set(line "#include \"${dir}/${name}\"")
      endif()
    endif()
    list(FIND includes "${line}" seen)
    if(seen EQUAL -1)
      list(APPEND includes "${line}")
    endif()
  endforeach()
  get_filename_component(base "${f}" NAME_WE)
  string(MAKE_C_IDENTIFIER "${base}" id)
  string(APPEND bodies "namespace qz_unit_${id} {\n#include \"${f}\"\n}  // namespace qz_unit_${id}\n")
endforeach()
list(JOIN includes "\n" head)
set(text "// Made by cmake/TestBatch.cmake from the test files below; do not edit.\n${head}\n\n${bodies}")
# Rewrite only on a change, so that an unchanged batch is not compiled again.
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE "${OUT}" "${text}")
