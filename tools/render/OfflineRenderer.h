#pragma once

#include "tools/render/RenderOptions.h"

// Runs an input file through a LoopwrightAudioProcessor and writes the
// result. Every input is checked before anything is written; the output is
// written to a temporary file beside OUTPUT and renamed into place only when
// complete.
namespace OfflineRenderer
{
juce::Result render (const RenderOptions& options);
}
