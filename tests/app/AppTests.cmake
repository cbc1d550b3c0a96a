# The desktop application's end-to-end suite starts the built application, so
# it needs it built, talks to it through JACK and X11, and presses, drags and
# types through the X server's XTest extension (libxtst).
pkg_check_modules(OMBREVANE_JACK REQUIRED IMPORTED_TARGET jack)
find_package(X11 REQUIRED)
if(NOT TARGET X11::Xtst)
    message(FATAL_ERROR "the end-to-end tests need libXtst (Debian package libxtst-dev)")
endif()

add_dependencies(ombrevane_app_tests Ombrevane_Standalone)
target_link_libraries(ombrevane_app_tests PRIVATE PkgConfig::OMBREVANE_JACK X11::X11 X11::Xtst)
target_compile_definitions(ombrevane_app_tests PRIVATE
    OMBREVANE_STANDALONE_PATH="$<TARGET_FILE:Ombrevane_Standalone>")
