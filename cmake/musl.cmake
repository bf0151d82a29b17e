# Builds the game statically linked with musl (Debian's musl-dev, under the
# MIT licence), for a Linux tarball that runs on any distribution: the
# program needs no shared library at all, not even the C library's loader.
# The game takes only header-only parts of libstdc++, whose headers are
# configured for glibc: the two glibc names they ask for are given in musl's
# terms by musl_glibc_names.h.
set(CMAKE_CXX_COMPILER g++)
set(ABGAME_STATIC ON)
set(ABGAME_MUSL_LIBRARIES /usr/lib/x86_64-linux-musl)
set(ABGAME_MUSL_LICENSE /usr/share/doc/musl/copyright)
execute_process(COMMAND g++ -dumpversion OUTPUT_VARIABLE gcc_version
  OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND g++ -dumpmachine OUTPUT_VARIABLE gcc_machine
  OUTPUT_STRIP_TRAILING_WHITESPACE)
# Given to every compile and link by the build itself (CMakeLists.txt), as
# flags given when configuring, such as -DCMAKE_CXX_FLAGS=-Werror, would
# replace CMAKE_CXX_FLAGS_INIT and with it the C library.
set(ABGAME_STATIC_COMPILE_OPTIONS
  "SHELL:-specs ${ABGAME_MUSL_LIBRARIES}/musl-gcc.specs"
  "SHELL:-isystem /usr/include/c++/${gcc_version}"
  "SHELL:-isystem /usr/include/${gcc_machine}/c++/${gcc_version}"
  "SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/musl_glibc_names.h")
set(ABGAME_STATIC_LINK_OPTIONS
  "SHELL:-specs ${ABGAME_MUSL_LIBRARIES}/musl-gcc.specs" -static)
# Nothing built for glibc, such as GoogleTest, is linked in.
set(CMAKE_FIND_ROOT_PATH ${ABGAME_MUSL_LIBRARIES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
