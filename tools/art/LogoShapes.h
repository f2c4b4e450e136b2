#pragma once

// The outlines of the logo: the word with its barbs, and the crown above it.

#include <juce_graphics/juce_graphics.h>

#include <algorithm>

namespace vesk::tools::logo
{

// Swells the middle of the word vertically, like a banner, instead of sitting it on a ruler.
struct Bulge
{
    float cx = 0.0f, cy = 0.0f, half = 1.0f, amount = 0.0f;

    float factor(float x) const noexcept
    {
        const float u = (x - cx) / half;
        return 1.0f + amount * std::max(0.0f, 1.0f - u * u);
    }

    juce::Point<float> warp(float x, float y) const noexcept { return {x, cy + (y - cy) * factor(x)}; }
    float unwarpY(float x, float y) const noexcept { return cy + (y - cy) / factor(x); }
};

juce::Path lettering(juce::Rectangle<float> box, const Bulge& bulge);

// Barbs on the sharp outer corners of the glyphs. None is put where it would run into another
// stroke or into the avoid shape.
juce::Path barbs(const juce::Path& glyphs, const juce::Path& avoid, float capHeight);

// A small spiked crown standing on (cx, baseY).
juce::Path crown(float cx, float baseY, float w, float h);

} // namespace vesk::tools::logo
