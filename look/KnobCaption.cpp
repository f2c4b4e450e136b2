/*
 * Draws two centred lines of text, placed from the knob's centre and radius so that they follow
 * its size.
 */
#include "look/KnobCaption.h"

#include "look/Palette.h"
#include "look/Text.h"

namespace vesk::gui
{
void drawKnobCaption(juce::Graphics& g, juce::Point<float> c, float radius, const juce::String& name,
                     const juce::String& valueText, bool highlighted)
{
    g.setColour(midColour);
    g.setFont(makeFont(10.5f, true, 0.08f));
    // With c.y = 100 and radius 20 the name takes y 126 to 139 and the value follows directly, 139
    // to 153.
    g.drawText(name, juce::Rectangle<float>(c.x - 45.0f, c.y + radius + 6.0f, 90.0f, 13.0f),
               juce::Justification::centred, true);

    g.setColour(highlighted ? juce::Colours::white : textColour.withAlpha(static_cast<juce::uint8>(204)));
    g.setFont(makeFont(11.5f, false, 0.0f));
    g.drawText(valueText, juce::Rectangle<float>(c.x - 45.0f, c.y + radius + 19.0f, 90.0f, 14.0f),
               juce::Justification::centred, true);
}
} // namespace vesk::gui
