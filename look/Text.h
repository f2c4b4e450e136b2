#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vesk::gui
{
// The default typeface at `height`, bold or plain, with extra kerning.
juce::Font makeFont(float height, bool bold, float kerning);

// Width of `text` set in `font`.
float textWidth(const juce::Font& font, const juce::String& text);

// 440 Hz, 1000 Hz, 1.00 kHz, 12.3 kHz: the branch is chosen before rounding.
juce::String formatHz(float hz);
} // namespace vesk::gui
