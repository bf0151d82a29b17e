# Hardening for the game and the programs made of it, as Debian's
# dpkg-buildflags gives it, with GCC or Clang for Linux or MinGW-w64:
# _FORTIFY_SOURCE (which needs the optimiser), the stack protector and the
# format checks. Programs are linked with their relocations read-only and
# bound at start where the linker knows how (the ELF linkers of Linux and the
# BSDs; not macOS's); Windows programs with ASLR, 64-bit ASLR for a 64-bit
# image and DEP, which binutils 2.36 and later set by default and older ones
# only when asked. The web build has none of these.
option(ABGAME_HARDENING "Build the game with hardening flags" ON)

include(CheckLinkerFlag)
if(ABGAME_HARDENING AND NOT WIN32 AND NOT EMSCRIPTEN)
  check_linker_flag(CXX -Wl,-z,relro,-z,now ABGAME_LINKER_HAS_RELRO_NOW)
endif()

function(abgame_harden target)
  if(NOT ABGAME_HARDENING OR EMSCRIPTEN OR
     NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    return()
  endif()
  target_compile_definitions(${target} PRIVATE
    $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  target_compile_options(${target} PRIVATE
    -fstack-protector-strong -Wformat -Werror=format-security)
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL EXECUTABLE)
    return()
  endif()
  if(WIN32)
    # MinGW-w64 takes the stack protector and the fortified calls from
    # libssp, which the compiler links in, statically, when told.
    target_link_options(${target} PRIVATE -fstack-protector-strong
      -Wl,--dynamicbase,--nxcompat)
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
      target_link_options(${target} PRIVATE -Wl,--high-entropy-va)
    endif()
  elseif(ABGAME_LINKER_HAS_RELRO_NOW)
    target_link_options(${target} PRIVATE -Wl,-z,relro,-z,now)
  endif()
endfunction()
