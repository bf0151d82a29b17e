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
# The tests run the programs under qemu-user, which loads them with the
# target's loader and libraries.
if(abgame_emulator)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${abgame_emulator} -L ${abgame_target_root})
endif()
# The Debian package: the processor's name, and the target's libraries for
# dpkg-shlibdeps to work out what the game depends on.
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${abgame_architecture})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${abgame_target_root}/lib)
