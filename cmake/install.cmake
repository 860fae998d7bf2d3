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

install(TARGETS algorithm5 RUNTIME DESTINATION lib/algorithm5)
install(TARGETS algorithm5_paper LIBRARY DESTINATION lib/algorithm5)

# Relative, so that the whole prefix can move; made here, installed as the
# link it is.
set(staging ${CMAKE_BINARY_DIR}/install-staging)
file(MAKE_DIRECTORY ${staging})
file(CREATE_LINK ../lib/algorithm5/algorithm5 ${staging}/algorithm5 SYMBOLIC)
install(FILES ${staging}/algorithm5 DESTINATION bin)

install(FILES ${PROJECT_SOURCE_DIR}/packaging/algorithm5.svg
  DESTINATION share/icons/hicolor/scalable/apps)

# The data file and the menu entry depend on what is at the prefix, known
# only when installing.
install(CODE "
  set(ALGORITHM5_SAMPLE_DATA [[${PROJECT_SOURCE_DIR}/data/algorithm5.txt]])
  set(ALGORITHM5_DESKTOP_ENTRY [[${PROJECT_SOURCE_DIR}/packaging/algorithm5.desktop]])
  set(ALGORITHM5_STAGING [[${staging}]])")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/install_at_prefix.cmake)
