# Warnings for the game's own targets only; Qt's headers come in as system headers.

function(bempo_target_settings target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${BEMPO_WERROR}>:/WX>)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
                                             $<$<BOOL:${BEMPO_WERROR}>:-Werror>)
    # GCC 12 reports a false -Wrestrict in std::string assignment when optimising
    # (GCC bug 105329), which stops every Release build.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
       AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
  endif()
  # The invariants the code asserts are checked in every build that runs tests, Release too.
  if(BEMPO_BUILD_TESTS OR BEMPO_FUZZ)
    target_compile_options(${target} PRIVATE -UNDEBUG)
  endif()
  bempo_sanitize_target(${target})
endfunction()
