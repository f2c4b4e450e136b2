#include "look/ImageTable.h"

#include "BinaryData.h"

#include <array>

namespace vesk::gui
{
juce::Image decodeResource(const char* data, int size)
{
    // Decoded straight from the embedded bytes and kept by the caller's once-only table. The
    // framework's ImageCache would keep them as well, but its purge timer trips an assertion when
    // the plug-in module shuts down off its message thread.
    return juce::ImageFileFormat::loadFrom(data, static_cast<size_t>(size));
}

const juce::Image& getImage(int index)
{
    static const std::array<juce::Image, 5> table{
        decodeResource(BinaryData::bgstone_png, BinaryData::bgstone_pngSize),
        decodeResource(BinaryData::bgveins_png, BinaryData::bgveins_pngSize),
        decodeResource(BinaryData::knob_png, BinaryData::knob_pngSize),
        decodeResource(BinaryData::knobsmall_png, BinaryData::knobsmall_pngSize),
        decodeResource(BinaryData::logo_png, BinaryData::logo_pngSize),
    };
    return table[static_cast<size_t>(juce::jlimit(0, 4, index))];
}
} // namespace vesk::gui
