# The Wine prefixes of the Windows tree's tests, as ctest fixtures: one made by wineboot (half a minute of both cores), the
# others copies of it, each set to its resolution once. Each prefix has one server, whose input
# and focus its programs share: the tests on one prefix take turns (a lock), those on others run
# beside them, each on a display of its own.
set(wine "${PROJECT_SOURCE_DIR}/scripts/lib/wine-run")
set(makePrefix "${CMAKE_CURRENT_LIST_DIR}/make-prefix.sh")
set(BEMPO_WINE_TEMPLATE "${CMAKE_BINARY_DIR}/wine/template")
add_test(NAME wine_template COMMAND "${wine}" --prefix "${BEMPO_WINE_TEMPLATE}" --wait cmd /c exit 0)
set_tests_properties(wine_template PROPERTIES FIXTURES_SETUP wine_template TIMEOUT 300
  ENVIRONMENT "BEMPO_WINE_TEMPLATE=")
bempo_label_test(wine_template win32 wine)
# bempo_wine_prefix(<name> <dpi> [<folder>]): the fixture wine_prefix_<name>, a prefix at <dpi>
# (in wine/prefix-<name>, or <folder>).
function(bempo_wine_prefix name dpi)
  set(prefix "${CMAKE_BINARY_DIR}/wine/prefix-${name}")
  if(ARGC GREATER 2)
    set(prefix "${ARGV2}")
  endif()
  add_test(NAME wine_prefix_${name}
    COMMAND sh "${makePrefix}" "${prefix}" ${dpi})
  set_tests_properties(wine_prefix_${name} PROPERTIES FIXTURES_SETUP wine_prefix_${name}
    FIXTURES_REQUIRED wine_template TIMEOUT 300
    ENVIRONMENT "BEMPO_WINE_TEMPLATE=${BEMPO_WINE_TEMPLATE}")
  bempo_label_test(wine_prefix_${name} win32 wine)
endfunction()
bempo_wine_prefix(96 96)
bempo_wine_prefix(120 120)
bempo_wine_prefix(walk 96)
# The toolchain's emulator runs the console tests in this one, side by side.
bempo_wine_prefix(console 96 "${CMAKE_BINARY_DIR}/wineprefix")

