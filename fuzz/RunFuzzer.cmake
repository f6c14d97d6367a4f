# Runs one fuzz target for RUNS times TIMES inputs, from a fixed seed, over a fresh copy of its
# seeds, so the corpus in the source tree never changes. Fails on any finding; the input that
# did it stays in WORK.
#   cmake -DFUZZER=<program> -DSEEDS=<dir> -DWORK=<dir> -DRUNS=<n> -DTIMES=<n> -P RunFuzzer.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/corpus")
file(GLOB seeds "${SEEDS}/*")
file(COPY ${seeds} DESTINATION "${WORK}/corpus")

get_filename_component(target "${FUZZER}" NAME)
math(EXPR runs "${RUNS} * ${TIMES}")
execute_process(
  COMMAND "${FUZZER}" -runs=${runs} -seed=1 -timeout=10 -rss_limit_mb=1024
          -print_final_stats=1 "-artifact_prefix=${WORK}/" "${WORK}/corpus"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
file(WRITE "${WORK}/fuzz.log" "${output}")

string(REGEX MATCH "Done [0-9]+ runs in [0-9]+ second" done "${output}")
file(GLOB corpus "${WORK}/corpus/*")
list(LENGTH corpus inputs)
if(NOT result EQUAL 0 OR NOT done)
  # The report of a finding stands at the end of libFuzzer's output.
  string(LENGTH "${output}" length)
  if(length GREATER 8000)
    math(EXPR from "${length} - 8000")
    string(SUBSTRING "${output}" ${from} -1 output)
  endif()
  message("${output}")
  message(FATAL_ERROR "${target} failed (exit ${result}); see ${WORK}")
endif()
set(summary "${target}: ${done}(s), ${inputs} inputs in the corpus")
file(WRITE "${WORK}/summary.txt" "${summary}\n")
message("${summary}")
