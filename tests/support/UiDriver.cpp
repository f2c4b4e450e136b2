/*
 * Plays a user's mouse and keyboard actions on components by two routes. The plain click and drag
 * call the component's mouse handlers directly, while the functions in `window` hand events to the
 * component's peer and leave the framework to route them. The window route shares two pieces of
 * state between calls: the framework's current modifiers, which say whether a button is held, and
 * the time of the last event, which decides what counts as a double-click. Messages posted along
 * the way wait until one of the pump functions runs the loop.
 */
#include "UiDriver.h"

#include <stdexcept>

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
    // Keys such as shift stay held for the release; just the mouse buttons are taken out.
    target.mouseDown(syntheticMouseEvent(target, position, modifiers));
    target.mouseUp(syntheticMouseEvent(target, position, modifiers.withoutMouseButtons()));
}

void drag(juce::Component& target, juce::Point<float> from, juce::Point<float> to)
{
    target.mouseDown(syntheticMouseEvent(target, from));
    // Eight equal moves, the last one exactly on `to`: a drag from x = 0 to 80 reports 10, 20 and
    // so on up to 80.
    for (int step = 1; step <= 8; ++step)
        target.mouseDrag(syntheticMouseEvent(target, from + (to - from) * (static_cast<float>(step) / 8.0f),
                                             juce::ModifierKeys::leftButtonModifier, 1, from));
    target.mouseUp(syntheticMouseEvent(target, to, {}, 1, from));
}

void pumpMessages(int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(milliseconds);
    // Runs for the whole time even if the queue is empty; an empty queue costs a 1 ms sleep before
    // the next look.
    while (juce::Time::getMillisecondCounter() < end)
        if (!messageLoop::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(1);
}

bool pumpUntil(const std::function<bool()>& done, int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(milliseconds);
    // The condition is tested before the first message, so one that already holds returns without
    // running the loop.
    while (!done() && juce::Time::getMillisecondCounter() < end)
        if (!messageLoop::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(1);
    // Asked once more, so a condition met by the last message before the deadline still counts.
    // `done` is therefore called at least twice and must bear repeating.
    return done();
}

namespace window
{
namespace
{
// Event times a little apart, as a user's are. Separate actions lie further apart than the
// framework's double-click interval, the two clicks of a double-click within it.
juce::int64 lastEventTime = 0;

juce::int64 nextEventTime()
{
    // At least 20 ms after the last event, or the clock if that is later: after 1000, a clock of
    // 1005 gives 1020 and a clock of 1500 gives 1500.
    lastEventTime = juce::jmax(lastEventTime + 20, juce::Time::currentTimeMillis());
    return lastEventTime;
}

void startAction()
{
    // Moves the event time on without sleeping. Event times can so run ahead of the clock, which
    // is why nextEventTime() takes the later of the two.
    lastEventTime += juce::MouseEvent::getDoubleClickTimeout() + 100;
}

juce::ComponentPeer& peerOf(juce::Component& c)
{
    auto* peer = c.getPeer();
    // Without a window there is nothing to deliver to, and the exception ends the test at the
    // faulty call.
    if (peer == nullptr)
        throw std::logic_error("the component is not in a window");
    return *peer;
}

juce::Point<float> inPeer(juce::Component& c, juce::Point<float> p)
{
    // Goes by way of screen coordinates, since the component may lie at any depth inside its
    // window.
    return peerOf(c).globalToLocal(c.localPointToGlobal(p));
}

// Serves for press, move and release alike: the framework tells them apart by comparing the
// buttons in `modifiers` with those of the event before.
void mouse(juce::Component& target, juce::Point<float> position, juce::ModifierKeys modifiers)
{
    // The windowing layer keeps the modifiers where the framework reads them, then delivers.
    juce::ModifierKeys::currentModifiers = modifiers;
    peerOf(target).handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, inPeer(target, position),
                                    modifiers, juce::MouseInputSource::defaultPressure,
                                    juce::MouseInputSource::defaultOrientation, nextEventTime());
}
} // namespace

void press(juce::Component& target, juce::Point<float> position, juce::ModifierKeys modifiers)
{
    // A fresh press begins an action of its own; a press while a button is held is a move.
    if (!juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
        startAction();
    mouse(target, position, modifiers);
}

void release(juce::Component& target, juce::Point<float> position, juce::ModifierKeys modifiers)
{
    mouse(target, position, modifiers.withoutMouseButtons());
}

void click(juce::Component& target, juce::Point<float> position, juce::ModifierKeys modifiers)
{
    // A caller may pass only shift, say; without a button the event would be a mere move.
    if (!modifiers.isAnyMouseButtonDown())
        modifiers = modifiers.withFlags(juce::ModifierKeys::leftButtonModifier);
    startAction();
    mouse(target, position, modifiers);
    release(target, position, modifiers);
}

void doubleClick(juce::Component& target, juce::Point<float> position)
{
    const auto button = juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier);
    // One action for both clicks. Calling click() twice would start two, and the second would fall
    // outside the double-click interval.
    startAction();
    for (int i = 0; i < 2; ++i)
    {
        mouse(target, position, button);
        mouse(target, position, {});
    }
}

void drag(juce::Component& target, juce::Point<float> from, juce::Point<float> to,
          juce::ModifierKeys modifiers, int steps)
{
    const auto held = modifiers.withFlags(juce::ModifierKeys::leftButtonModifier);
    startAction();
    mouse(target, from, held);
    // With 4 steps from 0 to 100 the moves are at 25, 50, 75 and 100. With 0 steps there are none,
    // and the release alone arrives at `to`.
    for (int step = 1; step <= steps; ++step)
        mouse(target, from + (to - from) * (static_cast<float>(step) / static_cast<float>(steps)), held);
    release(target, to, modifiers);
}

void wheel(juce::Component& target, juce::Point<float> position, float deltaY, juce::ModifierKeys modifiers)
{
    // A move first, so that the pointer is over the target when the wheel turns.
    mouse(target, position, modifiers.withoutMouseButtons());
    juce::MouseWheelDetails details{};
    details.deltaY = deltaY;
    // The wheel call takes no modifiers of its own; they are read from here.
    juce::ModifierKeys::currentModifiers = modifiers.withoutMouseButtons();
    peerOf(target).handleMouseWheel(juce::MouseInputSource::InputSourceType::mouse, inPeer(target, position),
                                    nextEventTime(), details);
}

bool key(juce::Component& anyInWindow, const juce::KeyPress& key)
{
    juce::ModifierKeys::currentModifiers = key.getModifiers();
    const bool used = peerOf(anyInWindow).handleKeyPress(key);
    // Cleared so that the next action does not inherit the modifiers of this key.
    juce::ModifierKeys::currentModifiers = {};
    return used;
}

void type(juce::Component& anyInWindow, const juce::String& text)
{
    // The character serves as both key code and text, without modifiers even for a capital.
    // Whether a key was used is not passed on.
    for (const auto c : text)
        key(anyInWindow, juce::KeyPress(static_cast<int>(c), {}, c));
}
} // namespace window
} // namespace vesk::test
