#include "UiDriver.h"

namespace juce
{
// The framework's own step of its message loop (its dispatch loop without modal loops).
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace ui
{
juce::MouseEvent mouseEvent(juce::Component& target, juce::Point<float> position,
                            juce::ModifierKeys modifiers, int clicks, juce::Point<float> downPosition)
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

void click(juce::Component& target, juce::Point<float> position, juce::ModifierKeys modifiers)
{
    target.mouseDown(mouseEvent(target, position, modifiers));
    target.mouseUp(mouseEvent(target, position, modifiers.withoutMouseButtons()));
}

void drag(juce::Component& target, juce::Point<float> from, juce::Point<float> to)
{
    target.mouseDown(mouseEvent(target, from));
    for (int step = 1; step <= 8; ++step)
        target.mouseDrag(mouseEvent(target, from + (to - from) * (static_cast<float>(step) / 8.0f),
                                    juce::ModifierKeys::leftButtonModifier, 1, from));
    target.mouseUp(mouseEvent(target, to, {}, 1, from));
}

void pumpMessages(int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(milliseconds);
    while (juce::Time::getMillisecondCounter() < end)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(1);
}
} // namespace ui
