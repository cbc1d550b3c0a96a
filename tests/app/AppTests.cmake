# The desktop application's end-to-end suite starts the built application, so
# it needs it built, and talks to it through JACK and X11.
pkg_check_modules(OMBREVANE_JACK REQUIRED IMPORTED_TARGET jack)
find_package(X11 REQUIRED)

add_dependencies(ombrevane_app_tests Ombrevane_Standalone)
target_link_libraries(ombrevane_app_tests PRIVATE PkgConfig::OMBREVANE_JACK X11::X11)
target_compile_definitions(ombrevane_app_tests PRIVATE
    OMBREVANE_STANDALONE_PATH="$<TARGET_FILE:Ombrevane_Standalone>")
