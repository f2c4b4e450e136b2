/*
 * Draws the echo repeats as vertical bars above and below a centre line, from the Taps last stored
 * by show. paint passes the local bounds to paintTapeDisplay, which works out the time and level
 * of each repeat, and drawTap turns those into a position and a height.
 */
#include "editor/TapeDiagram.h"

#include "look/DrawingKit.h"

#include <cmath>

namespace vesk::gui
{
TapeDiagram::TapeDiagram()
{
    setInterceptsMouseClicks(false, false);
}

void TapeDiagram::show(const Taps& newTaps)
{
    if (newTaps == taps)
        return;
    taps = newTaps;
    repaint();
}

void TapeDiagram::paint(juce::Graphics& g)
{
    paintTapeDisplay(g, getLocalBounds().toFloat());
}

void TapeDiagram::paintTapeDisplay(juce::Graphics& g, juce::Rectangle<float> area) const
{
    // The first eight repeats of each channel on a time axis.
    const float delay = taps.delaySeconds;
    const float fb = taps.feedback;
    const float off = taps.offset;
    const bool pingPong = taps.pingPong;
    // Reaches 5 % past the latest repeat of either channel. With a delay of 0.5 s and an offset of
    // 0.5 that is 1.5 * 4 * 1.05 = 6.3 s, and the last lower bar falls at 6 s. A negative offset
    // only makes the lower bars earlier, so it does not shorten the axis.
    const float span = (juce::jmax(off, 0.0f) + 1.0f) * (delay * 8.0f) * 1.05f;
    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    const float midY = y + h * 0.5f;

    g.setColour(juce::Colours::white.withAlpha(static_cast<juce::uint8>(20)));
    if (w > 0.0f)
        g.fillRect(juce::Rectangle<float>(x, static_cast<float>(juce::roundToInt(midY)), w, 1.0f));

    g.setColour(dimColour.brighter(0.4f));
    g.setFont(makeFont(9.5f, true, 0.0f));
    g.drawText("L", juce::Rectangle<float>(x + 2.0f, y, 12.0f, 11.0f), juce::Justification::centredLeft,
               true);
    g.drawText("R", juce::Rectangle<float>(x + 2.0f, y + h - 11.0f, 12.0f, 11.0f),
               juce::Justification::centredLeft, true);
    g.drawText(juce::String(span, 2) + " s",
               juce::Rectangle<float>(x + w - 44.0f, y + h - 11.0f, 44.0f, 11.0f),
               juce::Justification::centredRight, true);

    g.setColour(juce::Colours::white);
    g.fillRect(juce::Rectangle<float>(x + 16.0f, y + 4.0f, 2.0f, h - 8.0f));

    for (int i = 1; i <= 8; ++i)
    {
        // The first repeat has level 1 whatever the feedback; at 0.5 the next ones are 0.5 and
        // 0.25.
        const float level = std::pow(fb, static_cast<float>(i - 1));
        const float upper = static_cast<float>(i) * delay;
        const float lower = static_cast<float>(i) * delay * (1.0f + off);
        // Ping-pong draws one bar per repeat, odd ones above and even ones below.
        if (pingPong)
            drawTap(g, area, span, midY, i % 2 == 1 ? upper : lower, level, i % 2 == 0);
        else
        {
            drawTap(g, area, span, midY, upper, level, false);
            drawTap(g, area, span, midY, lower, level, true);
        }
    }
}

void TapeDiagram::drawTap(juce::Graphics& g, juce::Rectangle<float> area, float span, float midY, float time,
                          float level, bool lower) const
{
    const float p = juce::jlimit(0.0f, 1.0f, time / span);
    // Time zero sits at the white start line, and the end of the span stays 4 units inside the
    // right edge.
    const float barX = area.getX() + 16.0f + (area.getWidth() - 20.0f) * p;
    // The logarithm of zero is avoided; -100 dB ends up as length 0.
    float db = level > 0.0f ? 20.0f * std::log10(level) : -100.0f;
    if (db < -100.0f)
        db = -100.0f;
    // Maps -48..0 dB to 0..1, so level 0.5 (about -6 dB) still gets 87 % of the full length.
    const float n = juce::jlimit(0.0f, 1.0f, (db + 48.0f) / 48.0f);
    const float length = (area.getHeight() * 0.5f - 6.0f) * n;
    if (length < 1.0f)
        return;

    // Lower bars start one unit further down, clear of the centre line.
    const float top = lower ? midY + 1.0f : midY - length;
    g.setColour(heatColour(level * 0.6f + 0.35f));
    g.fillRect(juce::Rectangle<float>(barX - 1.5f, top, 3.0f, length));

    const float tip = lower ? top + length : top;
    g.setColour(juce::Colours::white.withAlpha(juce::jlimit(0.0f, 1.0f, level * 0.8f + 0.2f)));
    g.fillEllipse(barX - 2.0f, tip - 2.0f, 4.0f, 4.0f);
}
} // namespace vesk::gui
