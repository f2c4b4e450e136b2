#include "look/ImageTable.h"

#include "BinaryData.h"

#include <array>

namespace suite
{
namespace
{
juce::Image decode(const char* data, int size)
{
    return juce::ImageCache::getFromMemory(data, size);
}
} // namespace

const juce::Image& getImage(int index)
{
    static const std::array<juce::Image, 5> table{
        decode(BinaryData::bgstone_png, BinaryData::bgstone_pngSize),
        decode(BinaryData::bgveins_png, BinaryData::bgveins_pngSize),
        decode(BinaryData::knob_png, BinaryData::knob_pngSize),
        decode(BinaryData::knobsmall_png, BinaryData::knobsmall_pngSize),
        decode(BinaryData::logo_png, BinaryData::logo_pngSize),
    };
    return table[static_cast<size_t>(juce::jlimit(0, 4, index))];
}
} // namespace suite
