/*
 * Gives the editor tests direct access to the editor's private controls and panel state through
 * named accessors. Each accessor hands back a reference (or, for the tooltip window, a pointer)
 * into the live editor, so whatever a test does through it acts on the real panel. The struct
 * holds only a reference, so it must not outlive the editor it was built from.
 */
#pragma once

#include "editor/LoopwrightAudioProcessorEditor.h"

// White-box access to the editor's controls and panel state for the editor
// tests. Add accessors here rather than making members public.
struct EditorInternals
{
    using E = LoopwrightAudioProcessorEditor;
    using Knob = E::Knob;

    // Explicit, so an editor is never turned into this wrapper by an implicit conversion.
    explicit EditorInternals (E& e) : editor (e) {}

    E& editor;

    // The index goes straight into the editor's array, so i must lie within that array.
    Knob& tapeKnob (size_t i)                 { return editor.tapeKnobs[i]; }
    Knob& tankKnob (size_t i)                 { return editor.tankKnobs[i]; }
    Knob& reelLfoKnob()                       { return editor.reelLfoKnob; }
    Knob& exciteKnob()                        { return editor.exciteKnob; }
    juce::ToggleButton& reelLfoPushButton()   { return editor.reelLfoPushButton; }
    juce::Label& lfoAssignLabel()             { return editor.lfoAssignLabel; }
    juce::Slider& lfoTargetSwitch()           { return editor.lfoTargetSwitch; }
    juce::Label& invertLabel()                { return editor.invertLabel; }
    juce::ToggleButton& invertLampButton()    { return editor.invertLampButton; }
    juce::Label& holdLabel()                  { return editor.holdLabel; }
    juce::ToggleButton& holdLampButton()      { return editor.holdLampButton; }
    juce::Label& delayRangeLabel()            { return editor.delayRangeLabel; }
    juce::ToggleButton& delayModeSwitch()     { return editor.delayModeSwitch; }
    juce::Label& tankPowerLabel()             { return editor.tankPowerLabel; }
    juce::ToggleButton& reverbPowerSwitch()   { return editor.reverbPowerSwitch; }
    juce::Label& tankRangeLabel()             { return editor.tankRangeLabel; }
    juce::ToggleButton& reverbRangeSwitch()   { return editor.reverbRangeSwitch; }
    // get() does not pass ownership: the editor keeps the window, and the result is null if the
    // editor holds none.
    juce::TooltipWindow* tooltipWindow()      { return editor.tooltipWindow.get(); }
    juce::LookAndFeel& retroLookAndFeel()     { return editor.retroLookAndFeel; }

    // These two are read-only and return copies, so a test cannot change the flag or the bounds
    // through them.
    bool helperMessagesEnabled() const        { return editor.helperMessagesEnabled; }
    juce::Rectangle<float> tankPanelBounds() const { return editor.tankPanelBounds; }
};
