#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <optional>

namespace vesk::gui
{
// The editor's window against the screen it is shown on: which of the window sizes the settings
// offer fit the screen's work area, and the size to open at when the saved one does not (the
// largest that fits; the saved setting itself stays as it is).
class WindowFit
{
public:
    // The sizes the settings offer, in percent of the design size.
    static constexpr std::array<int, 6> sizes{75, 90, 100, 115, 130, 150};

    // Room a window's frame and title bar (or a host's bar above a plug-in's editor) take around
    // the editor, in the screen's pixels.
    static constexpr int frameWidth = 8, frameHeight = 60;

    // No screen to fit: every size fits.
    WindowFit() = default;
    // A work area in the framework's screen coordinates, and the host's display scale, by which
    // the window is larger than the user's size says.
    WindowFit(juce::Rectangle<int> workArea, float hostScale);

    // The work area of the display `editor` is on, or of the main display while it is not on
    // screen yet; without any display, none.
    static WindowFit forComponent(const juce::Component& editor, float hostScale);

    bool fits(float userScale) const;
    // The saved size where it fits; otherwise the largest offered size below it that fits, and
    // at least the smallest offered.
    float scaleFor(float saved) const;

private:
    std::optional<juce::Rectangle<int>> area;
    float host = 1.0f;
};
} // namespace vesk::gui
