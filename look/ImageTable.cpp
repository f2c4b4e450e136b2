#include "look/ImageTable.h"

#include "BinaryData.h"

#include <array>
#include <thread>
#include <vector>

namespace vesk::gui
{
namespace
{
juce::Image decodeResource(const char* data, int size)
{
    // Decoded straight from the embedded bytes and kept by the once-only table. The framework's
    // ImageCache would keep them as well, but its purge timer trips an assertion when the
    // plug-in module shuts down off its message thread.
    return juce::ImageFileFormat::loadFrom(data, static_cast<size_t>(size));
}

// All six images, decoded once per process, at the first use of any: each on a thread of its
// own, so opening the first editor waits for the largest image only.
const std::array<juce::Image, 6>& decodedImages()
{
    static const std::array<juce::Image, 6> images = []
    {
        const std::array<std::pair<const char*, int>, 6> resources{{
            {BinaryData::bgstone_png, BinaryData::bgstone_pngSize},
            {BinaryData::bgveins_png, BinaryData::bgveins_pngSize},
            {BinaryData::knob_png, BinaryData::knob_pngSize},
            {BinaryData::knobsmall_png, BinaryData::knobsmall_pngSize},
            {BinaryData::logo_png, BinaryData::logo_pngSize},
            {BinaryData::corridor_png, BinaryData::corridor_pngSize},
        }};
        std::array<juce::Image, 6> decoded;
        std::vector<std::thread> decoders;
        for (size_t i = 1; i < resources.size(); ++i)
            decoders.emplace_back([&decoded, &resources, i]
                                  { decoded[i] = decodeResource(resources[i].first, resources[i].second); });
        decoded[0] = decodeResource(resources[0].first, resources[0].second);
        for (auto& t : decoders)
            t.join();
        return decoded;
    }();
    return images;
}
} // namespace

const juce::Image& getImage(int index)
{
    return decodedImages()[static_cast<size_t>(juce::jlimit(0, 4, index))];
}

const juce::Image& getCorridorImage()
{
    return decodedImages()[5];
}
} // namespace vesk::gui
