#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vesk::gui
{
// The five shared images, decoded once per process on first use:
// 0 stone, 1 veins, 2 big knob, 3 small knob, 4 logo. An entry that failed to decode is invalid.
enum ImageIndex
{
    stoneImage = 0,
    veinsImage = 1,
    knobImage = 2,
    knobSmallImage = 3,
    logoImage = 4
};

const juce::Image& getImage(int index);

// The echo display's hall, kept apart from the shared table (decoded with it, in parallel).
const juce::Image& getCorridorImage();
} // namespace vesk::gui
