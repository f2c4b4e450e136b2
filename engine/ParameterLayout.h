#pragma once

#include "engine/NoteValues.h"
#include "engine/ParameterIds.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace vesk::engine
{
inline constexpr int parameterVersionHint = 1;
inline constexpr size_t numParameters = ParameterIds::all.size();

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

    // A continuous parameter's texts, of a value in its units: what a host shows ("300", "30.0")
    // and the value a typed text stands for (the default when it is not one of its values).
    juce::String text(float value) const;
    float valueFromText(const juce::String& text) const;
};

// The parameters, in host index order (that of ParameterIds::all).
const std::array<ParameterSpec, numParameters>& parameterTable();

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

// A parameter's default in its own units as the table gives it (300 ms, where the framework's
// conversion of the normalised default gives 299.999969); for a parameter of no row, that
// conversion.
float plainDefault(const juce::RangedAudioParameter& parameter);
} // namespace vesk::engine
