#pragma once

#include "tools/render/RenderOptions.h"

// Runs an input file through a LoopwrightAudioProcessor and writes the
// result. Every input, and what OUTPUT is (OutputFileCheck), is checked
// before anything is written; the output is written as an unnamed file in
// OUTPUT's folder and put in place of OUTPUT only when complete
// (ReplacementFile), so a failed or killed render leaves nothing behind.
namespace OfflineRenderer
{
juce::Result render (const RenderOptions& options);
}
