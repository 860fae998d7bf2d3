# Installs like a desktop tool: the program and its data file side by side
# in PREFIX/lib/algorithm5 (the program looks for its data beside its real
# path), a relative link in PREFIX/bin, a menu entry and an icon of our own.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -P ${CMAKE_CURRENT_LIST_DIR}/uninstall.cmake
  VERBATIM)

if(NOT TARGET algorithm5)
  return() # a build without the window has nothing to install
endif()

include(GNUInstallDirs)
# The program finds its data file and its modules beside its real file: they
# share one folder of its own. Below lib for every prefix, as the package
# has always had it: GNUInstallDirs' LIBDIR would add the multiarch triplet
# under /usr alone.
set(ALGORITHM5_INSTALL_DIR lib/algorithm5 CACHE STRING
  "The program's own folder, relative to the prefix")

install(TARGETS algorithm5 RUNTIME DESTINATION ${ALGORITHM5_INSTALL_DIR})
# The modules byte for byte as built: the program checks each against its
# stamp, which a strip at install time would break (they were stripped as
# they were built).
get_property(modules GLOBAL PROPERTY ALGORITHM5_MODULES)
foreach(module IN LISTS modules)
  install(FILES $<TARGET_FILE:${module}>
    DESTINATION ${ALGORITHM5_INSTALL_DIR}
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()

# Relative, so that the whole prefix can move; made here, installed as the
# link it is.
set(staging ${CMAKE_BINARY_DIR}/install-staging)
file(MAKE_DIRECTORY ${staging})
file(RELATIVE_PATH program /${CMAKE_INSTALL_BINDIR}
  /${ALGORITHM5_INSTALL_DIR}/algorithm5)
file(CREATE_LINK ${program} ${staging}/algorithm5 SYMBOLIC)
install(FILES ${staging}/algorithm5 DESTINATION ${CMAKE_INSTALL_BINDIR})

# The example files, the program's own like its modules (the menu's
# «Примеры» opens them from there).
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/examples
  DESTINATION ${ALGORITHM5_INSTALL_DIR}
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

install(FILES ${PROJECT_SOURCE_DIR}/packaging/algorithm5.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The data file and the menu entry depend on what is at the prefix, known
# only when installing.
install(CODE "
  set(ALGORITHM5_SAMPLE_DATA [[${PROJECT_SOURCE_DIR}/data/algorithm5.txt]])
  set(ALGORITHM5_DESKTOP_ENTRY [[${PROJECT_SOURCE_DIR}/packaging/algorithm5.desktop]])
  set(ALGORITHM5_STAGING [[${staging}]])
  set(ALGORITHM5_INSTALL_DIR [[${ALGORITHM5_INSTALL_DIR}]])
  set(ALGORITHM5_BINDIR [[${CMAKE_INSTALL_BINDIR}]])
  set(ALGORITHM5_DATADIR [[${CMAKE_INSTALL_DATADIR}]])")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/install_at_prefix.cmake)
