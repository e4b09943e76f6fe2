# SPDX-License-Identifier: GPL-3.0-or-later
# Installing the game the way a Linux desktop expects it, and packaging it as a .deb:
#   cmake --install BUILD --prefix PREFIX      cd BUILD && cpack -G DEB
#
#   PREFIX/bin/tarvoss
#   PREFIX/share/tarvoss/                      pictures, sounds, manifest.txt, screenshots/
#   PREFIX/share/applications/ID.desktop       PREFIX/share/metainfo/ID.metainfo.xml
#   PREFIX/share/icons/hicolor/NxN/apps/ID.png PREFIX/share/man/man6/tarvoss.6
#
# The package puts the game in /usr/games/tarvoss and its data in /usr/share/games/tarvoss
# (cmake/DebianLayout.cmake moves them there), with a compressed manual page, the copyright
# file and the changelog in /usr/share/doc/tarvoss.
include(GNUInstallDirs)

set(TARVOSS_APP_ID io.github.tarvoss.Tarvoss)
set(TARVOSS_SCREENSHOT_URL "https://tarvoss.example.invalid/screenshots" CACHE STRING
  "Where copies of share/tarvoss/screenshots are published; the AppStream metainfo points there")
set(TARVOSS_DIST_DIR ${CMAKE_SOURCE_DIR}/dist)
set(TARVOSS_ICON_SIZES 16 32 48 64 128 256)  # drawn by tools/assetgen as icon-N.png

# The screenshots of the software centre are rendered by the game itself, headless, from a
# fresh documents folder and a fixed seed, so that they show what a new player sees.
set(TARVOSS_SCREENSHOT_DIR ${CMAKE_BINARY_DIR}/screenshots)
set(TARVOSS_SCREENSHOTS ${TARVOSS_SCREENSHOT_DIR}/main-menu.png ${TARVOSS_SCREENSHOT_DIR}/battle.png)
set(tarvossShot ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0
  $<TARGET_FILE:tarvoss> --headless --seed 1 --assets ${TARVOSS_ASSET_DIR})
add_custom_command(
  OUTPUT ${TARVOSS_SCREENSHOTS}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${TARVOSS_SCREENSHOT_DIR}/data-menu ${TARVOSS_SCREENSHOT_DIR}/data-battle
  COMMAND ${tarvossShot} --data-dir ${TARVOSS_SCREENSHOT_DIR}/data-menu
    --screenshot ${TARVOSS_SCREENSHOT_DIR}/main-menu.png
  COMMAND ${tarvossShot} --data-dir ${TARVOSS_SCREENSHOT_DIR}/data-battle
    --skirmish 10 --players HHHH --script ${TARVOSS_DIST_DIR}/battle-screenshot.script
    --screenshot ${TARVOSS_SCREENSHOT_DIR}/battle.png
  DEPENDS tarvoss ${TARVOSS_ASSET_DIR}/manifest.txt ${TARVOSS_DIST_DIR}/battle-screenshot.script
  COMMENT "Rendering the screenshots of the main menu and a battle"
  VERBATIM)
add_custom_target(screenshots ALL DEPENDS ${TARVOSS_SCREENSHOTS})
if(TARGET tarvoss_tests)
  add_dependencies(tarvoss_tests screenshots desktop-files)  # the install test installs them
endif()

configure_file(${TARVOSS_DIST_DIR}/${TARVOSS_APP_ID}.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/english/${TARVOSS_APP_ID}.metainfo.xml @ONLY)
set(TARVOSS_METAINFO ${CMAKE_BINARY_DIR}/${TARVOSS_APP_ID}.metainfo.xml)
set(TARVOSS_DESKTOP ${CMAKE_BINARY_DIR}/${TARVOSS_APP_ID}.desktop)
tarvoss_translated_file(xml ${CMAKE_BINARY_DIR}/english/${TARVOSS_APP_ID}.metainfo.xml ${TARVOSS_METAINFO})
tarvoss_translated_file(desktop ${TARVOSS_DIST_DIR}/${TARVOSS_APP_ID}.desktop ${TARVOSS_DESKTOP})
add_custom_target(desktop-files ALL DEPENDS ${TARVOSS_METAINFO} ${TARVOSS_DESKTOP})

# The game looks for its data in ../share/tarvoss beside its own folder (tv::Assets::locate),
# so these two places stay fixed whatever the GNU directory settings say.
install(TARGETS tarvoss RUNTIME DESTINATION bin)
install(DIRECTORY ${TARVOSS_ASSET_DIR}/ DESTINATION share/tarvoss)
install(FILES ${TARVOSS_SCREENSHOTS} DESTINATION share/tarvoss/screenshots)

install(FILES ${TARVOSS_DESKTOP} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TARVOSS_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN LISTS TARVOSS_ICON_SIZES)
  install(FILES ${TARVOSS_ASSET_DIR}/icon-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${TARVOSS_APP_ID}.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/docs/tarvoss.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The Debian package: tarvoss_VERSION_ARCH.deb, installing under /usr. Lintian finds no
# errors and no warnings in it; the informational tags that stay, and why:
#   arch-dep-package-has-big-usr-share   the pictures and sounds are most of the package, but
#       they are drawn for this build and nothing else uses them, so a separate -data package
#       would only add a second package to keep in step;
#   package-contains-documentation-outside-usr-share-doc   share/games/tarvoss/manifest.txt
#       (and de/, fr/manifest.txt, of the pictures drawn per language) is no documentation:
#       the game reads it to find its data folder;
#   binary-has-unneeded-section .comment   the compiler's name and version, a few bytes.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvoss)
set(CPACK_PACKAGE_VENDOR "Tarvoss team")
set(CPACK_PACKAGE_CONTACT "Tarvoss team <tarvoss@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn-based tank war seen from above")
# Lines of the long description; CPack indents them as Debian wants.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Tarvoss is a turn-based tank war for one to four players on one screen."
  "Each colour is played by a person, by the computer or by nobody, and"
  "colours may ally. Moves and shots are physical pushes and projectiles:"
  "drag from a unit to drive it, arm it and drag to fire. Missiles blast"
  "areas, ore trucks earn credits, a base buys new units, fog of war hides"
  "the enemy and units level up."
  "."
  "An eight-mission campaign, twelve skirmish maps (one generated at"
  "random) and computer players of ten strengths.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_TARVOSS_DEBIAN_DIR ${TARVOSS_DIST_DIR}/debian)  # copyright and changelog
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/DebianLayout.cmake)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the game links, by their Debian 12 names, with the lowest versions that
# dpkg-shlibdeps finds the binary needs (run it again when the game uses newer calls), and
# the fonts it draws its text in.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libc6 (>= 2.35)" "libstdc++6 (>= 11)" "libgcc-s1 (>= 3.0)"
  "libsdl2-2.0-0 (>= 2.0.18)" "libsdl2-image-2.0-0 (>= 2.0.5)" "libsdl2-ttf-2.0-0 (>= 2.0.15)"
  "libsdl2-mixer-2.0-0 (>= 2.6.0)" "libbox2d2 (>= 2.4.1)" "libnats3.4 (>= 3.4.1)"
  "fonts-crosextra-carlito" "fonts-allerta" "fonts-dejavu-core")
string(JOIN ", " CPACK_DEBIAN_PACKAGE_DEPENDS ${CPACK_DEBIAN_PACKAGE_DEPENDS})
# Hosting an online game on this machine runs a private nats-server.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "nats-server")
include(CPack)
