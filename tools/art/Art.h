#pragma once

// The generators, one per picture. Each returns a finished image, ready to be written.

#include <juce_graphics/juce_graphics.h>

namespace vesk::tools
{

struct Backgrounds
{
    juce::Image stone; // opaque
    juce::Image veins; // one red, the pattern carried by alpha
};

Backgrounds makeBackgrounds();

juce::Image makeKnob(bool small);
juce::Image makeLogo();
juce::Image makeCorridor();

struct ArtSet
{
    Backgrounds backgrounds;
    juce::Image knob, knobSmall, logo, corridor;
};

// The pictures as the editor shows them: scaled, darkened, layered.
void writePreviews(const ArtSet& set, const juce::File& directory);

} // namespace vesk::tools
