#pragma once

#include "engine/SoundValues.h"

#include <juce_core/juce_core.h>

namespace vesk::engine
{
// Where a sound came from: a factory preset (by name) or one of the user's preset files, with the
// values it had when it was loaded. The editor marks the sound as changed while the parameters
// differ from them.
struct Preset
{
    enum class Source
    {
        factory,
        user
    };

    // Longer names are cut to this when they are read from outside.
    static constexpr int maxNameLength = 64;

    Source source = Source::factory;
    juce::String name;
    juce::String file; // user presets: the path under the presets folder, '/' between its parts
    ParameterValues values{};

    // The factory preset "Default": the parameters' defaults. What a new instance shows, and what a
    // state that names no preset came from.
    static Preset makeDefault()
    {
        Preset preset;
        preset.name = "Default";
        preset.values = SoundValues::defaults();
        return preset;
    }

    bool isDefault() const
    {
        return source == Source::factory && name == "Default" &&
               !SoundValues::differ(values, SoundValues::defaults());
    }

    bool sameAs(const Preset& other) const
    {
        return source == other.source && name == other.name && file == other.file &&
               !SoundValues::differ(values, other.values);
    }
};
} // namespace vesk::engine
