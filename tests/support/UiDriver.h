#pragma once

#include "SyntheticMouseEvent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Drives components the way the framework does when a user acts: mouse events delivered to the
// component, key presses, and the message loop run so that asynchronous callbacks arrive.
namespace vesk::test
{
using tools::syntheticMouseEvent;

// Press and release at a point of the component (release without a drag).
void click(juce::Component& target, juce::Point<float> position,
           juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier);

// A drag from `from` to `to` in the component's coordinates, in a few steps.
void drag(juce::Component& target, juce::Point<float> from, juce::Point<float> to);

// Runs the message loop until nothing is pending or `milliseconds` passed.
void pumpMessages(int milliseconds = 50);

// The first child (depth first) of the given type, or null.
template <typename T> T* findChild(juce::Component& parent, const std::function<bool(T&)>& accept = {})
{
    for (auto* child : parent.getChildren())
    {
        if (auto* typed = dynamic_cast<T*>(child))
            if (!accept || accept(*typed))
                return typed;
        if (auto* found = findChild<T>(*child, accept))
            return found;
    }
    return nullptr;
}
} // namespace vesk::test
