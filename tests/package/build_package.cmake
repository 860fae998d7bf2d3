# cmake -DSOURCE=<source folder> -DTREE=<build folder> -P build_package.cmake
# The package as `make package` makes it: the release preset, configured in
# a tree of the tests' own, and its package target.
execute_process(COMMAND ${CMAKE_COMMAND} --preset release -B ${TREE}
  WORKING_DIRECTORY ${SOURCE} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${TREE} --target package
  COMMAND_ERROR_IS_FATAL ANY)
