#pragma once

#include "RenderOptions.h"

#include <functional>

namespace vesk::tools
{

struct RenderSummary
{
    double sampleRate = 0.0;
    int channels = 0;
    juce::int64 inputFrames = 0;
    juce::int64 outputFrames = 0;
    float inputPeak[2]{};  // over the whole input, per channel
    float outputPeak[2]{}; // over the whole output, per channel
    float bpm = 0.0f;      // what the processor published after the last block
    float delayMs = 0.0f;
    int onsetCount = 0;
};

// Renders INPUT through a DelayProcessor into OUTPUT. Nothing is written to OUTPUT unless the whole
// render succeeds: the file is made beside it and moved into place at the end. Throws ToolError.
RenderSummary renderFile(const RenderOptions& options, const std::function<void(double)>& progress);
} // namespace vesk::tools
