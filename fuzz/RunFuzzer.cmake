# Runs one fuzz target for SECONDS on a fresh copy of its seed corpus, so that the corpus in
# the repository stays as it is. Script arguments: FUZZER, CORPUS, DICTIONARY,
# WORK (a folder of its own), SECONDS.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/artifacts)
file(GLOB seeds ${CORPUS}/*)
file(COPY ${seeds} DESTINATION ${WORK}/corpus)

set(ENV{ASAN_OPTIONS} "detect_leaks=1:abort_on_error=1:symbolize=1")
set(ENV{UBSAN_OPTIONS} "print_stacktrace=1:halt_on_error=1")

set(options -max_total_time=${SECONDS} -rss_limit_mb=2048 -timeout=10
            -print_final_stats=1 -artifact_prefix=${WORK}/artifacts/)
if(EXISTS ${DICTIONARY})
  list(APPEND options -dict=${DICTIONARY})
endif()
execute_process(COMMAND ${FUZZER} ${options} ${WORK}/corpus
                WORKING_DIRECTORY ${WORK}
                RESULT_VARIABLE result)
file(GLOB findings ${WORK}/artifacts/*)
if(NOT result EQUAL 0 OR findings)
  message(FATAL_ERROR "${FUZZER} found a failure (exit ${result}); the input is in "
                      "${WORK}/artifacts: ${findings}")
endif()
