# Run after a module is linked, with MODULE (its file), NAME and HEADER: see
# algorithm5_module_stamp in program_module.cmake. The header is written
# only when it changes, so that what includes it is compiled again only
# then.
file(SIZE "${MODULE}" size)
file(SHA256 "${MODULE}" sha256)
get_filename_component(name "${MODULE}" NAME)
set(text "// Made by cmake/module_stamp.cmake when ${name} was built.
#pragma once

#include \"sys/program_module.h\"

inline constexpr shop::ModuleStamp ${NAME} = {
    \"${name}\", ${size},
    \"${sha256}\"};
")
set(old "")
if(EXISTS "${HEADER}")
  file(READ "${HEADER}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${HEADER}" "${text}")
endif()
