# The Debian package: `cpack --config build/CPackConfig.cmake` (what
# scripts/package.sh runs after a Release build) writes
# ombrevane_<version>_amd64.deb holding everything `cmake --install` installs,
# under /usr, stripped, with the copyright file and changelog Debian asks for.

set(ombrevane_debian_dir ${PROJECT_BINARY_DIR}/packaging/debian)

# The changelog entry's date in the form Debian wants ("Sat, 12 Dec 2026 ...").
execute_process(COMMAND date --utc --rfc-email --date "${OMBREVANE_RELEASE_DATE} 12:00"
    OUTPUT_VARIABLE OMBREVANE_RELEASE_DATE_RFC_EMAIL OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
configure_file(packaging/debian/changelog.in ${ombrevane_debian_dir}/changelog @ONLY)
add_custom_command(OUTPUT ${ombrevane_debian_dir}/changelog.gz
    COMMAND ${OMBREVANE_GZIP} -9 -n -c ${ombrevane_debian_dir}/changelog > ${ombrevane_debian_dir}/changelog.gz
    DEPENDS ${ombrevane_debian_dir}/changelog
    VERBATIM)
add_custom_target(ombrevane_debian_changelog ALL DEPENDS ${ombrevane_debian_dir}/changelog.gz)
add_dependencies(ombrevane_installable ombrevane_debian_changelog)

install(FILES packaging/debian/copyright ${ombrevane_debian_dir}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/ombrevane COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ombrevane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${OMBREVANE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)

# One package holding the three install components.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL applications plugins debian)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_NAME ombrevane)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${OMBREVANE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)

# Depends: the libraries the programs and plug-ins link, found by
# dpkg-shlibdeps, and the two X11 libraries JUCE opens with dlopen to show
# any window. Recommends: what JUCE opens only when it is there: JACK (the
# application's JACK device type), the X11 extensions for cursors, several
# screens and rendering, and a font for the panel's lettering.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libx11-6, libxext6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "libjack-jackd2-0 | libjack0, libxcursor1, libxinerama1, libxrandr2, libxrender1, fonts-dejavu-core")

# The first line of the description is the project's (CPack puts it there).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Ombrevane is a stereo real-time audio effect behind a retro hardware front
panel whose drawn tape deck is itself a control surface: drag the reels and
heads to reshape the echo, hold the loop idler to brake the tape, pluck the
tape to bend the pitch.
.
This package holds the desktop application (ALSA or JACK), the VST3 and LV2
plug-ins, ombrevane-render (runs audio files through the effect offline) and
ombrevane-snapshot (pictures of the front panel).")

include(CPack)
