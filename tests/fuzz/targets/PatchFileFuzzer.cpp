// libFuzzer target: bytes as a patch file the patch bar steps to.

#include "FuzzerDriver.h"

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const auto folder = [] {
        const auto f = juce::File::getSpecialLocation (juce::File::tempDirectory)
                           .getChildFile ("ombrevane-patch-fuzzer-" + juce::String ((int) getpid()));
        f.createDirectory();
        return f;
    }();

    return FuzzerDriver::check (FuzzEntryPoints::patchFile (FuzzerDriver::processor(), folder, data, size));
}
