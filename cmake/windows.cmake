# The Windows build, cross-built with mingw-w64 by scripts/windows.sh over
# SDL2, SDL2_mixer, libvorbis and libogg built for Windows from Debian's
# sources (scripts/windows/libs.sh installs them under QUORVIX_WINDOWS_LIBS).
#   quorvix.exe          the game, a windowed program with its icon and version
#   quorvix-replay.exe   the replay tool, a console program
# and, with QUORVIX_TESTS, the unit tests that run under wine (tests/windows).
# Everything is linked statically, the C and C++ runtimes included: the game
# is one .exe beside resource/.
set(QUORVIX_WINDOWS ON)
list(PREPEND CMAKE_FIND_ROOT_PATH ${QUORVIX_WINDOWS_LIBS})
# SDL2_mixer's static library needs Vorbis's and Ogg's after vorbisfile.
find_library(QUORVIX_VORBIS_LIBRARY vorbis REQUIRED)
find_library(QUORVIX_OGG_LIBRARY ogg REQUIRED)
set(vorbisfile_LINK_LIBRARIES "${QUORVIX_VORBIS_LIBRARY};${QUORVIX_OGG_LIBRARY}" CACHE STRING "" FORCE)
find_package(SDL2 REQUIRED CONFIG PATHS ${QUORVIX_WINDOWS_LIBS}/lib/cmake/SDL2 NO_DEFAULT_PATH)
find_package(SDL2_mixer REQUIRED CONFIG PATHS ${QUORVIX_WINDOWS_LIBS}/lib/cmake/SDL2_mixer NO_DEFAULT_PATH)
add_link_options(-static)

enable_language(RC)
add_subdirectory(yarn)
add_subdirectory(dir_ovir)
add_subdirectory(tools/replay)

# The icon, from the menu icons (the window icon's pixel art, scaled).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(QUORVIX_ICO ${PROJECT_BINARY_DIR}/quorvix.ico)
set(icon_sizes 16 32 48 64 128 256)
list(TRANSFORM icon_sizes REPLACE "(.+)" "${PROJECT_SOURCE_DIR}/packaging/icons/quorvix-\\1.png" OUTPUT_VARIABLE icon_pngs)
add_custom_command(OUTPUT ${QUORVIX_ICO}
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/windows/make_ico.py ${QUORVIX_ICO} ${icon_pngs}
  DEPENDS ${PROJECT_SOURCE_DIR}/scripts/windows/make_ico.py ${icon_pngs})
set(QUORVIX_MANIFEST ${PROJECT_SOURCE_DIR}/front/windows/quorvix.manifest)

# quorvix_windows_resources(TARGET DESCRIPTION): the icon, version and
# manifest of one program.
function(quorvix_windows_resources target description)
  set(QUORVIX_RC_NAME ${target})
  set(QUORVIX_RC_DESCRIPTION ${description})
  configure_file(${PROJECT_SOURCE_DIR}/front/windows/quorvix.rc.in ${PROJECT_BINARY_DIR}/${target}.rc @ONLY)
  set_source_files_properties(${PROJECT_BINARY_DIR}/${target}.rc PROPERTIES
    OBJECT_DEPENDS "${QUORVIX_ICO};${QUORVIX_MANIFEST}")
  target_sources(${target} PRIVATE ${PROJECT_BINARY_DIR}/${target}.rc)
endfunction()

add_executable(quorvix WIN32 front/desktop_entry.cpp)
target_link_libraries(quorvix PRIVATE quorvix_game)
set_target_properties(quorvix PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
quorvix_windows_resources(quorvix "Quorvix 2007")

# The replay tool writes its traces with bare line feeds, as on Linux.
target_sources(quorvix-replay PRIVATE tools/replay/windows_binary_output.cpp)
quorvix_windows_resources(quorvix-replay "Quorvix 2007 replay tool")

if(QUORVIX_TESTS)
  enable_testing()
  include(tests/windows/unit_tests.cmake)
endif()
