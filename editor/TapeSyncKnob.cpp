#include "editor/TapeSyncKnob.h"

#include "parameters/ParameterIds.h"
#include "parameters/TapeSync.h"
#include "plugin/ParameterText.h"

namespace
{
const juce::String separator (juce::CharPointer_UTF8 (" \xc2\xb7 "));   // a middle dot between spaces

juce::String withoutSpaces (const juce::String& text)
{
    return text.removeCharacters (" \t");
}
} // namespace

TapeSyncKnob::TapeSyncKnob (juce::AudioProcessorValueTreeState& parameters, KnobSlider& tapeLength)
    : slider (tapeLength),
      sync (*parameters.getParameter (ParameterIds::delaySync)),
      tempo (TapeSync::defaultTempo)
{
    auto valueToText = slider.textFromValueFunction;
    slider.textFromValueFunction = [this, valueToText] (double value)
    {
        return TapeSync::isNoteValue (getChoice()) ? syncedText() : valueToText (value);
    };

    // A typed note or "free" switches Tape Sync and leaves the delay as it
    // is; a typed time while synced picks the note nearest to it, as a head
    // drag does; any other text is the delay as always.
    auto textToValue = slider.valueFromTextFunction;
    slider.valueFromTextFunction = [this, textToValue] (const juce::String& text)
    {
        // The box's own text, edited: its note part.
        const auto typed = text.upToFirstOccurrenceOf (separator.trim(), false, false);
        const auto typedChoice = choiceForText (typed);

        if (typedChoice >= 0)
        {
            choose (typedChoice);
            return slider.getValue();
        }

        if (TapeSync::isNoteValue (getChoice()))
        {
            const double heard = ParameterText::delayFromText (typed);

            if (heard > 0.0)
                choose (TapeSync::nearestNoteValue (heard, tempo));

            return slider.getValue();
        }

        return textToValue (text);
    };

    attachment = std::make_unique<juce::ParameterAttachment> (sync, [this] (float) { slider.updateText(); });
    attachment->sendInitialUpdate();

    // "Free" and every note value, the current one ticked; each choice is
    // one gesture, so hosts record it.
    std::vector<KnobSlider::MenuEntry> entries;

    for (int i = 0; i < TapeSync::numChoices; ++i)
        entries.push_back ({ TapeSync::choices[i].text, [this, i] { return getChoice() == i; }, [this, i] { choose (i); } });

    slider.setMenuEntries (std::move (entries));

    // While synced the knob steps through the note values, one gesture per
    // drag; "Free" is left to the menu and the box, so a drag never ends
    // Tape Sync by accident.
    slider.setStepper ({ [this] { return TapeSync::isNoteValue (getChoice()); },
                         [this]
                         {
                             stepStart = getChoice();
                             attachment->beginGesture();
                         },
                         [this] (int steps)
                         {
                             attachment->setValueAsPartOfGesture (
                                 (float) juce::jlimit (TapeSync::freeIndex + 1, TapeSync::numChoices - 1, stepStart + steps));
                         },
                         [this] { attachment->endGesture(); } });
}

void TapeSyncKnob::setTempo (double beatsPerMinute)
{
    if (! TapeSync::isUsableTempo (beatsPerMinute) || beatsPerMinute == tempo)
        return;

    tempo = beatsPerMinute;

    if (TapeSync::isNoteValue (getChoice()))
        slider.updateText();
}

// Read from the parameter itself: it holds the new value before any of its
// listeners, this panel's among them, hears of the change.
int TapeSyncKnob::getChoice() const
{
    return juce::roundToInt (sync.convertFrom0to1 (sync.getValue()));
}

int TapeSyncKnob::choiceForText (const juce::String& text)
{
    const auto typed = withoutSpaces (text);

    for (int i = 0; i < TapeSync::numChoices; ++i)
        if (typed.equalsIgnoreCase (withoutSpaces (TapeSync::choices[i].text)))
            return i;

    return -1;
}

juce::String TapeSyncKnob::syncedText() const
{
    const auto choice = getChoice();
    const double heard = TapeSync::noteSeconds (choice, tempo);
    return juce::String (TapeSync::choices[choice].text) + separator
           + ParameterText::fixed (heard, heard < 10.0 ? 2 : 1) + " s";
}

void TapeSyncKnob::choose (int choice)
{
    attachment->setValueAsCompleteGesture ((float) choice);
}
