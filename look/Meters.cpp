/*
 * Draws a label and two level bars, one above the other, each a row of segments of which
 * meterLitSegments says how many are lit.
 */
#include "look/Meters.h"

#include "look/HeatColour.h"
#include "look/Palette.h"
#include "look/Text.h"

namespace vesk::gui
{
namespace
{
constexpr int segments = 28;
} // namespace

int meterLitSegments(float level)
{
    // The scale covers -48 to 0 decibels: level 1 lights all 28 segments, 0.25 (about -12 dB)
    // lights 21, and -48 dB or less none.
    const float db = juce::Decibels::gainToDecibels(juce::jmax(level, 0.00001f), -100.0f);
    return juce::roundToInt(juce::jlimit(0.0f, 1.0f, (db + 48.0f) / 48.0f) * static_cast<float>(segments));
}

void drawMeter(juce::Graphics& g, juce::Rectangle<float> r, const juce::String& label, const float levels[2])
{
    g.setColour(midColour);
    g.setFont(makeFont(11.5f, true, 0.1f));
    g.drawText(label, juce::Rectangle<float>(r.getX(), r.getY(), 46.0f, r.getHeight()),
               juce::Justification::centred, true);

    const float mx = r.getX() + 46.0f;
    // The label takes the first 46: r 200 wide leaves 140 for the bars, a pitch of 5 and segments
    // 3.5 wide.
    const float pitch = juce::jmax(juce::jmax(r.getX() + r.getWidth() - mx, 0.0f) - 14.0f, 0.0f) / segments;
    const float segmentWidth = pitch - 1.5f;
    const float cy = r.getY() + r.getHeight() / 2.0f;

    for (int row = 0; row < 2; ++row)
    {
        const float top = row == 0 ? cy - 8.0f : cy + 2.0f;
        const int lit = meterLitSegments(levels[row]);
        for (int j = 0; j < segments; ++j)
        {
            // The colour follows the segment's place in the row, not the level.
            g.setColour(
                j < lit ? heatColour(juce::jlimit(0.0f, 1.0f, static_cast<float>(j) / 27.0f * 0.7f + 0.3f))
                        : juce::Colour(0xff1c0a0b));
            g.fillRect(juce::Rectangle<float>(mx + static_cast<float>(j) * pitch, top, segmentWidth, 6.0f));
        }
    }
}
} // namespace vesk::gui
