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
