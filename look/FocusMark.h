#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vesk::gui
{
// The mark of the control that has the keyboard focus: four bright corners with a red glow
// around `area`, each `length` long. Nothing else of the control's look changes with the focus.
void drawFocusMark(juce::Graphics& g, juce::Rectangle<float> area, float length);
} // namespace vesk::gui
