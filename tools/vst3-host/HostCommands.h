#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

struct HostError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Parameter name as the plug-in reports it, and a normalised value for it.
using ParameterSettings = std::vector<std::pair<juce::String, float>>;

struct ProcessOptions
{
    ParameterSettings settings;
    int blockSize = 512;
    std::optional<double> bpm; // without it the host gives the plug-in no tempo at all
};

// Each command returns what it prints, as a JSON object. They throw HostError.
juce::var describePlugin(const juce::String& bundle);
juce::var processFile(const juce::String& bundle, const juce::File& input, const juce::File& output,
                      const ProcessOptions& options);
juce::var roundTripState(const juce::String& bundle, const ParameterSettings& settings);
juce::var scanDefaultLocations();

// Opens the plug-in's editor in a window for `milliseconds`, then closes it (needs a display).
juce::var showEditor(const juce::String& bundle, int milliseconds);
