# Cross-builds the game for Linux on 64-bit ARM (Debian's arm64), with
# Debian's g++-aarch64-linux-gnu; the tests run under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(abgame_target aarch64-linux-gnu)
set(abgame_architecture arm64)
set(abgame_emulator qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
