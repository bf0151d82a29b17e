# Cross-builds the game for Linux on 32-bit x86 (Debian's i386), with
# Debian's g++-i686-linux-gnu. An x86-64 machine with Debian's i386 C and C++
# libraries runs the programs itself, so the tests need no emulator.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(abgame_target i686-linux-gnu)
set(abgame_architecture i386)
set(abgame_emulator "")
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
