#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace vesk::tools
{
// Sets one parameter to a value in its own units (ms, Hz, %, 0/1, choice index), as a host does,
// notifying the host side.
void setPlainValue(juce::AudioProcessorValueTreeState& state, const juce::String& id, float plainValue);

// The value in the parameter's own units that text stands for (ms, Hz, %, 0/1; for `time` an index
// 0-11 or a note label such as 1/8D). Throws ToolError for an unknown ID or a bad value.
float plainValueFromText(juce::AudioProcessorValueTreeState& state, const juce::String& id,
                         const juce::String& valueText);

// Sets one parameter from text, as plainValueFromText reads it.
void applyParameterSetting(juce::AudioProcessorValueTreeState& state, const juce::String& id,
                           const juce::String& valueText);

// The parameter IDs with their ranges and units, one line each, for a tool's --help.
juce::String describeParameters();
} // namespace vesk::tools
