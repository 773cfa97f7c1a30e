# The unit tests that run under wine, included by cmake/windows.cmake: the
# groups of tests/ that hold no POSIX-only test, built with mingw-w64 like the
# game and run by ctest through wine (CMake's cross-compiling emulator).
# GoogleTest comes from Debian's sources (libgtest-dev ships them in
# /usr/src/googletest); the test fixture's Vorbis encoder from the Windows
# libraries, and its SDL is the Windows SDL2.
set(QUORVIX_TEST_DIRS flow player scenes world smoke level yarn sound)
# The programs of those groups that test what only POSIX has; each is built
# as a stand-in that ctest reports as skipped, with this reason.
set(QUORVIX_SKIP_yarn_file_checks_test "FIFOs, symbolic links and /dev/zero are POSIX's (the Windows file checks are in the replay and window runs)")
set(QUORVIX_SKIP_yarn_music_test "chooses SDL's disk audio driver with POSIX setenv")
set(QUORVIX_SKIP_yarn_input_test "writes SDL 1.2's key state (SDL_GetKeyState), which SDL2 does not have")
set(QUORVIX_SKIP_yarn_system_test "pushes SDL 1.2's window events (SDL_ACTIVEEVENT), which SDL2 does not have")
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
# (It makes the targets GTest::gtest and GTest::gtest_main itself.)
add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

set(ENV{PKG_CONFIG_LIBDIR} ${QUORVIX_WINDOWS_LIBS}/lib/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
find_package(PkgConfig REQUIRED)
add_library(PkgConfig::SDL12 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL12 INTERFACE SDL2::SDL2-static SDL2_mixer::SDL2_mixer-static)

# Every run under wine goes to the build's own prefix (tests/windows/run.sh
# makes it), quietly; the tests are listed when ctest runs, once the prefix
# is there, not while building.
find_program(QUORVIX_WINE wine REQUIRED)
set(QUORVIX_WINE_PREFIX ${PROJECT_BINARY_DIR}/../wine CACHE PATH "The wine prefix the tests run in")
set(CMAKE_CROSSCOMPILING_EMULATOR env WINEPREFIX=${QUORVIX_WINE_PREFIX} WINEDEBUG=-all
    WINEDLLOVERRIDES=mscoree,mshtml= ${QUORVIX_WINE})
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
file(WRITE ${PROJECT_BINARY_DIR}/skipped-tests.txt "")
add_subdirectory(tests)

# The helper process on Windows, end to end (its POSIX side has its own tests).
add_executable(windows_helper_probe ${PROJECT_SOURCE_DIR}/tests/windows/helper_probe.cpp)
target_link_libraries(windows_helper_probe PRIVATE yarn)
add_test(NAME windows_helper_process COMMAND windows_helper_probe)
set_tests_properties(windows_helper_process PROPERTIES TIMEOUT 120 LABELS unit)
