# cmake -DEXE=<program> -DOUT=<file> -DWORKDIR=<folder> [-DFILTER=<gtest filter>]
#       [-DALONE=<Suite.Case;...>] [-DENVIRONMENT=<VAR=value;...>]
#       [-DLABELS=<label;...>] -P SuiteTests.cmake
# Lists the cases of a GoogleTest program and writes, for CTest, one test per
# test suite, "<Suite>.*", which runs the suite's cases in one process. The
# cases named in ALONE (wildcards as in a --gtest_filter) are left out of
# their suite's process and run each in a process of its own, under their own
# name. A suite whose every case is disabled gives no test, as GoogleTest
# would run none of it.
if(NOT EXISTS "${EXE}")
  message(FATAL_ERROR "no test program ${EXE}")
endif()
set(args --gtest_list_tests)
if(FILTER)
  list(APPEND args "--gtest_filter=${FILTER}")
endif()
execute_process(COMMAND "${EXE}" ${args}
  WORKING_DIRECTORY "${WORKDIR}"
  TIMEOUT 120
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${result}):\n${listing}\n${errors}")
endif()

# A --gtest_filter pattern as a regular expression over "Suite.Case".
function(qz_glob_regex pattern out)
  string(REGEX REPLACE "([][.+^$(){}|\\\\])" "\\\\\\1" rx "${pattern}")
  string(REPLACE "*" ".*" rx "${rx}")
  string(REPLACE "?" "." rx "${rx}")
  set(${out} "^${rx}$" PARENT_SCOPE)
endfunction()
set(alone_rx)
foreach(pattern IN LISTS ALONE)
  qz_glob_regex("${pattern}" rx)
  list(APPEND alone_rx "${rx}")
endforeach()

# Lines of the listing: "Suite." starts a suite, "  Case" is one of its
# cases. The comments after a name ("  # GetParam() = ...") go first: they
# may hold any character, a list separator or an unbalanced bracket.
string(REGEX REPLACE "  #[^\n]*" "" listing "${listing}")
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites)
set(suite)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
  elseif(suite AND line MATCHES "^  ([^ ]+)")
    set(case "${CMAKE_MATCH_1}")
    if(suite MATCHES "^DISABLED_|/DISABLED_" OR case MATCHES "^DISABLED_")
      continue()
    endif()
    set(alone FALSE)
    foreach(rx IN LISTS alone_rx)
      if("${suite}.${case}" MATCHES "${rx}")
        set(alone TRUE)
      endif()
    endforeach()
    string(MAKE_C_IDENTIFIER "${suite}" key)
    if(alone)
      list(APPEND alone_${key} "${case}")
    else()
      list(APPEND cases_${key} "${case}")
    endif()
    if(NOT DEFINED name_${key})
      set(name_${key} "${suite}")
      list(APPEND suites "${key}")
    endif()
  endif()
endforeach()

# CTest reads the file with its arguments in bracket quotes, as written.
function(qz_bracket value out)
  set(${out} "[==[${value}]==]" PARENT_SCOPE)
endfunction()
set(props "")
if(ENVIRONMENT)
  qz_bracket("${ENVIRONMENT}" env)
  string(APPEND props " ENVIRONMENT ${env}")
endif()
if(LABELS)
  qz_bracket("${LABELS}" labels)
  string(APPEND props " LABELS ${labels}")
endif()
qz_bracket("${EXE}" exe)
qz_bracket("${WORKDIR}" workdir)
set(text "# Made by cmake/SuiteTests.cmake from ${EXE}; do not edit.\n")
foreach(key IN LISTS suites)
  set(suite "${name_${key}}")
  set(runs)
  if(cases_${key})
    if(FILTER)
      # The program's filter may take part of a suite: its cases by name.
      list(TRANSFORM cases_${key} PREPEND "${suite}." OUTPUT_VARIABLE chosen)
      list(JOIN chosen ":" filter)
    else()
      # The whole suite, the cases that run alone excepted.
      set(filter "${suite}.*")
      if(alone_${key})
        list(TRANSFORM alone_${key} PREPEND "${suite}." OUTPUT_VARIABLE minus)
        list(JOIN minus ":" minus)
        string(APPEND filter "-${minus}")
      endif()
    endif()
    list(APPEND runs "${suite}.*" "${filter}")
  endif()
  foreach(case IN LISTS alone_${key})
    list(APPEND runs "${suite}.${case}" "${suite}.${case}")
  endforeach()
  while(runs)
    list(POP_FRONT runs name filter)
    qz_bracket("${name}" test)
    qz_bracket("--gtest_filter=${filter}" arg)
    string(APPEND text "add_test(${test} ${exe} ${arg})\n")
    string(APPEND text "set_tests_properties(${test} PROPERTIES WORKING_DIRECTORY ${workdir}${props})\n")
  endwhile()
endforeach()
# Rewritten only on a change, so that CTest's view of the tests is not
# reread for nothing.
file(WRITE "${OUT}.new" "${text}")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
