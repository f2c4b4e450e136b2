#pragma once

#include "engine/Preset.h"

#include <utility>
#include <vector>

namespace vesk::engine
{
// The presets compiled into VESK, in the order of the hosts' program lists (VST3 programs, LV2
// presets): hosts recall them by position, so a new preset goes at the end of its category and
// the names stay.
struct FactoryPreset
{
    const char* name;
    const char* category;
    // Every parameter that presets hold, by ID, in its own units.
    std::vector<std::pair<const char*, float>> settings;

    // The values of every parameter; one the settings do not name is at its default.
    ParameterValues values() const;
    Preset preset() const;
};

const std::vector<FactoryPreset>& factoryPresets();

// The position of the factory preset of that name, or -1.
int findFactoryPreset(const juce::String& name);
} // namespace vesk::engine
