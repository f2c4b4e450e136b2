#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

namespace vesk::gui
{
// A parameter's value as text with its unit, and typed text read back, the way a host's field
// reads it (the parameters' own readers: numbers with or without their unit, the note names).
struct ParameterText
{
    // "40.0 %", "300 ms", "7000 Hz", "1/8D", "On".
    static juce::String of(const juce::RangedAudioParameter& parameter, float normalised);
    static juce::String current(const juce::RangedAudioParameter& parameter)
    {
        return of(parameter, parameter.getValue());
    }
    static juce::String ofDefault(const juce::RangedAudioParameter& parameter)
    {
        return of(parameter, parameter.getDefaultValue());
    }

    // The value, in the parameter's own units and limited to its range, that `text` stands for;
    // nothing when it is not a value of this parameter.
    static std::optional<float> read(const juce::RangedAudioParameter& parameter, const juce::String& text);
};
} // namespace vesk::gui
