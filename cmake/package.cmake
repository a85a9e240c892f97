# The installed package: the CMake package Tavrion (find_package(Tavrion 1.0 COMPONENTS ...)),
# the pkg-config file tavrion.pc, and a Debian package of it all (cpack, see scripts/package).
include(CMakePackageConfigHelpers)

set(TAVRION_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Tavrion)
get_property(TAVRION_COMPONENT_LIST GLOBAL PROPERTY TAVRION_COMPONENTS)
get_property(tavrion_libraries GLOBAL PROPERTY TAVRION_LIBRARIES)
set(TAVRION_QT_MIN 6.2)
set(TAVRION_QT_COMPONENTS Core Gui Widgets PrintSupport)

install(EXPORT TavrionTargets NAMESPACE Tavrion:: DESTINATION ${TAVRION_CMAKE_DIR})
configure_package_config_file(cmake/TavrionConfig.cmake.in ${PROJECT_BINARY_DIR}/TavrionConfig.cmake
  INSTALL_DESTINATION ${TAVRION_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/TavrionConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/TavrionConfig.cmake ${PROJECT_BINARY_DIR}/TavrionConfigVersion.cmake
  DESTINATION ${TAVRION_CMAKE_DIR})

# The libraries that use others come first; the file finds its prefix from where it lies, so
# that an install moved to another prefix (cmake --install --prefix) still works.
set(TAVRION_PC_LIBS "")
foreach(lib IN LISTS tavrion_libraries)
  string(PREPEND TAVRION_PC_LIBS "-l${lib} ")
endforeach()
string(STRIP "${TAVRION_PC_LIBS}" TAVRION_PC_LIBS)
list(TRANSFORM TAVRION_QT_COMPONENTS PREPEND Qt6 OUTPUT_VARIABLE TAVRION_PC_REQUIRES)
list(JOIN TAVRION_PC_REQUIRES " " TAVRION_PC_REQUIRES)
file(RELATIVE_PATH TAVRION_PC_TO_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" TAVRION_PC_TO_PREFIX "${TAVRION_PC_TO_PREFIX}")
configure_file(cmake/tavrion.pc.in ${PROJECT_BINARY_DIR}/tavrion.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/tavrion.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

if(NOT PROJECT_IS_TOP_LEVEL)
  return()
endif()

# What a Debian package carries in /usr/share/doc/tavrion: the licence as its copyright file and
# the changelog, compressed without a name or a time so that a build gives the same bytes.
set(TAVRION_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/tavrion)
find_program(TAVRION_GZIP gzip REQUIRED)
file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/debian/changelog latest LIMIT_COUNT 1)
if(NOT latest MATCHES "^tavrion \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "cmake/debian/changelog begins with '${latest}': its first entry is for another version than ${PROJECT_VERSION}")
endif()
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/cmake/debian/changelog ${PROJECT_BINARY_DIR}/changelog
  COMMAND ${TAVRION_GZIP} -9nf ${PROJECT_BINARY_DIR}/changelog
  DEPENDS ${PROJECT_SOURCE_DIR}/cmake/debian/changelog VERBATIM)
add_custom_target(tavrion_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${TAVRION_DOC_DIR} RENAME copyright)
install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${TAVRION_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavrion)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tavrion developers")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Qt controls for form-based data-entry applications")
set(CPACK_PACKAGE_DESCRIPTION "The record navigator Navrel, the flat button axButton, a SQLite data control \
and bound widgets, the form-file container and the tavrion program that runs and designs form files; \
shared libraries, headers, CMake and pkg-config files, and a Qt Designer plugin.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Tavrion developers")
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES TRUE)
# Building against the package needs Qt's development files; forms name DejaVu Sans.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-base-dev, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "designer-qt6")
# dpkg-shlibdeps finds our own libraries among the package's files, where the package puts them.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/TavrionCPackOptions.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE}
  "set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS \"\${CPACK_TEMPORARY_DIRECTORY}/${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}\")\n")
include(CPack)
