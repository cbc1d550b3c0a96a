# What `cmake --install` puts where: the desktop application and the two
# tools, the plug-ins where hosts look for system-wide plug-ins, the desktop
# entry, AppStream metainfo and icons that put the application in a desktop's
# menu, and the manual pages. Build helpers, tests and the shared-code library
# stay in the build folder.
#
# Components: "applications" (programs, desktop entry, metainfo, icons,
# manual pages), "plugins" (the VST3 and LV2 bundles) and "debian" (the
# copyright file and changelog a Debian package must carry, installed only by
# the package build, see cmake/OmbrevanePackage.cmake).
include(GNUInstallDirs)

# Installing never builds: `cmake --install` installs what the last build made,
# and the package build (which runs the install) must not build the tests.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# The reverse-DNS name of the desktop entry, metainfo and icon, from the
# project's domain: https://ombrevane.audio -> audio.ombrevane.Ombrevane.
string(REGEX REPLACE "^[a-z]+://([^/]+).*$" "\\1" ombrevane_domain "${PROJECT_HOMEPAGE_URL}")
string(REPLACE "." ";" ombrevane_domain_parts "${ombrevane_domain}")
list(REVERSE ombrevane_domain_parts)
list(JOIN ombrevane_domain_parts "." ombrevane_reversed_domain)
set(OMBREVANE_APP_ID "${ombrevane_reversed_domain}.${PROJECT_NAME}")

# Sizes of the icon in the hicolor theme, in pixels.
set(OMBREVANE_ICON_SIZES 16 22 24 32 48 64 128 256 512)

# Folders a package manager would create itself are created 755 whatever the
# installing user's umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(ombrevane_data_permissions OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# `cmake --install --strip` (and the package build) strips install(TARGETS)
# programs by itself; files installed another way are stripped here.
function(ombrevane_strip_installed component)
    foreach(file ${ARGN})
        install(CODE "if(CMAKE_INSTALL_DO_STRIP)
                          execute_process(COMMAND \"${CMAKE_STRIP}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${file}\")
                      endif()"
            COMPONENT ${component})
    endforeach()
endfunction()

# Programs. JUCE names the application after the product ("Ombrevane"); it is
# installed under the lower-case command name Linux users type.
install(PROGRAMS "$<TARGET_FILE:Ombrevane_Standalone>"
    DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME ombrevane COMPONENT applications)
ombrevane_strip_installed(applications ${CMAKE_INSTALL_BINDIR}/ombrevane)
install(TARGETS ombrevane-render ombrevane-snapshot
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT applications)

# Plug-ins, in the folders hosts search on Linux (<prefix>/lib/vst3 and
# <prefix>/lib/lv2, never a multiarch library folder). The plug-in binaries
# are libraries that hosts load, so nothing in the bundles is executable.
install(DIRECTORY "$<GENEX_EVAL:$<TARGET_PROPERTY:Ombrevane_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>"
    DESTINATION lib/vst3 FILE_PERMISSIONS ${ombrevane_data_permissions} COMPONENT plugins)
install(DIRECTORY "$<TARGET_FILE_DIR:Ombrevane_LV2>"
    DESTINATION lib/lv2 FILE_PERMISSIONS ${ombrevane_data_permissions} COMPONENT plugins)
ombrevane_strip_installed(plugins
    lib/vst3/Ombrevane.vst3/Contents/${JUCE_TARGET_ARCHITECTURE}-linux/Ombrevane.so
    lib/lv2/Ombrevane.lv2/libOmbrevane.so)

# Desktop entry and AppStream metainfo.
set(ombrevane_packaging_dir ${PROJECT_BINARY_DIR}/packaging)
configure_file(packaging/ombrevane.desktop.in ${ombrevane_packaging_dir}/${OMBREVANE_APP_ID}.desktop @ONLY)
configure_file(packaging/ombrevane.metainfo.xml.in ${ombrevane_packaging_dir}/${OMBREVANE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${ombrevane_packaging_dir}/${OMBREVANE_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT applications)
install(FILES ${ombrevane_packaging_dir}/${OMBREVANE_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT applications)

# The icon, drawn at every size by ombrevane-icon with the deck's reel painting.
set(ombrevane_icons)
foreach(size ${OMBREVANE_ICON_SIZES})
    set(icon ${ombrevane_packaging_dir}/icons/${OMBREVANE_APP_ID}-${size}.png)
    add_custom_command(OUTPUT ${icon}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${ombrevane_packaging_dir}/icons
        COMMAND ombrevane-icon ${size} ${icon}
        DEPENDS ombrevane-icon
        COMMENT "Drawing the ${size} px application icon"
        VERBATIM)
    list(APPEND ombrevane_icons ${icon})
    install(FILES ${icon} RENAME ${OMBREVANE_APP_ID}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT applications)
endforeach()
add_custom_target(ombrevane_icons ALL DEPENDS ${ombrevane_icons})

# Manual pages, gzip-compressed as man-db reads them and Debian ships them.
find_program(OMBREVANE_GZIP gzip REQUIRED)
set(ombrevane_man_pages)
foreach(program ombrevane ombrevane-render ombrevane-snapshot)
    set(page ${ombrevane_packaging_dir}/man/${program}.1)
    configure_file(packaging/man/${program}.1.in ${page} @ONLY)
    add_custom_command(OUTPUT ${page}.gz
        COMMAND ${OMBREVANE_GZIP} -9 -n -c ${page} > ${page}.gz
        DEPENDS ${page}
        VERBATIM)
    list(APPEND ombrevane_man_pages ${page}.gz)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT applications)
endforeach()
add_custom_target(ombrevane_man_pages ALL DEPENDS ${ombrevane_man_pages})

# Everything the install rules above take from the build.
add_custom_target(ombrevane_installable DEPENDS
    Ombrevane_Standalone Ombrevane_VST3 Ombrevane_LV2 ombrevane-render ombrevane-snapshot
    ombrevane_icons ombrevane_man_pages)
