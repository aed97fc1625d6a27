# Cross-building for 64-bit Windows with Debian's MinGW-w64 (posix threads,
# which std::thread needs), everything linked statically: the programs import
# only Windows' own DLLs. BRAKKEL_WINDOWS_DEPS names the prefix the libraries
# were built into (tools/windows/build.sh); pkg-config reads only theirs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${triplet}-windres)
set(CMAKE_AR ${triplet}-gcc-ar-posix)
set(CMAKE_RANLIB ${triplet}-gcc-ranlib-posix)

set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
if(BRAKKEL_WINDOWS_DEPS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${BRAKKEL_WINDOWS_DEPS})
  set(ENV{PKG_CONFIG_LIBDIR} ${BRAKKEL_WINDOWS_DEPS}/lib/pkgconfig)
endif()
set(ENV{PKG_CONFIG_PATH} "")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(PKG_CONFIG_ARGN --static CACHE STRING "Static libraries' own dependencies too")

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
