#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vesk::test
{
// How far two pictures of the same size are apart, per colour channel, in levels of 255.
struct ImageDifference
{
    double mean;
    int p99; // 99th percentile
};

ImageDifference compareImages(const juce::Image& a, const juce::Image& b);
} // namespace vesk::test
