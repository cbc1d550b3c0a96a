#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Presses, drags and releases a mouse button (the left one unless told) on a
// component with real juce::MouseEvents, the way JUCE delivers them: one
// press, any number of drag events, one release. Positions are given in the pixels of whatever
// the component sits in, at `componentPosition` (its parent's, for a part of
// the panel: the panel's), and reach it in its own. The snapshot tool holds
// the deck's idler or a tape span with it, and the editor tests drive the
// deck gestures with it.
class EditorMouse
{
public:
    explicit EditorMouse (juce::Component& c, juce::Point<int> componentPosition = {},
                          juce::ModifierKeys mouseButton = juce::ModifierKeys::leftButtonModifier)
        : component (c), origin (componentPosition.toFloat()), button (mouseButton)
    {
    }

    void press (juce::Point<float> position)
    {
        downPosition = position;
        downTime = juce::Time::getCurrentTime();
        lastPosition = position;
        component.mouseDown (event (position, button, false));
    }

    void dragTo (juce::Point<float> position)
    {
        lastPosition = position;
        component.mouseDrag (event (position, button, true));
    }

    void dragBy (float dx, float dy) { dragTo (lastPosition + juce::Point<float> (dx, dy)); }

    void release()
    {
        component.mouseUp (event (lastPosition, juce::ModifierKeys(), lastPosition != downPosition));
    }

    // A whole gesture: press, drag by (dx, dy) in one event, release.
    void drag (juce::Point<float> from, float dx, float dy)
    {
        press (from);
        dragBy (dx, dy);
        release();
    }

private:
    juce::MouseEvent event (juce::Point<float> position, juce::ModifierKeys buttons, bool dragged) const
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position - origin, buttons,
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                 juce::MouseInputSource::defaultTiltY, &component, &component,
                                 juce::Time::getCurrentTime(), downPosition - origin, downTime, 1, dragged);
    }

    juce::Component& component;
    juce::Point<float> origin;
    juce::ModifierKeys button;
    juce::Point<float> downPosition, lastPosition;
    juce::Time downTime;
};
