#pragma once

#include "engine/NoteValues.h"
#include "engine/ParameterIds.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace vesk::engine
{
inline constexpr int parameterVersionHint = 1;

// One row of the parameter table, in the parameter's own units.
struct ParameterSpec
{
    enum class Kind
    {
        toggle,
        noteValue,
        continuous
    };

    const char* id;
    const char* name;
    Kind kind;
    float start, end;
    float centreRatio; // (centre - start) / (end - start) for a skewed range, 0 for a linear one
    float defaultValue;
    const char* label; // unit, continuous parameters only
    // Whether presets (and the A/B slots) hold the parameter: the sound does, a routing choice
    // stays as the user set it.
    bool inPresets;

    juce::NormalisableRange<float> range() const;
};

// The thirteen parameters, in host index order.
const std::array<ParameterSpec, 13>& parameterTable();

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
} // namespace vesk::engine
