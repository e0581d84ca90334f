# Fails when a string the windows mark for translation has no English text, or
# when the checked-in catalogue source lists strings the code no longer has:
# lupdate refreshes a copy of TS_FILE from SOURCES, which must come out as it went in.
# To mend: cmake --build build --target update_translations, then give every
# <message> marked type="unfinished" its <translation> and drop the type.
file(MAKE_DIRECTORY "${WORK_DIR}")
get_filename_component(name "${TS_FILE}" NAME)
set(copy "${WORK_DIR}/${name}")
file(COPY_FILE "${TS_FILE}" "${copy}")
execute_process(COMMAND "${LUPDATE}" ${SOURCES} -ts "${copy}" -no-obsolete -locations none -silent
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lupdate failed (${status})")
endif()
file(READ "${copy}" refreshed)
string(REGEX MATCHALL "<source>[^<]*</source>[ \n]*<translation type=\"unfinished\"" unfinished "${refreshed}")
if(unfinished)
  string(REPLACE ";" "\n" unfinished "${unfinished}")
  message(FATAL_ERROR "strings without their English text in ${TS_FILE}:\n${unfinished}")
endif()
file(READ "${TS_FILE}" checked_in)
if(NOT refreshed STREQUAL checked_in)
  message(FATAL_ERROR "${TS_FILE} is not what lupdate makes of the sources; refreshed copy: ${copy}")
endif()
