# libFuzzer targets, one per way outside bytes reach the program. They need
# clang; with any other compiler only the corpus test (ombrevane_fuzz_tests)
# is built. Build them in a folder of their own whose code is compiled with
# -fsanitize=fuzzer-no-link (scripts/test-sanitizers.sh does), so libFuzzer
# sees the coverage of the processor and not only of the driver.
option(OMBREVANE_BUILD_FUZZERS "Build the libFuzzer targets (clang only)" OFF)
include(${CMAKE_CURRENT_LIST_DIR}/SettingsFileFuzzer.cmake)

if(OMBREVANE_BUILD_FUZZERS AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    foreach(fuzzer StateBlob PatchFile RenderOptions RenderInput)
        set(target ombrevane_fuzz_${fuzzer})
        add_executable(${target}
            ${CMAKE_CURRENT_LIST_DIR}/targets/${fuzzer}Fuzzer.cpp
            ${CMAKE_CURRENT_LIST_DIR}/FuzzEntryPoints.cpp)
        ombrevane_use_shared_code(${target})
        target_link_libraries(${target} PRIVATE ombrevane_render_core)
        target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    endforeach()

    # The renderer's audio input has its entry point in a file of its own.
    target_sources(ombrevane_fuzz_RenderInput PRIVATE ${CMAKE_CURRENT_LIST_DIR}/RenderInputEntryPoint.cpp)
elseif(OMBREVANE_BUILD_FUZZERS)
    message(STATUS "The libFuzzer targets need clang; only the fuzz corpus test is built")
endif()
