# Cross-builds the game for Linux on 64-bit RISC-V (Debian's riscv64), with
# Debian's g++-riscv64-linux-gnu; the tests run under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(abgame_target riscv64-linux-gnu)
set(abgame_architecture riscv64)
set(abgame_emulator qemu-riscv64-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
