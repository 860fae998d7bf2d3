# The program's modules, shared objects it loads beside its real file (see
# core/sys/program_module.h), and the stamps it checks them against.

# algorithm5_program_module(target [SHIPPED]), where the module is defined:
# stripped once linked, as the install copies it byte for byte and the
# package wants it stripped, and kept from being written by its group and
# others. A SHIPPED one is listed in the global property ALGORITHM5_MODULES,
# the one list of the modules the install and the package take.
function(algorithm5_program_module target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "SHIPPED" "" "")
  if(arg_SHIPPED)
    set_property(GLOBAL APPEND PROPERTY ALGORITHM5_MODULES ${target})
  endif()
  set(strip)
  if(CMAKE_STRIP)
    set(strip COMMAND ${CMAKE_STRIP} --strip-unneeded
      --remove-section=.comment --remove-section=.note
      $<TARGET_FILE:${target}>)
  endif()
  add_custom_command(TARGET ${target} POST_BUILD ${strip}
    COMMAND chmod go-w $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()

# algorithm5_module_stamp(target NAME name HEADER header), where the code
# that loads the module is built: header holds the shop::ModuleStamp `name`
# with the module's size and SHA-256, made again whenever it is linked. List
# header among the sources of the target that includes it.
function(algorithm5_module_stamp target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "NAME;HEADER" "")
  add_custom_command(OUTPUT ${arg_HEADER}
    COMMAND ${CMAKE_COMMAND} -DMODULE=$<TARGET_FILE:${target}>
      -DNAME=${arg_NAME} -DHEADER=${arg_HEADER}
      -P ${PROJECT_SOURCE_DIR}/cmake/module_stamp.cmake
    DEPENDS ${target} ${PROJECT_SOURCE_DIR}/cmake/module_stamp.cmake
    VERBATIM)
endfunction()
