# What `cmake --install` puts on the machine, and the Debian package CPack makes of it.
#
# The binary goes to CMAKE_INSTALL_BINDIR ("bin"): `cmake --install build --prefix PREFIX` gives
# PREFIX/bin/problemas. Debian puts games in /usr/games, so scripts/package.sh configures its build with
# -DCMAKE_INSTALL_BINDIR=games; nothing else here depends on where the binary lies.

include(GNUInstallDirs)

set(PROBLEMAS_MAINTAINER "the problemas developers <problemas@example.org>"
    CACHE STRING "Maintainer of the Debian package, as \"Name <address>\"")
# The addresses are whoever builds the package's to give: none unless given, and then the manual page,
# the AppStream file, the copyright file and the package name none rather than a made-up one.
set(PROBLEMAS_HOMEPAGE ""
    CACHE STRING "The game's home page (package, metainfo, copyright file); none unless given")
set(PROBLEMAS_BUG_TRACKER "${PROBLEMAS_HOMEPAGE}"
    CACHE STRING "Where bugs are reported (manual page, metainfo); the home page unless given")
set(problemas_screenshots_default "")
if(PROBLEMAS_HOMEPAGE)
  set(problemas_screenshots_default "${PROBLEMAS_HOMEPAGE}/docs/screenshots")
endif()
set(PROBLEMAS_SCREENSHOTS_URL "${problemas_screenshots_default}"
    CACHE STRING "Where the README's screenshots are served, for the metainfo; none: it lists no screenshots")
set(PROBLEMAS_APP_ID "org.example.problemas"
    CACHE STRING "Reverse-DNS id of the desktop entry and the AppStream component")

# The changelog names the release; a version bump that forgets it would ship a package whose history
# stops at an older version.
file(STRINGS "${PROJECT_SOURCE_DIR}/packaging/changelog" changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^problemas \\(([^)]+)\\)")
  message(FATAL_ERROR "packaging/changelog does not start with a 'problemas (VERSION)' entry")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog's latest entry is ${CMAKE_MATCH_1}, the project is ${PROJECT_VERSION}")
endif()

# What the files say of the addresses given, and nothing of those not given.
if(PROBLEMAS_BUG_TRACKER)
  set(PROBLEMAS_MANUAL_BUGS "Report bugs at\n.UR ${PROBLEMAS_BUG_TRACKER}\n.UE .")
else()
  set(PROBLEMAS_MANUAL_BUGS "Report bugs to whoever you had the game from: the maintainer of its package, or the
keepers of the source it was built from.")
endif()
set(problemas_urls)
foreach(kind_and_url "homepage;${PROBLEMAS_HOMEPAGE}" "bugtracker;${PROBLEMAS_BUG_TRACKER}")
  list(GET kind_and_url 0 kind)
  list(GET kind_and_url 1 url)
  if(url)
    list(APPEND problemas_urls "  <url type=\"${kind}\">${url}</url>")
  endif()
endforeach()
list(JOIN problemas_urls "\n" PROBLEMAS_METAINFO_URLS)
set(packaging_out ${PROJECT_BINARY_DIR}/packaging)
configure_file(${PROJECT_SOURCE_DIR}/packaging/problemas.6.in ${packaging_out}/problemas.6 @ONLY)
file(READ ${PROJECT_SOURCE_DIR}/packaging/problemas.metainfo.xml.in metainfo_template)
if(NOT PROBLEMAS_SCREENSHOTS_URL)
  string(REGEX REPLACE "  <screenshots>.*</screenshots>\n" "" metainfo_template "${metainfo_template}")
endif()
file(CONFIGURE OUTPUT ${packaging_out}/${PROBLEMAS_APP_ID}.metainfo.xml CONTENT "${metainfo_template}" @ONLY)
file(READ ${PROJECT_SOURCE_DIR}/packaging/copyright.in copyright_template)
if(NOT PROBLEMAS_HOMEPAGE)
  string(REPLACE "Source: @PROBLEMAS_HOMEPAGE@\n" "" copyright_template "${copyright_template}")
endif()
file(CONFIGURE OUTPUT ${packaging_out}/copyright CONTENT "${copyright_template}" @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/problemas.metainfo.xml.in
                                                              ${PROJECT_SOURCE_DIR}/packaging/copyright.in)
configure_file(${PROJECT_SOURCE_DIR}/packaging/problemas.desktop ${packaging_out}/${PROBLEMAS_APP_ID}.desktop COPYONLY)

install(TARGETS problemas RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# --version points at the installed copyright file, wherever the prefix puts it.
target_compile_definitions(problemas PRIVATE PROBLEMAS_DOC_DIR="${CMAKE_INSTALL_FULL_DOCDIR}")
install(FILES ${packaging_out}/problemas.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${packaging_out}/${PROBLEMAS_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging_out}/${PROBLEMAS_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${packaging_out}/copyright ${PROJECT_SOURCE_DIR}/packaging/changelog DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The icon is the game's own screen drawn by its renderer, so it is made at build time by the snapshot
# tool rather than kept as pixels in the tree.
set(PROBLEMAS_ICON_SIZES 16 32 48 64 128 256)
if(TARGET problemas_snapshot)
  set(icons)
  foreach(size IN LISTS PROBLEMAS_ICON_SIZES)
    set(icon ${packaging_out}/icons/${size}x${size}/problemas.png)
    add_custom_command(
      OUTPUT ${icon}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${packaging_out}/icons/${size}x${size}
      COMMAND problemas_snapshot icon ${size} ${icon}
      DEPENDS problemas_snapshot
      COMMENT "Drawing the ${size} x ${size} icon"
      VERBATIM)
    list(APPEND icons ${icon})
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(problemas_icons ALL DEPENDS ${icons})
else()
  message(STATUS "No snapshot tool in this build: the icons are not installed")
endif()

# The Debian package. What Debian's own packaging tools would do to the installed tree (strip, compress)
# is packaging/finish_package_tree.cmake.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME problemas)
set(CPACK_PACKAGE_VENDOR "the problemas developers")
set(CPACK_PACKAGE_CONTACT "${PROBLEMAS_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${PROBLEMAS_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "five logic problems on an 80 x 25 PC text screen")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[
Five logic problems on a PC text screen with PC-speaker sound, in
Portuguese (each problem's page adds a short English summary): get a
father and two sons across a river, split 20 units of milk into halves by
pouring, swap four knights on a 3 x 3 board, dominate a 10 x 10 board with
five queens, and rearrange five blocks moving them in pairs. An animated
title plays once; a menu keeps track of what has been solved.
.
It plays in a terminal of at least 80 x 25, or in a window that shows the
VGA text screen pixel for pixel.]=])
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's font is read at run time, so no linker can find this dependency.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-pc)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PROBLEMAS_STRIP "${CMAKE_STRIP}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_SOURCE_DIR}/dist)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/finish_package_tree.cmake)
include(CPack)
