# Translations of our own texts: translations/tavrion_<language>.ts (and the navigator's own,
# translations/navrel_<language>.ts), kept up to date from the
# sources by lupdate (cmake --build build --target update_translations), built by lrelease into
# .qm files at build time. The .qm files are embedded in tavrion_host, which loads the one for the
# user's language (platform/host/translations.cpp), and installed under share/tavrion/translations
# for programs and packages that ship translations of their own beside them.
#
# Run as a script (cmake -DLUPDATE=... -DROOT=... -P cmake/translations.cmake) it is what
# update_translations runs.

# Every tavrion_<language>.ts is updated from every source file under src/ and apps/; no line
# numbers, so that a change elsewhere in a file leaves the .ts as it is; texts no longer in the
# sources are dropped.
set(TAVRION_LUPDATE_OPTIONS -silent -extensions cpp,h -locations none -no-obsolete)
# The navigator's texts are written in Italian and translated by navrel_<language>.ts, keyed by
# the Italian text: lupdate reads Navrel::tx() and TX_NOOP() under src/navigator as id-based
# texts, and nothing else there.
set(NAVREL_LUPDATE_OPTIONS ${TAVRION_LUPDATE_OPTIONS}
  -tr-function-alias qtTrId=tx,QT_TRID_NOOP=TX_NOOP,tr=tavrion_none,translate=tavrion_none,QT_TR_NOOP=tavrion_none,QT_TRANSLATE_NOOP=tavrion_none)

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_policy(SET CMP0007 NEW)
  file(GLOB ts_files ${ROOT}/translations/tavrion_*.ts)
  execute_process(COMMAND ${LUPDATE} ${TAVRION_LUPDATE_OPTIONS} src apps -ts ${ts_files}
    WORKING_DIRECTORY ${ROOT} COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB navrel_ts_files ${ROOT}/translations/navrel_*.ts)
  # An id-based text has no separate source text, which lupdate remarks on for each one.
  execute_process(COMMAND ${LUPDATE} ${NAVREL_LUPDATE_OPTIONS} src/navigator -ts ${navrel_ts_files}
    WORKING_DIRECTORY ${ROOT} ERROR_VARIABLE remarks COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "\n" ";" remarks "${remarks}")
  list(FILTER remarks EXCLUDE REGEX "has no source\\.$|^$")
  foreach(remark IN LISTS remarks)
    message("${remark}")
  endforeach()
  return()
endif()

include(GNUInstallDirs)
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
# A new language is a new .ts file and a fresh configure.
file(GLOB TAVRION_TS_FILES ${PROJECT_SOURCE_DIR}/translations/tavrion_*.ts)
file(GLOB NAVREL_TS_FILES ${PROJECT_SOURCE_DIR}/translations/navrel_*.ts)

add_custom_target(update_translations
  COMMAND ${CMAKE_COMMAND} -DLUPDATE=$<TARGET_FILE:Qt6::lupdate> -DROOT=${PROJECT_SOURCE_DIR}
          -P ${CMAKE_CURRENT_LIST_FILE}
  COMMENT "Updating translations/*.ts from the sources"
  VERBATIM)

set_source_files_properties(${TAVRION_TS_FILES} ${NAVREL_TS_FILES} PROPERTIES OUTPUT_LOCATION ${PROJECT_BINARY_DIR}/translations)
add_library(tavrion_translations OBJECT)
target_link_libraries(tavrion_translations PRIVATE Qt6::Core)
qt_add_lrelease(tavrion_translations TS_FILES ${TAVRION_TS_FILES} QM_FILES_OUTPUT_VARIABLE tavrion_qm_files
  OPTIONS -silent)
# Keyed by their ids, the Italian texts.
add_custom_target(navrel_translations)
qt_add_lrelease(navrel_translations TS_FILES ${NAVREL_TS_FILES} QM_FILES_OUTPUT_VARIABLE navrel_qm_files
  OPTIONS -silent -idbased)
add_dependencies(tavrion_translations navrel_translations)
list(APPEND tavrion_qm_files ${navrel_qm_files})
# As resources :/tavrion/translations/tavrion_<language>.qm; the library calls their initialiser.
qt_add_resources(tavrion_translations tavrion_translations PREFIX /tavrion/translations
  BASE ${PROJECT_BINARY_DIR}/translations FILES ${tavrion_qm_files})
target_link_libraries(tavrion_host PRIVATE tavrion_translations)

install(FILES ${tavrion_qm_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/tavrion/translations)
