# Run by the package's install with ALGORITHM5_PROGRAM (the built program),
# ALGORITHM5_PACKAGING (the packaging folder), ALGORITHM5_VERSION,
# ALGORITHM5_STAGING and the folders relative to the prefix
# (ALGORITHM5_MANDIR, ALGORITHM5_DOCDIR) set: the manual page and the changelog, compressed as
# Debian wants them (gzip -9, no name or time inside).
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

# The options and the version only ever from the program itself, the rest
# from the include file. A UTF-8 locale, or help2man writes the Russian help
# as question marks; a bound, in case the program ever opens its window.
# help2man's own words (its section names, the manual's name, the month) are
# those of that locale, which is C: the pairs of regular expressions and
# replacements after page give them in the page's language.
function(algorithm5_manual_page include page)
  execute_process(
    COMMAND help2man --locale=C.UTF-8 --no-info
      --include=${include} --output=${page} ${ALGORITHM5_PROGRAM}
    TIMEOUT 60 COMMAND_ERROR_IS_FATAL ANY)
  file(READ "${page}" text)
  # help2man takes only an English usage line out of the help; the Russian
  # one stays at its top, kept on a line of its own.
  string(REGEX REPLACE "(The help follows\\.\n\\.PP\n[^\n]*\n)" "\\1.br\n"
    text "${text}")
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs from to)
    string(REGEX REPLACE "${from}" "${to}" text "${text}")
  endwhile()
  # The page's encoding, which man reads on its first line: without it, man
  # takes the page for Latin-1, and one formatted where the locale has no
  # Cyrillic would be kept in its cache so, for every later reader.
  file(WRITE "${page}" "'\\\" -*- coding: UTF-8 -*-\n${text}")
  algorithm5_compress("${page}" "${page}.gz")
endfunction()

file(MAKE_DIRECTORY "${ALGORITHM5_STAGING}/man1" "${ALGORITHM5_STAGING}/ru/man1")
set(page "${ALGORITHM5_STAGING}/man1/algorithm5.1")
algorithm5_manual_page("${ALGORITHM5_PACKAGING}/algorithm5.h2m" "${page}")
# The Russian page, in ru/man1, for readers of a Russian locale; also what
# keeps man's cache of it Russian, as man keeps a page formatted where the
# locale has no Cyrillic (LANG=C) in the cache of the page's own folder.
string(TIMESTAMP month "%m.%Y" UTC)
set(russian "${ALGORITHM5_STAGING}/ru/man1/algorithm5.1")
algorithm5_manual_page("${ALGORITHM5_PACKAGING}/algorithm5.ru.h2m" "${russian}"
  "\n\\.SH NAME\n" "\n.SH ИМЯ\n"
  "\n\\.SH SYNOPSIS\n" "\n.SH ОБЗОР\n"
  "\n\\.SH DESCRIPTION\n" "\n.SH ОПИСАНИЕ\n"
  "\n\\.SH FILES\n" "\n.SH ФАЙЛЫ\n"
  "\n\\.SH EXAMPLES\n" "\n.SH ПРИМЕРЫ\n"
  "\n(\\.TH [^\n]* \"1\" )\"[^\"\n]*\"( \"[^\"\n]*\" )\"User Commands\""
  "\n\\1\"${month}\"\\2\"Пользовательские команды\"")
algorithm5_compress("${changelog}" "${ALGORITHM5_STAGING}/changelog.gz")

foreach(folder man1 ru/man1)
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${ALGORITHM5_MANDIR}/${folder}"
    TYPE FILE FILES "${ALGORITHM5_STAGING}/${folder}/algorithm5.1.gz")
endforeach()
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${ALGORITHM5_DOCDIR}"
  TYPE FILE FILES "${ALGORITHM5_STAGING}/changelog.gz")
