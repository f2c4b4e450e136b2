#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vesk::gui
{
// The name and value text under a small knob.
void drawKnobCaption(juce::Graphics& g, juce::Point<float> centre, float radius, const juce::String& name,
                     const juce::String& valueText, bool highlighted);
} // namespace vesk::gui
