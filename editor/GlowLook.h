#pragma once

#include <juce_core/juce_core.h>

namespace vesk::gui
{
// What the editor's glow does to its picture, as the renderer quantises it: the black over the
// stone, the veins' opacity, the logo's light, the sections' ring and the black over the hall.
struct GlowLook
{
    juce::uint8 darkening = 0, veins = 0, logoLight = 0, sectionRing = 0, hallShade = 0;

    static GlowLook at(float glow, double clock);

    // The largest difference of a level, in levels of 255.
    int distanceTo(const GlowLook& other) const;
};
} // namespace vesk::gui
