/*
 * Keeps the latest two channel levels and compares their lit segment counts with the last ones, so
 * that small level changes cost no repaint.
 */
#include "editor/LevelMeter.h"

#include "look/Meters.h"

namespace vesk::gui
{
LevelMeter::LevelMeter(const juce::String& text) : label(text)
{
    setInterceptsMouseClicks(false, false);
}

void LevelMeter::show(const float newLevels[2])
{
    levels[0] = newLevels[0];
    levels[1] = newLevels[1];
    const int now[2] = {meterLitSegments(levels[0]), meterLitSegments(levels[1])};
    // Either row differing is enough, since both are painted together.
    if (now[0] != lit[0] || now[1] != lit[1])
    {
        lit[0] = now[0];
        lit[1] = now[1];
        repaint();
    }
}

void LevelMeter::paint(juce::Graphics& g)
{
    drawMeter(g, getLocalBounds().toFloat(), label, levels);
}
} // namespace vesk::gui
