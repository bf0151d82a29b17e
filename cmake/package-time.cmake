# Read by cpack: every file in a package gets the day of the latest version
# in NEWS, unless the packager's SOURCE_DATE_EPOCH says otherwise, so that
# two packages of one source are the same to the byte, from a git work tree
# or a copy of one, on a machine with git or without.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  file(STRINGS "${CPACK_ABGAME_SOURCE_DIR}/NEWS" heading LIMIT_COUNT 1)
  string(REGEX MATCH "[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]" day
    "${heading}")
  execute_process(COMMAND date -u -d "${day}" +%s
    OUTPUT_VARIABLE source_time OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE failed ERROR_QUIET)
  if(NOT day OR NOT failed EQUAL 0 OR NOT source_time)
    message(FATAL_ERROR "NEWS does not begin with the day of a version, "
      "as in: abgame 1.0.0 (2026-12-18)")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${source_time}")
endif()

# A cross-built game's Debian package depends on the libc6 that holds every
# symbol version the game asks for, the newest of them given.
if(CPACK_GENERATOR STREQUAL DEB AND CPACK_ABGAME_CROSS_GAME)
  execute_process(COMMAND readelf -W --dyn-syms "${CPACK_ABGAME_CROSS_GAME}"
    OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "@GLIBC_[0-9.]+" versions "${symbols}")
  set(newest 0)
  foreach(version IN LISTS versions)
    string(REPLACE "@GLIBC_" "" version "${version}")
    if(version VERSION_GREATER newest)
      set(newest ${version})
    endif()
  endforeach()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= ${newest})")
endif()
