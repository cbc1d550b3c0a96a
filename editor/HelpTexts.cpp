// Help texts of the controls and of the drawn deck, and the one switch that
// turns them all on or off.

#include "editor/LoopwrightAudioProcessorEditor.h"

#include "state/StateKeys.h"

namespace
{
// The texts are UTF-8 (the dashes of TAPE SPEED and DELAY RANGE are en
// dashes), so they are read as such rather than as single bytes.
juce::String utf8 (const char* text)
{
    return juce::String (juce::CharPointer_UTF8 (text));
}

// A control's help text. A slider's number box is a child of its own and
// answers the tooltip window for itself, so it carries the same text.
void showHelpTextOn (juce::SettableTooltipClient& control, const juce::String& text)
{
    control.setTooltip (text);

    if (auto* slider = dynamic_cast<juce::Slider*> (&control))
        for (auto* child : slider->getChildren())
            if (auto* part = dynamic_cast<juce::SettableTooltipClient*> (child))
                part->setTooltip (text);
}
} // namespace

std::vector<std::pair<juce::SettableTooltipClient*, juce::String>> LoopwrightAudioProcessorEditor::controlHelpTexts()
{
    return {
        { &tapeKnobs[0].slider, "Tape Length: sets the delay time within the selected Short or Long range." },
        { &tapeKnobs[1].slider, "Regen: controls how much delayed signal returns to the tape loop." },
        { &tapeKnobs[2].slider, "Mix: blends the dry input with the delayed tape signal." },
        { &tapeKnobs[3].slider, "Tape Tone: darkens or brightens each repeat in the feedback loop." },
        { &tapeKnobs[4].slider, "Saturation: adds tape-style compression, warmth, and harmonic drive." },
        { &tapeKnobs[5].slider, "Wow Depth: sets the amount of slow tape-speed pitch movement." },
        { &tapeKnobs[6].slider, "Wow Rate: sets how quickly the tape-speed modulation cycles." },
        { &tapeKnobs[7].slider, utf8 ("Tape Speed: 3.75–15 ips; faster tape shortens and brightens delay while reducing wow.") },
        { &reelLfoKnob.slider, "Reel LFO: turn the knob for travel depth; push its centre lamp to switch the LFO on or off." },
        { &reelLfoPushButton, "Reel LFO Power: push the knob centre to switch automated reel movement on or off." },
        { &lfoTargetSwitch, "LFO Assign: sends automated reel travel to the left reel, both reels, or the right reel." },
        { &invertLampButton, "Invert: makes both assigned reels travel in opposite directions." },
        { &exciteKnob.slider, "Excite: a Korvath-style vector control; raising it increases reverb input level and opens the input filter." },
        { &tankKnobs[0].slider, "Tank Size: changes the spring lengths, resonance spacing, and decay time." },
        { &tankKnobs[1].slider, "Damping: absorbs high frequencies for a darker tail and dims the spring shimmer." },
        { &tankKnobs[2].slider, "Pre-Delay: adds space between the tape signal and the spring excitation." },
        { &tankKnobs[3].slider, "Spring Mix: blends the modeled spring tank with the tape-delay output." },
        { &tankKnobs[4].slider, "Level: trims the spring tank output from -24 dB to +6 dB." },
        { &holdLampButton, "Hold Loop: stops new audio entering and sustains the captured tape loop." },
        { &delayModeSwitch, utf8 ("Delay Range: switch left for 10 ms–2 s or right for 2–120 s.") },
        { &reverbPowerSwitch, "Tank Power: switches the modeled spring reverb off or on." },
        { &reverbRangeSwitch, "Tank Range: switch left for a tight short spring or right for a spacious long spring." },
    };
}

void LoopwrightAudioProcessorEditor::setHelperMessagesEnabled (bool enabled)
{
    helperMessagesEnabled = enabled;
    audioProcessor.setPanelProperty (StateKeys::showHelperMessages, enabled);

    // The patch-bar buttons keep their tooltips whatever the switch says.
    for (auto& [control, text] : controlHelpTexts())
        showHelpTextOn (*control, enabled ? text : juce::String());

    inputMeter.showHelpText (enabled);
    springWindow.showHelpText (enabled);
    deck.showHelpTexts (enabled);
    outputMeter.showHelpText (enabled);
}

