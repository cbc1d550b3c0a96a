#pragma once

#include "HostedPlugin.h"

// The child side of the check that prepares the plug-in while memory runs
// out, run by the host suite's own program with --prepare-under-cap FORMAT:
// the address-space cap holds for the whole process, so it runs apart from
// the other host tests. Prepares the plug-in at 48 kHz, then at 96 kHz with
// too little address space left for the longer tape, and checks that the
// host's prepare call returns, that audio then passes through untouched and
// that the plug-in plays again once prepared with the cap lifted. Returns the
// process exit status: 0 when all of that held; says what did not on stdout.
namespace CappedPrepare
{
constexpr const char* option = "--prepare-under-cap";

int run (const juce::String& formatName);
}
