/*
 * Calls a component's mouse handlers directly with synthetic events and steps the message loop by
 * hand. Work that a handler posts for later runs once messages are dispatched, as pumpMessages()
 * does.
 */
#include "UiDriver.h"

// The framework's own step of its message loop (its dispatch loop without modal loops). It is not
// public API: JUCE 7.0.6 moved it into juce::detail.
#if JUCE_VERSION >= 0x070006
namespace juce::detail
{
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
}
namespace messageLoop = juce::detail;
#else
namespace juce
{
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
}
namespace messageLoop = juce;
#endif

namespace vesk::test
{
void click(juce::Component& target, juce::Point<float> position, juce::ModifierKeys modifiers)
{
    target.mouseDown(syntheticMouseEvent(target, position, modifiers));
    // The release keeps keys such as shift but no longer reports a button as held.
    target.mouseUp(syntheticMouseEvent(target, position, modifiers.withoutMouseButtons()));
}

void drag(juce::Component& target, juce::Point<float> from, juce::Point<float> to)
{
    target.mouseDown(syntheticMouseEvent(target, from));
    // From x = 0 to x = 80 the drag visits 10, 20 and so on, ending exactly at `to`.
    for (int step = 1; step <= 8; ++step)
        target.mouseDrag(syntheticMouseEvent(target, from + (to - from) * (static_cast<float>(step) / 8.0f),
                                             juce::ModifierKeys::leftButtonModifier, 1, from));
    target.mouseUp(syntheticMouseEvent(target, to, {}, 1, from));
}

void pumpMessages(int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(milliseconds);
    // An empty queue does not end the loop; it sleeps briefly and looks again until the time is
    // up.
    while (juce::Time::getMillisecondCounter() < end)
        if (!messageLoop::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(1);
}
} // namespace vesk::test
