# Warnings for the game's own targets only; Qt's headers come in as system headers.
option(BEMPO_WERROR "Treat warnings as errors" ${PROJECT_IS_TOP_LEVEL})

function(bempo_target_settings target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${BEMPO_WERROR}>:/WX>)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
                                             $<$<BOOL:${BEMPO_WERROR}>:-Werror>)
  endif()
  bempo_sanitize_target(${target})
endfunction()
