#pragma once

#include "../VeskCases.h"
#include "FixedTempoPlayHead.h"
#include "StereoEffect.h"
#include "engine/DelayProcessor.h"

#include <vector>

namespace vesk::tools
{
// VESK's processor called directly, without a plug-in format between: what the engine itself
// costs. The host's copy of the input into the output buffer is part of it, as in the wrappers.
class VeskProcessor : public StereoEffect
{
public:
    // With the saved state `state`, as the plug-ins get it.
    VeskProcessor(const std::vector<char>& state, double sampleRate, int maxBlockSize);

    std::string name() const override { return "VESK processor"; }
    void process(const float* const* inputs, float* const* outputs, int frames) override;

private:
    engine::DelayProcessor processor;
    FixedTempoPlayHead playHead{benchmarkTempo};
    juce::MidiBuffer midi;
};
} // namespace vesk::tools
