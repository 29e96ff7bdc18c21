# Cross-builds for 64-bit Windows with Debian's MinGW-w64 compilers.
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DCMAKE_PREFIX_PATH="<qt-for-windows>;<gtest-for-windows>" ...
# The posix-thread compilers are used because the win32-thread ones have no
# std::thread or std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLET}-windres)
set(CMAKE_AR ${MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries, headers and CMake packages come only from the MinGW sysroot and
# from the prefixes given in CMAKE_PREFIX_PATH (Qt and GoogleTest built for
# Windows), never from /usr: a Linux Qt or GoogleTest found there would link
# Linux objects into a Windows exe. Programs (moc, rcc, uic, ninja) are the
# host's.
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLET})
list(APPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and winpthread are linked in statically, so that an exe or
# DLL built here needs no MinGW runtime DLL beside it. Every DLL gets its own
# copy of the C++ runtime; Qt's API passes Qt types, not std ones, across DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# A Qt cross-built for Windows runs moc, rcc and uic from Debian's own Qt of
# the same version.
set(QT_HOST_PATH /usr CACHE PATH "Prefix of the host Qt whose tools run during the build")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "CMake packages of the host Qt")
