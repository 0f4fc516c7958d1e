# Runs the demonstration program on a virtual X screen; it grabs the screen
# once its windows show and fails when the picture is blank. The picture is
# kept only when QZ_KEEP_SCREENSHOT names a folder for it. SHOT names the
# picture (default "screen") and DEMO_ARGS, words separated by "|", are
# handed to the program after the picture's path.
if(NOT DEFINED SHOT)
  set(SHOT screen)
endif()
string(REPLACE "|" ";" demo_args "${DEMO_ARGS}")
if(NOT OWN_SCREEN OR NOT EXISTS "${OWN_SCREEN}")
  message(FATAL_ERROR "OWN_SCREEN must name scripts/own-screen.sh: the screenshot test cannot run")
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(ENV{QT_QPA_PLATFORM} xcb)
execute_process(
  COMMAND bash "${OWN_SCREEN}" --screen 1024x768x24 "${DEMO}" --screenshot "${WORK}/${SHOT}.png" ${demo_args}
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 120)
message(STATUS "${out}")
if(DEFINED ENV{QZ_KEEP_SCREENSHOT} AND EXISTS "${WORK}/${SHOT}.png")
  file(COPY "${WORK}/${SHOT}.png" DESTINATION "$ENV{QZ_KEEP_SCREENSHOT}")
endif()
file(REMOVE_RECURSE "${WORK}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the demonstration failed (${rc}): ${err}")
endif()
