# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) once the package's files are staged
# in CPACK_TEMPORARY_DIRECTORY: the libraries that the program and its
# modules (CPACK_ALGORITHM5_LINKED_FILES, below the prefix) link, as
# dpkg-shlibdeps finds them, ahead of CPACK_DEBIAN_PACKAGE_DEPENDS. CPack's own
# CPACK_DEBIAN_PACKAGE_SHLIBDEPS would also add an ldconfig call to the
# package's scripts for any shared object below /usr/lib, and the program's
# private module is none of ldconfig's business.
set(files)
foreach(file IN LISTS CPACK_ALGORITHM5_LINKED_FILES)
  list(APPEND files
    "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/${file}")
endforeach()
# dpkg-shlibdeps wants a source package's control file where it runs.
set(work "${CPACK_TOPLEVEL_DIRECTORY}/shlibdeps")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}/debian")
file(WRITE "${work}/debian/control" "")
execute_process(COMMAND dpkg-shlibdeps -O ${files}
  WORKING_DIRECTORY "${work}"
  OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE
  COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE "${work}")
string(REGEX REPLACE "^shlibs:Depends=" "" found "${found}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${found}, ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
