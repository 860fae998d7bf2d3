# The Debian package, made by CPack's DEB generator (`make package` from the
# release tree). It installs two components: the default one, which is all
# that `make install` puts under a prefix, and "package", which holds what
# only the package carries and stays out of a plain `cmake --install`.
if(NOT TARGET algorithm5)
  return()
endif()

# The project has no domain of its own yet; example.org stands in for it.
set(ALGORITHM5_MAINTAINER "algorithm5 maintainers <algorithm5@example.org>"
  CACHE STRING "The Debian package's Maintainer field")

set(packaging ${PROJECT_SOURCE_DIR}/packaging)
# The sample always: the default component copies it only where no data
# file is, which is the user's rule, not a package's.
install(FILES ${PROJECT_SOURCE_DIR}/data/algorithm5.txt
  DESTINATION ${ALGORITHM5_INSTALL_DIR} COMPONENT package EXCLUDE_FROM_ALL)
install(FILES ${packaging}/org.example.algorithm5.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT package
  EXCLUDE_FROM_ALL)
install(FILES ${packaging}/copyright
  DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT package EXCLUDE_FROM_ALL)
install(FILES ${packaging}/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME algorithm5
  COMPONENT package EXCLUDE_FROM_ALL)
# The manual page is made from the built program's --help and --version as
# the package is, by tools that only the package needs.
install(CODE "
  set(ALGORITHM5_PROGRAM [[$<TARGET_FILE:algorithm5>]])
  set(ALGORITHM5_PACKAGING [[${packaging}]])
  set(ALGORITHM5_VERSION [[${PROJECT_VERSION}]])
  set(ALGORITHM5_STAGING [[${CMAKE_BINARY_DIR}/package-staging]])
  set(ALGORITHM5_MANDIR [[${CMAKE_INSTALL_MANDIR}]])
  set(ALGORITHM5_DOCDIR [[${CMAKE_INSTALL_DOCDIR}]])"
  COMPONENT package EXCLUDE_FROM_ALL)
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/install_package_docs.cmake
  COMPONENT package EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME algorithm5)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # algorithm5_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ALGORITHM5_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "job-shop scheduler that draws its schedule as a Gantt chart")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [[
Algorithm 5 (Алгоритм 5) builds a production schedule for a small job
shop. It reads the processing times of up to nine parts on up to nine
machines and the route of each part from a text file, schedules every
operation with one fixed priority rule and shows the schedule as a Gantt
chart that fills its window. Closing the window writes the list of
operations to Optim_5.txt in the current directory; algorithm5 --print
writes the schedule as a CSV table instead, without a window or display.

The program speaks Russian. A commented sample data file comes with it
in /usr/lib/algorithm5.]])
# The libraries from what the program and its modules link, found by
# package_depends.cmake. The chart's font it only asks fontconfig for, and
# Qt's Russian words for its dialogs it loads from Qt's translations.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, qt6-translations-l10n")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package_depends.cmake)
set(CPACK_ALGORITHM5_LINKED_FILES ${ALGORITHM5_INSTALL_DIR}/algorithm5)
get_property(modules GLOBAL PROPERTY ALGORITHM5_MODULES)
foreach(module IN LISTS modules)
  set(file ${CMAKE_SHARED_MODULE_PREFIX}${module}${CMAKE_SHARED_MODULE_SUFFIX})
  list(APPEND CPACK_ALGORITHM5_LINKED_FILES ${ALGORITHM5_INSTALL_DIR}/${file})
endforeach()

set(CPACK_INSTALL_CMAKE_PROJECTS
  ${CMAKE_BINARY_DIR} algorithm5 Unspecified /
  ${CMAKE_BINARY_DIR} algorithm5 package /)
# The DEB generator installs with /usr for the prefix and its own tree for
# DESTDIR, so the menu entry names /usr/bin/algorithm5, not the tree.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
  WORLD_READ WORLD_EXECUTE)
include(CPack)
