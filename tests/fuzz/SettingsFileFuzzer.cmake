# The desktop application's settings-file reader (app/files): the corpus test
# runs its entry point, and with clang it has a libFuzzer target of its own.
target_link_libraries(ombrevane_fuzz_tests PRIVATE ombrevane_app_files)

if(OMBREVANE_BUILD_FUZZERS AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_executable(ombrevane_fuzz_SettingsFile
        ${CMAKE_CURRENT_LIST_DIR}/targets/SettingsFileFuzzer.cpp
        ${CMAKE_CURRENT_LIST_DIR}/SettingsFileEntryPoint.cpp
        ${CMAKE_CURRENT_LIST_DIR}/FuzzEntryPoints.cpp)
    ombrevane_use_shared_code(ombrevane_fuzz_SettingsFile)
    target_link_libraries(ombrevane_fuzz_SettingsFile PRIVATE ombrevane_app_files ombrevane_render_core)
    target_link_options(ombrevane_fuzz_SettingsFile PRIVATE -fsanitize=fuzzer)
endif()
