// Chooses each control's hardware style by its component ID and hands it to
// the matching painter in RetroDrawing.

#include "editor/RetroLookAndFeel.h"

#include "editor/RetroControlGeometry.h"
#include "editor/RetroDrawing.h"

// Defaulted out of line; the class holds no state of its own to release.
RetroLookAndFeel::~RetroLookAndFeel() = default;

// The colour argument is ignored because the painter chooses its own colours. The 1 px inset keeps
// the frame's 1 px outline stroke inside the component's bounds.
void RetroLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                             bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    RetroDrawing::drawTextButtonBackground (g, button.getLocalBounds().toFloat().reduced (1.0f),
                                            shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
}

// Highlight is ignored for text; only the down state affects it, by dropping the text one pixel.
void RetroLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool shouldDrawButtonAsDown)
{
    // Only the control whose ID is "presetSaveButton" gets the smaller 9 font; every other text
    // button uses 13.
    const float fontHeight = button.getComponentID() == "presetSaveButton" ? 9.0f : 13.0f;
    RetroDrawing::drawTextButtonText (g, button.getLocalBounds(), button.getButtonText(), fontHeight,
                                      shouldDrawButtonAsDown);
}

void RetroLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // Every toggle is drawn inside the same area from RetroControlGeometry::toggleArea, and the ID
    // string alone picks the painter. These are the same IDs that RetroDrawing::haloReachBeyond
    // checks. An ID matching none of them, including an empty one, falls through to the plain
    // lamp-and-text toggle.
    const auto area = RetroControlGeometry::toggleArea (button.getLocalBounds());
    const auto& id = button.getComponentID();
    const bool on = button.getToggleState();
    const bool highlighted = shouldDrawButtonAsHighlighted;
    const bool down = shouldDrawButtonAsDown;

    if (id == "reelLfoPushButton")
        RetroDrawing::drawPushLamp (g, area, on, highlighted, down);
    else if (id == "holdLampButton")
        RetroDrawing::drawLampButton (g, area, RetroDrawing::holdLamp, on, highlighted, down);
    else if (id == "invertLampButton")
        RetroDrawing::drawLampButton (g, area, RetroDrawing::invertLamp, on, highlighted, down);
    else if (id == "delayModeSwitch" || id == "reverbRangeSwitch")
        RetroDrawing::drawSlideSwitch (g, area, "SHORT", "LONG", on, highlighted, down);
    else if (id == "reverbPowerSwitch")
        RetroDrawing::drawSlideSwitch (g, area, "OFF", "ON", on, highlighted, down);
    else
        RetroDrawing::drawFallbackToggle (g, area, button.getButtonText(), on, highlighted, down);
}

void RetroLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                         float sliderPos, float minSliderPos, float maxSliderPos,
                                         juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const auto& id = slider.getComponentID();
    const juce::Rectangle<int> area (x, y, width, height);

    // v is the slider's value as a proportion of its range, clamped to 0..1, so the painter gets
    // it alongside the pixel position even when the value lies outside the range.
    if (id == "reverbVectorControl")
    {
        const auto v = (float) juce::jlimit (0.0, 1.0, slider.valueToProportionOfLength (slider.getValue()));
        RetroDrawing::drawExciteSlot (g, area, sliderPos, v);
    }
    else if (id == "lfoTargetSwitch")
    {
        // The selector's position comes from the raw value through the shared geometry, not from
        // the sliderPos pixel value.
        RetroDrawing::drawSelector (g, area, RetroControlGeometry::selectorPosition (slider.getValue()));
    }
    else
    {
        // Any other linear slider keeps the stock LookAndFeel_V4 drawing.
        juce::LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos,
                                                style, slider);
    }
}

void RetroLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                         float sliderPosProportional, float rotaryStartAngle,
                                         float rotaryEndAngle, juce::Slider&)
{
    // The knob angle is a linear interpolation. For example, start −2.5, end 2.5 and proportion
    // 0.25 give −2.5 + 0.25 × 5 = −1.25. Every rotary slider draws the same knob whatever its ID.
    const float angle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);
    RetroDrawing::drawKnob (g, juce::Rectangle<int> (x, y, width, height).toFloat(), angle);
}
