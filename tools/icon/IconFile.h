#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace vesk::tools
{
// A Windows icon file (.ico) with one entry per square image, in the given order. Entries up to
// 255 pixels are 32-bit bitmaps with their transparency mask, which every Windows program and
// resource tool reads; larger ones are PNG, as Windows expects for 256 pixels.
juce::MemoryBlock makeIconFile(const std::vector<juce::Image>& images);
} // namespace vesk::tools
