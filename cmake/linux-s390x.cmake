# Cross-builds the game for Linux on IBM Z (Debian's s390x), big-endian, with
# Debian's g++-s390x-linux-gnu; the tests run under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(abgame_target s390x-linux-gnu)
set(abgame_architecture s390x)
set(abgame_emulator qemu-s390x-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
