# Cross-builds the game for Linux on 32-bit ARM with hardware floating point
# (Debian's armhf), with Debian's g++-arm-linux-gnueabihf; the tests run
# under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(abgame_target arm-linux-gnueabihf)
set(abgame_architecture armhf)
set(abgame_emulator qemu-arm-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
