/*
 * Marks an area with four corner brackets, built as one path and stroked twice: a wide translucent
 * accent, then a thin text-coloured line on top.
 */
#include "look/FocusMark.h"

#include "look/Palette.h"

namespace vesk::gui
{
void drawFocusMark(juce::Graphics& g, juce::Rectangle<float> area, float length)
{
    // Arms stop at half the shorter side so they cannot overlap: length 10 in a 12 by 30 area
    // gives 6.
    const float l = juce::jmin(length, area.getWidth() * 0.5f, area.getHeight() * 0.5f);
    juce::Path corners;
    const auto x0 = area.getX(), y0 = area.getY(), x1 = area.getRight(), y1 = area.getBottom();
    corners.startNewSubPath(x0, y0 + l);
    corners.lineTo(x0, y0);
    corners.lineTo(x0 + l, y0);
    corners.startNewSubPath(x1 - l, y0);
    corners.lineTo(x1, y0);
    corners.lineTo(x1, y0 + l);
    corners.startNewSubPath(x1, y1 - l);
    corners.lineTo(x1, y1);
    corners.lineTo(x1 - l, y1);
    corners.startNewSubPath(x0 + l, y1);
    corners.lineTo(x0, y1);
    corners.lineTo(x0, y1 - l);

    // Drawn first, so 1.15 units of accent stay visible on either side of the thinner line.
    g.setColour(accentColour.withAlpha(static_cast<juce::uint8>(140)));
    g.strokePath(corners,
                 juce::PathStrokeType(3.6f, juce::PathStrokeType::mitered, juce::PathStrokeType::square));
    g.setColour(textColour);
    g.strokePath(corners,
                 juce::PathStrokeType(1.3f, juce::PathStrokeType::mitered, juce::PathStrokeType::square));
}
} // namespace vesk::gui
