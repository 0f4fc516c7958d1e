# Starts the program from a folder of its own on a virtual X screen, three
# times:
#  1. with the program folder's data and a project named on the command line:
#     the project opens in a project window on its language pair, the Window
#     menu lists that window (checked, as the active one), the frame comes up
#     with its tool bar and the Window menu open (screen.png, kept when
#     QZ_KEEP_SCREENSHOT names a folder), Exit ends it and KELDA.CFG is
#     written into the user's configuration folder, not the program folder;
#  2. from a folder without language data: "No translation engines
#     available." and a non-zero exit;
#  3. without a display: one line that says so and a non-zero exit.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/full" "${WORK}/empty" "${WORK}/log1" "${WORK}/log2")

# The program is copied (a link would lead it back to its own folder); its
# data is linked.
file(GLOB data "${PROGRAM_DIR}/*")
foreach(f IN LISTS data)
  get_filename_component(name "${f}" NAME)
  if(NOT name STREQUAL "zentrivox" AND NOT name STREQUAL "KELDA.CFG")
    file(CREATE_LINK "${f}" "${WORK}/full/${name}" SYMBOLIC)
  endif()
endforeach()
file(COPY "${PROGRAM}" DESTINATION "${WORK}/full")
file(COPY "${PROGRAM}" DESTINATION "${WORK}/empty")
file(COPY "${FIXTURES}/sample.mtp" DESTINATION "${WORK}")

function(fail what)
  file(REMOVE_RECURSE "${WORK}")
  message(FATAL_ERROR "${what}")
endfunction()

# 1. The full start.
set(ENV{QT_QPA_PLATFORM} xcb)
set(ENV{QZ_TEST_RUN} "${WORK}/log1")
set(ENV{XDG_CONFIG_HOME} "${WORK}/config")
execute_process(
  COMMAND bash "${OWN_SCREEN}" --screen 1024x768x24 "${WORK}/full/zentrivox" "${WORK}/sample.mtp"
  WORKING_DIRECTORY "${WORK}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 180)
file(READ "${WORK}/log1/run.txt" run)
set(boxes "")
if(EXISTS "${WORK}/log1/boxes.txt")
  file(READ "${WORK}/log1/boxes.txt" boxes)
endif()
message(STATUS "run 1 (${rc}):\n${run}boxes:\n${boxes}")
if(DEFINED ENV{QZ_KEEP_SCREENSHOT} AND EXISTS "${WORK}/log1/screen.png")
  file(COPY "${WORK}/log1/screen.png" DESTINATION "$ENV{QZ_KEEP_SCREENSHOT}")
endif()
if(NOT rc EQUAL 0)
  fail("the program ended with ${rc}: ${err}")
endif()
string(TOLOWER "${run}" lower_run)
if(NOT lower_run MATCHES "open request: [^\n]*/sample.mtp\n")
  fail("the project named on the command line did not reach the opening of projects")
endif()
if(NOT run MATCHES "window: kind 2 \"English / Spanish sample.mtp\"\n")
  fail("the project named on the command line did not open in an English / Spanish project window")
endif()
if(NOT run MATCHES "window menu: \"~1 English / Spanish sample.mtp\" checked\n")
  fail("the Window menu does not list the project window as the active one")
endif()
if(NOT boxes STREQUAL "")
  fail("opening the project said something: ${boxes}")
endif()
if(NOT run MATCHES "screenshot: written ([0-9]+) colours")
  fail("no screenshot")
endif()
if(CMAKE_MATCH_1 LESS 16)
  fail("the screenshot looks blank (${CMAKE_MATCH_1} colours)")
endif()
if(NOT run MATCHES "menu 1607: absent" OR NOT run MATCHES "ended")
  fail("the run did not end through Exit with the developer items removed")
endif()
if(EXISTS "${WORK}/full/KELDA.CFG")
  fail("KELDA.CFG was written into the program folder")
endif()
if(NOT EXISTS "${WORK}/config/zentrivox/KELDA.CFG")
  fail("KELDA.CFG was not written at exit into the user's configuration folder")
endif()
file(READ "${WORK}/config/zentrivox/KELDA.CFG" cfg HEX)
if(cfg STREQUAL "")
  fail("KELDA.CFG is empty")
endif()

# 2. No language data.
set(ENV{QZ_TEST_RUN} "${WORK}/log2")
execute_process(
  COMMAND bash "${OWN_SCREEN}" --screen 1024x768x24 "${WORK}/empty/zentrivox"
  WORKING_DIRECTORY "${WORK}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
file(READ "${WORK}/log2/boxes.txt" boxes)
if(rc EQUAL 0 OR NOT boxes MATCHES "(^|\n)No translation engines available.\n$")
  fail("without language pairs: exit ${rc}, boxes: ${boxes}")
endif()

# 3. No display.
unset(ENV{QZ_TEST_RUN})
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
unset(ENV{QT_QPA_PLATFORM})
execute_process(
  COMMAND "${WORK}/full/zentrivox"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(rc EQUAL 0 OR NOT err MATCHES "^zentrivox: needs a graphical display[^\n]*\n$")
  fail("without a display: exit ${rc}, said: ${err}")
endif()

file(REMOVE_RECURSE "${WORK}")
