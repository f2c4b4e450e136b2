#pragma once

#include "ToolError.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>
#include <utility>
#include <vector>

namespace vesk::tools
{
// Parameter name as the plug-in reports it, and a normalised value for it.
using NamedParameterValues = std::vector<std::pair<juce::String, float>>;

struct ProcessOptions
{
    NamedParameterValues settings;
    int blockSize = 512;
    std::optional<double> bpm; // without it the host gives the plug-in no tempo at all
    // Deactivated and activated again (setActive false, then true) before the first block at or
    // after this many seconds, as a DAW does when its engine restarts.
    std::optional<double> reactivateAt;
};

// Each command returns what it prints, as a JSON object. They throw ToolError.
juce::var describePlugin(const juce::String& bundle);
juce::var processFile(const juce::String& bundle, const juce::File& input, const juce::File& output,
                      const ProcessOptions& options);
// Saves the state of an instance with these settings (in "state", as the framework's base64) and
// loads it into a second one.
juce::var roundTripState(const juce::String& bundle, const NamedParameterValues& settings);
// Chooses a program as a DAW's program menu does (through the plug-in's program-change
// parameter) and reports the parameters and, for a JUCE plug-in, its own state afterwards.
juce::var chooseProgram(const juce::String& bundle, int program);
juce::var scanDefaultLocations();

// Opens the plug-in's editor in a window for `milliseconds`, then closes it (needs a display).
juce::var showEditor(const juce::String& bundle, int milliseconds);
} // namespace vesk::tools
