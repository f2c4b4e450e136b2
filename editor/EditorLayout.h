#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vesk::gui
{
// The editor's fixed layout, in design units of the 960 x 640 design space. The window is this
// space scaled as a whole.
struct EditorLayout
{
    static constexpr int designWidth = 960;
    static constexpr int designHeight = 640;

    static inline const juce::Rectangle<float> logoArea{385.0f, 4.0f, 190.0f, 92.0f};
    static inline const juce::Rectangle<float> screenArea{0.0f, 122.0f, 960.0f, 250.0f};
    static inline const juce::Rectangle<float> tapeArea{24.0f, 414.0f, 300.0f, 202.0f};
    static inline const juce::Rectangle<float> filterArea{636.0f, 414.0f, 300.0f, 202.0f};
    static inline const juce::Rectangle<float> inMeterArea{24.0f, 30.0f, 220.0f, 44.0f};
    static inline const juce::Rectangle<float> outMeterArea{716.0f, 30.0f, 220.0f, 44.0f};

    // Side of a knob's square component; the knob look inverts this to find the drawn radius.
    static float knobSide(float radius, bool big)
    {
        return big ? 2.0f * (1.12f * radius + 5.0f) : 2.0f * (radius + 8.0f);
    }

    static juce::Rectangle<int> knobBounds(float centreX, float centreY, float radius, bool big)
    {
        const float d = knobSide(radius, big);
        return {juce::roundToInt(centreX - d / 2.0f), juce::roundToInt(centreY - d / 2.0f),
                juce::roundToInt(d), juce::roundToInt(d)};
    }

    // The TAPE and FILTER diagrams, inside their sections.
    static juce::Rectangle<float> tapeDiagramArea()
    {
        return {tapeArea.getX() + 10.0f, tapeArea.getY() + 12.0f, tapeArea.getWidth() - 20.0f, 88.0f};
    }
    static juce::Rectangle<float> filterDiagramArea()
    {
        return {filterArea.getX() + 10.0f, filterArea.getY() + 12.0f, filterArea.getWidth() - 20.0f, 88.0f};
    }

    // The presets under the IN meter, the A/B compare under the OUT meter: the band between the
    // meters and the line above the echo display.
    static inline const juce::Rectangle<int> presetBarBounds{24, 80, 220, 22};
    static inline const juce::Rectangle<int> slotSwitchBounds{716, 80, 120, 22};
    static inline const juce::Rectangle<int> copyButtonBounds{842, 80, 94, 22};

    // The switch plaque, SYNC | PING-PONG | DRY, centred, straddling the top of the echo display.
    static juce::Rectangle<int> plaqueBounds()
    {
        return {300, juce::roundToInt(screenArea.getY()) - 16, 360, 32};
    }

    // TAP, under the echo display's information box and its tempo line.
    static juce::Rectangle<int> tapBounds()
    {
        const auto box =
            juce::Rectangle<float>(screenArea.getRight() - 196.0f, screenArea.getY() + 26.0f, 176.0f, 52.0f);
        return {juce::roundToInt(box.getCentreX()) - 40, juce::roundToInt(box.getBottom()) + 8, 80, 28};
    }
};
} // namespace vesk::gui
