#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vesk::tools
{
// A Windows bitmap file (.bmp): 24 bits per pixel, uncompressed, rows from the bottom up, as
// installer tools read it. Any alpha is dropped (over black).
juce::MemoryBlock makeBitmapFile(const juce::Image& image);
} // namespace vesk::tools
