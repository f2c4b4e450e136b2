#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vesk::tools
{
// A mouse event as the framework would deliver it to `target` at `position` (component
// coordinates), for driving components by hand in tests and picture tools. A drag passes the
// point where the button went down.
inline juce::MouseEvent
syntheticMouseEvent(juce::Component& target, juce::Point<float> position,
                    juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier, int clicks = 1,
                    juce::Point<float> downPosition = {-1.0f, -1.0f})
{
    const auto now = juce::Time::getCurrentTime();
    if (downPosition.x < 0.0f)
        downPosition = position;
    return {juce::Desktop::getInstance().getMainMouseSource(),
            position,
            modifiers,
            juce::MouseInputSource::defaultPressure,
            juce::MouseInputSource::defaultOrientation,
            juce::MouseInputSource::defaultRotation,
            juce::MouseInputSource::defaultTiltX,
            juce::MouseInputSource::defaultTiltY,
            &target,
            &target,
            now,
            downPosition,
            now,
            clicks,
            downPosition != position};
}
} // namespace vesk::tools
