# cmake -DBENCHMARKS=<program>;... -P run_all.cmake
# Runs every benchmark, even after one has missed a goal, so that all the
# figures are there; then fails if any missed one or did not run.
set(failed)
foreach(benchmark IN LISTS BENCHMARKS)
  execute_process(COMMAND ${benchmark} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    get_filename_component(name ${benchmark} NAME)
    list(APPEND failed ${name})
  endif()
endforeach()
if(failed)
  list(JOIN failed ", " failed)
  message(FATAL_ERROR "A goal missed or a benchmark failed: ${failed}")
endif()
