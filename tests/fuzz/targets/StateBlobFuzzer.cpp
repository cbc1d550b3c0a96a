// libFuzzer target: bytes as a state blob a host restores.

#include "FuzzerDriver.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    return FuzzerDriver::check (FuzzEntryPoints::stateBlob (FuzzerDriver::processor(), data, size));
}
