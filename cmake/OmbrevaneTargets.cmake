# Helpers shared by the tests, tools and benchmarks.

# Finds Debian's SLEEF (vectorised maths), which the audio engine uses for its
# batched tanh and sine evaluations.
function(ombrevane_find_sleef)
    find_path(OMBREVANE_SLEEF_INCLUDE_DIR sleef.h REQUIRED)
    find_library(OMBREVANE_SLEEF_LIBRARY_PATH sleef REQUIRED)
    set(OMBREVANE_SLEEF_LIBRARY "${OMBREVANE_SLEEF_LIBRARY_PATH}" PARENT_SCOPE)
endfunction()

# Lets an executable use the processor code and the JUCE modules compiled
# into the plug-in's shared-code library, without compiling JUCE again.
function(ombrevane_use_shared_code target)
    target_include_directories(${target} PRIVATE
        $<TARGET_PROPERTY:Ombrevane,INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE
        $<TARGET_PROPERTY:Ombrevane,COMPILE_DEFINITIONS>)
    target_compile_options(${target} PRIVATE
        $<TARGET_PROPERTY:Ombrevane,COMPILE_OPTIONS>)
    target_link_libraries(${target} PRIVATE Ombrevane)
endfunction()
