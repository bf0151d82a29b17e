# Read by cpack: every file in a package gets the time of the commit it is
# made from, or without git the day of the latest version in NEWS, unless the
# packager's SOURCE_DATE_EPOCH says otherwise, so that two packages of one
# source are the same to the byte.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(
    COMMAND git -C "${CPACK_ABGAME_SOURCE_DIR}" log -1 --format=%ct
    OUTPUT_VARIABLE source_time OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE failed ERROR_QUIET)
  if(NOT failed EQUAL 0 OR NOT source_time)
    file(STRINGS "${CPACK_ABGAME_SOURCE_DIR}/NEWS" heading LIMIT_COUNT 1)
    string(REGEX MATCH "[0-9]+-[0-9]+-[0-9]+" day "${heading}")
    execute_process(COMMAND date -u -d "${day}" +%s
      OUTPUT_VARIABLE source_time OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE failed ERROR_QUIET)
  endif()
  if(failed EQUAL 0 AND source_time)
    set(ENV{SOURCE_DATE_EPOCH} "${source_time}")
  endif()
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
