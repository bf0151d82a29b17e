# Cross-builds the game for 32-bit Windows with MinGW-w64, as a standalone
# executable: for 32-bit Windows, and for Windows 10 on ARM, which runs
# 32-bit x86 programs only.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(ABGAME_MINGW_TARGET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
