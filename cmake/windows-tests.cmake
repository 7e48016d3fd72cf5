# Tests of the Windows build: GoogleTest from Debian's sources, built with
# the same cross compiler, and every test run under Wine in a prefix of the
# build's own (scripts/wine-test.sh sets it up and ends its server).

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
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh ${DOVRIN_WINE_PREFIX}
    ${DOVRIN_WINE_LOCALES})
# Listing a test program's cases has to start Wine, which cannot happen
# while building; the tests are listed when CTest runs.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

# The tests run once with Wine's ANSI code page 1252 (LANG=C.UTF-8, names
# as they are) and once more with code page 932 (LANG=ja_JP.UTF-8, names
# prefixed "cp932."), the code page of the machines the tool serves.
function(dovrin_tests_under_cp932)
  foreach(target IN LISTS ARGN)
    gtest_discover_tests(${target} TEST_PREFIX "cp932." DISCOVERY_TIMEOUT 120
      NO_PRETTY_VALUES PROPERTIES ENVIRONMENT "DOVRIN_WINE_LANG=ja_JP.UTF-8")
  endforeach()
endfunction()
