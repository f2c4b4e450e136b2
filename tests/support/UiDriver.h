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

// Runs the message loop until `done` is true or `milliseconds` passed; returns `done`.
bool pumpUntil(const std::function<bool()>& done, int milliseconds = 2000);

// Through the window: events handed to the component's window as the windowing system hands
// them over, so that the framework does its part (hit testing, focus on a click, counting
// double-clicks, the modifiers, the keyboard focus chain and Tab). The component must be on
// screen. Positions are in the component's coordinates.
namespace window
{
void press(juce::Component& target, juce::Point<float> position,
           juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier);
void release(juce::Component& target, juce::Point<float> position, juce::ModifierKeys modifiers = {});
void click(juce::Component& target, juce::Point<float> position,
           juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier);
void doubleClick(juce::Component& target, juce::Point<float> position);
// A press, `steps` moves along the way and a release; `modifiers` held throughout.
void drag(juce::Component& target, juce::Point<float> from, juce::Point<float> to,
          juce::ModifierKeys modifiers = {}, int steps = 8);
// One notch of a mouse wheel is 50/256 in the framework's units on Linux.
void wheel(juce::Component& target, juce::Point<float> position, float deltaY,
           juce::ModifierKeys modifiers = {});
constexpr float wheelNotch = 50.0f / 256.0f;
// A key press to whichever component of the window has the keyboard focus.
bool key(juce::Component& anyInWindow, const juce::KeyPress& key);
// Each character as a key press.
void type(juce::Component& anyInWindow, const juce::String& text);
} // namespace window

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
