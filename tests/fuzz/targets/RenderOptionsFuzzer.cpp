// libFuzzer target: bytes as the renderer's command line, arguments
// separated by zero bytes.

#include "FuzzerDriver.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    return FuzzerDriver::check (FuzzEntryPoints::renderOptions (FuzzerDriver::processor(), data, size));
}
