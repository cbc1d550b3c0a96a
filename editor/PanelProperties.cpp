/*
 * Reads a deck offset from the processor's panel properties, turning NaN or infinite values into
 * 0.
 */
#include "editor/PanelProperties.h"

#include <cmath>

namespace PanelProperties
{
float readOffset (const LoopwrightAudioProcessor& processor, const juce::Identifier& key, float whenAbsent)
{
    const auto value = (float) (double) processor.getPanelProperty (key, (double) whenAbsent);
    return std::isfinite (value) ? value : 0.0f;
}
} // namespace PanelProperties
