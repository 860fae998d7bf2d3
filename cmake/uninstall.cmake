# cmake -DMANIFEST=<build>/install_manifest.txt -P uninstall.cmake
# Removes every file the install wrote. The data file is not in the manifest
# (the install only ever adds it when none is there), so a user's data stays.
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "Nothing to uninstall: ${MANIFEST} does not exist")
endif()
file(STRINGS "${MANIFEST}" installed)
foreach(path IN LISTS installed)
  # IS_SYMLINK first: EXISTS follows the link, which may point nowhere now.
  if(IS_SYMLINK "${path}" OR EXISTS "${path}")
    message(STATUS "Removing: ${path}")
    file(REMOVE "${path}")
  endif()
endforeach()
