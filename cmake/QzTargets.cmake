# Window tests (screenshots, the program's start, the journeys) each run on a
# virtual X screen of their own: scripts/own-screen.sh starts Xvfb, which
# picks a free display itself, so tests run side by side never race for one
# display number. Without Xvfb the configuration fails and says so, rather
# than leaving the suite green without them.
find_program(QZ_XVFB Xvfb)
if(NOT QZ_XVFB)
  message(FATAL_ERROR "Xvfb was not found (Debian package xvfb): the window tests cannot run")
endif()
set(QZ_OWN_SCREEN "${CMAKE_SOURCE_DIR}/scripts/own-screen.sh")

# qz_unoptimised(<target>)
# Test programs (test bodies, screenshot programs, fuzz replays) compile
# without optimisation: the code they check lives in the libraries, which
# keep the build's flags, and optimising their own code (gtest's expansions
# above all) took over a third of a fresh build's compile time.
function(qz_unoptimised target)
  target_compile_options(${target} PRIVATE -O0)
endfunction()

# qz_library(<name> [DEPS <targets>...] [SYSTEM <libs>...] [PRIVATE <libs>...]
#            [SUBDIRS <folders>...] [ALONE <files>...])
# One static library from every .cpp in the calling folder (tests/ excluded)
# and in the named sub-folders, which group the sources of a large subsystem
# without making libraries of their own. SYSTEM libraries reach the users of
# the library with their headers; PRIVATE ones only reach the link. The
# sources compile QZ_UNITY_BATCH at a time, as one unit each, which reads the
# headers they share once per batch instead of once per file (about half the
# compile time); the files named by ALONE (relative to the calling folder)
# compile alone, as a helper in their anonymous namespace shares its name
# with another file's.
function(qz_library name)
  cmake_parse_arguments(Q "" "" "DEPS;SYSTEM;PRIVATE;SUBDIRS;ALONE" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(sub IN LISTS Q_SUBDIRS)
    file(GLOB sub_srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp")
    list(APPEND srcs ${sub_srcs})
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    if(QZ_UNITY_BATCH GREATER 1)
      set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QZ_UNITY_BATCH})
      list(TRANSFORM Q_ALONE PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
      foreach(file IN LISTS Q_ALONE)
        if(NOT EXISTS "${file}")
          message(FATAL_ERROR "qz_library(${name} ALONE): no file ${file}")
        endif()
      endforeach()
      set_source_files_properties(${Q_ALONE} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # As for the test batches: g++ takes the sources of a unit for
        # included headers, where a member of a type in an anonymous
        # namespace is worth a warning.
        target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
      endif()
    endif()
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${Q_DEPS} ${Q_SYSTEM})
    # Linked into the programs, but its headers and definitions stay with
    # this library: a library above that includes one does not compile.
    target_link_libraries(${name} PRIVATE ${Q_PRIVATE})
  else()
    # A subsystem without code yet still gives its dependants the chain below it.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${Q_DEPS} ${Q_SYSTEM})
  endif()
endfunction()

# qz_test_code(<target>)
# What the code of the tests compiles with (test programs, their support
# libraries, the shared GoogleTest header): no optimisation, and in the
# sanitizer build the address sanitizer alone. The code under test, in the
# libraries, carries both sanitizers; checking the test bodies' own
# arithmetic for undefined behaviour took two fifths of their compile time
# (and the test programs half of that build's).
function(qz_test_code target)
  qz_unoptimised(${target})
  if(QZ_SANITIZE)
    target_compile_options(${target} PRIVATE -fno-sanitize=undefined)
  endif()
endfunction()

# qz_test_program_flags(<program>)
# What every test program compiles with: the shared GoogleTest header, the
# flags of test code, and g++ 12's false positives silenced.
function(qz_test_program_flags exe)
  target_precompile_headers(${exe} REUSE_FROM qz_gtest_pch)
  target_compile_options(${exe} PRIVATE -fPIC)
  qz_test_code(${exe})
  # g++ 12 reports copies of std::string inlined into test bodies as out of
  # bounds or overflowing (known false positives of that release); the
  # libraries keep these warnings.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${exe} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
  endif()
endfunction()

# The thread-checked build (QZ_TSAN) runs only the tests of code that runs
# on several threads: qz_thread_tests builds their programs and the program
# folder they load, and they carry the CTest label "threads" (the build's
# other tests are listed there too, but their programs are not built).
if(QZ_TSAN)
  add_custom_target(qz_thread_tests)
  add_dependencies(qz_thread_tests qz_resources)
endif()

# qz_discover(<program> ENVIRONMENT <VAR=value> [LABELS <label>]
#             [FILTER <gtest filter>] [ALONE <cases>...])
# Lists the cases of a test program for CTest after each link. Each test
# suite runs in one process (cmake/SuiteTests.cmake), the cases named by
# ALONE excepted (each in a process of its own): starting a test program
# takes a tenth to a third of a second (two thirds of a second of CPU time
# with a sanitizer: mapping the shadow memory, loading Qt, checking for
# leaks at exit), which over two thousand cases was a third of a CI run.
# With QZ_TESTS_BY_SUITE off every case runs in a process of its own,
# which is what catches a case that leans on another run before it.
function(qz_discover exe)
  cmake_parse_arguments(Q "" "ENVIRONMENT;LABELS;FILTER" "ALONE" ${ARGN})
  if(NOT QZ_TESTS_BY_SUITE)
    set(more)
    if(Q_FILTER)
      list(APPEND more TEST_FILTER "${Q_FILTER}")
    endif()
    set(labels)
    if(Q_LABELS)
      set(labels LABELS "${Q_LABELS}")
    endif()
    gtest_discover_tests(${exe} ${more}
      WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
      PROPERTIES ENVIRONMENT "${Q_ENVIRONMENT}" ${labels}
      DISCOVERY_TIMEOUT 120)
    return()
  endif()
  set(list "${CMAKE_CURRENT_BINARY_DIR}/${exe}_suites.cmake")
  set(include "${CMAKE_CURRENT_BINARY_DIR}/${exe}_suites_include.cmake")
  add_custom_command(TARGET ${exe} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" "-DEXE=$<TARGET_FILE:${exe}>" "-DOUT=${list}"
            "-DWORKDIR=${CMAKE_CURRENT_BINARY_DIR}" "-DFILTER=${Q_FILTER}"
            "-DALONE=${Q_ALONE}" "-DENVIRONMENT=${Q_ENVIRONMENT}" "-DLABELS=${Q_LABELS}"
            -P "${CMAKE_SOURCE_DIR}/cmake/SuiteTests.cmake"
    BYPRODUCTS "${list}"
    VERBATIM)
  file(WRITE "${include}"
    "if(EXISTS \"${list}\")\n  include(\"${list}\")\nelse()\n  add_test(${exe}_NOT_BUILT ${exe}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include}")
endfunction()

# qz_tests(<library> [LIBS <extra>...] [THREADED <gtest filter>]
#          [ALONE <cases>...])
# One test program per library, <library>_tests, from every tests/*_test.cpp
# file of the calling folder; the other .cpp files in tests/ are support code,
# kept in <library>_testsupport so that other folders' tests can use it too.
# One program links once instead of once per file, and the GoogleTest header
# is compiled once for it. THREADED names the tests (a --gtest_filter) that
# the thread-checked build runs; without it that build runs none of them.
# There the program is made only of the test files that hold one of the
# filter's names (its patterns without the wildcards), and a change to any
# test file configures that build again, so that a test added elsewhere
# under such a name is not left out. ALONE names the cases (Suite.Case,
# wildcards allowed) that need a process of their own in the builds that
# otherwise run a whole suite in one (see qz_discover).
function(qz_tests lib)
  cmake_parse_arguments(Q "" "THREADED" "LIBS;ALONE" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*_test.cpp")
  file(GLOB support CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp")
  list(FILTER support EXCLUDE REGEX "_test\\.cpp$")
  list(SORT tests)
  if(QZ_TSAN AND Q_THREADED)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${tests})
    string(REPLACE "*" "" names "${Q_THREADED}")
    string(REPLACE ":" ";" names "${names}")
    set(threaded)
    foreach(t IN LISTS tests)
      file(READ "${t}" text)
      foreach(name IN LISTS names)
        string(FIND "${text}" "${name}" at)
        if(NOT at EQUAL -1)
          list(APPEND threaded "${t}")
          break()
        endif()
      endforeach()
    endforeach()
    set(tests ${threaded})
  endif()
  if(support)
    add_library(${lib}_testsupport STATIC ${support})
    target_link_libraries(${lib}_testsupport PUBLIC ${lib} ${Q_LIBS} GTest::gtest)
    qz_test_code(${lib}_testsupport)
    target_compile_definitions(${lib}_testsupport PRIVATE
      QZ_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
      QZ_PROGRAM_DIR="${QZ_PROGRAM_DIR}"
      QZ_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    set(support_lib ${lib}_testsupport)
  endif()
  if(NOT tests)
    return()
  endif()
  set(exe "${lib}_tests")
  # The test files are compiled QZ_TEST_BATCH at a time (see TestBatch.cmake);
  # 1 compiles each file alone.
  set(units)
  set(batches)
  list(LENGTH tests count)
  if(QZ_TEST_BATCH GREATER 1 AND count GREATER 1)
    # A file that opens a named namespace or declares an extern at its top
    # level shares names with other files on purpose; it compiles alone. A
    # namespace alias ("namespace fs = std::filesystem;") is the file's own
    # and stays inside its unit's namespace.
    set(batched)
    foreach(t IN LISTS tests)
      file(STRINGS "${t}" shared REGEX "^(namespace [A-Za-z_][A-Za-z0-9_:]* *[{]|extern )")
      if(shared)
        list(APPEND units "${t}")
      else()
        list(APPEND batched "${t}")
      endif()
    endforeach()
    list(LENGTH batched count)
    set(batch)
    set(index 0)
    foreach(t IN LISTS batched)
      list(APPEND batch "${t}")
      list(LENGTH batch size)
      math(EXPR last "${count} - 1")
      if(size EQUAL QZ_TEST_BATCH OR index EQUAL last)
        list(LENGTH batches n)
        set(unit "${CMAKE_CURRENT_BINARY_DIR}/${exe}_batch${n}.cpp")
        list(APPEND batches "${unit}")
        add_custom_command(OUTPUT "${unit}"
          COMMAND "${CMAKE_COMMAND}" "-DOUT=${unit}" "-DFILES=${batch}"
                  -P "${CMAKE_SOURCE_DIR}/cmake/TestBatch.cmake"
          DEPENDS ${batch} "${CMAKE_SOURCE_DIR}/cmake/TestBatch.cmake"
          VERBATIM)
        list(APPEND units "${unit}")
        set(batch)
      endif()
      math(EXPR index "${index} + 1")
    endforeach()
  else()
    set(units ${tests})
  endif()
  add_executable(${exe} ${units})
  if(batches AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # g++ keeps this warning quiet for the main file, where a fixture in an
    # anonymous namespace under a TEST_F is usual; in a batch the test file
    # is an included one.
    set_source_files_properties(${batches} TARGET_DIRECTORY ${exe}
      PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
  endif()
  target_link_libraries(${exe} PRIVATE ${support_lib} ${lib} ${Q_LIBS} GTest::gtest GTest::gtest_main)
  qz_test_program_flags(${exe})
  target_compile_definitions(${exe} PRIVATE
    QZ_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
    QZ_PROGRAM_DIR="${QZ_PROGRAM_DIR}"
    QZ_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  if(QZ_TSAN)
    if(Q_THREADED)
      add_dependencies(qz_thread_tests ${exe})
      qz_discover(${exe} ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS threads
                  FILTER "${Q_THREADED}" ALONE ${Q_ALONE})
    endif()
    return()
  endif()
  qz_discover(${exe} ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ALONE ${Q_ALONE})
endfunction()

# qz_logic_tests(<library> [LIBS <extra>...])
# The window decisions that need no widget, <library>_logic_tests, from every
# tests/logic/*_test.cpp file of the calling folder. The program never
# starts a Qt application: a check after the last test fails the run when
# one of them did.
function(qz_logic_tests lib)
  cmake_parse_arguments(Q "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/logic/*_test.cpp")
  if(NOT tests)
    return()
  endif()
  set(exe "${lib}_logic_tests")
  add_executable(${exe} ${tests} "${CMAKE_SOURCE_DIR}/cmake/NoApplicationCheck.cpp")
  target_link_libraries(${exe} PRIVATE ${lib} ${Q_LIBS} GTest::gtest GTest::gtest_main)
  qz_test_program_flags(${exe})
  # No display either: a test that reached for one would fail here.
  qz_discover(${exe} ENVIRONMENT "QT_QPA_PLATFORM=none" LABELS logic)
endfunction()

# qz_benches(<library> [LIBS <extra>...])
# One benchmark program per bench/*.cpp file of the calling folder. They are
# built by the normal build only and never run by the tests.
function(qz_benches lib)
  # Timings under the sanitizers mean nothing, so that build leaves them out.
  if(QZ_SANITIZE)
    return()
  endif()
  cmake_parse_arguments(Q "" "" "LIBS" ${ARGN})
  file(GLOB benches CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/bench/*.cpp")
  foreach(b IN LISTS benches)
    get_filename_component(base "${b}" NAME_WE)
    add_executable(${lib}_bench_${base} "${b}")
    target_link_libraries(${lib}_bench_${base} PRIVATE ${lib} ${Q_LIBS})
    target_compile_definitions(${lib}_bench_${base} PRIVATE
      QZ_PROGRAM_DIR="${QZ_PROGRAM_DIR}" QZ_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  endforeach()
endfunction()

# qz_fuzzers(<library> [LIBS <extra>...])
# One libFuzzer target per fuzz/*.cpp file of the calling folder when the
# build is configured with clang and -DQZ_FUZZ=ON (the whole build then
# carries the fuzzer's coverage instrumentation, see the top level). In
# every other build each target is a plain program, <library>_replay_<name>,
# with a driver that runs it over its kept inputs (fuzz/inputs/<name>/: seeds
# and every input that once crashed it) as the test <library>_fuzz_<name>,
# so that a target cannot stop compiling unseen.
function(qz_fuzzers lib)
  cmake_parse_arguments(Q "" "" "LIBS" ${ARGN})
  file(GLOB fuzzers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/*.cpp")
  foreach(f IN LISTS fuzzers)
    get_filename_component(base "${f}" NAME_WE)
    if(QZ_FUZZ)
      set(exe ${lib}_fuzz_${base})
      add_executable(${exe} "${f}")
      target_compile_options(${exe} PRIVATE -fsanitize=fuzzer)
      target_link_options(${exe} PRIVATE -fsanitize=fuzzer)
    else()
      set(exe ${lib}_replay_${base})
      # The driver is the same for every target: compiled once.
      if(NOT TARGET qz_fuzz_replay)
        add_library(qz_fuzz_replay OBJECT "${CMAKE_SOURCE_DIR}/cmake/FuzzReplay.cpp")
        qz_unoptimised(qz_fuzz_replay)
      endif()
      add_executable(${exe} "${f}" $<TARGET_OBJECTS:qz_fuzz_replay>)
      qz_unoptimised(${exe})
      add_test(NAME ${lib}_fuzz_${base}
               COMMAND ${exe} "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/inputs/${base}")
    endif()
    target_link_libraries(${exe} PRIVATE ${lib} ${Q_LIBS})
    target_compile_definitions(${exe} PRIVATE
      QZ_PROGRAM_DIR="${QZ_PROGRAM_DIR}" QZ_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  endforeach()
endfunction()

# qz_screenshots(<program> <source> NAME <pictures> COUNT <n> TEST <test>
#                [LIBS <libraries>...])
# A screenshot program and its test: the program runs on a virtual X screen
# over a copy of the program folder and grabs <n> pictures named after
# <pictures>; the test fails when one is missing or blank.
function(qz_screenshots program source)
  cmake_parse_arguments(Q "" "NAME;COUNT;TEST" "LIBS" ${ARGN})
  add_executable(${program} ${source} "${CMAKE_SOURCE_DIR}/app/demo/LeakSuppressions.cpp")
  qz_unoptimised(${program})
  target_link_libraries(${program} PRIVATE ${Q_LIBS})
  add_test(NAME ${Q_TEST}
    COMMAND "${CMAKE_COMMAND}" "-DSHOTS=$<TARGET_FILE:${program}>" "-DOWN_SCREEN=${QZ_OWN_SCREEN}"
            "-DPROGRAM=${QZ_PROGRAM_DIR}" "-DWORK=${CMAKE_CURRENT_BINARY_DIR}/${Q_NAME}-shots"
            -DNAME=${Q_NAME} -DCOUNT=${Q_COUNT} -P "${CMAKE_SOURCE_DIR}/app/demo/OptionsShotsTest.cmake")
endfunction()

# One precompiled GoogleTest header serves every test program: compiling it
# once per program cost each build about a minute of CPU time. The test
# programs compile with the same flags as this target (-fPIC everywhere,
# since Qt asks it of the programs that use it); should they differ, g++
# says so (-Winvalid-pch, added with the header) and parses the header
# itself, which is slower but still right.
add_library(qz_gtest_pch OBJECT "${CMAKE_SOURCE_DIR}/cmake/GTestPch.cpp")
target_link_libraries(qz_gtest_pch PRIVATE GTest::gtest)
target_precompile_headers(qz_gtest_pch PRIVATE <gtest/gtest.h>)
target_compile_options(qz_gtest_pch PRIVATE -fPIC)
qz_test_code(qz_gtest_pch)
