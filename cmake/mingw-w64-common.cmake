# What the MinGW-w64 toolchain files share, read by each after it names
# ABGAME_MINGW_TARGET, the compiler's target triplet: a standalone
# executable, linked statically, with nothing found outside that target's
# own folder but programs to run on this machine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_CXX_COMPILER ${ABGAME_MINGW_TARGET}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${ABGAME_MINGW_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
