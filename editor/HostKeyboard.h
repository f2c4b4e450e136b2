#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vesk::gui
{
// The keyboard between a plug-in's editor and the host window it sits in. On Linux the editor's
// window takes the keyboard from the host when a control takes the focus, and what the framework
// does not use stays there: the host would never see its space bar. So an unused key is sent on
// to the host's window, and the focus can be handed back to it. On Windows the framework's window
// already passes unused keys to its parent.
struct HostKeyboard
{
    // Sends `key` (press and release) on to the window `editor` is embedded in. False where there
    // is no such window or the framework passes keys on itself.
    static bool passOn(juce::Component& editor, const juce::KeyPress& key);

    // Takes the focus from every control and, on Linux, gives the keyboard back to the host's
    // window.
    static void giveBack(juce::Component& editor);
};
} // namespace vesk::gui
