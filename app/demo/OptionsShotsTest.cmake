# Runs the Options dialog's screenshot program on a virtual X screen over a
# copy of the program folder; it grabs each page and the New Dictionary
# dialog and fails when a picture is blank. The pictures are kept only when
# QZ_KEEP_SCREENSHOT names a folder for them.
# Other screenshot programs name their pictures (NAME) and their number (COUNT).
if(NOT DEFINED NAME)
  set(NAME options)
endif()
if(NOT DEFINED COUNT)
  set(COUNT 4)
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(ENV{QT_QPA_PLATFORM} xcb)
execute_process(
  COMMAND bash "${OWN_SCREEN}" --screen 1024x768x24 "${SHOTS}" --program "${PROGRAM}" --screenshot "${WORK}/${NAME}"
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
if(NOT count EQUAL COUNT)
  message(FATAL_ERROR "expected ${COUNT} pictures, found ${count}")
endif()
