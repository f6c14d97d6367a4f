# Every setting of the build, in one place. A plain configure builds the game and its tests;
# scripts/test turns on the rest.

# What is built.
option(BEMPO_DESKTOP "Build the Qt window, the application and its packaging; off builds only what needs no toolkit" ON)
option(BEMPO_BUILD_TESTS "Build the tests" ${PROJECT_IS_TOP_LEVEL})
option(BEMPO_BUILD_BENCH "Build the benchmarks in bench/ (needs Google Benchmark and the X11 headers)" OFF)
option(BEMPO_REQUIRE_CHECK_TOOLS
  "Fail the configure when a tool that a test needs is missing, instead of leaving the test out" OFF)

# How it is built.
option(BEMPO_WERROR "Treat warnings as errors" ${PROJECT_IS_TOP_LEVEL})
option(BEMPO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(BEMPO_FUZZ "Build the libFuzzer targets in fuzz/ (needs clang++)" OFF)
set(BEMPO_FUZZ_TIMES 1 CACHE STRING "How many times its own number of inputs each fuzz test tries")
option(BEMPO_VALGRIND "Also run the core tests under valgrind memcheck" OFF)
option(BEMPO_BROWSER_TESTS "Register the site's tests in the browsers (tests/web) with ctest" OFF)

# The game's built-in words: the reveal word typed as a guess and the two answers of the
# hidden code prompt. They reach the code through one generated header.
set(BEMPO_REVEAL_WORD "KEWA" CACHE STRING "Guess that reveals the secret digits")
set(BEMPO_MESSAGE_CODE "318257" CACHE STRING "Code prompt answer that shows the personal message")
set(BEMPO_REVEAL_CODE "402913" CACHE STRING "Code prompt answer that reveals the secret digits")

# Where the installed program goes, relative to the prefix: Debian keeps games in /usr/games,
# which is on the users' PATH.
set(BEMPO_INSTALL_GAMESDIR games CACHE STRING "Where the program goes, relative to the prefix")

# bempo_find_check_tool(<var> <program>...): the tool a test runs. Missing, the test is left out
# with a word at configure time, or, with BEMPO_REQUIRE_CHECK_TOOLS, the configure fails.
function(bempo_find_check_tool var)
  if(BEMPO_REQUIRE_CHECK_TOOLS)
    find_program(${var} NAMES ${ARGN} REQUIRED)
  else()
    find_program(${var} NAMES ${ARGN})
    if(NOT ${var})
      message(STATUS "${ARGV1} not found: the tests that need it are left out")
    endif()
  endif()
endfunction()

# bempo_label_test(<test> <room> <kind>...): the labels the stages and a developer select tests
# by: the room the test checks (core, window, qt, web, win32, packaging, release) and its kind:
#   unit     a program of ours, run alone (natively, under node or under Wine's console)
#   display  a real window on a private display
#   wine     under Wine
#   browser  in a real browser
#   fuzz     a fuzz target, for a fixed number of inputs
#   slow     a long walk or soak, or a whole build
function(bempo_label_test test room)
  set_property(TEST ${test} APPEND PROPERTY LABELS ${room} ${ARGN})
endfunction()

# What the start-up notice says its edition was built with.
if(EMSCRIPTEN)
  set(BEMPO_EDITION "WebAssembly")
elseif(WIN32)
  set(BEMPO_EDITION "Win32")
else()
  set(BEMPO_EDITION "Qt 6")
endif()
