#pragma once

#include "CommandLine.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <utility>
#include <vector>

namespace vesk::tools
{

struct RenderOptions
{
    juce::File input;
    juce::File output;
    std::vector<std::pair<juce::String, juce::String>> settings; // ID, value text, in order given
    std::vector<CommandLine::TimedSetting> changes;              // from a frame on, in frame order
    std::optional<double> bpm;
    int blockSize = 512;
    std::optional<double> tailSeconds; // empty: ring out, at most the processor's tail length
    int bits = 32;
    bool json = false;
    bool highQualitySaturation = false;
};

// Throws ToolError naming the faulty argument.
RenderOptions parseRenderOptions(const juce::StringArray& args);

juce::String renderUsage();
} // namespace vesk::tools
