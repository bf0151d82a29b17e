# Builds the game statically linked with musl (Debian's musl-dev, under the
# MIT licence), for a Linux tarball that runs on any distribution: the
# program needs no shared library at all, not even the C library's loader.
# The game takes only header-only parts of libstdc++, whose headers are
# configured for glibc: the two glibc names they ask for are given in musl's
# terms by musl_glibc_names.h.
#
# For x86-64 as it stands; for another processor, its file (such as
# musl-aarch64.cmake) names first the compiler and musl's name of the
# processor: abgame_compiler, abgame_musl_processor.
if(NOT abgame_compiler)
  set(abgame_compiler g++)
  set(abgame_musl_processor x86_64)
endif()
set(CMAKE_CXX_COMPILER ${abgame_compiler})
set(ABGAME_STATIC ON)
set(ABGAME_MUSL_LIBRARIES /usr/lib/${abgame_musl_processor}-linux-musl)
set(ABGAME_MUSL_LICENSE /usr/share/doc/musl/copyright)
execute_process(COMMAND ${abgame_compiler} -dumpversion
  OUTPUT_VARIABLE gcc_version OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${abgame_compiler} -dumpmachine
  OUTPUT_VARIABLE gcc_machine OUTPUT_STRIP_TRAILING_WHITESPACE)
# Debian's cross compilers keep libstdc++'s headers beside the target's
# libraries, the machine's own compiler in /usr/include.
set(cxx_headers /usr/${gcc_machine}/include/c++/${gcc_version})
if(EXISTS ${cxx_headers})
  set(cxx_machine_headers ${cxx_headers}/${gcc_machine})
else()
  set(cxx_headers /usr/include/c++/${gcc_version})
  set(cxx_machine_headers /usr/include/${gcc_machine}/c++/${gcc_version})
endif()
# Given to every compile and link by the build itself (CMakeLists.txt), as
# flags given when configuring, such as -DCMAKE_CXX_FLAGS=-Werror, would
# replace CMAKE_CXX_FLAGS_INIT and with it the C library.
set(ABGAME_STATIC_COMPILE_OPTIONS
  "SHELL:-specs ${ABGAME_MUSL_LIBRARIES}/musl-gcc.specs"
  "SHELL:-isystem ${cxx_headers}"
  "SHELL:-isystem ${cxx_machine_headers}"
  "SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/musl_glibc_names.h")
set(ABGAME_STATIC_LINK_OPTIONS
  "SHELL:-specs ${ABGAME_MUSL_LIBRARIES}/musl-gcc.specs" -static)
# Nothing built for glibc, such as GoogleTest, is linked in.
set(CMAKE_FIND_ROOT_PATH ${ABGAME_MUSL_LIBRARIES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
