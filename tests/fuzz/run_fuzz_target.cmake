# Runs one fuzz target for SECONDS on a working copy of its seed corpus; fails on any crash,
# sanitizer report (undefined behaviour included) or input that runs longer than 10 seconds.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/artifacts)
# Every target has its seed corpus in the tree, at least one file.
file(GLOB seeds ${CORPUS}/*)
if(NOT seeds)
  message(FATAL_ERROR "no seed corpus in ${CORPUS}")
endif()
file(COPY ${seeds} DESTINATION ${WORK}/corpus)
set(ENV{UBSAN_OPTIONS} "halt_on_error=1:print_stacktrace=1")
execute_process(
  COMMAND ${TARGET} -max_total_time=${SECONDS} -timeout=10 -print_final_stats=1
          -artifact_prefix=${WORK}/artifacts/ ${WORK}/corpus
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output ERROR_VARIABLE output)
string(REGEX MATCH "stat::number_of_executed_units: *[0-9]+" executions "${output}")
string(REGEX MATCHALL "cov: [0-9]+ ft: [0-9]+" coverage "${output}")
if(coverage)
  list(GET coverage -1 coverage)
endif()
get_filename_component(name ${TARGET} NAME)
message(STATUS "${name}: ${executions}; ${coverage}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "fuzz target failed (${result}); reproducer in ${WORK}/artifacts:\n${output}")
endif()
