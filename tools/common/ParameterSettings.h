#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Sets one parameter from text in the parameter's own units (ms, Hz, %, 0/1; for `time` an index
// 0-11 or a note label such as 1/8D). Throws ToolError for an unknown ID or a bad value.
void applyParameterSetting(juce::AudioProcessorValueTreeState& state, const juce::String& id,
                           const juce::String& valueText);
