# What `cmake --install` puts where, and the Debian package CPack makes of it (./spotfight.sh package):
# the executable in games/ (with bin/spotfight linking to it, so that it is on every user's PATH), the
# content pack in share/spotfight/content (where the executable looks for
# it, beside itself), a desktop entry, the hicolor icons and the manual page the executable makes of
# itself at build time, and the copyright file with the font's licence.
include(GNUInstallDirs)

set(SPOTFIGHT_MAINTAINER "Spotfight developers <developers@spotfight.invalid>")
# The icons are drawn by running the game offscreen; a sanitizer build would report the GL driver's
# own leaks there, so it draws none (its window simply has no icon).
if(SPOTFIGHT_SANITIZE)
  set(icons_default OFF)
else()
  set(icons_default ON)
endif()
option(SPOTFIGHT_ICONS "Draw the icons at build time with the game's own renderer (offscreen GL)" ${icons_default})

set(package_dir "${CMAKE_BINARY_DIR}/packaging")
file(MAKE_DIRECTORY "${package_dir}")
file(GLOB_RECURSE content_files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/content/*")

# Beside the executable in the build tree, as installed under share/: the window finds its icon there.
if(SPOTFIGHT_ICONS)
  set(icon_root "$<TARGET_FILE_DIR:spotfight>/icons/hicolor")
  set(icon_outputs)
  foreach(size 16 22 24 32 48 64 128 256 512)
    set(icon "${CMAKE_BINARY_DIR}/desktop/icons/hicolor/${size}x${size}/apps/spotfight.png")
    add_custom_command(OUTPUT "${icon}"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/desktop/icons/hicolor/${size}x${size}/apps"
      COMMAND spotfight icon --size ${size} -o "${icon}" --content "${PROJECT_SOURCE_DIR}/content"
      DEPENDS spotfight ${content_files}
      COMMENT "Drawing the ${size}x${size} icon" VERBATIM)
    list(APPEND icon_outputs "${icon}")
  endforeach()
  add_custom_target(spotfight_icons ALL DEPENDS ${icon_outputs})
  install(DIRECTORY "${CMAKE_BINARY_DIR}/desktop/icons/hicolor/" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor")
endif()

# The manual page is dated by the release: SOURCE_DATE_EPOCH (./spotfight.sh sets it to the last
# commit's time), else the day of the build.
set(man_page "${package_dir}/spotfight.6.gz")
add_custom_command(OUTPUT "${man_page}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${package_dir}"
  COMMAND sh -c "\"$1\" man --date \"$(date -u -d @\"\${SOURCE_DATE_EPOCH:-$(date +%s)}\" +%Y-%m-%d)\" | gzip -9n > \"$2\""
    sh $<TARGET_FILE:spotfight> "${man_page}"
  DEPENDS spotfight COMMENT "Writing the manual page" VERBATIM)

# The copyright file in Debian's format, by source path: the code under the MIT (Expat) licence of
# LICENSE, the font under its own licence, whose stanza comes from the font's licence file.
file(READ "${PROJECT_SOURCE_DIR}/content/fonts/DejaVuSans-Bold.LICENSE.txt" font_licence)
string(REGEX REPLACE "^.*\nFiles: \\*\n" "" font_licence "${font_licence}")
string(REGEX REPLACE "\n\nFiles: .*$" "" FONT_STANZA "${font_licence}")
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" expat)
string(REGEX REPLACE "^.*\n(Permission is hereby granted)" "\\1" expat "${expat}")
string(REGEX REPLACE "(\nSOFTWARE\\.)\n.*$" "\\1" expat "${expat}")
string(REGEX REPLACE "\n\n" "\n.\n" expat "${expat}")
string(REPLACE "\n" "\n " EXPAT_TEXT " ${expat}")
configure_file("${PROJECT_SOURCE_DIR}/packaging/copyright.in" "${package_dir}/copyright" @ONLY)
configure_file("${PROJECT_SOURCE_DIR}/packaging/changelog.in" "${package_dir}/changelog" @ONLY)
set(changelog "${package_dir}/changelog.gz")
add_custom_command(OUTPUT "${changelog}"
  COMMAND sh -c "gzip -9n < \"$1\" > \"$2\"" sh "${package_dir}/changelog" "${changelog}"
  DEPENDS "${package_dir}/changelog" VERBATIM)
add_custom_target(spotfight_package_docs ALL DEPENDS "${man_page}" "${changelog}")

# The software centres' entry (AppStream), and its screenshot, made by the game itself; the release
# publishes it under the homepage's screenshots/.
set(SPOTFIGHT_HOMEPAGE "https://spotfight.invalid/" CACHE STRING "The project's homepage (AppStream)")
configure_file("${PROJECT_SOURCE_DIR}/packaging/spotfight.metainfo.xml.in"
  "${package_dir}/invalid.spotfight.Spotfight.metainfo.xml" @ONLY)
set(screenshot "${package_dir}/screenshots/level1.png")
add_custom_command(OUTPUT "${screenshot}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${package_dir}/screenshots"
  COMMAND spotfight play --headless --ads no-fill --size 720x1280 --log /dev/null
    --content "${PROJECT_SOURCE_DIR}/content" --save "${package_dir}/screenshots/save.db"
    --script "${PROJECT_SOURCE_DIR}/packaging/screenshot.txt" --screenshot "${screenshot}"
  COMMAND "${CMAKE_COMMAND}" -E rm -f "${package_dir}/screenshots/save.db"
  DEPENDS spotfight "${PROJECT_SOURCE_DIR}/packaging/screenshot.txt" ${content_files}
  COMMENT "Taking the software centres' screenshot" VERBATIM)
add_custom_target(spotfight_screenshot DEPENDS "${screenshot}")

install(TARGETS spotfight RUNTIME DESTINATION games)
file(CREATE_LINK ../games/spotfight "${package_dir}/spotfight" SYMBOLIC)
install(FILES "${package_dir}/spotfight" DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/content/" DESTINATION "${CMAKE_INSTALL_DATADIR}/spotfight/content")
install(FILES "${PROJECT_SOURCE_DIR}/packaging/spotfight.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${package_dir}/invalid.spotfight.Spotfight.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${PROJECT_SOURCE_DIR}/packaging/spotfight.svg" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
install(FILES "${man_page}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${package_dir}/copyright" "${changelog}" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/spotfight")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME spotfight)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${SPOTFIGHT_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual game of fights on a board of spots")
set(CPACK_PACKAGE_DESCRIPTION
  "Your fighter runs along roads from spot to spot of a small board, fights the\n"
  "enemy group on each spot, wins only with strictly more hit points, absorbs\n"
  "the loser's hit points and grows, and must clear the whole board.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What SDL and libepoxy load at run time, which dpkg-shlibdeps cannot see: the GL, EGL and GL ES
# libraries (their Mesa drivers come with them) and the sound libraries SDL's audio tries.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, libgles2, libasound2, libpulse0")
# Mesa draws where there is no GPU driver of the machine's own.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
