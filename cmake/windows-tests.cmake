# Tests of the Windows build: GoogleTest from Debian's sources, built with
# the same cross compiler, and every test run under Wine in a prefix of the
# build's own, which the fixture "wine" boots and ends.

set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(DOVRIN_GTEST_SOURCE /usr/src/googletest CACHE PATH
    "GoogleTest's sources, for the cross build")
add_subdirectory(${DOVRIN_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest
                 EXCLUDE_FROM_ALL SYSTEM)

set(DOVRIN_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(DOVRIN_WINE_LOCALES ${CMAKE_BINARY_DIR}/locale)
# A start that Wine fails before the program runs is tried again
# (scripts/wine-ctest-run.sh).
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${PROJECT_SOURCE_DIR}/scripts/wine-ctest-run.sh ${DOVRIN_WINE_PREFIX}
    ${DOVRIN_WINE_LOCALES})
# Listing a test program's cases has to start Wine, which cannot happen
# while building; the tests are listed when CTest runs.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

# The fixtures (scripts/wine-fixture.sh). "wine": the prefix booted, with
# one server of its own for all tests; every test under Wine requires it.
# With the window, its setup requires "xvfb", the virtual X server the
# windows show on, which the prefix's desktop has to know from its boot on.
set(wine_fixture bash ${PROJECT_SOURCE_DIR}/scripts/wine-fixture.sh)
add_test(NAME windows.wine_start COMMAND ${wine_fixture} wine-start ${CMAKE_BINARY_DIR})
add_test(NAME windows.wine_stop COMMAND ${wine_fixture} wine-stop ${CMAKE_BINARY_DIR})
set_tests_properties(windows.wine_start PROPERTIES FIXTURES_SETUP wine TIMEOUT 300)
set_tests_properties(windows.wine_stop PROPERTIES FIXTURES_CLEANUP wine TIMEOUT 60)
if(DOVRIN_BUILD_GUI)
  add_test(NAME windows.xvfb_start COMMAND ${wine_fixture} xvfb-start ${CMAKE_BINARY_DIR})
  add_test(NAME windows.xvfb_stop COMMAND ${wine_fixture} xvfb-stop ${CMAKE_BINARY_DIR})
  set_tests_properties(windows.xvfb_start PROPERTIES FIXTURES_SETUP xvfb TIMEOUT 60)
  set_tests_properties(windows.xvfb_stop PROPERTIES FIXTURES_CLEANUP xvfb TIMEOUT 60)
  set_tests_properties(windows.wine_start windows.wine_stop PROPERTIES FIXTURES_REQUIRED xvfb)
endif()

# The tests that a folder's own gtest_discover_tests lists get the fixture
# once CTest has listed them: a script CTest reads after the list names
# them by the list's variable, <target>_TESTS.
function(dovrin_tests_need_wine dir)
  set(script "")
  foreach(target IN LISTS ARGN)
    string(APPEND script "if(${target}_TESTS)\n"
      "  set_tests_properties(\${${target}_TESTS} PROPERTIES FIXTURES_REQUIRED wine)\n"
      "endif()\n")
  endforeach()
  get_filename_component(name ${dir} NAME)
  set(file ${CMAKE_BINARY_DIR}/wine-fixture-${name}.cmake)
  file(WRITE ${file} "${script}")
  set_property(DIRECTORY ${dir} APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()

# The tests run once with Wine's ANSI code page 1252 (LANG=C.UTF-8, names
# as they are) and once more with code page 932 (LANG=ja_JP.UTF-8, names
# prefixed "cp932."), the code page of the machines the tool serves.
function(dovrin_tests_under_cp932)
  foreach(target IN LISTS ARGN)
    gtest_discover_tests(${target} TEST_PREFIX "cp932." DISCOVERY_TIMEOUT 120
      NO_PRETTY_VALUES PROPERTIES ENVIRONMENT "DOVRIN_WINE_LANG=ja_JP.UTF-8"
      FIXTURES_REQUIRED wine)
  endforeach()
endfunction()
