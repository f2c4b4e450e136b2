#pragma once

#include <juce_graphics/juce_graphics.h>

// Every widget of the editor in its states on one sheet, for looking at the look as a whole.
namespace lookSheet
{
inline constexpr int width = 1280;
inline constexpr int height = 860;

juce::Image render(float scale);
} // namespace lookSheet
