# Installs like a desktop tool: the program and its data file side by side
# in PREFIX/lib/algorithm5 (the program looks for its data beside its real
# path), a relative link in PREFIX/bin, a menu entry and an icon of our own.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX "$ENV{HOME}/.local" CACHE PATH
      "Install prefix" FORCE)
endif()

add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -P ${CMAKE_CURRENT_LIST_DIR}/uninstall.cmake
  VERBATIM)
