#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vesk::gui
{
// The red ramp of arcs, meters and sparks: dark red at 0, red, bright red, pale pink at 1.
juce::Colour heatColour(float x);
} // namespace vesk::gui
