# Cross-building for 64-bit Windows with Debian's mingw-w64 (its posix-threads
# flavour, whose C++ runtime has std::thread). Used for the libraries
# (scripts/windows/libs.sh) and for the game (scripts/windows.sh); the
# libraries' prefix comes in as QUORVIX_WINDOWS_LIBS.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(QUORVIX_WINDOWS_LIBS "" CACHE PATH "Prefix of the Windows SDL2, SDL2_mixer, Ogg and Vorbis libraries")
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${QUORVIX_WINDOWS_LIBS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
