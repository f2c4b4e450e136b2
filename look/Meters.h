#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_graphics/juce_graphics.h>

namespace vesk::gui
{
// A label and two rows of 28 segments spanning -48 dB to 0 dB, first level on top.
void drawMeter(juce::Graphics& g, juce::Rectangle<float> r, const juce::String& label, const float levels[2]);

// How many of the 28 segments a linear level lights.
int meterLitSegments(float level);
} // namespace vesk::gui
