#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vesk::gui
{
// High-quality resizing of the editor's images: a separable Mitchell-Netravali filter on
// premultiplied pixels, its support widened by the shrink factor so that small copies of large
// images do not alias. Only the part of the result that will be shown needs computing.
struct ImageResampler
{
    // `source` scaled to `width` x `height`, of which only `area` (in result pixels) is made; the
    // returned image is `area`'s size. An image opaque everywhere gives an RGB copy, which the
    // renderer copies instead of blending.
    static juce::Image resample(const juce::Image& source, int width, int height, juce::Rectangle<int> area);

    static juce::Image resample(const juce::Image& source, int width, int height)
    {
        return resample(source, width, height, {0, 0, width, height});
    }
};
} // namespace vesk::gui
