# Runs the entry display's and entry editor's screenshot program on a
# virtual X screen over a copy of the program folder; it fails when a
# picture is blank. The pictures are kept only when QZ_KEEP_SCREENSHOT names
# a folder for them.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(ENV{QT_QPA_PLATFORM} xcb)
execute_process(
  COMMAND "${XVFB_RUN}" -a -s "-screen 0 1024x768x24" "${SHOTS}" --program "${PROGRAM}" --screenshot "${WORK}/entry"
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 180)
message(STATUS "${out}")
file(GLOB pictures "${WORK}/*.png")
list(LENGTH pictures count)
if(DEFINED ENV{QZ_KEEP_SCREENSHOT} AND pictures)
  file(COPY ${pictures} DESTINATION "$ENV{QZ_KEEP_SCREENSHOT}")
endif()
file(REMOVE_RECURSE "${WORK}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the screenshot program failed (${rc}): ${err}")
endif()
if(NOT count EQUAL 2)
  message(FATAL_ERROR "expected two pictures, found ${count}")
endif()
