#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vesk::tools
{
// Every widget of the editor in its states on one sheet, for looking at the look as a whole.
struct LookSheet
{
    static constexpr int width = 1280;
    static constexpr int height = 860;

    static juce::Image render(float scale);
};
} // namespace vesk::tools
