#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

// The low-cut and high-cut filters inside the feedback loop, one pair per channel. Each repeat
// passes them once more, so every echo is thinner and darker than the one before.
class LoopFilters
{
public:
    static constexpr float q = 0.6f;

    // Fresh coefficients at the parameter defaults and zeroed states; may allocate.
    void prepare(double sampleRate);

    // Once per block: recomputes the coefficients in place when a cutoff moved by more than
    // 0.01 Hz. Never allocates and never touches the filter states.
    void update(float lowCutHz, float highCutHz, double sampleRate);

    float processLeft(float x) noexcept { return process(0, x); }
    float processRight(float x) noexcept { return process(1, x); }

    const juce::dsp::IIR::Filter<float>& lowCut(int channel) const { return lowCutFilters[static_cast<size_t>(channel)]; }
    const juce::dsp::IIR::Filter<float>& highCut(int channel) const { return highCutFilters[static_cast<size_t>(channel)]; }

private:
    float process(int channel, float x) noexcept
    {
        const auto c = static_cast<size_t>(channel);
        return highCutFilters[c].processSample(lowCutFilters[c].processSample(x));
    }

    std::array<juce::dsp::IIR::Filter<float>, 2> lowCutFilters;
    std::array<juce::dsp::IIR::Filter<float>, 2> highCutFilters;
    float lastLowCut = -1.0f;
    float lastHighCut = -1.0f;
};
