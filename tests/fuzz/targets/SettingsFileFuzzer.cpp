// libFuzzer target: bytes as the desktop application's settings file.

#include "FuzzerDriver.h"

#include "tests/fuzz/SettingsFileEntryPoint.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    return FuzzerDriver::check (FuzzEntryPoints::settingsFile (FuzzerDriver::processor(), data, size));
}
