# Hardening for the game and the programs made of it, as Debian's
# dpkg-buildflags gives it, with GCC or Clang for Linux or MinGW-w64:
# _FORTIFY_SOURCE (which needs the optimiser), the stack protector and the
# format checks. Linux programs are linked with their relocations read-only
# and bound at start; Windows programs with ASLR, 64-bit ASLR and DEP, which
# binutils 2.36 and later set by default and older ones only when asked. The
# web build has none of these.
option(ABGAME_HARDENING "Build the game with hardening flags" ON)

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
      -Wl,--dynamicbase,--high-entropy-va,--nxcompat)
  else()
    target_link_options(${target} PRIVATE -Wl,-z,relro,-z,now)
  endif()
endfunction()
