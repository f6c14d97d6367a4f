# Sanitizer builds, each in a build directory of its own:
#   BEMPO_SANITIZE  AddressSanitizer and UndefinedBehaviorSanitizer; the first error ends the run.
#   BEMPO_FUZZ      the same plus libFuzzer's coverage, and the targets in fuzz/ (clang++ only).

set(BEMPO_SANITIZE_COMPILE_OPTIONS "")
set(BEMPO_SANITIZE_LINK_OPTIONS "")
if(BEMPO_SANITIZE OR BEMPO_FUZZ)
  if(MSVC)
    message(FATAL_ERROR "BEMPO_SANITIZE and BEMPO_FUZZ need gcc or clang")
  endif()
  set(BEMPO_SANITIZE_COMPILE_OPTIONS
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  set(BEMPO_SANITIZE_LINK_OPTIONS -fsanitize=address,undefined)
endif()
if(BEMPO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "BEMPO_FUZZ needs libFuzzer: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # Coverage for the fuzzer in every library it drives; a Debug build would crawl at -O0, and
  # the four targets take a sixth less time at -O2 than at -O1.
  list(APPEND BEMPO_SANITIZE_COMPILE_OPTIONS -fsanitize=fuzzer-no-link -O2)
endif()

# Called by bempo_target_settings for each of our targets. The link options are public, so an
# executable built on a sanitized library gets the sanitizer runtime too.
function(bempo_sanitize_target target)
  target_compile_options(${target} PRIVATE ${BEMPO_SANITIZE_COMPILE_OPTIONS})
  target_link_options(${target} PUBLIC ${BEMPO_SANITIZE_LINK_OPTIONS})
endfunction()

# Every test of a sanitized build runs with these settings: ctest reads the generated file
# before it starts the tests, and the tests inherit its environment.
# No strict_string_checks: libxkbcommon-x11 (Qt on X11) strndup()s X replies that are not
# NUL-terminated, which is sound but trips the strict check in the window test under Xvfb.
if(BEMPO_SANITIZE OR BEMPO_FUZZ)
  set(lsanSuppressions "${PROJECT_SOURCE_DIR}/tests/lsan.supp")
  file(WRITE "${PROJECT_BINARY_DIR}/SanitizerEnvironment.cmake"
"set(ENV{ASAN_OPTIONS} \"detect_leaks=1:check_initialization_order=1:\$ENV{ASAN_OPTIONS}\")
set(ENV{UBSAN_OPTIONS} \"print_stacktrace=1:\$ENV{UBSAN_OPTIONS}\")
set(ENV{LSAN_OPTIONS} \"suppressions=${lsanSuppressions}:print_suppressions=0:\$ENV{LSAN_OPTIONS}\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES
    "${PROJECT_BINARY_DIR}/SanitizerEnvironment.cmake")
endif()
