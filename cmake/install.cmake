# What an install holds, and how cpack packs it: in Debian's layout the game,
# its manual page, its licence and its news (cpack -G DEB); for Windows
# abgame.exe beside its licence and a few words on how to play (cpack -G ZIP);
# for any Linux the static game in a tarball (cpack -G TGZ).
include(GNUInstallDirs)

set(CPACK_PACKAGE_VENDOR "the abgame authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "guess a three-digit number in A and B against the computer")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
# Packages made from one commit are the same to the byte.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/package-time.cmake)
set(CPACK_ABGAME_SOURCE_DIR ${PROJECT_SOURCE_DIR})

if(WIN32)
  # Text files for Notepad: CRLF line ends.
  configure_file(LICENSE LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(windows/README.txt README.txt @ONLY NEWLINE_STYLE CRLF)
  install(TARGETS abgame RUNTIME DESTINATION .)
  install(FILES ${PROJECT_BINARY_DIR}/LICENSE.txt
                ${PROJECT_BINARY_DIR}/README.txt DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  include(CPack)
  return()
endif()

# The documents Debian asks of every package, made anew when their sources
# change: the licence as a machine-readable copyright file, NEWS as the
# changelog, and both it and the manual page gzipped without name or time.
set(ABGAME_MAINTAINER "abgame authors <abgame@example.org>" CACHE STRING
  "The Debian package's maintainer, as: Name <address>")
file(READ LICENSE licence)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" _ "${licence}")
set(copyright_holder "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^.*Copyright \\(c\\) [^\n]*\n\n" "" licence "${licence}")
string(REGEX REPLACE "\n+$" "" licence "${licence}")
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " licence " ${licence}")
file(WRITE ${PROJECT_BINARY_DIR}/doc/copyright "\
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: abgame

Files: *
Copyright: ${copyright_holder}
License: Expat
${licence}
")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS LICENSE)
add_custom_command(OUTPUT doc/changelog.gz doc/abgame.6.gz
  COMMAND ${CMAKE_COMMAND} -DNEWS=${PROJECT_SOURCE_DIR}/NEWS
    -DCHANGELOG=doc/changelog "-DMAINTAINER=${ABGAME_MAINTAINER}"
    -P ${PROJECT_SOURCE_DIR}/cmake/changelog.cmake
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/man/abgame.6 doc
  COMMAND gzip -9nf doc/changelog doc/abgame.6
  DEPENDS NEWS man/abgame.6 cmake/changelog.cmake
  VERBATIM)
add_custom_target(abgame_docs ALL
  DEPENDS doc/changelog.gz doc/abgame.6.gz)

# cpack -G TGZ with cmake/musl.cmake: the static game for any Linux
# distribution, its manual page, a few words on how to play it, and the
# licences of the game and of the C library linked into it.
if(ABGAME_STATIC)
  configure_file(tarball/README README @ONLY)
  install(TARGETS abgame RUNTIME DESTINATION bin)
  install(FILES ${PROJECT_BINARY_DIR}/doc/abgame.6.gz DESTINATION share/man/man6)
  install(FILES ${PROJECT_BINARY_DIR}/README LICENSE DESTINATION .)
  install(FILES ${ABGAME_MUSL_LICENSE} DESTINATION . RENAME LICENSE.musl)
  set(CPACK_GENERATOR TGZ)
  set(CPACK_SYSTEM_NAME Linux-${CMAKE_SYSTEM_PROCESSOR})
  include(CPack)
  return()
endif()

# systemd reads the units of a package in /usr/lib/systemd/system, and of an
# install in /usr/local in /usr/local/lib/systemd/system.
set(ABGAME_SYSTEMD_UNITDIR lib/systemd/system CACHE STRING
  "Where the systemd units go, under the prefix unless absolute")

# Debian keeps games in /usr/games: the package passes ABGAME_BINDIR=games to
# the install, and every other install honours CMAKE_INSTALL_BINDIR.
install(CODE "if(NOT DEFINED ABGAME_BINDIR)
  set(ABGAME_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
endif()")

# An install on this machine (not staged under DESTDIR, not cpack's) is
# recorded in installed.txt, apart from install_manifest.txt, which every
# install and cpack rewrite: the files, and the folders it had to make, so
# that the uninstall target removes just those, whatever ran here since.
set(ABGAME_INSTALL_RECORD ${PROJECT_BINARY_DIR}/installed.txt)
install(CODE "set(abgame_made_folders)
if(NOT ABGAME_PACKING AND \"\$ENV{DESTDIR}\" STREQUAL \"\")
  foreach(folder \"\${ABGAME_BINDIR}\" \"${CMAKE_INSTALL_MANDIR}/man6\"
                 \"${CMAKE_INSTALL_DOCDIR}/examples\"
                 \"${ABGAME_SYSTEMD_UNITDIR}\")
    if(NOT IS_ABSOLUTE \"\${folder}\")
      set(folder \"\${CMAKE_INSTALL_PREFIX}/\${folder}\")
    endif()
    while(NOT EXISTS \"\${folder}\")
      list(APPEND abgame_made_folders \"\${folder}\")
      get_filename_component(folder \"\${folder}\" DIRECTORY)
    endwhile()
  endforeach()
endif()")
install(TARGETS abgame RUNTIME DESTINATION "\${ABGAME_BINDIR}")
install(FILES ${PROJECT_BINARY_DIR}/doc/abgame.6.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_BINARY_DIR}/doc/copyright
              ${PROJECT_BINARY_DIR}/doc/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The units that give each connection to a port a game of its own, not
# enabled, and the SSH server's settings that give a game to each login of
# one account, as an example: both start the game where this install puts it.
install(CODE "set(game \"\${ABGAME_BINDIR}/abgame\")
if(NOT IS_ABSOLUTE \"\${game}\")
  set(game \"\${CMAKE_INSTALL_PREFIX}/\${game}\")
endif()
foreach(file abgame@.service abgame-sshd.conf)
  file(READ \"${PROJECT_SOURCE_DIR}/server/\${file}.in\" text)
  string(REPLACE @ABGAME_PATH@ \"\${game}\" text \"\${text}\")
  file(WRITE \"${PROJECT_BINARY_DIR}/server/\${file}\" \"\${text}\")
endforeach()")
install(FILES server/abgame.socket
              ${PROJECT_BINARY_DIR}/server/abgame@.service
  DESTINATION ${ABGAME_SYSTEMD_UNITDIR})
install(FILES ${PROJECT_BINARY_DIR}/server/abgame-sshd.conf
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(CODE "if(NOT ABGAME_PACKING AND \"\$ENV{DESTDIR}\" STREQUAL \"\")
  foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
    file(APPEND \"${ABGAME_INSTALL_RECORD}\" \"file \${file}\\n\")
  endforeach()
  foreach(folder IN LISTS abgame_made_folders)
    file(APPEND \"${ABGAME_INSTALL_RECORD}\" \"folder \${folder}\\n\")
  endforeach()
endif()")
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DRECORD=${ABGAME_INSTALL_RECORD}
    -P ${PROJECT_SOURCE_DIR}/cmake/uninstall.cmake
  VERBATIM)

# cpack -G DEB: a Debian package installing /usr/games/abgame.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_DESCRIPTION "\
Each side thinks of a three-digit number of different digits from 1 to 9
and tries to find the other's; a guess is scored in A, the digits in the
right place, and B, the digits in another place. The game speaks
Traditional Chinese in Big5 on the console; luit shows it on a UTF-8
terminal.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_CUSTOM_INSTALL_VARIABLES ABGAME_BINDIR=games ABGAME_PACKING=ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ABGAME_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# dpkg-shlibdeps reads the C library's symbol versions from its package. A
# cross-build's C library is that of Debian's cross toolchain, whose package
# names only libc6:ARCH at its own version: the package depends instead on the
# libc6 with the newest of the versions the game asks for, read by cpack.
if(CMAKE_CROSSCOMPILING)
  set(CPACK_ABGAME_CROSS_GAME ${PROJECT_BINARY_DIR}/abgame)
else()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
# luit shows the Big5 texts: the one scripts/install-deps chooses, whose
# comments say why.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "x11-utils (<< 7.7+6) | luit, xfonts-encodings | luit")
# The socket stops when the package goes, and a purge removes what enabling
# it made, as Debian's own packages do with units they do not enable.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  ${PROJECT_SOURCE_DIR}/server/deb/postinst
  ${PROJECT_SOURCE_DIR}/server/deb/prerm
  ${PROJECT_SOURCE_DIR}/server/deb/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
