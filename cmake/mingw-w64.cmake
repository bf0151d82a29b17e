# Cross-builds the game for 64-bit Windows with MinGW-w64, as a standalone
# executable.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ABGAME_MINGW_TARGET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
