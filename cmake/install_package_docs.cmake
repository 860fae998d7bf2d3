# Run by the package's install with ALGORITHM5_PACKAGING (the packaging
# folder), ALGORITHM5_VERSION and ALGORITHM5_STAGING set: the changelog,
# compressed as Debian wants it (gzip -9, no name or time inside).
file(MAKE_DIRECTORY "${ALGORITHM5_STAGING}")

# A package whose changelog ends at an older version would say it is that
# one.
set(changelog "${ALGORITHM5_PACKAGING}/changelog")
file(STRINGS "${changelog}" newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^algorithm5 \\(([^)]*)\\)"
   OR NOT CMAKE_MATCH_1 STREQUAL ALGORITHM5_VERSION)
  message(FATAL_ERROR
    "${changelog} has no entry for ${ALGORITHM5_VERSION} at its top")
endif()

function(algorithm5_compress source target)
  execute_process(COMMAND gzip -9n --stdout "${source}"
    OUTPUT_FILE "${target}" COMMAND_ERROR_IS_FATAL ANY)
endfunction()

algorithm5_compress("${changelog}" "${ALGORITHM5_STAGING}/changelog.gz")

file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/doc/algorithm5"
  TYPE FILE FILES "${ALGORITHM5_STAGING}/changelog.gz")
