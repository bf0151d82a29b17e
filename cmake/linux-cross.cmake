# What every cross-build of the game for Linux on another processor shares,
# included by the file naming the processor (linux-arm64.cmake and the
# others), which sets first:
#   abgame_target       the GNU triplet of Debian's cross toolchain
#   abgame_architecture Debian's name of the processor, for the package
#   abgame_emulator     qemu-user for that processor, empty where the
#                       machine building runs the programs itself
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_CXX_COMPILER ${abgame_target}-g++)
# Debian's cross toolchains keep the target's C library and its loader here.
set(abgame_target_root /usr/${abgame_target})
set(CMAKE_FIND_ROOT_PATH ${abgame_target_root})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Debian's libgtest is built for the machine's own processor: the tests are
# built with a GoogleTest of their own, from the googletest package's sources.
set(ABGAME_GOOGLETEST_SOURCES /usr/src/googletest CACHE PATH
  "GoogleTest's sources, to build it for the target")
# The tests run the programs under qemu-user, which loads them with the
# target's loader and libraries.
if(abgame_emulator)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${abgame_emulator} -L ${abgame_target_root})
endif()
# The Debian package is named for the target's processor; what it depends on
# is read from the game itself (cmake/install.cmake).
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${abgame_architecture})
