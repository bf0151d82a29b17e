# Builds the static game with musl, as musl.cmake does, for Linux on 64-bit
# ARM, with Debian's g++-aarch64-linux-gnu and musl-dev:arm64; its programs
# run under qemu-user, and need nothing of the machine, not even a loader.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(abgame_compiler aarch64-linux-gnu-g++)
set(abgame_musl_processor aarch64)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/musl.cmake)
