#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The hardware-style painters behind RetroLookAndFeel, one per kind of
// control. Each takes the bounds and flags JUCE hands to the look-and-feel.
namespace RetroDrawing
{
    // Knobs (RetroKnobDrawing.cpp).
    void drawKnob (juce::Graphics&, juce::Rectangle<float> area, float angle);

    // Linear controls (RetroLinearDrawing.cpp).
    void drawExciteSlot (juce::Graphics&, juce::Rectangle<int> area, float thumbY, float value);
    void drawSelector (juce::Graphics&, juce::Rectangle<int> area, int position);

    // Toggles (RetroToggleDrawing.cpp).
    void drawPushLamp (juce::Graphics&, juce::Rectangle<float> area, bool on, bool highlighted, bool down);

    struct LampStyle
    {
        float diameter;
        float lensInset;
        juce::Colour lit;
        juce::Colour unlit;
        juce::Colour halo;
    };

    extern const LampStyle holdLamp;
    extern const LampStyle invertLamp;

    void drawLampButton (juce::Graphics&, juce::Rectangle<float> area, const LampStyle&,
                         bool on, bool highlighted, bool down);
    void drawSlideSwitch (juce::Graphics&, juce::Rectangle<float> area, const juce::String& offLegend,
                          const juce::String& onLegend, bool on, bool highlighted, bool down);
    void drawLever (juce::Graphics&, juce::Point<float> centre, float gripAlpha);
    void drawFallbackToggle (juce::Graphics&, juce::Rectangle<float> area, const juce::String& text,
                             bool on, bool highlighted, bool down);

    // Patch-bar buttons (RetroTextButtonDrawing.cpp).
    void drawTextButtonBackground (juce::Graphics&, juce::Rectangle<float> area, bool highlighted, bool down);
    void drawTextButtonText (juce::Graphics&, juce::Rectangle<int> localBounds, const juce::String& text,
                             float fontHeight, bool down);

    // A glow of `colour`, an ellipse of `width` x `height` centred on
    // `centre`, full colour over its inner half and fading to nothing at its
    // rim (RetroHaloDrawing.cpp). A lamp's halo and the EXCITE glow reach
    // beyond their control's bounds: the control paints unclipped and its
    // owner repaints the halo's area when it changes (Toggle, TankSection).
    void fillHalo (juce::Graphics&, juce::Point<float> centre, float width, float height, juce::Colour colour);

    // How far beyond its bounds a lamp's halo reaches, px (its component
    // ID as RetroLookAndFeel draws it); 0 for a toggle without one.
    int haloReachBeyond (const juce::String& componentID, juce::Rectangle<int> localBounds);

    // A disc of `diameter` centred on `centre`.
    inline juce::Rectangle<float> disc (juce::Point<float> centre, float diameter)
    {
        return juce::Rectangle<float> (diameter, diameter).withCentre (centre);
    }
}
