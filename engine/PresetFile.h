#pragma once

#include "engine/Preset.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

namespace vesk::engine
{
// What a user's preset file holds: the `VESKPRESET` element of the preset folder, with a `PARAM`
// per parameter that presets hold, as in the saved state. A parameter the file does not name (one
// added after it was saved) takes its default.
struct PresetFile
{
    static std::unique_ptr<juce::XmlElement> document(const juce::String& name,
                                                      const ParameterValues& values);

    // The user preset a file's root element describes (one without a name is called by its file
    // name); nothing for another kind of element.
    static std::optional<Preset> preset(const juce::XmlElement& document, const juce::String& file);
};
} // namespace vesk::engine
