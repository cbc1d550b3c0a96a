// The deck geometry of the editor's current state: its deck rectangle, its
// gesture and animation members, and the raw "delay" and "delayMode" values.

#include "editor/LoopwrightAudioProcessorEditor.h"

#include "parameters/ParameterIds.h"

// Each call builds a fresh state. The getters below each call it, so they always reflect the
// current members and parameter values rather than a cached copy.
DeckGeometry::DeckState LoopwrightAudioProcessorEditor::getDeckState() const
{
    DeckGeometry::DeckState state;
    state.deck = deckBounds;
    state.leftReelOffset = leftReelOffset;
    state.rightReelOffset = rightReelOffset;
    state.headCenterOffset = headCenterOffset;
    state.leftReelLfoOffset = leftReelLfoOffset;
    state.rightReelLfoOffset = rightReelLfoOffset;
    state.tapeWobblePhase = tapeWobblePhase;
    state.tapeSpeedNorm = tapeSpeedNorm;
    state.brakeAmount = brakeAmount;
    state.grabbedTapeSpan = grabbedTapeSpan;
    state.tapePluck = tapePluck;
    // getRawParameterValue yields an atomic holding the parameter's real-unit value, not its
    // normalised one. It is loaded here at call time, so the deck follows automation without a
    // listener.
    state.delay = audioProcessor.parameters.getRawParameterValue (ParameterIds::delay)->load();
    state.delayMode = audioProcessor.parameters.getRawParameterValue (ParameterIds::delayMode)->load();
    return state;
}

// The first rectangle is the record head and the second the playback head, the order
// DeckPicture::of unpacks them in.
std::pair<juce::Rectangle<float>, juce::Rectangle<float>> LoopwrightAudioProcessorEditor::getTapeHeadBounds() const
{
    return DeckGeometry::tapeHeadBounds (getDeckState());
}

juce::Point<float> LoopwrightAudioProcessorEditor::getLoopIdlerCentre() const
{
    return DeckGeometry::loopIdlerCentre (getDeckState());
}

juce::Point<float> LoopwrightAudioProcessorEditor::leftReelCentre() const
{
    return DeckGeometry::leftReelCentre (getDeckState());
}

juce::Point<float> LoopwrightAudioProcessorEditor::rightReelCentre() const
{
    return DeckGeometry::rightReelCentre (getDeckState());
}
