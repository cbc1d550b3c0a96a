// libFuzzer target: bytes as the renderer's INPUT audio file.

#include "FuzzerDriver.h"
#include "tests/fuzz/RenderInputEntryPoint.h"

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Made once per process and named by its process ID, so parallel fuzzing processes never share
    // a folder.
    static const auto folder = [] {
        const auto f = juce::File::getSpecialLocation (juce::File::tempDirectory)
                           .getChildFile ("ombrevane-render-input-fuzzer-" + juce::String ((int) getpid()));
        f.createDirectory();
        return f;
    }();

    // A non-empty problem aborts the process inside check, which makes libFuzzer keep the input as
    // a crash.
    return FuzzerDriver::check (FuzzEntryPoints::renderInput (folder, data, size));
}
