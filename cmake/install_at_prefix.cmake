# Run by the install with ALGORITHM5_SAMPLE_DATA, ALGORITHM5_DESKTOP_ENTRY,
# ALGORITHM5_STAGING and the folders relative to the prefix
# (ALGORITHM5_INSTALL_DIR, ALGORITHM5_BINDIR, ALGORITHM5_DATADIR) set.
set(prefix "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

# The sample only where no data file is yet: the one there is the user's.
# Copied rather than installed, so that it stays out of the manifest and
# uninstalling never takes it.
set(data "${prefix}/${ALGORITHM5_INSTALL_DIR}/algorithm5.txt")
if(EXISTS "${data}")
  message(STATUS "Kept: ${data}")
else()
  message(STATUS "Installing: ${data}")
  file(COPY_FILE "${ALGORITHM5_SAMPLE_DATA}" "${data}")
endif()

# The menu starts the program by its full path: PREFIX/bin need not be on
# the PATH of a desktop session. Quoted as an Exec argument and then escaped
# as a desktop entry string; the entry's arguments (%f, the file to open)
# follow as they are.
set(program "${CMAKE_INSTALL_PREFIX}/${ALGORITHM5_BINDIR}/algorithm5")
string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" argument "${program}")
string(REPLACE "\\" "\\\\" argument "${argument}")
string(REPLACE "%" "%%" argument "${argument}")
file(STRINGS "${ALGORITHM5_DESKTOP_ENTRY}" lines ENCODING UTF-8)
set(entry "")
foreach(line IN LISTS lines)
  if(line MATCHES "^Exec=[^ ]*(.*)$")
    set(line "Exec=\"${argument}\"${CMAKE_MATCH_1}")
  endif()
  string(APPEND entry "${line}\n")
endforeach()
file(WRITE "${ALGORITHM5_STAGING}/algorithm5.desktop" "${entry}")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${ALGORITHM5_DATADIR}/applications"
  TYPE FILE FILES "${ALGORITHM5_STAGING}/algorithm5.desktop")
